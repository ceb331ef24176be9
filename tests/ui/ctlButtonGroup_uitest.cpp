// The drawn button row under real mouse events: which button a release clicks, what hidden and
// disabled buttons do, the keypad, the focus hand-back, and the look of borders, corners and
// disabled captions.

#include "ui/ctlButtonGroup.h"

#include "support/QtTestHelpers.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace pennix;

namespace {

// Each helper passes the button that changed and the buttons still held after the event: a press
// holds the left button, a release holds none. Move holds nothing by default, a plain hover; pass
// Qt::LeftButton to make it a drag.
void Press(QWidget& w, QPoint at) { test::sendMouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
void Move(QWidget& w, QPoint at, Qt::MouseButtons held = Qt::NoButton)
{
    test::sendMouse(w, QEvent::MouseMove, at, Qt::NoButton, held);
}
void Release(QWidget& w, QPoint at) { test::sendMouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }

// Saves a rendering for a person to look at when PENNIX_UI_SHOT_DIR names a folder.
void SaveShot(const QImage& image, const char* name)
{
    // Writes only when the variable is set, so a normal run leaves no files; the ".png" suffix
    // picks the format for QImage::save.
    if (const char* dir = std::getenv("PENNIX_UI_SHOT_DIR")) image.save(QString("%1/%2.png").arg(dir, name));
}

QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b); }

// A window with the group in it, at (10, 10).
struct Host {
    QWidget window;
    // Declared after `window`, so the window already exists when the group is built as its child,
    // and Qt deletes the group with the window.
    ctlButtonGroup* group = new ctlButtonGroup(&window);
    // Every BtnClick index, in the order raised, so tests can also check that nothing extra fired.
    std::vector<int> clicks;

    Host()
    {
        window.resize(400, 120);
        group->move(10, 10);
        // The lambda keeps `this`; Host cannot be copied, because QWidget cannot, so the pointer
        // stays valid for the test.
        QObject::connect(group, &ctlButtonGroup::BtnClick, [this](int i) { clicks.push_back(i); });
        window.show();
    }
};

// Widths 50, 60 and 70 with gaps 4, 4 and 0 give a row 188 pixels wide; the last gap is 0 because
// no button follows it.
ButtonGroupSetup ThreeButtons()
{
    ButtonGroupSetup s;
    s.Count = 3;
    s.Caption = {"Run", "Undo", "Stop"};
    s.Width = {50, 60, 70};
    s.Gap = {4, 4, 0};
    s.HeightClass = 0;
    return s;
}

// Reads the group's own layout record, in group coordinates, so each point follows whatever sizes
// the setup produced.
QPoint Centre(const ctlButtonGroup& g, int i)
{
    const ButtonRecord& b = g.rules().button(i);
    return QPoint(b.x + b.width / 2, b.y + b.height / 2);
}

}  // namespace

TEST(ButtonGroupWidget, ReleaseClicksTheButtonUnderTheCursor)
{
    Host h;
    ButtonGroupSetup s = ThreeButtons();
    // A setup that is taken returns 1, and the group resizes to the row: 50 + 4 + 60 + 4 + 70 =
    // 188 by 21.
    ASSERT_EQ(h.group->pSetBtnGrpProps(s), 1);
    EXPECT_EQ(h.group->size(), QSize(50 + 4 + 60 + 4 + 70, 21));

    test::click(*h.group, Centre(*h.group, 2));
    EXPECT_EQ(h.clicks, (std::vector<int>{2}));

    // Press on the first, drag onto the second, release there: the second is clicked.
    h.clicks.clear();
    Move(*h.group, Centre(*h.group, 0));
    Press(*h.group, Centre(*h.group, 0));
    Move(*h.group, Centre(*h.group, 1), Qt::LeftButton);
    Release(*h.group, Centre(*h.group, 1));
    EXPECT_EQ(h.clicks, (std::vector<int>{1}));

    // Dragged off the group before the release: nothing.
    h.clicks.clear();
    Press(*h.group, Centre(*h.group, 0));
    // (20, 60) lies below the 21-pixel row, outside the group.
    Move(*h.group, QPoint(20, 60), Qt::LeftButton);
    Release(*h.group, QPoint(20, 60));
    EXPECT_TRUE(h.clicks.empty());
}

TEST(ButtonGroupWidget, HiddenAndDisabledButtonsRaiseNothing)
{
    Host h;
    ButtonGroupSetup s = ThreeButtons();
    // The setup and pSetEnableState number buttons from 1, while BtnClick and button() count from
    // 0. So 2 hides index 1, 3 disables index 2, and 4 is refused with 0 because only three
    // buttons exist.
    s.HideBtn1 = 2;
    ASSERT_EQ(h.group->pSetBtnGrpProps(s), 1);
    ASSERT_EQ(h.group->pSetEnableState(3, false), 1);
    EXPECT_EQ(h.group->pSetEnableState(4, false), 0);
    test::click(*h.group, Centre(*h.group, 1));
    test::click(*h.group, Centre(*h.group, 2));
    EXPECT_TRUE(h.clicks.empty());
    test::click(*h.group, Centre(*h.group, 0));
    EXPECT_EQ(h.clicks, (std::vector<int>{0}));

    const QImage image = h.group->grab().toImage();
    SaveShot(image, "buttons_hidden_disabled");
    const ButtonRecord& hidden = h.group->rules().button(1);
    // 54 = the first button's width 50 plus its gap 4.
    EXPECT_EQ(hidden.x, 54) << "a hidden button keeps its place";
    // Nothing drawn where the hidden button stands: the parent's background shows through.
    const QImage inWindow = h.window.grab().toImage();
    // The 10s are the group's offset in the window, and +30 lands inside the 60-wide hidden
    // button. (5, 5) lies outside the group, on the window's own background.
    EXPECT_EQ(inWindow.pixel(10 + hidden.x + 30, 10 + 10), inWindow.pixel(5, 5));
    const ButtonRecord& off = h.group->rules().button(2);
    EXPECT_TRUE(test::hasPixel(image, QRect(off.x, off.y, off.width, off.height), Rgb(112, 112, 112)))
        << "a disabled caption is drawn in RGB (112, 112, 112)";
    const ButtonRecord& on = h.group->rules().button(0);
    EXPECT_FALSE(test::hasPixel(image, QRect(on.x, on.y, on.width, on.height), Rgb(112, 112, 112)));
    EXPECT_TRUE(test::hasPixel(image, QRect(on.x, on.y, on.width, on.height), Rgb(0, 0, 0))) << "black caption";
}

TEST(ButtonGroupWidget, BadCountKeepsTheGroup)
{
    Host h;
    ButtonGroupSetup s = ThreeButtons();
    ASSERT_EQ(h.group->pSetBtnGrpProps(s), 1);
    const QSize before = h.group->size();
    // Count 17 is refused with 0. Neither the size nor the Vertical flag changes, and the old
    // buttons still click.
    s.Count = 17;
    s.Vertical = true;
    EXPECT_EQ(h.group->pSetBtnGrpProps(s), 0);
    EXPECT_EQ(h.group->size(), before);
    test::click(*h.group, Centre(*h.group, 2));
    EXPECT_EQ(h.clicks, (std::vector<int>{2}));
}

TEST(ButtonGroupWidget, BorderBackAndCornerColours)
{
    Host h;
    ButtonGroupSetup s = ThreeButtons();
    s.BorderColor = 0x0000FF;
    s.BackColor = 0x204060;
    s.CornerColor = 0xFF00FF;
    s.HeightClass = 2;
    ASSERT_EQ(h.group->pSetBtnGrpProps(s), 1);
    // A border colour adds one frame pixel on each side, so the size grows by 2 in each direction.
    ASSERT_EQ(h.group->size(), QSize(50 + 4 + 60 + 4 + 70 + 2, 27 + 2));
    QImage image = h.group->grab().toImage();
    SaveShot(image, "buttons_border_corner");
    const int w = image.width() - 1, b = image.height() - 1;
    for (QPoint corner : {QPoint(0, 0), QPoint(w, 0), QPoint(0, b), QPoint(w, b)})
        EXPECT_EQ(image.pixel(corner) & 0xFFFFFF, 0xFF00FFu) << corner.x() << "," << corner.y();
    // With the 1-pixel frame, button 1 spans x 1 to 50. x = 51 is its right frame, and x = 53
    // falls in the 4-pixel gap.
    EXPECT_EQ(image.pixel(0, 10) & 0xFFFFFF, 0x0000FFu) << "frame left of button 1";
    EXPECT_EQ(image.pixel(51, 10) & 0xFFFFFF, 0x0000FFu) << "frame right of button 1";
    EXPECT_EQ(image.pixel(53, 10) & 0xFFFFFF, 0x204060u) << "the gap shows the back colour";

    // The next hand-over, a record without a border colour, draws no frames and no corners.
    ASSERT_EQ(h.group->pSetBtnGrpProps(ThreeButtons()), 1);
    // The test expects the height to stay 27, the earlier 29 less the frame, even though
    // ThreeButtons carries HeightClass 0.
    ASSERT_EQ(h.group->size(), QSize(50 + 4 + 60 + 4 + 70, 27));
    image = h.group->grab().toImage();
    EXPECT_FALSE(test::hasPixel(image, image.rect(), Rgb(0, 0, 255)));
    EXPECT_NE(image.pixel(0, 0) & 0xFFFFFF, 0xFF00FFu);

    h.group->uCornerColor(0x00FF00);
    image = h.group->grab().toImage();
    // `w` still comes from the 190-wide framed image, so w - 2 = 187 and y = 26 are the last
    // column and row of the 188 by 27 image now drawn. uCornerColor alone paints corners without a
    // border colour.
    EXPECT_EQ(image.pixel(w - 2, 26) & 0xFFFFFF, 0x00FF00u);
}

TEST(ButtonGroupWidget, ZoomKeypadCellsClickAndShowTheirGlyphs)
{
    Host h;
    // The keypad record places the group at (300, 90), overriding the host's move. Three 21-wide
    // cells with 1-pixel gaps give 3 * 21 + 2 = 65.
    ASSERT_EQ(h.group->pSetBtnGrpProps(FillZoomKeypad(300, 90)), 1);
    EXPECT_EQ(h.group->geometry(), QRect(300, 90, 65, 17));
    // x = 10, 32 and 54 hit the three cells on a 22-pixel pitch; x = 21 is the gap and must add no
    // click.
    for (int i = 0; i < 3; ++i) test::click(*h.group, QPoint(22 * i + 10, 8));
    test::click(*h.group, QPoint(21, 8));  // the 1-pixel gap
    EXPECT_EQ(h.clicks, (std::vector<int>{0, 1, 2}));

    const QImage image = h.group->grab().toImage();
    SaveShot(image, "keypad");
    // Each cell carries its dark glyph; zoom in and zoom out differ by the plus's upright.
    for (int i = 0; i < 3; ++i) {
        int dark = 0;
        for (int y = 2; y < 15; ++y)
            for (int x = 22 * i + 3; x < 22 * i + 18; ++x)
                if (qGray(image.pixel(x, y)) < 120) ++dark;
        EXPECT_GT(dark, 8) << "cell " << i;
    }
    // Cells 1 and 2 start at x = 22 and 44 and are 21 by 17.
    QImage zoomIn = image.copy(22, 0, 21, 17), zoomOut = image.copy(44, 0, 21, 17);
    EXPECT_NE(zoomIn, zoomOut);
}

TEST(ButtonGroupWidget, NeverTakesTheFocusAndHandsItBack)
{
    Host h;
    auto* editor = new QLineEdit(&h.window);
    editor->move(10, 60);
    editor->show();
    ButtonGroupSetup s = ThreeButtons();
    h.group->pSetBtnGrpProps(s);
    h.group->pSetReturnFocusWnd(editor);
    h.window.activateWindow();
    editor->setFocus();
    // Focus changes arrive through the event loop, so the test waits for them rather than checking
    // at once.
    ASSERT_TRUE(pennix::test::pumpUntil([&] { return editor->hasFocus(); }));
    EXPECT_EQ(h.group->focusPolicy(), Qt::NoFocus);

    test::click(*h.group, Centre(*h.group, 0));
    EXPECT_TRUE(editor->hasFocus());

    auto* other = new QLineEdit(&h.window);
    other->move(200, 60);
    other->show();
    other->setFocus();
    ASSERT_TRUE(pennix::test::pumpUntil([&] { return other->hasFocus(); }));
    // Even forced focus goes back to the return window, `editor`, not to `other`, which held it
    // before.
    h.group->setFocus(Qt::OtherFocusReason);  // forced: the group passes it on at once
    QApplication::processEvents();
    EXPECT_TRUE(editor->hasFocus());
}

TEST(ButtonGroupWidget, HoverTimerRunsWhileAButtonIsHovered)
{
    Host h;
    ButtonGroupSetup s = ThreeButtons();
    h.group->pSetBtnGrpProps(s);
    const QImage plain = h.group->grab().toImage().copy(0, 0, 50, 21);
    Move(*h.group, Centre(*h.group, 0));
    EXPECT_TRUE(h.group->hoverTimerActive());
    // hovered() counts from 1 here: 1 means button 0, and 0 means none.
    EXPECT_EQ(h.group->rules().hovered(), 1);
    const QImage hovered = h.group->grab().toImage().copy(0, 0, 50, 21);
    EXPECT_NE(plain, hovered) << "the hovered look differs";

    // The timer is ticked by hand after moving the real cursor. While the cursor stays on button 0
    // the hover and timer remain; at (10, 80), below the row, both end.
    QCursor::setPos(h.group->mapToGlobal(Centre(*h.group, 0)));
    h.group->tmrHover_Timer();
    EXPECT_EQ(h.group->rules().hovered(), 1);
    EXPECT_TRUE(h.group->hoverTimerActive());

    QCursor::setPos(h.group->mapToGlobal(QPoint(10, 80)));
    h.group->tmrHover_Timer();
    EXPECT_EQ(h.group->rules().hovered(), 0);
    EXPECT_FALSE(h.group->hoverTimerActive());
}

TEST(ButtonGroupWidget, IconsChecksAndTwoLineCaptionsRender)
{
    Host h;
    h.window.resize(420, 200);
    // Icon setters also number from 1: button 1 is "Run" at index 0, and the small arrow goes on
    // button 4, "More".
    h.group->pSetBtnIcon(1, static_cast<int>(BtnIcon::Run), 6, 6, BtnIconAlign::Left);
    h.group->pSetBtnIcon(2, static_cast<int>(BtnIcon::Save), 6, 6, BtnIconAlign::Right);
    h.group->pSetBtnSmallIcon(4, static_cast<int>(BtnSmallIcon::ArrowDown), 6, 11, 6);
    ButtonGroupSetup s;
    s.Count = 5;
    s.Caption = {"Run", "Save", "Check_me", "More", "Green"};
    s.Width = {80, 80, 90, 70, 70};
    s.SameGap = true;
    s.Gap[0] = 6;
    s.HeightClass = 3;
    s.TwoLineCaptions = true;
    s.BackColor = 0xF0F0F0;
    ASSERT_EQ(h.group->pSetBtnGrpProps(s), 1);
    h.group->pSetCheckState(3, 3);
    h.group->pSetBtnTextColor(5, 0xC00000);
    const QImage image = h.group->grab().toImage();
    SaveShot(image, "buttons_icons");
    const ButtonRecord& run = h.group->rules().button(0);
    // The play icon is green, left of the caption.
    EXPECT_TRUE(test::hasPixel(image, QRect(run.x + 6, run.y + 6, 16, 16), Rgb(52, 168, 72)));
    const ButtonRecord& red = h.group->rules().button(4);
    EXPECT_TRUE(test::hasPixel(image, QRect(red.x, red.y, red.width, red.height), Rgb(0xC0, 0, 0)));
}
