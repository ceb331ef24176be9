/*
 * Holds the sizing rules of a custom-drawn frame window: size limits and their clamping, which
 * border band a point falls in, and a resize state machine. That machine turns Press, Move,
 * Release and Tick into FrameAction requests for the window to carry out. A drag only records a
 * pending rectangle and starts the timer, and Tick and Release apply it. Idle ticks stop the timer
 * once the cursor leaves the frame edge. Alongside sit the caption button group's layout and press
 * state, the title bar layout, path shortening for the second caption, the skin palettes and the
 * opacity mapping.
 */
#include "ui/modFrameRules.h"

#include <algorithm>

namespace pennix {

namespace {

// A range whose bounds crossed (a client already outside its limits) collapses onto its upper bound,
// so clamping stays defined and the first step brings the client back inside.
void Order(int& lo, int hi) noexcept
{
    if (lo > hi) lo = hi;
}

bool IsSeparator(char c) noexcept { return c == '/' || c == '\\'; }

// UTF-8 continuation bytes have the form 10xxxxxx; cutting before one would split a character.
bool IsContinuationByte(char c) noexcept { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

FrameSizeLimits SanitizeSizeLimits(const FrameSizeLimits& previous, int minWidth, int maxWidth, int minHeight,
                                   int maxHeight)
{
    FrameSizeLimits out = previous;
    // Non-positive arguments keep the previous limit, so one call can change a single bound.
    if (minWidth > 0) out.minWidth = minWidth;
    if (maxWidth > 0) out.maxWidth = maxWidth;
    if (minHeight > 0) out.minHeight = minHeight;
    if (maxHeight > 0) out.maxHeight = maxHeight;
    out.minWidth = std::max(out.minWidth, 1);
    out.minHeight = std::max(out.minHeight, 1);
    // A maximum below the minimum is raised to it: previous limits 100..800 with a new minimum of
    // 900 give 900..900.
    out.maxWidth = std::max(out.maxWidth, out.minWidth);
    out.maxHeight = std::max(out.maxHeight, out.minHeight);
    return out;
}

FrameRect ClampSizeToLimits(FrameRect rect, const FrameSizeLimits& limits)
{
    // The std::max keeps the clamp's lower bound at or below its upper bound even for limits that
    // were never sanitised. The position is left as given.
    rect.width = std::clamp(rect.width, limits.minWidth, std::max(limits.minWidth, limits.maxWidth));
    rect.height = std::clamp(rect.height, limits.minHeight, std::max(limits.minHeight, limits.maxHeight));
    return rect;
}

FrameBand FrameBandAt(const FrameRect& outer, int x, int y)
{
    if (!outer.contains(x, y)) return FrameBand::None;
    // Tests run left, right, top, bottom. So the top-left and bottom-left corners read as Left,
    // the top-right corner as Right, and only the bottom-right zone as Corner.
    if (x < outer.left + kFrameBandWidth) return FrameBand::Left;
    if (x >= outer.right() - kFrameBandWidth)
        return y >= outer.bottom() - kFrameCornerZone ? FrameBand::Corner : FrameBand::Right;
    if (y < outer.top + kFrameBandWidth) return FrameBand::Top;
    if (y >= outer.bottom() - kFrameBandWidth) return FrameBand::Bottom;
    return FrameBand::None;
}

bool NearFrameEdge(const FrameRect& outer, int x, int y, LeftEdge leftEdge)
{
    const int b = kFrameBandWidth;
    const bool nearOutside =
        x >= outer.left - b && x < outer.right() + b && y >= outer.top - b && y < outer.bottom() + b;
    if (!nearOutside) return false;
    // With the left edge disabled, the inner box reaches past the left edge. The left strip then
    // counts as near only where it meets the top or bottom strip.
    const int innerLeft = leftEdge == LeftEdge::Enabled ? outer.left + b : outer.left - b;
    const bool deepInside = x >= innerLeft && x < outer.right() - b && y >= outer.top + b && y < outer.bottom() - b;
    return !deepInside;
}

// ---------------------------------------------------------------------------------------------

void FrameResizeRules::SetLimits(int minWidth, int maxWidth, int minHeight, int maxHeight)
{
    // Limits merge into the current ones. The current rectangle is clamped to them only by the
    // next UpdatePosSize or UpdateSize.
    limits_ = SanitizeSizeLimits(limits_, minWidth, maxWidth, minHeight, maxHeight);
}

FrameRect FrameResizeRules::UpdatePosSize(int left, int top, int width, int height)
{
    current_ = ClampSizeToLimits(FrameRect{left, top, width, height}, limits_);
    // The pending rectangle follows, so a drag step still pending is dropped rather than landing
    // over this position.
    pendingRect_ = current_;
    return current_;
}

FrameRect FrameResizeRules::UpdateSize(int width, int height)
{
    current_ = ClampSizeToLimits(FrameRect{current_.left, current_.top, width, height}, limits_);
    return current_;
}

void FrameResizeRules::SetObjectExtents(int left, int top, int right, int bottom) noexcept
{
    // Negative extents count as 0, which Step reads as no floor. Press clears the extents, so they
    // must be set after the press to limit that drag.
    extents_ = FrameObjectExtents{std::max(left, 0), std::max(top, 0), std::max(right, 0), std::max(bottom, 0)};
}

void FrameResizeRules::Remember(int x, int y) noexcept
{
    // Every press, move and release records the cursor, so Tick and BorderHit can judge its place
    // between events.
    cursorKnown_ = true;
    cursorX_ = x;
    cursorY_ = y;
}

FrameTimer FrameResizeRules::StartTimer() noexcept
{
    // Start and Stop are reported only on a change, and Keep otherwise, so the window never
    // restarts a running timer.
    if (timerRunning_) return FrameTimer::Keep;
    timerRunning_ = true;
    return FrameTimer::Start;
}

FrameTimer FrameResizeRules::StopTimer() noexcept
{
    if (!timerRunning_) return FrameTimer::Keep;
    timerRunning_ = false;
    return FrameTimer::Stop;
}

FrameCursor FrameResizeRules::CursorFor(FrameBand band) const noexcept
{
    switch (band) {
    case FrameBand::Left:
        return options.disableLeftEdgeResize ? FrameCursor::Default : FrameCursor::SizeHor;
    case FrameBand::Right:
        return FrameCursor::SizeHor;
    case FrameBand::Corner:
        return FrameCursor::SizeFDiag;
    case FrameBand::Top:
    case FrameBand::Bottom:
        return FrameCursor::SizeVer;
    case FrameBand::None:
        break;
    }
    return FrameCursor::Default;
}

bool FrameResizeRules::BorderHit() const noexcept
{
    // The top band is not a border hit, nor is the left band while left-edge resizing is off.
    if (!cursorKnown_) return false;
    switch (FrameBandAt(current_, cursorX_, cursorY_)) {
    case FrameBand::Left:
        return !options.disableLeftEdgeResize;
    case FrameBand::Right:
    case FrameBand::Corner:
    case FrameBand::Bottom:
        return true;
    default:
        return false;
    }
}

FrameAction FrameResizeRules::Press(FrameSurface surface, FrameMouseButton button, int x, int y)
{
    Remember(x, y);
    FrameAction act;
    // Other buttons, and a press during a move or resize, are ignored apart from remembering the
    // cursor.
    if (button != FrameMouseButton::Left || state_ != ResizeState::Idle) return act;

    FrameBand band = options.resizable ? FrameBandAt(current_, x, y) : FrameBand::None;
    if (band == FrameBand::Left && options.disableLeftEdgeResize) band = FrameBand::None;

    start_ = current_;
    startX_ = x;
    startY_ = y;
    if (band == FrameBand::None) {
        // Outside any band only the title bar starts a move; a client press does nothing here.
        if (surface == FrameSurface::TitleBar) state_ = ResizeState::Moving;
        return act;
    }

    const FrameSizeLimits& l = limits_;
    const int w = start_.width;
    const int h = start_.height;
    dxMin_ = dxMax_ = dyMin_ = dyMax_ = 0;
    switch (band) {
    case FrameBand::Left:
        state_ = ResizeState::LeftEdge;
        // Stops at x 0 and at the maximum width; a window already left of 0 is not pulled right.
        dxMin_ = std::max(std::min(-start_.left, 0), w - l.maxWidth);
        // dx is how far the left edge travels right, and the width becomes w - dx, so dxMax stops
        // at the minimum width.
        dxMax_ = w - l.minWidth;
        break;
    case FrameBand::Right:
    case FrameBand::Corner:
        state_ = band == FrameBand::Corner ? ResizeState::Corner : ResizeState::RightEdge;
        // Example: width 500 with limits 200..800 lets dx run from -300 to 300.
        dxMin_ = l.minWidth - w;
        dxMax_ = l.maxWidth - w;
        if (band == FrameBand::Corner) {
            dyMin_ = l.minHeight - h;
            dyMax_ = l.maxHeight - h;
        }
        break;
    case FrameBand::Top:
        state_ = ResizeState::TopEdge;
        dyMin_ = std::max(std::min(-start_.top, 0), h - l.maxHeight);
        dyMax_ = h - l.minHeight;
        break;
    case FrameBand::Bottom:
        state_ = ResizeState::BottomEdge;
        dyMin_ = l.minHeight - h;
        dyMax_ = l.maxHeight - h;
        break;
    case FrameBand::None:
        break;
    }
    Order(dxMin_, dxMax_);
    Order(dyMin_, dyMax_);
    // Extents from an earlier drag are cleared, and nothing is pending until the first move.
    extents_ = FrameObjectExtents{};
    pending_ = false;
    act.consumed = true;
    act.resizeStart = true;
    act.setCursor = true;
    act.cursor = CursorFor(band);
    return act;
}

FrameRect FrameResizeRules::Step(int x, int y) const
{
    const int dx = std::clamp(x - startX_, dxMin_, dxMax_);
    const int dy = std::clamp(y - startY_, dyMin_, dyMax_);
    // Object extents set a floor of right or bottom plus kFrameExtentMargin. It is applied after
    // the drag range, so it takes precedence over that range.
    const int minW = extents_.right > 0 ? extents_.right + kFrameExtentMargin : 0;
    const int minH = extents_.bottom > 0 ? extents_.bottom + kFrameExtentMargin : 0;
    FrameRect r = start_;
    const bool widthFromRight = state_ == ResizeState::RightEdge || state_ == ResizeState::Corner;
    const bool heightFromBottom = state_ == ResizeState::BottomEdge || state_ == ResizeState::Corner;
    if (state_ == ResizeState::LeftEdge) {
        r.width = std::max(start_.width - dx, minW);
        // The right edge stays put: start left 100 and width 500, dragged 50 left, give dx -50,
        // width 550 and left 50.
        r.left = start_.right() - r.width;
    }
    if (widthFromRight) r.width = std::max(start_.width + dx, minW);
    if (state_ == ResizeState::TopEdge) {
        r.height = std::max(start_.height - dy, minH);
        r.top = start_.bottom() - r.height;
    }
    if (heightFromBottom) r.height = std::max(start_.height + dy, minH);
    return r;
}

FrameAction FrameResizeRules::Move(FrameSurface surface, int x, int y, bool leftHeld)
{
    Remember(x, y);
    FrameAction act;
    if (state_ == ResizeState::Moving) {
        // A move without the left button ends a move whose release was missed.
        if (!leftHeld) {
            state_ = ResizeState::Idle;
            return act;
        }
        act.moveClient = true;
        act.moveLeft = start_.left + (x - startX_);
        act.moveTop = start_.top + (y - startY_);
        current_.left = act.moveLeft;
        current_.top = act.moveTop;
        return act;
    }
    if (Resizing()) {
        // A resize seen without the left button is finished as a release, so its pending rectangle
        // still lands.
        if (!leftHeld) return Release(surface, FrameMouseButton::Left, x, y);
        act.consumed = true;
        // Moves reported on the title bar update the pending rectangle only when allowTopResize is
        // set; otherwise they are consumed and change nothing.
        if (surface == FrameSurface::Client || options.allowTopResize) {
            pendingRect_ = Step(x, y);
            pending_ = true;
            act.timer = StartTimer();
        }
        return act;
    }

    // Idle: hover feedback. The title bar shows the plain cursor except in a band it may resize from.
    const bool hoverable = options.resizable && (surface == FrameSurface::Client || options.allowTopResize);
    const FrameBand band = hoverable ? FrameBandAt(current_, x, y) : FrameBand::None;
    const FrameCursor cursor = CursorFor(band);
    if (hoverable || surface == FrameSurface::TitleBar) {
        act.setCursor = true;
        act.cursor = cursor;
    }
    // A sizing cursor starts the timer, so Tick can restore the default cursor once the pointer
    // leaves the edge.
    if (cursor != FrameCursor::Default) act.timer = StartTimer();
    return act;
}

FrameAction FrameResizeRules::Release(FrameSurface surface, FrameMouseButton button, int x, int y)
{
    Remember(x, y);
    FrameAction act;
    if (Resizing() && button == FrameMouseButton::Left) {
        // Whatever the last move asked for lands, so the window ends where the button was let go.
        if (pending_ && !(pendingRect_ == current_)) {
            current_ = pendingRect_;
            act.applyRect = true;
            act.rect = current_;
        }
        pending_ = false;
        state_ = ResizeState::Idle;
        act.consumed = true;
        act.resizeDone = true;
        act.doneWidth = current_.width;
        act.doneHeight = current_.height;
    } else if (state_ == ResizeState::Moving && button == FrameMouseButton::Left) {
        state_ = ResizeState::Idle;
    }
    // A right click on the title bar asks for the popup menu whatever the resize state.
    if (surface == FrameSurface::TitleBar && button == FrameMouseButton::Right) act.popUpMenuShow = true;
    return act;
}

FrameAction FrameResizeRules::Tick()
{
    FrameAction act;
    if (Resizing()) {
        if (pending_) {
            pending_ = false;
            // The fixed edge fixes the position, so an unchanged size means an unchanged rectangle
            // and nothing is applied.
            if (pendingRect_.width != current_.width || pendingRect_.height != current_.height) {
                current_ = pendingRect_;
                act.applyRect = true;
                act.rect = current_;
            }
        }
        return act;
    }
    const LeftEdge left = options.disableLeftEdgeResize ? LeftEdge::Disabled : LeftEdge::Enabled;
    // When idle, the timer stops and the cursor resets once the remembered cursor is away from the
    // frame edge; near it nothing changes.
    if (!cursorKnown_ || !NearFrameEdge(current_, cursorX_, cursorY_, left)) {
        act.timer = StopTimer();
        act.setCursor = true;
        act.cursor = FrameCursor::Default;
    }
    return act;
}

FrameRect FrameResizeRules::ToggleMaximise(const FrameRect& workArea)
{
    if (windowState_ == FrameWindowState::Maximised) {
        windowState_ = FrameWindowState::Restored;
        current_ = restore_;
    } else {
        windowState_ = FrameWindowState::Maximised;
        // The restore rectangle is saved only on the way to maximised, and the pending rectangle
        // is synced in both directions.
        restore_ = current_;
        current_ = workArea;
    }
    pendingRect_ = current_;
    return current_;
}

void FrameResizeRules::Minimised() noexcept
{
    // A repeated minimise keeps the state from before the first one, so un-minimising returns a
    // maximised window to Maximised.
    if (windowState_ == FrameWindowState::Minimised) return;
    beforeMinimise_ = windowState_;
    windowState_ = FrameWindowState::Minimised;
}

void FrameResizeRules::Unminimised() noexcept
{
    if (windowState_ == FrameWindowState::Minimised) windowState_ = beforeMinimise_;
}

// ---------------------------------------------------------------------------------------------

void CaptionButtonGroup::Layout(bool help, bool minimise, bool maximise)
{
    buttons_.clear();
    const int leftCap = 9;
    const int joint = 11;
    int x = leftCap;
    // Each small button advances x by 23 (12 plus the 11-pixel joint), starting 9 in. With all
    // three present, Close sits at 78 and the group is 113 wide.
    auto addSmall = [&](CaptionButtonKind kind) {
        buttons_.push_back(CaptionButton{kind, 24, 12, x, false, CaptionButtonLook::Normal});
        x += 12 + joint;
    };
    if (help) addSmall(CaptionButtonKind::Help);
    if (minimise) addSmall(CaptionButtonKind::Minimise);
    if (maximise) addSmall(CaptionButtonKind::Maximise);
    // Close is always appended, so the group is never empty after Layout. button() and HitTest
    // fall back to it, and Layout must run before them.
    buttons_.push_back(CaptionButton{CaptionButtonKind::Close, 38, 26, x, true, CaptionButtonLook::Normal});
    width_ = x + 26 + 9;
    hovered_ = -1;
    armed_ = false;
}

const CaptionButton& CaptionButtonGroup::button(int index) const noexcept
{
    if (index < 0 || index >= count()) return buttons_.back();
    return buttons_[static_cast<std::size_t>(index)];
}

int CaptionButtonGroup::HitTest(int x) const noexcept
{
    // Boundaries accumulate from 3, each button adding its hit width minus 1. An x left of the
    // first boundary maps to the first button, and one past the last boundary maps to Close.
    int p = 3;
    for (int i = 0; i < count(); ++i) {
        p += buttons_[static_cast<std::size_t>(i)].hitWidth - 1;
        if (p >= x) return i;
    }
    return count() - 1;
}

void CaptionButtonGroup::Press(int x) noexcept
{
    const int hit = HitTest(x);
    for (auto& b : buttons_) b.look = CaptionButtonLook::Normal;
    buttons_[static_cast<std::size_t>(hit)].look = CaptionButtonLook::Pressed;
    hovered_ = hit;
    armed_ = true;
}

void CaptionButtonGroup::Move(int x, bool inside, bool activeLook) noexcept
{
    if (!inside) {
        Leave();
        return;
    }
    const int hit = HitTest(x);
    if (hit != hovered_) {
        if (hovered_ >= 0) buttons_[static_cast<std::size_t>(hovered_)].look = CaptionButtonLook::Normal;
        // Sliding onto another button disarms the press only with activeLook set; otherwise the
        // press follows the cursor.
        if (activeLook) armed_ = false;
    }
    buttons_[static_cast<std::size_t>(hit)].look = armed_ ? CaptionButtonLook::Pressed : CaptionButtonLook::Hovered;
    hovered_ = hit;
}

std::optional<CaptionButtonKind> CaptionButtonGroup::Release(int x, bool inside) noexcept
{
    const bool wasArmed = armed_;
    armed_ = false;
    if (!inside) {
        Leave();
        return std::nullopt;
    }
    const int hit = HitTest(x);
    for (auto& b : buttons_) b.look = CaptionButtonLook::Normal;
    buttons_[static_cast<std::size_t>(hit)].look = CaptionButtonLook::Hovered;
    hovered_ = hit;
    // A kind is returned only while still armed by Press and not disarmed by Move; it names the
    // button under the release point.
    if (!wasArmed) return std::nullopt;
    return buttons_[static_cast<std::size_t>(hit)].kind;
}

void CaptionButtonGroup::Leave() noexcept
{
    // Leave keeps armed_, so without activeLook, re-entering with the button still held shows
    // Pressed again.
    if (hovered_ >= 0) buttons_[static_cast<std::size_t>(hovered_)].look = CaptionButtonLook::Normal;
    hovered_ = -1;
}

// ---------------------------------------------------------------------------------------------

TitleBarLayout LayoutTitleBar(const TitleBarInput& in)
{
    TitleBarLayout out;
    const int gw = std::max(in.groupWidth, 0);
    out.icon = FrameBox{6, 3, 15, 15};
    // The group is right-aligned 6 pixels from the edge. The stay-on-top button ends 2 pixels
    // before the group, and the check box ends 2 pixels before that button.
    out.group = FrameBox{in.width - gw - 6, 0, gw, kCaptionGroupHeight};
    if (in.stayOnTopButton) {
        out.stayOnTop = FrameBox{in.width - gw - 38, 0, 30, kCaptionGroupHeight};
        out.check = FrameBox{in.width - gw - 52, 4, 12, 12};
    }
    out.captionLeft = (in.menuButton ? 70 : 28) + in.captionShift;
    if (in.menuButton) {
        const int menuLeft = 26;
        const int menuWidth = 38;
        // A caption shifted onto the menu button's place pushes the button past its text.
        const int left = out.captionLeft < menuLeft + menuWidth + 4
                             ? out.captionLeft + std::max(in.captionTextWidth, 0) + 10
                             : menuLeft;
        // Example: a caption shift of 0 puts the caption at 70, at or beyond 68 (26 + 38 + 4), so
        // the menu stays at 26. A shift of -10 puts the caption at 60 and the menu 10 pixels after
        // the caption text.
        out.menu = FrameBox{left, 2, menuWidth, 17};
    }
    out.caption2Left = in.caption2Shift;
    out.textRight = (in.stayOnTopButton ? out.check.left : out.group.left) - 6;
    return out;
}

// ---------------------------------------------------------------------------------------------

std::string CompactPath(const std::string& path, int room, const TextMeasure& measure)
{
    // Without a measure, or when the path already fits, it is returned as is.
    if (!measure || measure(path) <= room) return path;

    std::size_t end = path.size();
    while (end > 0 && IsSeparator(path[end - 1])) --end;  // trailing separators belong to the name
    std::size_t tailStart = std::string::npos;
    for (std::size_t i = end; i-- > 0;) {
        if (IsSeparator(path[i])) {
            tailStart = i;
            break;
        }
    }
    // A bare name with no separator is never shortened, however wide.
    if (tailStart == std::string::npos) return path;

    // The root: everything up to the first separator that follows a non-empty segment ("C:\", "/home/").
    std::size_t headEnd = std::string::npos;
    // Example: in "/home/user/docs/file.txt" the leading slash has no segment before it, so the
    // head is "/home/".
    for (std::size_t i = 0; i < tailStart; ++i) {
        if (IsSeparator(path[i]) && i > 0 && !IsSeparator(path[i - 1])) {
            headEnd = i + 1;
            break;
        }
    }
    const std::string ellipsis = "...";
    if (headEnd != std::string::npos) {
        const std::string head = path.substr(0, headEnd);
        // Keep as many folders next to the file name as fit; those nearest the root go first.
        for (std::size_t cut = headEnd; cut <= tailStart; ++cut) {
            // Cuts fall on separators that end a run of them, and the cut at tailStart keeps only
            // the name. The example tries "/home/.../docs/file.txt", then "/home/.../file.txt".
            if (!IsSeparator(path[cut]) || (cut > 0 && IsSeparator(path[cut - 1]) && cut != tailStart)) continue;
            std::string candidate = head + ellipsis + path.substr(cut);
            if (measure(candidate) <= room) return candidate;
        }
    }
    const std::string tail = path.substr(tailStart);
    // Without a root, or when no head form fits, the name alone follows the ellipsis, as in
    // ".../file.txt".
    std::string candidate = ellipsis + tail;
    if (measure(candidate) <= room) return candidate;

    // Even the file name alone is too wide: cut it at its end.
    const std::string lead = ellipsis + path.substr(tailStart, 1);
    const std::string name = path.substr(tailStart + 1);
    for (std::size_t n = name.size(); n-- > 0;) {
        // Cuts never land before a UTF-8 continuation byte, so a multi-byte character is kept or
        // dropped whole. The last try, with n at 0, is the ellipsis, the separator and the
        // ellipsis.
        if (n > 0 && IsContinuationByte(name[n])) continue;
        candidate = lead + name.substr(0, n) + ellipsis;
        if (measure(candidate) <= room) return candidate;
    }
    return ellipsis;
}

std::string ShortenCaption2(const std::string& text, int windowWidth, const TextMeasure& measure)
{
    const int room = windowWidth - kCaption2Reserve;
    // A window too narrow to leave kCaption2MinRoom keeps the text whole, and text without any
    // separator is not treated as a path.
    if (room < kCaption2MinRoom) return text;
    if (std::none_of(text.begin(), text.end(), IsSeparator)) return text;
    return CompactPath(text, room, measure);
}

// ---------------------------------------------------------------------------------------------

namespace {

FrameRgb Greyed(FrameRgb c)
{
    // Luma with the usual 30/59/11 weights, then 30 % colour and 70 % grey lifted by 24. The
    // standard bar top {92, 112, 142} greys to {127, 133, 142}.
    const int grey = (c.r * 30 + c.g * 59 + c.b * 11) / 100;
    auto mix = [grey](int v) { return std::clamp((v * 3 + grey * 7) / 10 + 24, 0, 255); };
    return FrameRgb{mix(c.r), mix(c.g), mix(c.b)};
}

}  // namespace

FrameSkinPalette FrameSkin(int skinColor, FrameLook look)
{
    FrameSkinPalette p;
    // Shared by every variant: glyphs, the red close button and the caption.
    p.glyph = {238, 242, 248};
    p.closeHover = {226, 44, 44};
    p.closePressed = {160, 22, 22};
    p.caption = {255, 255, 255};
    p.captionShadow = {18, 24, 36};
    p.border = {58, 72, 96};
    p.borderLight = {104, 122, 150};
    // Only green also replaces the border colours; the other skins keep the shared blue-grey
    // border.
    switch (skinColor) {
    case 1:  // green, borders too
        p.barTop = {82, 148, 90};
        p.barBottom = {40, 98, 52};
        p.barLine = {150, 206, 150};
        p.groupTop = {60, 118, 68};
        p.groupBottom = {30, 76, 40};
        p.hover = {104, 168, 110};
        p.pressed = {22, 58, 30};
        p.border = {40, 98, 52};
        p.borderLight = {96, 156, 102};
        break;
    case 2:  // aqua
        p.barTop = {52, 156, 178};
        p.barBottom = {22, 102, 126};
        p.barLine = {140, 214, 228};
        p.groupTop = {36, 124, 146};
        p.groupBottom = {16, 80, 100};
        p.hover = {76, 180, 200};
        p.pressed = {12, 62, 80};
        break;
    case 3:  // violet
        p.barTop = {128, 96, 172};
        p.barBottom = {84, 56, 124};
        p.barLine = {192, 168, 226};
        p.groupTop = {104, 74, 146};
        p.groupBottom = {62, 42, 98};
        p.hover = {150, 120, 196};
        p.pressed = {50, 32, 80};
        break;
    default:  // standard blue-grey
        p.barTop = {92, 112, 142};
        p.barBottom = {54, 70, 96};
        p.barLine = {148, 168, 196};
        p.groupTop = {72, 88, 116};
        p.groupBottom = {40, 52, 74};
        p.hover = {116, 136, 168};
        p.pressed = {30, 40, 58};
        break;
    }
    // An inactive frame greys the bar, group, border and state colours but keeps the glyph,
    // close-button and caption-shadow colours, and softens the caption white.
    if (look == FrameLook::Inactive) {
        for (FrameRgb* c : {&p.barTop, &p.barBottom, &p.barLine, &p.groupTop, &p.groupBottom, &p.border,
                            &p.borderLight, &p.hover, &p.pressed})
            *c = Greyed(*c);
        p.caption = {228, 230, 234};
    }
    return p;
}

// Percent is clamped to 0..100 and maps to alpha 55..255, so 50 gives 155 and the window never
// becomes fully transparent.
int WindowOpacityAlpha(int percent) noexcept { return 55 + 2 * std::clamp(percent, 0, 100); }

}  // namespace pennix
