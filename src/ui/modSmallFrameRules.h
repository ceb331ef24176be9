#pragma once
// Rules of the small window frame (dialogs and property windows): which title-bar look a caption
// gets, where the title-bar pieces, caption buttons and borders go, what a mouse position hits, and
// how redraw requests that come too close together are coalesced. No drawing here.

#include <cstdint>
#include <string>

namespace pennix {

// Title-bar looks; the numbers are the ones the frame's users store.
enum class SmallFrameLook { Properties = 0, Help = 1, Message = 2, Alert = 3, Error = 4 };

// Help when the caption begins with "Help"; else Error when it contains "Error"; else Alert when it
// contains "Alert"; else Properties when it contains "Prop"; else Message. Case-sensitive, byte-wise
// (UTF-8 captions are fine: the words looked for are ASCII).
SmallFrameLook SmallFrameLookFromCaption(const std::string& caption);

enum class SmallFrameConstruct { Off, On };

// The look a frame shows: `construct` On forces Properties whatever the caption.
SmallFrameLook SmallFrameLookFor(const std::string& caption, SmallFrameConstruct construct);

struct SmallFrameRect {
    int x = 0;
    int y = 0;
    int w = 0;  // 0 (or less) means absent
    int h = 0;
    bool contains(int px, int py) const noexcept { return w > 0 && h > 0 && px >= x && px < x + w && py >= y && py < y + h; }
    bool operator==(const SmallFrameRect&) const = default;
};

inline constexpr int kSmallFrameBarHeight = 21;
inline constexpr int kSmallFrameBorder = 3;
// Below this client height the frame keeps the title bar it had.
inline constexpr int kSmallFrameMinClientHeight = 28;
inline constexpr int kSmallFrameCloseWidth = 42;
inline constexpr int kSmallFrameHelpWidth = 27;
inline constexpr int kSmallFrameButtonHeight = 18;
inline constexpr int kSmallFrameTileWidth = 62;
inline constexpr int kSmallFrameTransitionWidth = 14;

// Everything the frame places, in client coordinates (the frame sits at the client's top-left, so
// frame and client coordinates agree).
struct SmallFrameLayout {
    int width = 0;   // client width, at least 1
    int height = 0;  // client height, at least 1
    SmallFrameLook look = SmallFrameLook::Message;

    SmallFrameRect bar;    // (0, 0, width, 21)
    SmallFrameRect close;  // 42 x 18 at (width - 45, 2)
    SmallFrameRect help;   // 27 x 18 at (width - 72, 2); absent without the help button

    // Properties look: 6-pixel left end, the tab behind the caption (caption text width + 4, at most
    // width - 12; absent without a caption), a transition piece, the plain bar up to width - 6 and a
    // 6-pixel right end. Pieces that find no room are absent.
    SmallFrameRect leftEnd;
    SmallFrameRect tab;
    SmallFrameRect transition;
    SmallFrameRect plain;
    SmallFrameRect rightEnd;

    // Other looks: 5-pixel caps and the middle stretched to width - 10.
    SmallFrameRect leftCap;
    SmallFrameRect middle;
    SmallFrameRect rightCap;

    // Borders, 3 pixels: left and right from y 21 to height - 3, bottom row across the whole width
    // (its ends are the 3 x 3 corners).
    SmallFrameRect borderLeft;
    SmallFrameRect borderRight;
    SmallFrameRect borderBottom;

    // Caption: left at 8 + shift, baseline 14 (16 in the properties look); `captionClip` is the room it
    // may use, which always ends 4 pixels before the first caption button.
    int captionX = 8;
    int captionBaseline = 14;
    SmallFrameRect captionClip;
};

enum class SmallFrameHelp { Hidden, Shown };

// Lays the frame out for a client of `width` x `height` (each taken as at least 1). `captionTextWidth`
// is the caption's width in the caption font (0 for no caption).
SmallFrameLayout SmallFrameLayoutFor(int width, int height, SmallFrameLook look, SmallFrameHelp help,
                                     int captionTextWidth, int captionPosShift);

enum class SmallFrameHit { None, Close, Help, TitleBar };

// What a point in client coordinates hits: the buttons first, then the rest of the title bar.
SmallFrameHit SmallFrameHitTest(const SmallFrameLayout& layout, int x, int y);

// Coalesces redraw requests so the bar is drawn at most once per 200 ms, without ever dropping the
// last one: a request inside the interval arms one deferred redraw at the end of the interval, and
// further requests before it fires join it.
class SmallFrameRedrawGate {
public:
    static constexpr int kIntervalMs = 200;

    struct Decision {
        enum class Kind { DrawNow, Defer, Joined } kind = Kind::DrawNow;
        int delayMs = 0;  // for Defer: when to call Fire
    };

    // A redraw is asked at `nowMs` (a monotonic clock). DrawNow: draw now (recorded as drawn).
    // Defer: arm a timer for delayMs and call Fire then. Joined: a deferred redraw is already armed.
    Decision Request(std::int64_t nowMs);

    // The deferred redraw is being drawn at `nowMs`.
    void Fire(std::int64_t nowMs);

    bool pending() const noexcept { return pending_; }
    bool drawnOnce() const noexcept { return drawn_; }

private:
    std::int64_t lastMs_ = 0;
    bool drawn_ = false;
    bool pending_ = false;
};

}  // namespace pennix
