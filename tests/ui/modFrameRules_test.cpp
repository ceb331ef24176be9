// Rules of the full window frame: size limits, resize bands and steps, the title-bar mouse state
// machine, maximise, the caption button group, the title bar layout, path shortening and opacity.

#include "ui/modFrameRules.h"

#include <gtest/gtest.h>

#include <string>

using namespace pennix;

namespace {

// The main window's limits; a client at (100, 100), 600 x 400.
FrameResizeRules MainRules()
{
    FrameResizeRules rules;
    rules.options.resizable = true;
    rules.options.allowTopResize = true;
    // The arguments run minimum width, maximum width, minimum height, maximum height, as the
    // FrameLimits table below shows, so every resize case here is held between 362 and 2000 wide
    // and 200 and 1080 high.
    rules.SetLimits(362, 2000, 200, 1080);
    // The outer rect's right edge is 700 and its bottom 500; the band and resize points below are
    // picked relative to these.
    rules.SetCurrentRect(FrameRect{100, 100, 600, 400});
    return rules;
}

// Seven pixels a byte: enough to check room arithmetic without a font.
int Measure7(const std::string& s) { return static_cast<int>(s.size()) * 7; }

// Reads each lead byte's high bits to get the sequence length (below 0x80 one byte, 110xxxxx two,
// 1110xxxx three, 11110xxx four, anything else none), then requires every following byte of that
// sequence to be 10xxxxxx.
bool ValidUtf8(const std::string& s)
{
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // For example the lead byte 0xE6 gives 0xE6 >> 4 == 14, so a three-byte sequence.
        const std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A lone continuation byte or a sequence that runs past the string's end fails; both are
        // what cutting a string inside a character leaves behind.
        if (len == 0 || i + len > s.size()) return false;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

}  // namespace

// The {0, 0, 0, 0} row shows the defaults, 520 to 1400 wide and 200 to 750 high. In the {1600, 0,
// 800, 0} row the maxima are not applied, so they stay at 1400 and 750, below the new minima, and
// rise to 1600 and 800.
TEST(FrameLimits, BadLimitsNeverGiveAnEmptyOrInvertedRange)
{
    const struct {
        int minW, maxW, minH, maxH;
        FrameSizeLimits expected;
    } cases[] = {
        {362, 2000, 200, 1080, {362, 2000, 200, 1080}},
        {0, 0, 0, 0, {520, 1400, 200, 750}},        // nothing applied: defaults stay
        {-5, 800, -1, 900, {520, 800, 200, 900}},   // sizes of 0 or below are not applied
        {900, 500, 300, 100, {900, 900, 300, 300}}, // minimum above maximum: maximum rises
        {1600, 0, 800, 0, {1600, 1600, 800, 800}},  // above the default maximum
    };
    for (const auto& c : cases) {
        FrameResizeRules rules;
        rules.SetLimits(c.minW, c.maxW, c.minH, c.maxH);
        EXPECT_EQ(rules.limits(), c.expected) << c.minW << " " << c.maxW << " " << c.minH << " " << c.maxH;
    }
}

// The position goes through unchanged, even a negative x of -20, while width 100 is raised to the
// 362 minimum and height 5000 cut to the 1080 maximum.
TEST(FrameLimits, UpdatePosSizeClampsTheSizeOnly)
{
    FrameResizeRules rules = MainRules();
    EXPECT_EQ(rules.UpdatePosSize(-20, 30, 100, 5000), (FrameRect{-20, 30, 362, 1080}));
    EXPECT_EQ(rules.pendingRect(), (FrameRect{-20, 30, 362, 1080}));
    // Sizes of 0 or below are clamped to the minima here, unlike SetLimits, where such values are
    // not applied at all.
    EXPECT_EQ(rules.UpdatePosSize(5, 6, 0, -3), (FrameRect{5, 6, 362, 200}));
    // UpdateSize keeps the position (5, 6) left by the previous UpdatePosSize call.
    EXPECT_EQ(rules.UpdateSize(5000, 300), (FrameRect{5, 6, 2000, 300}));
}

// The left band runs over x 100 to 104, the right over 695 to 699, the top over y 100 to 104 and
// the bottom over 495 to 499. Tested points in the right band from y 485 down to the bottom report
// Corner, even 696,499 inside the bottom band.
TEST(FrameBands, EachEdgeHasAFivePixelBandAndTheRightBandEndsInTheCorner)
{
    const FrameRect outer{100, 100, 600, 400};  // right 700, bottom 500
    const struct {
        int x, y;
        FrameBand band;
    } cases[] = {
        {100, 300, FrameBand::Left},   {104, 300, FrameBand::Left},   {105, 300, FrameBand::None},
        {699, 300, FrameBand::Right},  {695, 300, FrameBand::Right},  {694, 300, FrameBand::None},
        {699, 485, FrameBand::Corner}, {699, 484, FrameBand::Right},  {696, 499, FrameBand::Corner},
        {300, 100, FrameBand::Top},    {300, 104, FrameBand::Top},    {300, 105, FrameBand::None},
        {300, 499, FrameBand::Bottom}, {300, 495, FrameBand::Bottom}, {300, 494, FrameBand::None},
        {100, 499, FrameBand::Left},   {699, 100, FrameBand::Right},  {100, 100, FrameBand::Left},
        {99, 300, FrameBand::None},    {700, 300, FrameBand::None},   {300, 500, FrameBand::None},
    };
    // Where two bands overlap, the side wins: 100,499 is Left, not Bottom, and 699,100 is Right,
    // not Top. The rect's own right and bottom (700 and 500) lie outside it.
    for (const auto& c : cases) EXPECT_EQ(FrameBandAt(outer, c.x, c.y), c.band) << c.x << "," << c.y;
}

// The left and top edges keep the opposite edge fixed. "left at minimum" gives x = 700 - 362 =
// 338, and "left at maximum" gives x = 3400 - 2000 = 1400. Extents set a floor of extent plus 6:
// right extent 500 gives width 506, and left extent 450 gives width 456 at x 700 - 456 = 244.
TEST(FrameResize, EachBandStepsWithinTheLimitsAndTheObjectExtents)
{
    const struct {
        const char* name;
        FrameRect start;
        int px, py;     // press, global
        int dx, dy;     // cursor movement
        int extRight, extBottom;
        ResizeState state;
        FrameRect expected;
    } cases[] = {
        {"right grows", {100, 100, 600, 400}, 698, 300, 100, 7, 0, 0, ResizeState::RightEdge, {100, 100, 700, 400}},
        {"right at maximum", {100, 100, 600, 400}, 698, 300, 5000, 0, 0, 0, ResizeState::RightEdge, {100, 100, 2000, 400}},
        {"right at minimum", {100, 100, 600, 400}, 698, 300, -5000, 0, 0, 0, ResizeState::RightEdge, {100, 100, 362, 400}},
        {"right at extent", {100, 100, 600, 400}, 698, 300, -5000, 0, 500, 0, ResizeState::RightEdge, {100, 100, 506, 400}},
        {"left grows", {100, 100, 600, 400}, 101, 300, -50, 0, 0, 0, ResizeState::LeftEdge, {50, 100, 650, 400}},
        {"left stops at x 0", {100, 100, 600, 400}, 101, 300, -5000, 0, 0, 0, ResizeState::LeftEdge, {0, 100, 700, 400}},
        {"left at minimum", {100, 100, 600, 400}, 101, 300, 5000, 0, 0, 0, ResizeState::LeftEdge, {338, 100, 362, 400}},
        {"left at extent", {100, 100, 600, 400}, 101, 300, 5000, 0, 450, 0, ResizeState::LeftEdge, {244, 100, 456, 400}},
        {"left at maximum", {1500, 100, 1900, 400}, 1501, 300, -5000, 0, 0, 0, ResizeState::LeftEdge, {1400, 100, 2000, 400}},
        {"left of screen stays", {-50, 100, 600, 400}, -49, 300, -30, 0, 0, 0, ResizeState::LeftEdge, {-50, 100, 600, 400}},
        {"top grows", {100, 100, 600, 400}, 300, 101, 0, -50, 0, 0, ResizeState::TopEdge, {100, 50, 600, 450}},
        {"top stops at y 0", {100, 100, 600, 400}, 300, 101, 0, -5000, 0, 0, ResizeState::TopEdge, {100, 0, 600, 500}},
        {"top at minimum", {100, 100, 600, 400}, 300, 101, 0, 5000, 0, 0, ResizeState::TopEdge, {100, 300, 600, 200}},
        {"top at maximum", {100, 500, 600, 1000}, 300, 501, 0, -5000, 0, 0, ResizeState::TopEdge, {100, 420, 600, 1080}},
        {"bottom grows", {100, 100, 600, 400}, 300, 498, 9, 40, 0, 0, ResizeState::BottomEdge, {100, 100, 600, 440}},
        {"bottom at maximum", {100, 100, 600, 400}, 300, 498, 0, 5000, 0, 0, ResizeState::BottomEdge, {100, 100, 600, 1080}},
        {"bottom at minimum", {100, 100, 600, 400}, 300, 498, 0, -5000, 0, 0, ResizeState::BottomEdge, {100, 100, 600, 200}},
        {"bottom at extent", {100, 100, 600, 400}, 300, 498, 0, -5000, 0, 300, ResizeState::BottomEdge, {100, 100, 600, 306}},
        {"corner grows", {100, 100, 600, 400}, 698, 495, 50, 60, 0, 0, ResizeState::Corner, {100, 100, 650, 460}},
        {"corner at maximum", {100, 100, 600, 400}, 698, 495, 5000, 5000, 0, 0, ResizeState::Corner, {100, 100, 2000, 1080}},
        {"corner at extents", {100, 100, 600, 400}, 698, 495, -5000, -5000, 400, 250, ResizeState::Corner, {100, 100, 406, 256}},
        {"window above maximum", {0, 0, 2400, 400}, 2398, 300, 1, 0, 0, 0, ResizeState::RightEdge, {0, 0, 2000, 400}},
    };
    // Each case builds fresh rules so no state carries over; SetCurrentRect replaces the MainRules
    // rect with the case's start.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameResizeRules rules = MainRules();
        rules.SetCurrentRect(c.start);
        // A Client press inside a band starts the resize and is marked consumed; the band picks
        // the state, so 698,300 gives RightEdge and 698,495 gives Corner.
        const FrameAction press = rules.Press(FrameSurface::Client, FrameMouseButton::Left, c.px, c.py);
        EXPECT_TRUE(press.resizeStart);
        EXPECT_TRUE(press.consumed);
        EXPECT_EQ(rules.state(), c.state);
        rules.SetObjectExtents(0, 0, c.extRight, c.extBottom);  // as a ResizeStart handler answers

        // A Move with the button down records the step, clamped to the limits and extents, but
        // leaves current() at the start rect until Tick.
        const FrameAction move = rules.Move(FrameSurface::Client, c.px + c.dx, c.py + c.dy, true);
        EXPECT_TRUE(move.consumed);
        EXPECT_FALSE(move.applyRect) << "steps wait for the timer";
        EXPECT_EQ(rules.current(), c.start);

        const FrameAction tick = rules.Tick();
        // When clamping gives back the start rect, as in "left of screen stays", where x is
        // already -50, Tick has nothing to apply.
        if (c.expected == c.start) {
            EXPECT_FALSE(tick.applyRect);
        } else {
            EXPECT_TRUE(tick.applyRect);
            EXPECT_EQ(tick.rect, c.expected);
        }
        EXPECT_EQ(rules.current(), c.expected);

        // Release ends every resize with resizeDone and the final size, even when nothing changed,
        // and returns the state to Idle.
        const FrameAction done = rules.Release(FrameSurface::Client, FrameMouseButton::Left, c.px + c.dx, c.py + c.dy);
        EXPECT_TRUE(done.resizeDone);
        EXPECT_EQ(done.doneWidth, c.expected.width);
        EXPECT_EQ(done.doneHeight, c.expected.height);
        EXPECT_EQ(rules.state(), ResizeState::Idle);
    }
}

// Press at 698 in the right band. The move to 710 starts the timer and the move to 740 keeps it,
// so one Tick applies only the latest step: 600 + (740 - 698) = 642, not the 612 of the first
// move.
TEST(FrameResize, TheTimerAppliesTheLastStepOnceAndOnlyWhenTheSizeChanged)
{
    FrameResizeRules rules = MainRules();
    rules.Press(FrameSurface::Client, FrameMouseButton::Left, 698, 300);
    EXPECT_EQ(rules.Move(FrameSurface::Client, 710, 300, true).timer, FrameTimer::Start);
    EXPECT_EQ(rules.Move(FrameSurface::Client, 740, 300, true).timer, FrameTimer::Keep);
    FrameAction tick = rules.Tick();
    ASSERT_TRUE(tick.applyRect);
    EXPECT_EQ(tick.rect.width, 642);
    EXPECT_FALSE(rules.Tick().applyRect);  // nothing new
    rules.Move(FrameSurface::Client, 740, 350, true);  // vertical movement does not size a right edge
    EXPECT_FALSE(rules.Tick().applyRect);
}

// A 30-pixel drop from the bottom band gives height 430. No Tick runs, so Release applies that
// pending step itself, in the same action that reports resizeDone.
TEST(FrameResize, ReleaseLandsTheStepTheTimerHasNotAppliedYet)
{
    FrameResizeRules rules = MainRules();
    rules.Press(FrameSurface::Client, FrameMouseButton::Left, 300, 498);
    rules.Move(FrameSurface::Client, 300, 528, true);
    const FrameAction done = rules.Release(FrameSurface::Client, FrameMouseButton::Left, 300, 528);
    EXPECT_TRUE(done.applyRect);
    EXPECT_EQ(done.rect, (FrameRect{100, 100, 600, 430}));
    EXPECT_TRUE(done.resizeDone);
    EXPECT_EQ(done.doneHeight, 430);
}

// y 110 lies below the top band (100 to 104), so the press starts Moving and stays unconsumed. The
// move to 250,400 shifts the rect by the cursor's offset from the press: 100 + (250 - 300) = 50
// and 100 + (400 - 110) = 390.
TEST(FrameTitleBar, APressOutsideTheBandsMovesTheWindowWithTheCursor)
{
    FrameResizeRules rules = MainRules();
    const FrameAction press = rules.Press(FrameSurface::TitleBar, FrameMouseButton::Left, 300, 110);
    EXPECT_FALSE(press.resizeStart);
    EXPECT_FALSE(press.consumed);
    EXPECT_EQ(rules.state(), ResizeState::Moving);
    const FrameAction move = rules.Move(FrameSurface::TitleBar, 250, 400, true);
    EXPECT_TRUE(move.moveClient);
    EXPECT_EQ(move.moveLeft, 50);
    EXPECT_EQ(move.moveTop, 390);  // no clamping
    EXPECT_EQ(rules.current(), (FrameRect{50, 390, 600, 400}));
    // A move without the button ends moving.
    EXPECT_FALSE(rules.Move(FrameSurface::TitleBar, 0, 0, false).moveClient);
    EXPECT_EQ(rules.state(), ResizeState::Idle);
}

// One rules object serves all three points. This works only because each Release returns the state
// to Idle and the band press changes nothing, leaving current() at the MainRules rect for the next
// press.
TEST(FrameTitleBar, WithoutTopResizeABandPressNeitherMovesNorResizesButStillReportsStartAndDone)
{
    FrameResizeRules rules = MainRules();
    rules.options.allowTopResize = false;
    const int pressPoints[][2] = {{102, 110}, {300, 101}, {697, 110}};  // left, top, right bands
    for (const auto& pt : pressPoints) {
        SCOPED_TRACE(pt[0]);
        const FrameAction press = rules.Press(FrameSurface::TitleBar, FrameMouseButton::Left, pt[0], pt[1]);
        EXPECT_TRUE(press.resizeStart);
        const FrameAction move = rules.Move(FrameSurface::TitleBar, pt[0] - 60, pt[1] - 40, true);
        EXPECT_FALSE(move.moveClient);
        EXPECT_FALSE(rules.pending());
        EXPECT_FALSE(rules.Tick().applyRect);
        const FrameAction done = rules.Release(FrameSurface::TitleBar, FrameMouseButton::Left, pt[0] - 60, pt[1] - 40);
        EXPECT_TRUE(done.resizeDone);
        EXPECT_FALSE(done.applyRect);
        EXPECT_EQ(rules.current(), (FrameRect{100, 100, 600, 400}));
    }
}

// Pressing at y 101 and moving up 20 lifts the top to 80, while the bottom stays at 500, so the
// height becomes 420.
TEST(FrameTitleBar, WithTopResizeTheTopBandOfTheTitleBarResizes)
{
    FrameResizeRules rules = MainRules();
    rules.Press(FrameSurface::TitleBar, FrameMouseButton::Left, 300, 101);
    rules.Move(FrameSurface::TitleBar, 300, 81, true);
    const FrameAction tick = rules.Tick();
    EXPECT_TRUE(tick.applyRect);
    EXPECT_EQ(tick.rect, (FrameRect{100, 80, 600, 420}));
}

// With the left edge disabled, its band acts like the interior everywhere: no resize cursor, no
// hover timer, no border hit, and no resize start on press.
TEST(FrameTitleBar, DisabledLeftEdgeShowsNoCursorAndItsBandMovesTheWindow)
{
    FrameResizeRules rules = MainRules();
    rules.options.disableLeftEdgeResize = true;
    const FrameAction hover = rules.Move(FrameSurface::Client, 102, 300, false);
    EXPECT_EQ(hover.cursor, FrameCursor::Default);
    EXPECT_EQ(hover.timer, FrameTimer::Keep);
    EXPECT_FALSE(rules.BorderHit());

    const FrameAction clientPress = rules.Press(FrameSurface::Client, FrameMouseButton::Left, 102, 300);
    EXPECT_FALSE(clientPress.resizeStart);
    EXPECT_FALSE(clientPress.consumed);
    // The Release clears the client press before the title-bar press that follows.
    rules.Release(FrameSurface::Client, FrameMouseButton::Left, 102, 300);

    EXPECT_FALSE(rules.Press(FrameSurface::TitleBar, FrameMouseButton::Left, 102, 110).resizeStart);
    EXPECT_EQ(rules.state(), ResizeState::Moving);
    // Moving 20 pixels right from the band press moves the window instead of resizing it.
    EXPECT_TRUE(rules.Move(FrameSurface::TitleBar, 122, 110, true).moveClient);
}

// One rules object serves every hover case, because each Move with the button up sets the cursor
// from the point alone: SizeHor for the left and right bands, SizeFDiag for the corner, SizeVer
// for the bottom.
TEST(FrameTitleBar, HoverCursorsAndTheTimerThatStopsAwayFromTheEdges)
{
    FrameResizeRules rules = MainRules();
    const struct {
        int x, y;
        FrameCursor cursor;
    } cases[] = {
        {101, 300, FrameCursor::SizeHor}, {698, 300, FrameCursor::SizeHor}, {698, 495, FrameCursor::SizeFDiag},
        {300, 498, FrameCursor::SizeVer}, {400, 300, FrameCursor::Default},
    };
    for (const auto& c : cases) {
        const FrameAction act = rules.Move(FrameSurface::Client, c.x, c.y, false);
        EXPECT_TRUE(act.setCursor);
        EXPECT_EQ(act.cursor, c.cursor) << c.x << "," << c.y;
    }

    // The first hover on an edge starts the timer. Each Tick checks the last hovered point,
    // keeping the timer while it is on an edge and stopping it with a Default cursor once the
    // point is inside.
    FrameResizeRules fresh = MainRules();
    EXPECT_EQ(fresh.Move(FrameSurface::Client, 101, 300, false).timer, FrameTimer::Start);
    EXPECT_EQ(fresh.Tick().timer, FrameTimer::Keep);  // still at the edge
    fresh.Move(FrameSurface::Client, 400, 300, false);
    const FrameAction away = fresh.Tick();
    EXPECT_EQ(away.timer, FrameTimer::Stop);
    EXPECT_EQ(away.cursor, FrameCursor::Default);
    EXPECT_FALSE(fresh.timerRunning());

    // With resizable off, a band hover sets no cursor and a band press starts no resize.
    FrameResizeRules fixedSize = MainRules();
    fixedSize.options.resizable = false;
    EXPECT_FALSE(fixedSize.Move(FrameSurface::Client, 101, 300, false).setCursor);
    EXPECT_FALSE(fixedSize.Press(FrameSurface::Client, FrameMouseButton::Left, 101, 300).resizeStart);
}

// A right press on the title bar does not start Moving. Only a right release on the title bar asks
// for the menu; a client surface or the left button does not.
TEST(FrameTitleBar, RightReleaseOnTheTitleBarAsksForThePopUpMenu)
{
    FrameResizeRules rules = MainRules();
    rules.Press(FrameSurface::TitleBar, FrameMouseButton::Right, 300, 110);
    EXPECT_EQ(rules.state(), ResizeState::Idle);
    EXPECT_TRUE(rules.Release(FrameSurface::TitleBar, FrameMouseButton::Right, 300, 110).popUpMenuShow);
    EXPECT_FALSE(rules.Release(FrameSurface::Client, FrameMouseButton::Right, 300, 300).popUpMenuShow);
    EXPECT_FALSE(rules.Release(FrameSurface::TitleBar, FrameMouseButton::Left, 300, 110).popUpMenuShow);
}

// BorderHit reflects the last hovered point. The top band at 300,101 does not count, even though
// allowTopResize is on.
TEST(FrameTitleBar, BorderHitTestCountsLeftRightAndBottomBands)
{
    FrameResizeRules rules = MainRules();
    const struct {
        int x, y;
        bool hit;
    } cases[] = {{101, 300, true}, {698, 300, true}, {698, 495, true}, {300, 498, true}, {300, 101, false}, {400, 300, false}};
    for (const auto& c : cases) {
        rules.Move(FrameSurface::Client, c.x, c.y, false);
        EXPECT_EQ(rules.BorderHit(), c.hit) << c.x << "," << c.y;
    }
}

// Maximise takes the work area as given and keeps the earlier rect. Unminimising goes back to
// Maximised, and the second toggle returns the kept 100,100,600,400 in the Restored state; only
// Closed brings back Normal.
TEST(FrameWindowStates, MaximiseTakesTheWorkAreaAndRestoreReturns)
{
    FrameResizeRules rules = MainRules();
    const FrameRect work{0, 0, 2560, 1400};
    EXPECT_EQ(rules.ToggleMaximise(work), work);  // not clamped to the 2000 x 1080 limits
    EXPECT_EQ(rules.windowState(), FrameWindowState::Maximised);
    rules.Minimised();
    EXPECT_EQ(rules.windowState(), FrameWindowState::Minimised);
    rules.Unminimised();
    EXPECT_EQ(rules.windowState(), FrameWindowState::Maximised);
    EXPECT_EQ(rules.ToggleMaximise(work), (FrameRect{100, 100, 600, 400}));
    EXPECT_EQ(rules.windowState(), FrameWindowState::Restored);
    rules.Closed();
    EXPECT_EQ(rules.windowState(), FrameWindowState::Normal);
}

// A lone button is 44 wide, and each extra button adds 23: 44 + 3 * 23 = 113, and 44 + 23 = 67 for
// the last layout. Image lefts step by 23 from 9.
TEST(CaptionGroup, LayoutWidthsAndImagePlaces)
{
    CaptionButtonGroup group;
    group.Layout(false, false, false);
    EXPECT_EQ(group.width(), 44);
    EXPECT_EQ(group.count(), 1);
    EXPECT_TRUE(group.button(0).prominent);
    group.Layout(true, true, true);
    EXPECT_EQ(group.width(), 113);
    ASSERT_EQ(group.count(), 4);
    const int lefts[] = {9, 32, 55, 78};
    const CaptionButtonKind kinds[] = {CaptionButtonKind::Help, CaptionButtonKind::Minimise,
                                       CaptionButtonKind::Maximise, CaptionButtonKind::Close};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(group.button(i).imageLeft, lefts[i]);
        EXPECT_EQ(group.button(i).kind, kinds[i]);
    }
    EXPECT_EQ(group.button(3).imageWidth, 26);
    // An index past the end gives back the close button.
    EXPECT_EQ(group.button(99).kind, CaptionButtonKind::Close);
    group.Layout(false, true, false);
    EXPECT_EQ(group.width(), 67);
    EXPECT_EQ(group.button(0).kind, CaptionButtonKind::Minimise);
}

// The hit widths here are 27 for help (0 to 26), 23 each for minimise (27 to 49) and maximise (50
// to 72), and the rest for close, which also takes any x past the group's 113-pixel width. With
// one button every x hits index 0.
TEST(CaptionGroup, HitTestRunsOverTheHitWidths)
{
    CaptionButtonGroup group;
    group.Layout(true, true, true);
    const int cases[][2] = {{0, 0}, {26, 0}, {27, 1}, {49, 1}, {50, 2}, {72, 2}, {73, 3}, {109, 3}, {112, 3}, {500, 3}};
    for (const auto& c : cases) EXPECT_EQ(group.HitTest(c[0]), c[1]) << c[0];
    group.Layout(false, false, false);
    EXPECT_EQ(group.HitTest(5), 0);
}

TEST(CaptionGroup, OnlyAPressAndReleaseOnTheSameButtonActs)
{
    CaptionButtonGroup group;
    group.Layout(true, true, true);
    // Hover, press and release on close.
    group.Move(90, true, false);
    // In Move the second argument is whether the point is inside the group and the third whether
    // the button is down; a press arms the button under it.
    EXPECT_EQ(group.button(3).look, CaptionButtonLook::Hovered);
    group.Press(90);
    EXPECT_EQ(group.button(3).look, CaptionButtonLook::Pressed);
    group.Move(92, true, true);
    EXPECT_EQ(group.button(3).look, CaptionButtonLook::Pressed);
    // Only a release on the armed button returns its kind, and the look then falls back to
    // Hovered.
    EXPECT_EQ(group.Release(92, true), CaptionButtonKind::Close);
    EXPECT_EQ(group.button(3).look, CaptionButtonLook::Hovered);

    // Press on help, slide to minimise: disarmed, nothing happens.
    group.Press(15);
    group.Move(38, true, true);
    // Sliding onto another button disarms the pressed one: its look returns to Normal, and the one
    // now under the cursor only shows Hovered.
    EXPECT_EQ(group.button(0).look, CaptionButtonLook::Normal);
    EXPECT_EQ(group.button(1).look, CaptionButtonLook::Hovered);
    EXPECT_EQ(group.Release(38, true), std::nullopt);

    // Press on maximise, leave the group and come back: disarmed.
    group.Press(60);
    group.Move(60, false, true);
    // Leaving the group with the button down disarms the press, and coming back does not re-arm
    // it.
    EXPECT_EQ(group.button(2).look, CaptionButtonLook::Normal);
    group.Move(60, true, true);
    EXPECT_EQ(group.Release(60, true), std::nullopt);

    // Released outside the group.
    group.Press(60);
    EXPECT_EQ(group.Release(60, false), std::nullopt);
    // A release outside the group returns nothing and clears the hovered index to -1.
    EXPECT_EQ(group.hovered(), -1);

    // Hover then leave.
    group.Move(15, true, true);
    group.Leave();
    EXPECT_EQ(group.button(0).look, CaptionButtonLook::Normal);
}

// The group sits 6 pixels from the right: 800 - 113 - 6 = 681, in a 19-pixel bar. The caption text
// ends another 6 pixels left, at 675.
TEST(TitleBar, LayoutKeepsCaptionsClearOfTheButtons)
{
    TitleBarInput in;
    in.width = 800;
    in.groupWidth = 113;
    TitleBarLayout lay = LayoutTitleBar(in);
    EXPECT_EQ(lay.group, (FrameBox{681, 0, 113, 19}));
    EXPECT_EQ(lay.captionLeft, 28);
    EXPECT_EQ(lay.menu.width, 0);
    EXPECT_EQ(lay.textRight, 675);

    in.stayOnTopButton = true;
    in.menuButton = true;
    lay = LayoutTitleBar(in);
    // The stay-on-top box sits 32 pixels left of the group (681 - 32 = 649); its check box sits 14
    // left of that (635), 4 down and 12 square. The text then ends 6 pixels before the check, at
    // 629.
    EXPECT_EQ(lay.stayOnTop, (FrameBox{649, 0, 30, 19}));
    EXPECT_EQ(lay.check, (FrameBox{635, 4, 12, 12}));
    EXPECT_EQ(lay.textRight, 629);
    EXPECT_EQ(lay.captionLeft, 70);
    EXPECT_EQ(lay.menu.left, 26);

    // A caption shifted back over the menu button's place pushes the button past its text.
    in.captionShift = -40;
    in.captionTextWidth = 46;
    in.caption2Shift = 265;
    lay = LayoutTitleBar(in);
    EXPECT_EQ(lay.captionLeft, 30);
    EXPECT_EQ(lay.menu.left, 86);
    EXPECT_EQ(lay.caption2Left, 265);
}

// Room is the given width less 400, as the trailing comments show: 499 leaves 99, 800 leaves 400.
// The 71-byte path measures 497 under Measure7.
TEST(Caption2, PathsAreShortenedOnlyWhenTheRoomIsAtLeastAHundredPixels)
{
    const std::string path = "C:\\Users\\student\\Documents\\Pennix\\Projects\\robot arm\\servo test\\main.py";  // 71 bytes
    ASSERT_EQ(Measure7(path), 497);
    EXPECT_EQ(ShortenCaption2(path, 499, Measure7), path);  // room 99: whole
    EXPECT_EQ(ShortenCaption2(path, 897, Measure7), path);  // room 497: fits

    const std::string at500 = ShortenCaption2(path, 500, Measure7);  // room 100
    EXPECT_LE(Measure7(at500), 100);
    EXPECT_EQ(at500.substr(at500.size() - 8), "\\main.py");

    const std::string at800 = ShortenCaption2(path, 800, Measure7);  // room 400
    // The result is 51 bytes, 357 pixels, which fits in 400; keeping "Documents\" as well would
    // give 61 bytes, 427 pixels, which does not, so the path keeps its root, the ellipsis and as
    // many trailing folders as fit.
    EXPECT_EQ(at800, "C:\\...\\Pennix\\Projects\\robot arm\\servo test\\main.py");
    EXPECT_LE(Measure7(at800), 400);

    const std::string caption(200, 'x');
    EXPECT_EQ(ShortenCaption2(caption, 2000, Measure7), caption);  // no separator: never shortened
}

// Each room is a count of 7-pixel bytes. "/home/.../deeper/main.py" is 6 + 4 + 7 + 7 = 24. When
// root, ellipsis and file name overflow, as "C:\...\name.txt" at 15 would, the root is dropped;
// when even the file name overflows, it is cut and ended with "...".
TEST(Caption2, CompactPathKeepsRootAndFileNameWithEitherSeparator)
{
    const struct {
        const char* path;
        int roomChars;
        const char* expected;
    } cases[] = {
        {"/home/ann/projects/deep/deeper/main.py", 24, "/home/.../deeper/main.py"},
        {"/home/ann/projects/deep/deeper/main.py", 38, "/home/ann/projects/deep/deeper/main.py"},
        {"D:\\work/mixed\\folders/of\\code.py", 25, "D:\\...\\folders/of\\code.py"},
        {"C:\\a\\bb\\ccc\\name.txt", 12, "...\\name.txt"},
        {"C:\\x\\averyveryverylongfilename.py", 12, "...\\avery..."},
        {"\\\\server\\share\\dir\\sub\\f.py", 20, "\\\\server\\...\\f.py"},
        {"C:\\dir\\sub\\folder\\", 14, "C:\\...\\folder\\"},
        {"C:\\file.py", 5, "..."},
    };
    for (const auto& c : cases) {
        const std::string got = CompactPath(c.path, c.roomChars * 7, Measure7);
        EXPECT_EQ(got, c.expected) << c.path;
        EXPECT_LE(Measure7(got), c.roomChars * 7) << c.path;
    }
}

// Measure7 counts bytes, and the two-byte é and three-byte CJK characters mean that a cut made by
// bytes alone would often fall inside a character; every room from 0 to 39 characters is tried.
TEST(Caption2, CompactPathNeverCutsInsideACharacter)
{
    const std::string path = "/home/ann/\xC3\xA9t\xC3\xA9/\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE5\x90\x8D\xE5\x89\x8D.py";
    for (int room = 0; room < 40; ++room) {
        const std::string got = CompactPath(path, room * 7, Measure7);
        EXPECT_TRUE(ValidUtf8(got)) << room;
    }
}

// Alpha is 55 + 2 * percent, with percent held to 0 to 100: 40 gives 135, and -5 and 250 give 55
// and 255.
TEST(FrameOpacity, PercentMapsOntoAlphaFrom55To255)
{
    const int cases[][2] = {{-5, 55}, {0, 55}, {40, 135}, {100, 255}, {250, 255}};
    for (const auto& c : cases) EXPECT_EQ(WindowOpacityAlpha(c[0]), c[1]) << c[0];
}

// Variants outside 0 to 3 (7 and -1) give the standard palette. Variant 1 alone of those checked
// changes the borders; the inactive look changes the bar.
TEST(FrameSkins, FourVariantsAndAGreyedInactiveLook)
{
    const FrameSkinPalette standard = FrameSkin(0, FrameLook::Active);
    EXPECT_EQ(FrameSkin(7, FrameLook::Active).barTop, standard.barTop);
    EXPECT_EQ(FrameSkin(-1, FrameLook::Active).barTop, standard.barTop);
    for (int v = 1; v <= 3; ++v) EXPECT_NE(FrameSkin(v, FrameLook::Active).barTop, standard.barTop) << v;
    EXPECT_NE(FrameSkin(1, FrameLook::Active).border, standard.border);  // green borders
    EXPECT_EQ(FrameSkin(2, FrameLook::Active).border, standard.border);
    const FrameSkinPalette inactive = FrameSkin(0, FrameLook::Inactive);
    EXPECT_NE(inactive.barTop, standard.barTop);
    // Close stays red whatever the variant.
    EXPECT_GT(FrameSkin(3, FrameLook::Active).closeHover.r, 200);
}
