/*
 * Works out the small frame from plain numbers and strings. A look is chosen from the caption, or
 * forced to Properties. For a given client size, the title-bar pieces, caption buttons, borders
 * and caption room are placed. A point is mapped to what it hits. Redraw requests are spaced at
 * least 200 ms apart by a gate that holds at most one deferred redraw.
 */
#include "ui/modSmallFrameRules.h"

#include <algorithm>

namespace pennix {

SmallFrameLook SmallFrameLookFromCaption(const std::string& caption)
{
    // The checks run in this order, and the first one that matches wins. "Help" must be at the
    // very start, so "Help: Error" gives Help and "Error Alert" gives Error.
    if (caption.rfind("Help", 0) == 0) return SmallFrameLook::Help;
    if (caption.find("Error") != std::string::npos) return SmallFrameLook::Error;
    if (caption.find("Alert") != std::string::npos) return SmallFrameLook::Alert;
    if (caption.find("Prop") != std::string::npos) return SmallFrameLook::Properties;
    return SmallFrameLook::Message;
}

SmallFrameLook SmallFrameLookFor(const std::string& caption, SmallFrameConstruct construct)
{
    return construct == SmallFrameConstruct::On ? SmallFrameLook::Properties : SmallFrameLookFromCaption(caption);
}

namespace {

// A piece from x0 to x1 (exclusive) on the bar, absent when it has no room.
SmallFrameRect BarPiece(int x0, int x1)
{
    if (x1 <= x0) return {};
    return {x0, 0, x1 - x0, kSmallFrameBarHeight};
}

}  // namespace

SmallFrameLayout SmallFrameLayoutFor(int width, int height, SmallFrameLook look, SmallFrameHelp help,
                                     int captionTextWidth, int captionPosShift)
{
    SmallFrameLayout l;
    l.width = std::max(1, width);
    l.height = std::max(1, height);
    l.look = look;
    const int w = l.width;
    const int h = l.height;

    // The help button ends at w - 45, where the close button begins. With w = 200, close covers x
    // 155..196 and help covers 128..154.
    l.bar = {0, 0, w, kSmallFrameBarHeight};
    l.close = {w - 45, 2, kSmallFrameCloseWidth, kSmallFrameButtonHeight};
    if (help == SmallFrameHelp::Shown) l.help = {w - 72, 2, kSmallFrameHelpWidth, kSmallFrameButtonHeight};

    if (look == SmallFrameLook::Properties) {
        // Example with w = 200 and a caption 50 wide: leftEnd 0..5, tab 6..59 (54 wide),
        // transition 60..73, plain 74..193, rightEnd 194..199. For a very narrow bar, rightEnd
        // starts no earlier than leftEnd's end, so the two never overlap.
        const int rightEndX = std::max(0, w - 6);
        l.leftEnd = BarPiece(0, std::min(6, w));
        int x = l.leftEnd.w;
        if (captionTextWidth > 0) {
            const int tabW = std::min(captionTextWidth + 4, w - 12);
            l.tab = BarPiece(x, x + tabW);
            x += l.tab.w;
        }
        l.transition = BarPiece(x, std::min(x + kSmallFrameTransitionWidth, rightEndX));
        x += l.transition.w;
        l.plain = BarPiece(x, rightEndX);
        l.rightEnd = BarPiece(std::max(rightEndX, l.leftEnd.w), w);
        l.captionBaseline = 16;
    } else {
        l.leftCap = BarPiece(0, std::min(5, w));
        l.middle = BarPiece(5, w - 5);
        // With w = 8, middle has no room and is absent, and rightCap starts at 5, not 3, so it
        // does not cover the left cap.
        l.rightCap = BarPiece(std::max(w - 5, l.leftCap.w), w);
        l.captionBaseline = 14;
    }

    // With h = 30, sideH is 6, so the sides run from y 21 to 26 and the bottom row from y 27 to
    // 29.
    const int sideH = h - kSmallFrameBarHeight - kSmallFrameBorder;
    if (sideH > 0) {
        l.borderLeft = {0, kSmallFrameBarHeight, kSmallFrameBorder, sideH};
        l.borderRight = {w - kSmallFrameBorder, kSmallFrameBarHeight, kSmallFrameBorder, sideH};
    }
    if (h > kSmallFrameBarHeight) l.borderBottom = {0, h - kSmallFrameBorder, w, kSmallFrameBorder};

    l.captionX = 8 + captionPosShift;
    const int buttonsLeft = l.help.w > 0 ? l.help.x : l.close.x;
    // The caption room ends 4 pixels before the leftmost button, which is help when it is shown.
    // With w = 200 and help shown, that is x 0..123.
    l.captionClip = BarPiece(0, std::max(0, buttonsLeft - 4));
    return l;
}

SmallFrameHit SmallFrameHitTest(const SmallFrameLayout& layout, int x, int y)
{
    // The buttons are tested first because they lie inside the bar. An absent help button has
    // width 0 and so never matches.
    if (layout.close.contains(x, y)) return SmallFrameHit::Close;
    if (layout.help.contains(x, y)) return SmallFrameHit::Help;
    if (layout.bar.contains(x, y)) return SmallFrameHit::TitleBar;
    return SmallFrameHit::None;
}

SmallFrameRedrawGate::Decision SmallFrameRedrawGate::Request(std::int64_t nowMs)
{
    // While a deferred redraw is armed, further requests only join it, and the time of the last
    // draw is not moved.
    if (pending_) return {Decision::Kind::Joined, 0};
    const std::int64_t since = nowMs - lastMs_;
    // A clock that went backwards counts as "long ago", so a redraw is never held up by it.
    if (!drawn_ || since >= kIntervalMs || since < 0) {
        drawn_ = true;
        lastMs_ = nowMs;
        return {Decision::Kind::DrawNow, 0};
    }
    pending_ = true;
    // Example: a draw at 1000 and a request at 1050 is deferred by 150 ms. A request at 1100 joins
    // it, and Fire at 1200 starts the next interval.
    return {Decision::Kind::Defer, static_cast<int>(kIntervalMs - since)};
}

void SmallFrameRedrawGate::Fire(std::int64_t nowMs)
{
    // This clears the pending flag so that the next Request is judged against this draw's time
    // rather than being joined.
    pending_ = false;
    drawn_ = true;
    lastMs_ = nowMs;
}

}  // namespace pennix
