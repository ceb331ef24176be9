/*
 * Fades a window out on one timer: each 50 ms Step lowers the opacity by 10. The step that reaches
 * 0 hides the window, restores full opacity and runs the unloaded callback.
 */
#include "run/ctlWindowFade.h"

#include "platform/WindowOpacity.h"

#include <QWidget>

namespace pennix {

ctlWindowFade::ctlWindowFade(QWidget* window, std::function<void()> unloaded)
    : QObject(window), window_(window), unloaded_(std::move(unloaded))
{
    timer_.setInterval(kStepMs);
    connect(&timer_, &QTimer::timeout, this, &ctlWindowFade::Step);
}

void ctlWindowFade::Start()
{
    if (timer_.isActive() || !window_) return;
    percent_ = 100;
    timer_.start();
}

void ctlWindowFade::Cancel()
{
    timer_.stop();
    percent_ = 100;
    if (window_) WindowOpacitySet(window_, 100);
}

void ctlWindowFade::Step()
{
    percent_ -= kStepPercent;
    if (!window_) {
        timer_.stop();
        return;
    }
    // From 100 the steps show 90 down to 10. The tenth step, 500 ms in, reaches 0 and ends the
    // fade.
    if (percent_ > 0) {
        WindowOpacitySet(window_, percent_);
        return;
    }
    timer_.stop();
    window_->hide();
    // Ready for the next showing at full opacity.
    percent_ = 100;
    WindowOpacitySet(window_, 100);
    if (unloaded_) unloaded_();
}

}  // namespace pennix
