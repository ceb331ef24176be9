#pragma once
// Rules of the balloon notice: size defaults, where the body, tail, icon, texts and buttons go,
// where the window is placed from the point it points at, and the 100 ms tick that flashes the text,
// counts down the display time and follows or leaves the owner. No drawing here.

#include <cstdint>
#include <string>

namespace pennix {

inline constexpr std::int32_t kBalloonRed = 0xFF0000;    // colours are 0xRRGGBB
inline constexpr std::int32_t kBalloonFrame = 0x0000FF;  // the one-pixel frame, always blue
inline constexpr int kBalloonCornerRadius = 15;
inline constexpr int kBalloonTailHeight = 40;
inline constexpr int kBalloonTickMs = 100;
inline constexpr int kBalloonButtonHeight = 22;
// Flash counts above this are taken as this many, so the counter never overflows.
inline constexpr int kBalloonMaxFlashes = 1000;

enum class BalloonTail { None, Down };
enum class BalloonHelp { Hidden, Shown };
enum class BalloonIcon { Shown, Hidden };

// What the caller asks for; every field may be out of range (see BalloonLayoutFor).
struct BalloonRequest {
    int pointX = 0;  // screen pixels: the balloon's top-left corner, or the tip of its tail
    int pointY = 0;
    BalloonTail tail = BalloonTail::None;
    int displayTime = 0;  // half seconds; 0 or less: stays until closed
    std::int32_t backColor = 0;  // 0xRRGGBB; 0 or less: red
    BalloonHelp help = BalloonHelp::Hidden;
    int width = 0;   // 99 or less: 430
    int height = 0;  // 49 or less: 100
    BalloonIcon icon = BalloonIcon::Shown;
    int flashCount = 0;  // 0 or less: no flashing
    std::string headline;
    std::string body;
};

struct BalloonRect {
    int x = 0;
    int y = 0;
    int w = 0;  // 0 means absent
    int h = 0;
    int right() const noexcept { return x + w; }
    int bottom() const noexcept { return y + h; }
    bool contains(int px, int py) const noexcept { return w > 0 && h > 0 && px >= x && px < x + w && py >= y && py < y + h; }
    bool operator==(const BalloonRect&) const = default;
};

struct BalloonPoint {
    int x = 0;
    int y = 0;
    bool operator==(const BalloonPoint&) const = default;
};

// Window-coordinate layout, plus the window's place on the screen.
struct BalloonLayout {
    int bodyWidth = 430;   // the rounded body
    int bodyHeight = 100;
    std::int32_t backColor = kBalloonRed;
    BalloonRect window;  // screen rectangle of the whole window (body, and the tail below it)
    bool hasTail = false;
    BalloonPoint tail[3];  // (50, h), (50, h + 40), (80, h) when hasTail
    BalloonRect icon;      // (16, 16, 32, 32), absent when hidden
    BalloonRect headline;  // from (60, 15), 26 high, up to 4 pixels before the first button; absent when empty
    BalloonRect bodyText;  // (62, 40)-(400, 110), left 20 without icon, top 15 without headline,
                           // clipped to right <= width - 10 and bottom <= height - 5; absent when empty
    BalloonRect help;      // "Help" 46 wide at width - 100, top 10; absent without the help button
    BalloonRect ok;        // "OK" 36 wide: width - 50 beside Help, else width - 45; top 10
    int closeTicks = 0;    // display time x 5 (0: no automatic close)
    int flashCounter = 0;  // 2 x flashes + 1 (0: no flashing)
};

BalloonLayout BalloonLayoutFor(const BalloonRequest& request);

enum class BalloonButton { None, Ok, Help };

// Which button a window-coordinate point is on.
BalloonButton BalloonHitTest(const BalloonLayout& layout, int x, int y);

// The 100 ms tick. Start it with the layout's counters; each Tick says what the window must do.
class BalloonTicker {
public:
    enum class TextColor { Black, Red };

    struct Step {
        bool redrawText = false;  // the flash changed the text colour (see textColor)
        bool follow = false;      // keep the owner offset (the owner is visible and the balloon stays)
        bool close = false;       // the display time ran out, or the owner is not visible
    };

    void Start(int closeTicks, int flashCounter);

    // One tick; `ownerVisible` is false when the owner is hidden, minimised or gone. After a Step
    // with close, further ticks keep answering close.
    Step Tick(bool ownerVisible);

    TextColor textColor() const noexcept { return color_; }
    int closeTicks() const noexcept { return closeTicks_; }
    int flashCounter() const noexcept { return flash_; }
    bool closed() const noexcept { return closed_; }

private:
    int closeTicks_ = 0;
    int flash_ = 0;
    bool countdown_ = false;
    bool closed_ = false;
    TextColor color_ = TextColor::Black;
};

}  // namespace pennix
