// The button row's rules: hand-over, layout, hit test and which button a release clicks.

#include "ui/modButtonGroupRules.h"

#include <gtest/gtest.h>

using namespace pennix;

namespace {

// Three buttons 40, 52 and 30 wide with gaps 3, 5 and 9 (the last gap never counts).
ButtonGroupSetup ThreeButtons()
{
    // Without a border, the row is 40 + 3 + 52 + 5 + 30 = 130 wide.
    ButtonGroupSetup s;
    s.Count = 3;
    s.Caption = {"Run", "Undo", "Stop"};
    s.Width = {40, 52, 30};
    s.Gap = {3, 5, 9};
    return s;
}

ButtonGroupRules Handed(ButtonGroupSetup s)
{
    ButtonGroupRules g;
    // Fails the test if SetProps refuses the record.
    EXPECT_TRUE(g.SetProps(s).applied);
    return g;
}

}  // namespace

TEST(ButtonGroupLayout, RowColumnKeypadAndBorder)
{
    // Each row gives the settings, the group's size, button 1's corner, and button 2's corner and
    // size. A border adds 1 pixel on every side and leaves the faces at their class height, so
    // class 1 gives 19 + 2 = 21. A column gives every face button 1's width of 40. A keypad uses
    // 21 x 17 cells 1 pixel apart, whatever widths the record holds.
    struct Case {
        const char* name;
        bool vertical;
        int heightClass;
        std::uint32_t border;
        int keypad;
        int groupW, groupH;
        int x1, y1, x2, y2, w2, h2;
    } cases[] = {
        {"row, class 0", false, 0, 0, 0, 40 + 3 + 52 + 5 + 30, 21, 0, 0, 43, 0, 52, 21},
        {"row, class 2", false, 2, 0, 0, 130, 27, 0, 0, 43, 0, 52, 27},
        {"row with border", false, 1, 0x0000FF, 0, 132, 21, 1, 1, 44, 1, 52, 19},
        {"column, class 1", true, 1, 0, 0, 40, 19 + 3 + 19 + 5 + 19, 0, 0, 0, 22, 40, 19},
        {"column with border", true, 3, 0x123456, 0, 42, 31 + 3 + 31 + 5 + 31 + 2, 1, 1, 1, 35, 40, 31},
        {"keypad", false, 0, 0, 1, 21 + 1 + 21 + 1 + 21, 17, 0, 0, 22, 0, 21, 17},
        {"keypad with border", false, 0, 0xFF0000, 1, 67, 19, 1, 1, 23, 1, 21, 17},
    };
    for (const Case& c : cases) {
        ButtonGroupSetup s = ThreeButtons();
        s.Vertical = c.vertical;
        s.HeightClass = c.heightClass;
        s.BorderColor = c.border;
        s.Keypad = c.keypad;
        const ButtonGroupRules g = Handed(s);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(g.width(), c.groupW);
        EXPECT_EQ(g.height(), c.groupH);
        EXPECT_EQ(g.button(0).x, c.x1);
        EXPECT_EQ(g.button(0).y, c.y1);
        EXPECT_EQ(g.button(1).x, c.x2);
        EXPECT_EQ(g.button(1).y, c.y2);
        EXPECT_EQ(g.button(1).width, c.w2);
        EXPECT_EQ(g.button(1).height, c.h2);
        // The last button's gap is always stored as 0, so it never adds to the group's size.
        EXPECT_EQ(g.button(2).gap, 0);
    }
}

TEST(ButtonGroupLayout, HeightClassTable)
{
    // The look's fields are height, font height, first baseline and second baseline, which is 0
    // without a second line. Class 7 gets class 0's look. Variant 12 on class 3 gives a 12-high
    // font with baseline 20, and two-line class 2 keeps height 27 with baselines 13 and 27.
    struct Case {
        int cls, variant;
        bool twoLine;
        BtnClassLook look;
    } cases[] = {
        {0, 0, false, {21, 12, 15, 0}},  {1, 0, false, {19, 12, 14, 0}}, {2, 0, false, {27, 16, 19, 0}},
        {3, 0, false, {31, 16, 21, 0}},  {3, 12, false, {31, 12, 20, 0}}, {2, 0, true, {27, 12, 13, 27}},
        {7, 0, false, {21, 12, 15, 0}},
    };
    for (const Case& c : cases) {
        const BtnClassLook got = ButtonClassLook(c.cls, c.variant, c.twoLine);
        EXPECT_EQ(got.height, c.look.height) << c.cls;
        EXPECT_EQ(got.fontHeight, c.look.fontHeight) << c.cls;
        EXPECT_EQ(got.baseline, c.look.baseline) << c.cls;
        EXPECT_EQ(got.baseline2, c.look.baseline2) << c.cls;
    }
}

TEST(ButtonGroupHandOver, BadCountLeavesGroupAlone)
{
    ButtonGroupRules g = Handed(ThreeButtons());
    // Counts outside 1 to 16 are refused, and nothing else in the record is applied either. The
    // group keeps its 3 buttons, its 130 x 21 size, its horizontal layout and its lack of a
    // border.
    for (int count : {0, -1, 17, 100}) {
        ButtonGroupSetup s = ThreeButtons();
        s.Count = count;
        s.Vertical = true;
        s.BorderColor = 0xFF0000;
        s.HeightClass = 2;
        EXPECT_FALSE(g.SetProps(s).applied) << count;
        EXPECT_EQ(g.count(), 3);
        EXPECT_EQ(g.width(), 130);
        EXPECT_EQ(g.height(), 21);
        EXPECT_FALSE(g.vertical());
        EXPECT_EQ(g.borderColor(), 0u);
    }
    // 16 is accepted. Every width entry is set to 10, and SameGap uses the first gap, 3,
    // everywhere, giving 16 * 10 + 15 * 3 = 205.
    ButtonGroupSetup sixteen = ThreeButtons();
    sixteen.Count = 16;
    sixteen.SameGap = true;
    for (auto& w : sixteen.Width) w = 10;
    ASSERT_TRUE(g.SetProps(sixteen).applied);
    EXPECT_EQ(g.count(), 16);
    EXPECT_EQ(g.width(), 16 * 10 + 15 * 3);
}

TEST(ButtonGroupHandOver, FlagsActOnceAndAPlainRecordDropsThem)
{
    ButtonGroupSetup s = ThreeButtons();
    s.BorderColor = 0x00FF00;
    s.SameCaption = true;
    s.SameGap = true;
    s.HeightClass = 2;
    // Button numbers in the record are 1-based, so HideBtn1 = 2 hides button(1).
    s.HideBtn1 = 2;
    s.CornerColor = 0x010203;
    s.PosX = 5;
    s.TwoLineCaptions = true;
    ButtonGroupRules g;
    // PosX asks for a move, which is reported in the SetProps result along with its x.
    const auto first = g.SetProps(s);
    EXPECT_TRUE(first.move);
    EXPECT_EQ(first.x, 5);
    // SameCaption copies the first caption to every button, so the third one reads Run.
    EXPECT_EQ(g.button(2).caption1, "Run");
    // SameGap gives the first gap, 3, to every button.
    EXPECT_EQ(g.button(1).x, 1 + 40 + 3) << "SameGap takes the first gap";
    EXPECT_TRUE(g.button(1).hidden);
    EXPECT_EQ(g.cornerColor(), 0x010203u);
    EXPECT_EQ(g.borderColor(), 0x00FF00u);

    // The next window hands over a record of its own: only its count, captions, widths and gaps.
    const auto second = g.SetProps(ThreeButtons());
    // A plain record carries no flags. There is no move, the border and corner colours go back to
    // 0, and without the border button 1 returns to x 0.
    EXPECT_FALSE(second.move);
    EXPECT_EQ(g.borderColor(), 0u);
    EXPECT_EQ(g.cornerColor(), 0u);
    EXPECT_EQ(g.button(0).x, 0);
    EXPECT_EQ(g.heightClass(), 2) << "class 0 in the record keeps the group's class";
    EXPECT_EQ(g.height(), 27);
    EXPECT_EQ(g.button(1).caption1, "Undo");
    // The record's own gaps and captions apply again, and the earlier hide is gone.
    EXPECT_EQ(g.button(1).x, 40 + 3);
    EXPECT_FALSE(g.button(1).hidden);
}

TEST(ButtonGroupHandOver, TwoLineCaptionsAndHideOutOfRange)
{
    ButtonGroupSetup s = ThreeButtons();
    s.Caption = {"Save_All", "a_b_c", "plain"};
    s.TwoLineCaptions = true;
    s.HideBtn1 = 4;
    s.HideBtn2 = -1;
    const ButtonGroupRules g = Handed(s);
    // With TwoLineCaptions, a caption splits at its first underscore into caption1 and caption2. A
    // caption with no underscore stays on one line.
    EXPECT_TRUE(g.button(0).twoLine);
    EXPECT_EQ(g.button(0).caption1, "Save");
    EXPECT_EQ(g.button(0).caption2, "All");
    EXPECT_EQ(g.button(1).caption2, "b_c") << "split at the first underscore only";
    EXPECT_FALSE(g.button(2).twoLine);
    // HideBtn1 = 4 and HideBtn2 = -1 fall outside the 3 buttons, so nothing is hidden.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(g.button(i).hidden);

    ButtonGroupSetup keep = ThreeButtons();
    keep.Caption[0] = "Save_All";
    const ButtonGroupRules oneLine = Handed(keep);
    // Without TwoLineCaptions, the underscore stays in the caption.
    EXPECT_EQ(oneLine.button(0).caption1, "Save_All");
}

TEST(ButtonGroupLayout, CaptionCentreFollowsIconsChecksAndShifts)
{
    ButtonGroupRules g;
    // Icons are set by 1-based button number before any hand-over, and SetProps attaches them to
    // the buttons. The icon is 16 wide. Left-aligned at offset 4 on an 80-wide button, the caption
    // centres in the rest: 4 + 16 + (80 - 20) / 2 = 50.
    ASSERT_EQ(g.SetBtnIcon(1, static_cast<int>(BtnIcon::Run), 4, 2, BtnIconAlign::Left), 1);
    ASSERT_EQ(g.SetBtnIcon(2, static_cast<int>(BtnIcon::Undo), 6, 2, BtnIconAlign::Right), 1);
    ASSERT_EQ(g.SetBtnSmallIcon(3, static_cast<int>(BtnSmallIcon::Plus), 3, 5, 7), 1);
    ButtonGroupSetup s = ThreeButtons();
    s.Width = {80, 60, 30};
    ASSERT_TRUE(g.SetProps(s).applied);
    EXPECT_EQ(g.button(0).iconLeft, 4);
    EXPECT_EQ(g.button(0).captionCentre, 4 + 16 + (80 - 4 - 16) / 2);
    // Right-aligned with offset 6 on the 60-wide button, the icon starts at 60 - 6 - 16 = 38, and
    // the caption centres in 0 to 38, at 19.
    EXPECT_EQ(g.button(1).iconLeft, 60 - 6 - 16);
    EXPECT_EQ(g.button(1).captionCentre, (60 - 6 - 16) / 2);
    // The small icon on button 3 puts the caption at the button's x plus 15 plus the last
    // argument, 7. Check state 3 then adds 10 more.
    EXPECT_EQ(g.CaptionX(2), g.button(2).x + 15 + 7);
    ASSERT_EQ(g.SetCheckState(3, 3), 1);
    EXPECT_EQ(g.CaptionX(2), g.button(2).x + 15 + 7 + 10);

    // Remembered icons outlive a hand-over and are attached by the next one.
    ASSERT_TRUE(g.SetProps(s).applied);
    EXPECT_EQ(g.button(0).icon, static_cast<int>(BtnIcon::Run));
    EXPECT_EQ(g.button(2).check, 0) << "a hand-over replaces the buttons";
}

TEST(ButtonGroupRulesInput, OutOfRangeNumbersChangeNothing)
{
    ButtonGroupRules g = Handed(ThreeButtons());
    // Button numbers are 1-based and must not exceed the count, so 0, -1, 4 and 17 return 0 and
    // change nothing. The setters return 1 when they apply.
    for (int bad : {0, -1, 4, 17}) {
        EXPECT_EQ(g.SetEnableState(bad, false), 0) << bad;
        EXPECT_EQ(g.SetCheckState(bad, 2), 0) << bad;
        EXPECT_EQ(g.SetBtnTextColor(bad, 0xFF0000), 0) << bad;
    }
    // Check state 3 is accepted, as the icon test shows, but 4 and -1 are refused. So are an icon
    // index past kBtnIconCount, small icon 12 and button 0.
    EXPECT_EQ(g.SetCheckState(1, 4), 0);
    EXPECT_EQ(g.SetCheckState(1, -1), 0);
    EXPECT_EQ(g.SetBtnIcon(17, 1, 0, 0, BtnIconAlign::Left), 0);
    EXPECT_EQ(g.SetBtnIcon(1, kBtnIconCount + 1, 0, 0, BtnIconAlign::Left), 0);
    EXPECT_EQ(g.SetBtnSmallIcon(1, 12, 0, 0, 0), 0);
    EXPECT_EQ(g.SetBtnSmallIcon(0, 3, 0, 0, 0), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(g.button(i).disabled);
        EXPECT_EQ(g.button(i).check, 0);
        EXPECT_FALSE(g.button(i).ownTextColor);
    }
}

TEST(ButtonGroupHitTest, MatchesTheDrawnFaces)
{
    ButtonGroupSetup s = ThreeButtons();
    s.HideBtn1 = 3;
    ButtonGroupRules g = Handed(s);  // faces at x 0..39, 43..94, 100..129; 21 high
    struct Case {
        int x, y, hit;
    } cases[] = {
        {0, 0, 1},   {39, 20, 1}, {40, 10, 0}, {42, 10, 0},  {43, 10, 2}, {94, 10, 2},
        {95, 10, 0}, {0, 21, 0},  {5, -1, 0},  {-1, 5, 0},   {110, 10, 0} /* hidden */,
    };
    // HitTest returns a 1-based button number, or 0 for no button. The gaps at 40 to 42 and 95 to
    // 99, y 21 below the 21-high faces, negative coordinates and the hidden button 3 all give 0.
    for (const Case& c : cases) EXPECT_EQ(g.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
    ASSERT_EQ(g.SetEnableState(2, false), 1);
    // A disabled button is not hit either.
    EXPECT_EQ(g.HitTest(50, 10), 0) << "disabled";

    ButtonGroupSetup column = ThreeButtons();
    column.Vertical = true;
    g = Handed(column);  // faces at y 0..20, 24..44, 50..70; all 40 wide
    EXPECT_EQ(g.HitTest(39, 24), 2);
    // x 45 misses button 2 even though its record width is 52, and y 46 lies in the 5-pixel gap.
    EXPECT_EQ(g.HitTest(45, 24), 0) << "button 2 is as wide as button 1";
    EXPECT_EQ(g.HitTest(10, 46), 0);
    EXPECT_EQ(g.HitTest(10, 50), 3);

    ButtonGroupSetup keypad = ThreeButtons();
    keypad.Keypad = 1;
    keypad.Count = 5;
    g = Handed(keypad);
    // Count asks for 5, but the keypad keeps only three cells, at x 0 to 20, 22 to 42 and 44 to
    // 64, each 17 high. So x 21 falls in the first gap.
    EXPECT_EQ(g.count(), 3) << "a keypad has three cells at most";
    EXPECT_EQ(g.HitTest(21, 8), 0);
    EXPECT_EQ(g.HitTest(22, 8), 2);
    EXPECT_EQ(g.HitTest(64, 16), 3);
}

TEST(ButtonGroupMouse, ReleaseClicksTheButtonUnderTheCursor)
{
    ButtonGroupRules g = Handed(ThreeButtons());
    // MouseMove asks for a redraw only when the hovered button changes, and the hover timer is
    // wanted while a button is hovered. hovered() and pressed() are 1-based, while LookOf and a
    // release's click use 0-based indices with -1 for none.
    EXPECT_TRUE(g.MouseMove(10, 10).redraw);
    EXPECT_EQ(g.hovered(), 1);
    EXPECT_TRUE(g.HoverTimerWanted());
    EXPECT_FALSE(g.MouseMove(12, 10).redraw) << "same button, no drawing";
    g.MousePress(10, 10);
    EXPECT_EQ(g.pressed(), 1);
    EXPECT_EQ(g.LookOf(0), BtnLook::Pressed);
    // Sliding a held press onto button 2 moves the pressed look there.
    g.MouseMove(50, 10);
    EXPECT_EQ(g.LookOf(0), BtnLook::Normal);
    EXPECT_EQ(g.LookOf(1), BtnLook::Pressed);
    // The click goes to the button under the release, not to the one that was pressed. Afterwards
    // nothing is pressed and button 2 shows as hovered.
    const BtnMouseStep up = g.MouseRelease(50, 10);
    EXPECT_EQ(up.click, 1) << "press on 1, release on 2";
    EXPECT_EQ(g.pressed(), 0);
    EXPECT_EQ(g.LookOf(1), BtnLook::Hovered);

    // Released away from every button: no click.
    g.MousePress(10, 10);
    // Releasing outside every button gives no click and also clears the hover, so the timer is no
    // longer wanted.
    EXPECT_EQ(g.MouseRelease(10, 60).click, -1);
    EXPECT_FALSE(g.HoverTimerWanted());

    // The timer's tick outside the group clears the hover and lets the timer stop.
    g.MouseMove(100, 5);
    EXPECT_TRUE(g.HoverTimerWanted());
    // A timer tick with the cursor outside the group clears the hover and asks for a redraw.
    EXPECT_TRUE(g.TimerTick(300, 5).redraw);
    EXPECT_FALSE(g.HoverTimerWanted());
    g.MouseMove(100, 5);
    // MouseLeave clears the hover in the same way.
    EXPECT_TRUE(g.MouseLeave().redraw);
    EXPECT_EQ(g.hovered(), 0);
}

TEST(ButtonGroupMouse, HiddenAndDisabledButtonsNeverClick)
{
    ButtonGroupSetup s = ThreeButtons();
    s.HideBtn2 = 2;
    ButtonGroupRules g = Handed(s);
    ASSERT_EQ(g.SetEnableState(3, false), 1);
    for (int x : {50, 110}) {
        // Neither the hidden button 2 at x 50 nor the disabled button 3 at x 110 takes the hover,
        // the press or the click.
        g.MouseMove(x, 10);
        g.MousePress(x, 10);
        EXPECT_EQ(g.MouseRelease(x, 10).click, -1) << x;
        EXPECT_EQ(g.hovered(), 0);
    }
    // A button disabled while hovered loses its hover look at once.
    ASSERT_EQ(g.SetEnableState(3, true), 1);
    g.MouseMove(110, 10);
    ASSERT_EQ(g.hovered(), 3);
    // Disabling the hovered button clears hovered() at once.
    g.SetEnableState(3, false);
    EXPECT_EQ(g.hovered(), 0);
    EXPECT_EQ(g.button(0).x, 0);
    // Button 3 stays at 40 + 3 + 52 + 5 = 100 while button 2 is hidden.
    EXPECT_EQ(g.button(2).x, 100) << "a hidden button keeps its place";
}

TEST(ButtonGroupSetups, MainWindowRows)
{
    for (int mode : {0, 1, 2, 3}) {
        // Every run-row mode gives two buttons. Mode 1 gives Upload at 58 wide, the other modes
        // Run at 40 wide, and Undo is 52 wide in each.
        const ButtonGroupRules g = Handed(FillRunButtonRow(mode));
        ASSERT_EQ(g.count(), 2);
        EXPECT_EQ(g.button(0).caption1, mode == 1 ? "Upload" : "Run");
        EXPECT_EQ(g.button(0).width, mode == 1 ? 58 : 40);
        EXPECT_EQ(g.button(1).caption1, "Undo");
        EXPECT_EQ(g.button(1).width, 52);
    }
    ButtonGroupRules g;
    // The zoom keypad record asks to move the group to the given point. It lays out as a keypad of
    // 65 x 17, the size of three 21 x 17 cells 1 pixel apart.
    const auto done = g.SetProps(FillZoomKeypad(710, 580));
    EXPECT_TRUE(done.move);
    EXPECT_EQ(done.x, 710);
    EXPECT_EQ(done.y, 580);
    EXPECT_TRUE(g.keypad());
    EXPECT_EQ(g.width(), 65);
    EXPECT_EQ(g.height(), 17);
}
