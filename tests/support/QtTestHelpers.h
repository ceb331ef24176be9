#pragma once
// Helpers for window tests: run the event loop for a while, or until something holds.

#include <QImage>
#include <functional>

class QWidget;

namespace pennix::test {

// Processes events for about `ms` milliseconds (timers fire as they would for a user).
void pumpEvents(int ms);

// Processes events until `done` holds or `timeoutMs` passes; returns whether it held.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 3000);

// Renders the widget as the user would see it.
QImage renderWidget(QWidget& widget);

}  // namespace pennix::test
