/*
 * Drives Qt widgets as a user would. Events go straight to the widget through
 * QApplication::sendEvent, and the event loop is pumped in short slices with 2 ms sleeps, so
 * timers and queued work run between checks.
 */
#include "support/QtTestHelpers.h"

#include "ui/ctlButtonGroup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>

namespace pennix::test {

void pumpEvents(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    // One last pass delivers whatever was posted during the final sleep.
    QCoreApplication::processEvents();
}

bool pumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // done is checked before the clock, so a condition that already holds returns true even with a
    // timeout of 0.
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

QImage renderWidget(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

bool hasPixel(const QImage& image, const QRect& area, QRgb colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
    return false;
}

void sendMouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), QPointF(w.mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

void click(QWidget& w, QPoint at, Qt::MouseButton button)
{
    // The move is sent first so widgets that track hover see the pointer arrive before the press.
    sendMouse(w, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    sendMouse(w, QEvent::MouseButtonPress, at, button, button);
    sendMouse(w, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

void sendKey(QWidget& w, int key, Qt::KeyboardModifiers mods, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(&w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(&w, &release);
}

void typeText(QWidget& w, const QString& text)
{
    // The key code is the upper-cased character and the event text is the character as typed, so
    // 'a' sends key 'A' with text "a".
    for (QChar c : text) sendKey(w, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

void clickRowButton(ctlButtonGroup& row, int index)
{
    const ButtonRecord& b = row.rules().button(index);
    // Aims at the centre of the button's recorded rectangle, in the row's own pixels.
    click(row, QPoint(b.x + b.width / 2, b.y + b.height / 2));
}

}  // namespace pennix::test
