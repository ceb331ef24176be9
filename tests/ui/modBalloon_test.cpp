// The balloon's rules: size defaults, layout with and without tail, icon, headline and help button,
// and the 100 ms tick (flashing, display time, owner visibility).

#include "ui/modBalloon.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

using namespace pennix;

namespace {

// The base request puts the point at (300, 200) and sets the headline and body. Every other field
// keeps its default, which the layout tests show as icon shown, help hidden and no tail.
BalloonRequest Notice(int w, int h)
{
    BalloonRequest r;
    r.pointX = 300;
    r.pointY = 200;
    r.width = w;
    r.height = h;
    r.headline = "Error";
    r.body = "This file is open already.";
    return r;
}

}  // namespace

namespace pennix {
// gtest finds PrintTo by argument-dependent lookup, so it must sit in the namespace of
// BalloonRect. Failed comparisons then print {x, y, w, h} rather than raw bytes.
void PrintTo(const BalloonRect& r, std::ostream* os) { *os << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}"; }
}  // namespace pennix

TEST(BalloonLayout, SizeAndColourDefaults)
{
    // Each row holds the requested size and colour, then the expected body size and back colour.
    // Sizes of 99 x 49 and smaller, negative ones included, fall back to 430 x 100, while 100 x 50
    // is kept. Colours 0, -1 and INT_MIN fall back to kBalloonRed, and 0x7FFFFFFF comes back as
    // 0xFFFFFF.
    struct Case {
        int w, h;
        std::int32_t color;
        int bodyW, bodyH;
        std::int32_t back;
    } const cases[] = {
        {50, 20, 0, 430, 100, kBalloonRed},          {99, 49, -1, 430, 100, kBalloonRed},
        {100, 50, 0x00FF00, 100, 50, 0x00FF00},      {300, 90, 0x123456, 300, 90, 0x123456},
        {-7, 0, INT_MIN, 430, 100, kBalloonRed},     {250, 90, 0x7FFFFFFF, 250, 90, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        auto r = Notice(c.w, c.h);
        r.backColor = c.color;
        const auto l = BalloonLayoutFor(r);
        EXPECT_EQ(l.bodyWidth, c.bodyW) << c.w;
        EXPECT_EQ(l.bodyHeight, c.bodyH) << c.h;
        EXPECT_EQ(l.backColor, c.back) << c.color;
        // Without a tail, the window's corner is the request point itself.
        EXPECT_EQ(l.window, (BalloonRect{300, 200, c.bodyW, c.bodyH}));
        EXPECT_FALSE(l.hasTail);
    }
}

TEST(BalloonLayout, TailPointsDownAtThePoint)
{
    auto r = Notice(50, 20);
    r.tail = BalloonTail::Down;
    const auto l = BalloonLayoutFor(r);
    EXPECT_TRUE(l.hasTail);
    // The 430 x 100 body plus a 40-high tail gives a 430 x 140 window at (300 - 50, 200 - 140) =
    // (250, 60). The tail rises from (50, 100) and (80, 100) on the body's bottom edge to the tip
    // at (50, 140).
    EXPECT_EQ(l.window, (BalloonRect{250, 60, 430, 140}));
    EXPECT_EQ(l.tail[0], (BalloonPoint{50, 100}));
    EXPECT_EQ(l.tail[1], (BalloonPoint{50, 140}));
    EXPECT_EQ(l.tail[2], (BalloonPoint{80, 100}));
    // The tip, in screen pixels, is the point.
    EXPECT_EQ(l.window.x + l.tail[1].x, r.pointX);
    EXPECT_EQ(l.window.y + l.tail[1].y, r.pointY);
}

TEST(BalloonLayout, TextsAndButtons)
{
    // A tall balloon gets the whole fixed body rectangle (62, 40)-(400, 110).
    auto r = Notice(430, 200);
    auto l = BalloonLayoutFor(r);
    // OK sits at 430 - 45 = 385. headline.right() is x + w, so the headline spans 60 to 381 and
    // stops before OK.
    EXPECT_EQ(l.icon, (BalloonRect{16, 16, 32, 32}));
    EXPECT_EQ(l.bodyText, (BalloonRect{62, 40, 338, 70}));
    EXPECT_EQ(l.ok, (BalloonRect{385, 10, 36, kBalloonButtonHeight}));
    EXPECT_EQ(l.help.w, 0);
    EXPECT_EQ(l.headline.x, 60);
    EXPECT_EQ(l.headline.y, 15);
    EXPECT_EQ(l.headline.right(), 381);

    // Small notices clip the body rectangle to the balloon (right <= width - 10, bottom <= height - 5).
    l = BalloonLayoutFor(Notice(300, 90));
    // For a 300 x 90 balloon, the body's right edge is 300 - 10 = 290, so w is 290 - 62 = 228. Its
    // bottom is 90 - 5 = 85, so h is 85 - 40 = 45.
    EXPECT_EQ(l.bodyText, (BalloonRect{62, 40, 228, 45}));
    l = BalloonLayoutFor(Notice(250, 90));
    EXPECT_EQ(l.bodyText.right(), 240);
    EXPECT_EQ(l.bodyText.bottom(), 85);

    // Help beside OK, 4 pixels apart from width - 100; no icon moves the body left; no headline moves it up.
    r = Notice(430, 100);
    // At height 100, the clip puts the bottom at 95, which is above the fixed 110.
    EXPECT_EQ(BalloonLayoutFor(r).bodyText.bottom(), 95);
    r.help = BalloonHelp::Shown;
    r.icon = BalloonIcon::Hidden;
    r.headline.clear();
    l = BalloonLayoutFor(r);
    // Help sits at 430 - 100 = 330, is 46 wide and ends at 376. OK starts 4 pixels later at 380,
    // five pixels left of where it sits without help.
    EXPECT_EQ(l.help, (BalloonRect{330, 10, 46, kBalloonButtonHeight}));
    EXPECT_EQ(l.ok, (BalloonRect{380, 10, 36, kBalloonButtonHeight}));
    EXPECT_EQ(l.icon.w, 0);
    EXPECT_EQ(l.headline.w, 0);
    // With no icon, the body's left edge moves from 62 to 20; with no headline, its top moves from
    // 40 to 15. The right and bottom edges stay at 400 and 95.
    EXPECT_EQ(l.bodyText, (BalloonRect{20, 15, 380, 80}));
}

TEST(BalloonLayout, HitTestFindsTheButtons)
{
    auto r = Notice(430, 100);
    r.help = BalloonHelp::Shown;
    const auto l = BalloonLayoutFor(r);
    // The hits show that OK covers x 380 to 415 and y 10 to 31, so kBalloonButtonHeight is 22.
    // Help covers x 330 to 375.
    EXPECT_EQ(BalloonHitTest(l, 380, 10), BalloonButton::Ok);
    EXPECT_EQ(BalloonHitTest(l, 415, 31), BalloonButton::Ok);
    EXPECT_EQ(BalloonHitTest(l, 375, 20), BalloonButton::Help);
    EXPECT_EQ(BalloonHitTest(l, 377, 20), BalloonButton::None);  // the 4-pixel gap
    EXPECT_EQ(BalloonHitTest(l, 380, 32), BalloonButton::None);
    EXPECT_EQ(BalloonHitTest(l, 100, 50), BalloonButton::None);
}

TEST(BalloonTicker, ThreeFlashesTurnTheTextRedOnTicksTwoFourAndSix)
{
    auto r = Notice(300, 90);
    r.flashCount = 3;
    const auto l = BalloonLayoutFor(r);
    // Three flashes give a counter of 2 * 3 + 1 = 7.
    EXPECT_EQ(l.flashCounter, 7);
    BalloonTicker t;
    t.Start(l.closeTicks, l.flashCounter);
    using C = BalloonTicker::TextColor;
    const C expected[] = {C::Black, C::Red, C::Black, C::Red, C::Black, C::Red, C::Black, C::Black, C::Black};
    for (int tick = 1; tick <= 9; ++tick) {
        const auto step = t.Tick(true);
        EXPECT_EQ(t.textColor(), expected[tick - 1]) << "tick " << tick;
        // Only the first 7 ticks ask for the text to be redrawn. With a visible owner and no time
        // limit, every tick also follows the owner and none closes.
        EXPECT_EQ(step.redrawText, tick <= 7) << "tick " << tick;
        EXPECT_FALSE(step.close);
        EXPECT_TRUE(step.follow);
    }
}

TEST(BalloonTicker, DisplayTimeFiveClosesOnTickTwentyFive)
{
    // Positive display times close after five ticks per unit, so 5 closes on tick 25 and 1 on tick
    // 5. A display time of zero or below never closes.
    struct Case {
        int displayTime;
        int closesOnTick;  // 0: never within the run
    } const cases[] = {{5, 25}, {1, 5}, {0, 0}, {-3, 0}};
    for (const auto& c : cases) {
        auto r = Notice(300, 90);
        r.displayTime = c.displayTime;
        BalloonTicker t;
        const auto l = BalloonLayoutFor(r);
        t.Start(l.closeTicks, l.flashCounter);
        int closedOn = 0;
        for (int tick = 1; tick <= 100 && closedOn == 0; ++tick) {
            const auto step = t.Tick(true);
            if (step.close) {
                closedOn = tick;
                // The closing step no longer asks to follow the owner.
                EXPECT_FALSE(step.follow);
            }
        }
        EXPECT_EQ(closedOn, c.closesOnTick) << "display time " << c.displayTime;
    }
}

TEST(BalloonTicker, AHiddenOwnerClosesTheBalloonButTheFlashStepStillRuns)
{
    BalloonTicker t;
    // closeTicks 0 sets no time limit, so only the owner's visibility can close this balloon.
    t.Start(0, 3);
    EXPECT_TRUE(t.Tick(true).follow);
    // An owner that is not visible on a tick closes the balloon on that very tick, and every later
    // tick reports close again.
    const auto step = t.Tick(false);
    EXPECT_TRUE(step.close);
    EXPECT_FALSE(step.follow);
    EXPECT_TRUE(t.closed());
    EXPECT_TRUE(t.Tick(true).close);  // stays closed
}

TEST(BalloonTicker, HugeCountsNeverOverflow)
{
    auto r = Notice(300, 90);
    r.displayTime = INT_MAX;
    r.flashCount = INT_MAX;
    const auto l = BalloonLayoutFor(r);
    // 5 * INT_MAX would overflow, so the tick count is held at INT_MAX. The flash counter is
    // capped at 2 * kBalloonMaxFlashes + 1.
    EXPECT_EQ(l.closeTicks, INT_MAX);
    EXPECT_EQ(l.flashCounter, 2 * kBalloonMaxFlashes + 1);
    BalloonTicker t;
    t.Start(l.closeTicks, l.flashCounter);
    EXPECT_FALSE(t.Tick(true).close);
}
