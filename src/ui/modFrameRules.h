#pragma once
// Rules of the full window frame, kept apart from Qt so they can be checked without a screen:
// size limits, the resize bands and the ranges a border drag may take, each resize step, the
// title-bar mouse state machine (moving and resizing), maximise and restore, the caption button
// group's layout, hit test and mouse states, the title bar's layout, the second caption's path
// shortening, the frame's colours and the window opacity mapping.
//
// All coordinates are logical pixels. Rectangles are left, top, width, height; the right and bottom
// edges are exclusive (left + width). Mouse positions given to FrameResizeRules are global (screen)
// positions; the caption group takes positions relative to its own left edge.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pennix {

inline constexpr int kFrameTitleHeight = 21;   // the drawn title bar
inline constexpr int kFrameBorderWidth = 3;    // left, right and bottom borders
inline constexpr int kFrameBandWidth = 5;      // resize band inside each edge
inline constexpr int kFrameCornerZone = 15;    // lower part of the right band that resizes both ways
inline constexpr int kFrameGripSize = 18;      // the size grip at the bottom right
inline constexpr int kFrameExtentMargin = 6;   // added to the client's object extents while resizing
inline constexpr int kFrameMinDrawHeight = 28; // a lower client keeps its old title bar
inline constexpr int kFrameTimerMs = 100;      // resize steps are applied at most this often
inline constexpr int kCaptionGroupHeight = 19; // the caption button group's pieces
inline constexpr int kCaption2MinRoom = 100;   // a second caption is shortened only in at least this room
inline constexpr int kCaption2Reserve = 400;   // room for the second caption = width - this

struct FrameRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const noexcept { return left + width; }
    int bottom() const noexcept { return top + height; }
    bool contains(int x, int y) const noexcept { return x >= left && x < right() && y >= top && y < bottom(); }
    bool operator==(const FrameRect&) const = default;
};

struct FrameSizeLimits {
    int minWidth = 520;
    int maxWidth = 1400;
    int minHeight = 200;
    int maxHeight = 750;
    bool operator==(const FrameSizeLimits&) const = default;
};

// New limits from asked values: a value of 0 or below keeps the previous limit; a minimum above its
// maximum raises the maximum to the minimum. The result always has 1 <= minimum <= maximum.
FrameSizeLimits SanitizeSizeLimits(const FrameSizeLimits& previous, int minWidth, int maxWidth, int minHeight,
                                   int maxHeight);

// The rectangle with width and height clamped into the limits (position unchanged).
FrameRect ClampSizeToLimits(FrameRect rect, const FrameSizeLimits& limits);

// Resize bands of a window's outer rectangle, tested in the order left, right, top, bottom; the part
// of the right band in the lowest kFrameCornerZone pixels is the corner. Other corners take the edge
// found first. A point outside the rectangle is in no band.
enum class FrameBand { None, Left, Right, Top, Bottom, Corner };
FrameBand FrameBandAt(const FrameRect& outer, int x, int y);

enum class LeftEdge { Enabled, Disabled };

// Whether (x, y) lies within kFrameBandWidth pixels of one of the rectangle's edges (inside or
// outside); the left edge counts only while enabled. Used to stop the hover timer.
bool NearFrameEdge(const FrameRect& outer, int x, int y, LeftEdge leftEdge);

enum class ResizeState { Idle = 0, Moving = 1, LeftEdge = 2, RightEdge = 3, TopEdge = 4, BottomEdge = 5, Corner = 6 };
enum class FrameWindowState { Normal = 0, Restored = 1, Minimised = 2, Maximised = 3 };
enum class FrameCursor { Default, SizeHor, SizeVer, SizeFDiag };
enum class FrameSurface { TitleBar, Client };
enum class FrameMouseButton { Left, Right, Other };
enum class FrameTimer { Keep, Start, Stop };

struct FrameOptions {
    bool resizable = false;             // uResizable
    bool allowTopResize = false;        // uAllowTopResize
    bool disableLeftEdgeResize = false; // uDisableLeftEdgeResize
};

// The client's object extents for the current resize, relative to the client; 0 means none.
struct FrameObjectExtents {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// What the window must do after one input to FrameResizeRules. Flags that are false ask nothing.
struct FrameAction {
    bool consumed = false;       // the mouse event was the frame's (a border resize): the client must not see it
    bool setCursor = false;      // show `cursor` on the surface the event came from
    FrameCursor cursor = FrameCursor::Default;
    bool moveClient = false;     // place the client's top-left corner at (moveLeft, moveTop)
    int moveLeft = 0;
    int moveTop = 0;
    bool applyRect = false;      // move and size the client to `rect`, then report its real size by Resize
    FrameRect rect{};
    bool resizeStart = false;    // raise ResizeStart
    bool resizeDone = false;     // raise ResizeDone(doneWidth, doneHeight), after any applyRect
    int doneWidth = 0;
    int doneHeight = 0;
    bool popUpMenuShow = false;  // raise PopUpMenuShow
    FrameTimer timer = FrameTimer::Keep;
};

// Moving by the title bar and resizing by the borders, fed with the client's real rectangle and
// with mouse events in global positions. Resize steps only compute a pending rectangle; Tick (the
// 100 ms frame timer) applies it when its size differs from the current one.
class FrameResizeRules {
public:
    FrameOptions options;

    // pUpdateSizeLimits; see SanitizeSizeLimits.
    void SetLimits(int minWidth, int maxWidth, int minHeight, int maxHeight);
    const FrameSizeLimits& limits() const noexcept { return limits_; }

    // The client's real rectangle, after attaching it, after it moved or after a rectangle was applied.
    // Does not touch a pending resize step.
    void SetCurrentRect(const FrameRect& rect) noexcept { current_ = rect; }
    const FrameRect& current() const noexcept { return current_; }

    // pUpdatePosSize: stores the rectangle with its size clamped into the limits as current and
    // pending; returns it (the rectangle to apply when the caller applies at once).
    FrameRect UpdatePosSize(int left, int top, int width, int height);
    // pUpdateSize: stores the clamped size, keeping the position; returns the new current rectangle.
    FrameRect UpdateSize(int width, int height);

    // pUpdateObjectExtents; negative values count as none.
    void SetObjectExtents(int left, int top, int right, int bottom) noexcept;
    const FrameObjectExtents& objectExtents() const noexcept { return extents_; }

    // A press at global (x, y). A left press in a band (with options.resizable; the left band only
    // while enabled) starts a border resize, raises ResizeStart and resets the object extents; any
    // other left press on the title bar starts moving.
    FrameAction Press(FrameSurface surface, FrameMouseButton button, int x, int y);
    // A move at global (x, y). While moving, the client follows the cursor; while resizing, moves
    // from the client, or from the title bar with options.allowTopResize, compute the pending
    // rectangle within the ranges fixed at the press; when idle, the band under the cursor picks the
    // cursor shape. A move without the left button ends moving or a resize (as a release would).
    FrameAction Move(FrameSurface surface, int x, int y, bool leftHeld);
    // A release: a resize applies what is still pending and raises ResizeDone with the client's
    // size; moving ends; a right release on the title bar raises PopUpMenuShow.
    FrameAction Release(FrameSurface surface, FrameMouseButton button, int x, int y);
    // The cursor left the client and its frame: the hover check of the next tick then stops the timer.
    void Leave() noexcept { cursorKnown_ = false; }
    // The frame timer: applies a pending step while resizing; when idle, stops itself and asks for
    // the default cursor once the last known cursor is no longer near an edge.
    FrameAction Tick();

    // Maximise when not maximised (saving the restore rectangle; the client takes the whole work
    // area), else restore to the saved rectangle. Neither clamps to the limits. Returns the
    // rectangle to apply.
    FrameRect ToggleMaximise(const FrameRect& workArea);
    // The client was minimised, or came back from minimised (the state before returns).
    void Minimised() noexcept;
    void Unminimised() noexcept;
    // The close button hid or unloaded the client.
    void Closed() noexcept { windowState_ = FrameWindowState::Normal; }

    ResizeState state() const noexcept { return state_; }
    FrameWindowState windowState() const noexcept { return windowState_; }
    bool pending() const noexcept { return pending_; }
    const FrameRect& pendingRect() const noexcept { return pendingRect_; }
    const FrameRect& restoreRect() const noexcept { return restore_; }
    bool timerRunning() const noexcept { return timerRunning_; }
    // The last cursor position seen, for the border hit test.
    bool BorderHit() const noexcept;

private:
    bool Resizing() const noexcept { return state_ >= ResizeState::LeftEdge; }
    FrameCursor CursorFor(FrameBand band) const noexcept;
    FrameRect Step(int x, int y) const;
    void Remember(int x, int y) noexcept;
    FrameTimer StartTimer() noexcept;
    FrameTimer StopTimer() noexcept;

    FrameSizeLimits limits_{};
    FrameRect current_{};
    FrameRect pendingRect_{};
    bool pending_ = false;
    FrameRect restore_{};
    FrameWindowState windowState_ = FrameWindowState::Normal;
    FrameWindowState beforeMinimise_ = FrameWindowState::Normal;
    ResizeState state_ = ResizeState::Idle;
    FrameRect start_{};
    int startX_ = 0;
    int startY_ = 0;
    int dxMin_ = 0, dxMax_ = 0, dyMin_ = 0, dyMax_ = 0;
    FrameObjectExtents extents_{};
    bool timerRunning_ = false;
    bool cursorKnown_ = false;
    int cursorX_ = 0;
    int cursorY_ = 0;
    FrameCursor shownCursor_ = FrameCursor::Default;
};

// ---------------------------------------------------------------------------------------------
// Caption button group: help, minimise, maximise (each optional) and close, in that order.

enum class CaptionButtonKind { Help = 0, Minimise = 1, Maximise = 2, Close = 3 };
enum class CaptionButtonLook { Normal = 0, Hovered = 1, Pressed = 2 };

struct CaptionButton {
    CaptionButtonKind kind = CaptionButtonKind::Close;
    int hitWidth = 0;    // 24 small, 38 close
    int imageWidth = 0;  // 12 small, 26 close
    int imageLeft = 0;   // from the group's left edge
    bool prominent = false;
    CaptionButtonLook look = CaptionButtonLook::Normal;
};

class CaptionButtonGroup {
public:
    CaptionButtonGroup() { Layout(true, false, false); }

    // Lays the buttons out again (all looks normal, nothing hovered or armed). Close is always there.
    void Layout(bool help, bool minimise, bool maximise);

    int width() const noexcept { return width_; }
    int count() const noexcept { return static_cast<int>(buttons_.size()); }
    // The button at `index`; an index out of range gives the close button.
    const CaptionButton& button(int index) const noexcept;
    int hovered() const noexcept { return hovered_; }
    bool armed() const noexcept { return armed_; }

    // The button hit at x (pixels from the group's left): the running sum starts at 3 and adds each
    // button's hit width - 1; the first button whose sum reaches x is hit; past the last, the last.
    int HitTest(int x) const noexcept;

    // Left press at x: arms the group and shows the hit button pressed. The caller sets the active look.
    void Press(int x) noexcept;
    // Move at x; `inside` says whether the cursor is over the group. Moving onto another button
    // disarms the group while the active look is set.
    void Move(int x, bool inside, bool activeLook) noexcept;
    // Release at x: the button to act on, when the group was armed and the cursor is still over it.
    std::optional<CaptionButtonKind> Release(int x, bool inside) noexcept;
    // The cursor left the group with no button held.
    void Leave() noexcept;

private:
    std::vector<CaptionButton> buttons_;
    int width_ = 0;
    int hovered_ = -1;
    bool armed_ = false;
};

// ---------------------------------------------------------------------------------------------
// Title bar layout.

struct FrameBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool contains(int x, int y) const noexcept
    {
        return width > 0 && x >= left && x < left + width && y >= top && y < top + height;
    }
    bool operator==(const FrameBox&) const = default;
};

struct TitleBarInput {
    int width = 0;              // the client's width
    int groupWidth = 0;         // CaptionButtonGroup::width()
    bool menuButton = false;    // uMenuButton
    bool stayOnTopButton = false;
    int captionShift = 0;       // uCaptionPosShift
    int captionTextWidth = 0;   // measured width of uCaption
    int caption2Shift = 0;      // uCaption2PosShift
};

struct TitleBarLayout {
    FrameBox icon;
    FrameBox menu;        // width 0 without the menu button
    FrameBox group;
    FrameBox stayOnTop;   // width 0 without the stay-on-top button
    FrameBox check;       // its check mark
    int captionLeft = 0;  // 70 with the menu button, 28 without, plus the shift
    int caption2Left = 0;
    int textRight = 0;    // captions are clipped here, clear of the buttons on the right
};

// The menu button sits left of the caption; when a negative caption shift would put the caption on
// it, it follows the caption text instead.
TitleBarLayout LayoutTitleBar(const TitleBarInput& input);

// ---------------------------------------------------------------------------------------------
// Second caption.

using TextMeasure = std::function<int(const std::string&)>;

// The second caption as written in a client `windowWidth` wide: a text with a "/" or "\" separator
// that does not fit in windowWidth - 400 pixels (when that room is at least 100) is shortened by
// CompactPath; anything else is written whole.
std::string ShortenCaption2(const std::string& text, int windowWidth, const TextMeasure& measure);

// A path shortened to `room` pixels: the root folder and the file name stay, the folders nearest the
// root give way first to "..." between separators; when even "...<sep>file name" is too wide, the file
// name is cut at its end and ends in "...". Mixed "/" and "\" separators are kept as written. A text
// that fits, or has no separator, is returned unchanged. Cuts fall on UTF-8 character boundaries.
std::string CompactPath(const std::string& path, int room, const TextMeasure& measure);

// ---------------------------------------------------------------------------------------------
// Colours and opacity.

struct FrameRgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const FrameRgb&) const = default;
};

enum class FrameLook { Active, Inactive };

struct FrameSkinPalette {
    FrameRgb barTop, barBottom;       // title bar gradient
    FrameRgb barLine;                 // highlight along the bar's top
    FrameRgb border, borderLight;     // border strips: body and inner line
    FrameRgb groupTop, groupBottom;   // caption button group
    FrameRgb glyph;                   // button glyphs
    FrameRgb hover, pressed;          // small button backgrounds
    FrameRgb closeHover, closePressed;
    FrameRgb caption, captionShadow;
};

// The colours of uSkinColor 0 standard (blue-grey), 1 green (borders green too), 2 aqua, 3 violet;
// any other value gives the standard colours. The inactive look is a greyed version.
FrameSkinPalette FrameSkin(int skinColor, FrameLook look);

// Window alpha for an opacity percent: 55 + 2 × percent, percent clamped into 0..100.
int WindowOpacityAlpha(int percent) noexcept;

}  // namespace pennix
