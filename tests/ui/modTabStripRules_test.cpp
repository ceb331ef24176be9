// The tab strip's rules: fifteen tabs, their order, layout (narrowed when short of room), hit test
// and the events a press or release raises.

#include "ui/modTabStripRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

using namespace pennix;

namespace {

// Every character 7 pixels, so "Untitled1" is 63 wide and its tab 108.
int Measure7(const std::string& text) { return 7 * static_cast<int>(text.size()); }

// Builds a strip of the given width and height 19 that measures text with Measure7 and leaves
// freeLeft pixels free on the left. It then adds tabs 0 upward, captioned Untitled1 upward,
// without raising any; callers raise or move tabs afterwards.
TabStripRules Strip(int tabs, int width = 2000, int freeLeft = 30)
{
    TabStripRules s(Measure7);
    s.SetSize(width, 19);
    s.SetProps(freeLeft);
    for (int i = 0; i < tabs; ++i) s.TabAdd(i, "Untitled" + std::to_string(i + 1), TabRaise::No);
    return s;
}

// Lists each drawn box's tab index from left to right, so a test can compare the strip's order
// with an expected vector.
std::vector<int> OrderOf(const TabStripRules& s)
{
    std::vector<int> out;
    for (const TabBox& b : s.boxes()) out.push_back(b.index);
    return out;
}

}  // namespace

TEST(TabStripLayout, FifteenTabsSideBySide)
{
    TabStripRules s = Strip(15);
    ASSERT_EQ(s.shownCount(), 15);
    // The first box starts after the 30 free pixels and a 2-pixel margin; each later box starts 2
    // pixels after the previous box ends.
    int x = 30 + 2;
    int sum = 0;
    for (int i = 0; i < 15; ++i) {
        const TabBox& b = s.boxes()[static_cast<std::size_t>(i)];
        const int text = Measure7("Untitled" + std::to_string(i + 1));
        EXPECT_EQ(b.index, i);
        EXPECT_EQ(b.x, x) << i;
        // Natural width is caption width plus 45: Untitled1 gives 63 + 45 = 108, Untitled10 gives
        // 70 + 45 = 115.
        EXPECT_EQ(b.width, text + 45) << i;
        EXPECT_FALSE(b.narrowed);
        EXPECT_TRUE(b.hasMark && b.hasDisc);
        EXPECT_EQ(b.discX, b.x + b.width - 17);
        EXPECT_EQ(b.markX, b.x + 4);
        x += b.width + 2;
        sum += b.width;
    }
    // The tab area is the tab widths, plus 14 gaps of 2 between 15 tabs, plus 4 for the margins at
    // both ends; the right area takes what is left of 2000 after the free pixels and the tabs.
    EXPECT_EQ(s.tabAreaWidth(), sum + 2 * 14 + 4);
    EXPECT_EQ(s.rightAreaWidth(), 2000 - 30 - s.tabAreaWidth());
}

TEST(TabStripLayout, CaptionCentreRoundsHalfToEven)
{
    struct Case {
        int textWidth, centre;
    } cases[] = {{55, 50}, {56, 50}, {58, 52}, {59, 52}, {1, 23}};  // widths 100, 101, 103, 104, 46
    for (const Case& c : cases) {
        TabStripRules s([&](const std::string&) { return c.textWidth; });
        s.SetSize(500, 19);
        s.TabAdd(0, "x", TabRaise::Yes);
        EXPECT_EQ(s.tab(0).captionCentre, c.centre) << c.textWidth;
        // captionX counts from the strip's left edge; the box starts at the 2-pixel margin because
        // this strip sets no free pixels.
        EXPECT_EQ(s.boxes()[0].captionX, 2 + c.centre);
        EXPECT_TRUE(s.boxes()[0].raised);
        EXPECT_EQ(s.boxes()[0].baseline, 14);
    }
}

TEST(TabStripLayout, NarrowsEvenlySoEveryTabStaysOnTheStrip)
{
    // 15 tabs of 108..115 pixels in an 800-pixel window's strip: 794 wide, 30 free.
    TabStripRules s = Strip(15, 794);
    // Natural widths sum to 9 × 108 + 6 × 115 = 1662, far more than the 764 pixels left after the
    // free 30, so every tab must be narrowed.
    ASSERT_EQ(s.shownCount(), 15);
    int lo = 1 << 20, hi = 0;
    for (const TabBox& b : s.boxes()) {
        lo = std::min(lo, b.width);
        hi = std::max(hi, b.width);
        EXPECT_TRUE(b.narrowed);
        EXPECT_LE(b.captionRoom, b.width);
    }
    EXPECT_LE(hi - lo, 1) << "narrowed evenly";
    const TabBox& last = s.boxes().back();
    EXPECT_LE(last.x + last.width + 2, 794) << "the last tab ends inside the strip";
    EXPECT_EQ(s.tabAreaWidth(), 794 - 30) << "the narrowed tabs fill the room";
    EXPECT_GE(s.rightAreaWidth(), 0);

    // Each tab is hit at its own middle, so every tab stays clickable.
    for (const TabBox& b : s.boxes()) EXPECT_EQ(s.HitTest(b.x + b.width / 2, 10).tab, b.index + 1);

    // A short caption keeps its width while the long ones give way.
    TabStripRules mixed(Measure7);
    mixed.SetSize(600, 19);
    mixed.TabAdd(0, "a.py", TabRaise::No);
    mixed.TabAdd(1, std::string(100, 'x'), TabRaise::No);
    mixed.TabAdd(2, std::string(80, 'y'), TabRaise::No);
    // "a.py" measures 28, so its natural 73 is below an equal share and it keeps it; a tab area of
    // 600 shows this strip leaves no free pixels.
    EXPECT_EQ(mixed.boxes()[0].width, 28 + 45);
    EXPECT_FALSE(mixed.boxes()[0].narrowed);
    EXPECT_EQ(mixed.tabAreaWidth(), 600);
    EXPECT_LE(std::abs(mixed.boxes()[1].width - mixed.boxes()[2].width), 1);

    // The smallest window still shows all fifteen; the disc gives way before the changed mark.
    TabStripRules tiny = Strip(15, 356);
    // After the 30 free pixels, 28 of gaps and 4 of margins, 294 remain for 15 tabs, about 19.6
    // each. Each box is therefore 19 or 20 wide, too little for the disc.
    for (const TabBox& b : tiny.boxes()) {
        EXPECT_GE(b.width, 19);
        EXPECT_TRUE(b.hasMark);
        EXPECT_FALSE(b.hasDisc);
    }
    EXPECT_LE(tiny.boxes().back().x + tiny.boxes().back().width, 356);

    // Room again: natural widths come back.
    s.SetSize(2000, 19);
    // SetSize alone lays the tabs out again; no tab is added or removed.
    EXPECT_FALSE(s.boxes()[0].narrowed);
    EXPECT_EQ(s.boxes()[0].width, 63 + 45);
}

TEST(TabStripOrder, IndicesOutsideTheFifteenChangeNothing)
{
    // Each operation takes a tab index and returns 1 when it acted and 0 otherwise.
    const std::function<int(TabStripRules&, int)> ops[] = {
        [](TabStripRules& s, int i) { return s.TabAdd(i, "x", TabRaise::Yes); },
        [](TabStripRules& s, int i) { return s.TabTextSet(i, "x", TabRaise::Yes); },
        [](TabStripRules& s, int i) { return s.TabDelete(i); },
        [](TabStripRules& s, int i) { return s.SetTabRaised(i); },
        [](TabStripRules& s, int i) { return s.SetTabNeedToSave(i, true); },
        [](TabStripRules& s, int i) { return s.TabMoveLeft(i); },
        [](TabStripRules& s, int i) { return s.TabMoveRight(i); },
    };
    for (int bad : {15, -1, 1000}) {
        for (const auto& op : ops) {
            TabStripRules s = Strip(3);
            s.SetTabRaised(1);
            // Indices 15, -1 and 1000 must return 0 and leave the order and the raised tab as they
            // were; raised() counts from 1, so tab 1 reads as 2.
            EXPECT_EQ(op(s, bad), 0) << bad;
            EXPECT_EQ(OrderOf(s), (std::vector<int>{0, 1, 2}));
            EXPECT_EQ(s.raised(), 2);
        }
    }
    TabStripRules s = Strip(15);
    // Adding tab 14 while it is already shown still returns 1 and raises it, but keeps a single
    // slot for it.
    EXPECT_EQ(s.TabAdd(14, "Last", TabRaise::Yes), 1);
    EXPECT_EQ(s.raised(), 15);
    EXPECT_EQ(s.shownCount(), 15) << "adding a shown tab again does not draw it twice";
}

TEST(TabStripOrder, DeletingAnyOfFifteenLeavesEachOtherTabOnce)
{
    for (int gone = 0; gone < 15; ++gone) {
        TabStripRules s = Strip(15);
        ASSERT_EQ(s.TabDelete(gone), 1);
        std::vector<int> expected;
        for (int i = 0; i < 15; ++i)
            if (i != gone) expected.push_back(i);
        EXPECT_EQ(OrderOf(s), expected) << gone;
        // The 14 remaining tabs close up, and the freed last slot of order() holds -1.
        EXPECT_EQ(s.order()[14], -1);
        EXPECT_FALSE(s.tab(gone).shown);
        EXPECT_TRUE(s.tab(gone).text.empty());
        // Re-adding fills the first empty slot: the end.
        s.TabAdd(gone, "Back", TabRaise::No);
        EXPECT_EQ(s.boxes().back().index, gone);
        // Fifteen distinct values mean no index appears twice and the -1 slot has been filled.
        EXPECT_EQ(std::set<int>(s.order().begin(), s.order().end()).size(), 15u);
    }
}

TEST(TabStripOrder, MovesSwapNeighboursButNotPastTheEnds)
{
    TabStripRules s = Strip(15);
    EXPECT_EQ(s.TabMoveLeft(0), 0);
    EXPECT_EQ(s.TabMoveRight(14), 0);
    std::vector<int> natural(15);
    for (int i = 0; i < 15; ++i) natural[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(OrderOf(s), natural);

    // Moves take a tab index, not a position: once tab 13 has moved right it sits last, so moving
    // it right again returns 0.
    EXPECT_EQ(s.TabMoveRight(13), 1);
    EXPECT_EQ(s.boxes()[13].index, 14);
    EXPECT_EQ(s.boxes()[14].index, 13);
    EXPECT_EQ(s.TabMoveRight(13), 0) << "now last";
    EXPECT_EQ(s.TabMoveLeft(5), 1);
    EXPECT_EQ(s.boxes()[4].index, 5);
    EXPECT_EQ(s.boxes()[5].index, 4);
}

TEST(TabStripOrder, DeletingTheRaisedTabLeavesNoneRaised)
{
    TabStripRules s = Strip(4);
    s.SetTabRaised(2);
    ASSERT_TRUE(s.boxes()[2].raised);
    s.TabDelete(2);
    // raised() keeps the deleted tab's number 3 even though no box is drawn raised.
    EXPECT_EQ(s.raised(), 3);
    for (const TabBox& b : s.boxes()) EXPECT_FALSE(b.raised);
    s.TabAdd(2, "Again", TabRaise::No);
    EXPECT_TRUE(s.boxes().back().raised) << "the old number comes back with the tab";
}

TEST(TabStripTasks, EachTaskDoesItsOperation)
{
    TabStripRules s = Strip(0, 800, 0);
    // The strip starts with no tabs and no free pixels; each Add raises the tab it adds, so
    // raised() ends at 2.
    EXPECT_EQ(s.FileTabTask(TabTask::Add, 0, "Untitled1"), 1);
    EXPECT_EQ(s.FileTabTask(TabTask::Add, 1, "b.py"), 1);
    EXPECT_EQ(s.raised(), 2);
    EXPECT_EQ(s.FileTabTask(TabTask::SetChangedMark, 1, "y"), 1);
    EXPECT_TRUE(s.tab(1).needToSave);
    EXPECT_EQ(s.FileTabTask(TabTask::SetChangedMark, 1, "n"), 1);
    EXPECT_FALSE(s.tab(1).needToSave);
    EXPECT_EQ(s.FileTabTask(TabTask::MoveLeft, 1, ""), 1);
    EXPECT_EQ(OrderOf(s), (std::vector<int>{1, 0}));
    EXPECT_EQ(s.FileTabTask(TabTask::MoveRight, 1, ""), 1);
    EXPECT_EQ(OrderOf(s), (std::vector<int>{0, 1}));
    // SetText also raises the renamed tab, moving raised() from 2 to 1.
    EXPECT_EQ(s.FileTabTask(TabTask::SetText, 0, "renamed.py"), 1);
    EXPECT_EQ(s.tab(0).text, "renamed.py");
    EXPECT_EQ(s.raised(), 1);
    EXPECT_EQ(s.FileTabTask(TabTask::Raise, 1, ""), 1);
    EXPECT_EQ(s.raised(), 2);
    EXPECT_EQ(s.FileTabTask(TabTask::Delete, 0, ""), 1);
    EXPECT_EQ(s.shownCount(), 1);
    // Nothing outside the tasks does anything.
    for (int bad : {0, 8, -1}) EXPECT_EQ(s.FileTabTask(static_cast<TabTask>(bad), 1, ""), 0) << bad;
    // Index 15 is past the fifteen tabs, so Add returns 0 and the shown count stays 1.
    EXPECT_EQ(s.FileTabTask(TabTask::Add, 15, "x"), 0);
    EXPECT_EQ(s.shownCount(), 1);
}

TEST(TabStripHitTest, MatchesTheDrawnTabsAndDiscs)
{
    TabStripRules s = Strip(3);  // tab 0 at 32..139 (108 wide), tab 1 at 142..249
    s.SetTabRaised(1);
    const TabBox& t0 = s.boxes()[0];
    ASSERT_EQ(t0.x, 32);
    ASSERT_EQ(t0.width, 108);
    // HitTest reports the tab counting from 1, or 0 for none. Tab 1 is raised, so y 0 still hits
    // it, while y 1 over the flat tab 0 misses. Tab 0's disc spans x 123 to 133 (x + width − 17
    // through x + width − 7) and y 5 to 15; the cases probe one pixel on each side of it.
    struct Case {
        int x, y, tab;
        bool disc;
    } cases[] = {
        {31, 10, 0, false},          // the 2-pixel margin
        {32, 10, 1, false},          {139, 10, 1, false}, {140, 10, 0, false},  // the gap
        {142, 10, 2, false},         {32, 1, 0, false},                        // above a flat tab
        {142, 0, 2, false},          // the raised tab reaches the top
        {139 - 16, 5, 1, true},      // first disc pixel (x + width - 17)
        {139 - 6, 15, 1, true},      // last disc pixel
        {139 - 17, 10, 1, false},    {139 - 5, 10, 1, false}, {139 - 10, 4, 1, false},
        {139 - 10, 16, 1, false},
    };
    for (const Case& c : cases) {
        const TabHit hit = s.HitTest(c.x, c.y);
        EXPECT_EQ(hit.tab, c.tab) << c.x << "," << c.y;
        EXPECT_EQ(hit.disc, c.disc) << c.x << "," << c.y;
    }
}

TEST(TabStripMouse, PressRaisesAndReportsTabAndDisc)
{
    TabStripRules s = Strip(3);
    s.SetTabRaised(1);
    const TabBox t2 = s.boxes()[2];

    // A left press on the body raises tab 2, which raised() reports as 3, and names the tab but no
    // menu.
    TabMouseStep step = s.MousePress(t2.x + 20, 10, TabMouseButton::Left);
    EXPECT_EQ(step.tabClick, 2);
    EXPECT_EQ(step.tabMenuClick, -1);
    EXPECT_EQ(s.raised(), 3);
    EXPECT_EQ(s.LookOf(2), TabLook::Pressed);
    step = s.MouseRelease(t2.x + 20, 10, TabMouseButton::Left);
    EXPECT_FALSE(step.rightClick);
    EXPECT_EQ(s.pressed(), 0);

    // The same press inside the disc also reports the tab in tabMenuClick.
    step = s.MousePress(t2.discX + 5, t2.discY + 5, TabMouseButton::Left);
    EXPECT_EQ(step.tabClick, 2);
    EXPECT_EQ(step.tabMenuClick, 2);
    EXPECT_EQ(s.DiscLookOf(2), TabDiscLook::Pressed);
    s.MouseRelease(t2.discX + 5, t2.discY + 5, TabMouseButton::Left);
    // After the release the cursor still lies over the disc, so the disc shows Hovered; tab 0's
    // disc, never touched, stays Dim.
    EXPECT_EQ(s.DiscLookOf(2), TabDiscLook::Hovered);
    EXPECT_EQ(s.DiscLookOf(0), TabDiscLook::Dim);

    // Right button: the press raises and clicks, the release reports the same tab; no second menu.
    const TabBox t0 = s.boxes()[0];
    // A right press raises tab 0 and reports no menu even when it lands on the disc; the release
    // then reports the tab in rightClickTab.
    step = s.MousePress(t0.discX + 5, t0.discY + 5, TabMouseButton::Right);
    EXPECT_EQ(step.tabClick, 0);
    EXPECT_EQ(step.tabMenuClick, -1);
    step = s.MouseRelease(t0.discX + 5, t0.discY + 5, TabMouseButton::Right);
    EXPECT_TRUE(step.rightClick);
    EXPECT_EQ(step.rightClickTab, 0);

    // Over the strip but on no tab: -1; outside the strip: nothing.
    s.MousePress(1500, 10, TabMouseButton::Right);
    step = s.MouseRelease(1500, 10, TabMouseButton::Right);
    EXPECT_TRUE(step.rightClick);
    EXPECT_EQ(step.rightClickTab, -1);
    // y 40 lies below the 19-pixel strip, so this release reports no right click.
    step = s.MouseRelease(t0.x + 20, 40, TabMouseButton::Right);
    EXPECT_FALSE(step.rightClick);
    EXPECT_EQ(s.raised(), 1) << "a press on no tab raises nothing";
}

TEST(TabStripMouse, HoverFollowsTheCursorAndTheTimerStopsOutside)
{
    TabStripRules s = Strip(2);
    const TabBox t1 = s.boxes()[1];
    // Entering tab 1 sets hovered() to 2, asks for a redraw and wants the hover timer.
    EXPECT_TRUE(s.MouseMove(t1.x + 20, 10).redraw);
    EXPECT_EQ(s.hovered(), 2);
    EXPECT_TRUE(s.HoverTimerWanted());
    // A move within the same tab, off the disc, changes nothing that needs drawing.
    EXPECT_FALSE(s.MouseMove(t1.x + 21, 10).redraw);
    EXPECT_TRUE(s.MouseMove(t1.discX + 2, t1.discY + 2).redraw) << "the disc lights up";
    EXPECT_TRUE(s.tab(1).menuHovered);
    // A timer tick with the cursor outside the strip clears both tab and disc hover, and after
    // that the timer is no longer wanted.
    EXPECT_TRUE(s.TimerTick(-5, 10).redraw);
    EXPECT_EQ(s.hovered(), 0);
    EXPECT_FALSE(s.tab(1).menuHovered);
    EXPECT_FALSE(s.HoverTimerWanted());
}
