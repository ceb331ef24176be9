#pragma once
// Helpers for window tests: run the event loop for a while, or until something holds.

#include <QEvent>
#include <QImage>
#include <QPoint>
#include <QString>
#include <functional>

class QWidget;

namespace pennix {
class ctlButtonGroup;
}

namespace pennix::test {

// Processes events for about `ms` milliseconds (timers fire as they would for a user).
void pumpEvents(int ms);

// Processes events until `done` holds or `timeoutMs` passes; returns whether it held.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 3000);

// Renders the widget as the user would see it.
QImage renderWidget(QWidget& widget);

// Whether any pixel of `area` in `image` has `colour` (alpha ignored).
bool hasPixel(const QImage& image, const QRect& area, QRgb colour);

// One mouse event at `at` (the widget's own pixels), with the matching global position.
void sendMouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held);
// A user's click: the pointer arrives, the button goes down and comes up.
void click(QWidget& w, QPoint at, Qt::MouseButton button = Qt::LeftButton);
// A key pressed and released.
void sendKey(QWidget& w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {});
// Each character typed as its own key.
void typeText(QWidget& w, const QString& text);
// A click in the middle of button `index` (0-based) of a drawn button row.
void clickRowButton(ctlButtonGroup& row, int index);

}  // namespace pennix::test
