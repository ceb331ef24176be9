#pragma once
// Fades a top-level window out: its opacity falls from 100 % in steps of 10 every 50 ms, and at 0
// the window is hidden and told so. Showing the window again cancels a running fade first, so a
// window shown during a fade stays.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QWidget;

namespace pennix {

class ctlWindowFade final : public QObject {
    Q_OBJECT
public:
    static constexpr int kStepMs = 50;
    static constexpr int kStepPercent = 10;

    // `window` is faded; `unloaded` runs after it was hidden at the end of a fade.
    ctlWindowFade(QWidget* window, std::function<void()> unloaded);

    // Starts the fade from full opacity; a fade already running goes on where it is.
    void Start();
    // Stops a running fade and puts the window back at full opacity.
    void Cancel();
    bool running() const { return timer_.isActive(); }
    int percent() const { return percent_; }

private:
    void Step();

    QPointer<QWidget> window_;
    std::function<void()> unloaded_;
    QTimer timer_;
    int percent_ = 100;
};

}  // namespace pennix
