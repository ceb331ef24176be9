/*
 * Turns a balloon request into a window-coordinate layout, with defaults in place of out-of-range
 * fields, and runs the per-tick state that flashes the text and closes the balloon.
 * BalloonLayoutFor runs once. Its closeTicks and flashCounter seed BalloonTicker::Start, and each
 * Tick then reports what the window must do.
 */
#include "ui/modBalloon.h"

#include <algorithm>
#include <climits>

namespace pennix {

namespace {

BalloonRect FromCorners(int left, int top, int right, int bottom)
{
    // Crossed or touching corners give an all-zero rectangle, which the layout reads as absent.
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

}  // namespace

BalloonLayout BalloonLayoutFor(const BalloonRequest& r)
{
    BalloonLayout l;
    l.bodyWidth = r.width <= 99 ? 430 : r.width;
    l.bodyHeight = r.height <= 49 ? 100 : r.height;
    // Positive colours keep only their low 24 bits, so 0x12FF8800 becomes 0xFF8800.
    l.backColor = r.backColor <= 0 ? kBalloonRed : (r.backColor & 0xFFFFFF);
    const int w = l.bodyWidth;
    const int h = l.bodyHeight;

    l.hasTail = r.tail == BalloonTail::Down;
    if (l.hasTail) {
        // The tail's tip touches the point; its vertical edge stands 50 pixels in from the left.
        l.window = {r.pointX - 50, r.pointY - h - kBalloonTailHeight, w, h + kBalloonTailHeight};
        l.tail[0] = {50, h};
        l.tail[1] = {50, h + kBalloonTailHeight};
        l.tail[2] = {80, h};
    } else {
        l.window = {r.pointX, r.pointY, w, h};
    }

    if (r.icon == BalloonIcon::Shown) l.icon = {16, 16, 32, 32};

    if (r.help == BalloonHelp::Shown) {
        l.help = {w - 100, 10, 46, kBalloonButtonHeight};
        l.ok = {w - 100 + 46 + 4, 10, 36, kBalloonButtonHeight};
    } else {
        l.ok = {w - 45, 10, 36, kBalloonButtonHeight};
    }
    const int buttonsLeft = l.help.w > 0 ? l.help.x : l.ok.x;

    // The headline ends 4 pixels before the leftmost button. At the minimum width of 100 that
    // right edge falls left of 60, so no headline is laid out.
    if (!r.headline.empty()) l.headline = FromCorners(60, 15, buttonsLeft - 4, 15 + 26);

    if (!r.body.empty()) {
        const int left = l.icon.w > 0 ? 62 : 20;
        const int top = r.headline.empty() ? 15 : 40;
        // The fixed rectangle is meant for the default 430 x 100 body; smaller balloons clip it so
        // the text never runs past the frame.
        l.bodyText = FromCorners(left, top, std::min(400, w - 10), std::min(110, h - 5));
    }

    // Ticks are 100 ms and display time is in half seconds, so 4 becomes 20 ticks. Times at or
    // above INT_MAX / 5 saturate instead of overflowing.
    if (r.displayTime > 0) l.closeTicks = r.displayTime >= INT_MAX / 5 ? INT_MAX : r.displayTime * 5;
    // Each flash is two colour changes plus a final one, so 3 flashes give 7.
    if (r.flashCount > 0) l.flashCounter = 2 * std::min(r.flashCount, kBalloonMaxFlashes) + 1;
    return l;
}

BalloonButton BalloonHitTest(const BalloonLayout& layout, int x, int y)
{
    if (layout.ok.contains(x, y)) return BalloonButton::Ok;
    if (layout.help.contains(x, y)) return BalloonButton::Help;
    return BalloonButton::None;
}

void BalloonTicker::Start(int closeTicks, int flashCounter)
{
    closeTicks_ = std::max(0, closeTicks);
    countdown_ = closeTicks_ > 0;
    flash_ = std::max(0, flashCounter);
    closed_ = false;
    color_ = TextColor::Black;
}

BalloonTicker::Step BalloonTicker::Tick(bool ownerVisible)
{
    Step step;
    if (closed_) {
        step.close = true;
        return step;
    }
    if (flash_ > 0) {
        // Odd counts show black and even counts red, so a counter of 7 ends on black.
        color_ = (flash_ % 2 == 1) ? TextColor::Black : TextColor::Red;
        step.redrawText = true;
        --flash_;
    }
    if (!ownerVisible) {
        closed_ = true;
        step.close = true;
        return step;
    }
    if (countdown_) {
        --closeTicks_;
        if (closeTicks_ <= 0) {
            closed_ = true;
            step.close = true;
            return step;
        }
    }
    step.follow = true;
    return step;
}

}  // namespace pennix
