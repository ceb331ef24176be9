// The document tab strip under real mouse events: the events a press or a release raises, the
// strip's areas and captions as drawn, fifteen tabs narrowed into a small window, and the focus.

#include "ui/ctlTabGroup.h"

#include "support/QtTestHelpers.h"

#include <QApplication>
#include <QCursor>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace pennix;

namespace {

// Saves only when PENNIX_UI_SHOT_DIR is set; a failed save is ignored.
void SaveShot(const QImage& image, const char* name)
{
    if (const char* dir = std::getenv("PENNIX_UI_SHOT_DIR")) image.save(QString("%1/%2.png").arg(dir, name));
}

// A main-window-like host: the strip at left 3, top 21, width - 6, height 19, 30 pixels free.
struct Host {
    // The window is 200 high, so the strip, 19 high at y 21, fits with room below.
    QWidget window;
    ctlTabGroup* strip = new ctlTabGroup(&window);
    // Signals are recorded as "click i", "menu i" and "right i" in the order raised.
    std::vector<std::string> events;

    explicit Host(int width = 800, int tabs = 3)
    {
        window.resize(width, 200);
        strip->pSetPosAndSize(3, 21, width - 6, 19);
        // pSetProps(30) leaves the first 30 pixels free: the image test finds the dark free area
        // up to x 29 and the tab area from x 30.
        strip->pSetProps(30);
        // Tab i gets index i and the caption Untitled(i+1); only the first is raised.
        for (int i = 0; i < tabs; ++i)
            strip->pTabAdd(i, QString("Untitled%1").arg(i + 1), i == 0 ? TabRaise::Yes : TabRaise::No);
        QObject::connect(strip, &ctlTabGroup::TabClick, [this](int i) { events.push_back("click " + std::to_string(i)); });
        QObject::connect(strip, &ctlTabGroup::TabMenuClick, [this](int i) { events.push_back("menu " + std::to_string(i)); });
        QObject::connect(strip, &ctlTabGroup::TabRightClick, [this](int i) { events.push_back("right " + std::to_string(i)); });
        window.show();
    }

    // Box by slot on the strip; at() throws for a slot past the last. A box's index can differ
    // from its slot once tabs are moved.
    const TabBox& box(int slot) const { return strip->rules().boxes().at(static_cast<std::size_t>(slot)); }
};

}  // namespace

TEST(TabStripWidget, PressesAndReleasesRaiseTheirEvents)
{
    Host h;
    EXPECT_EQ(h.strip->geometry(), QRect(3, 21, 794, 19));
    const TabBox t1 = h.box(1);
    // A click on tab 1 raises only its click; raised() then reads 2, one more than the index, just
    // as the right click on tab 0 later reads 1.
    test::click(*h.strip, QPoint(t1.x + 20, 10));
    EXPECT_EQ(h.events, (std::vector<std::string>{"click 1"}));
    EXPECT_EQ(h.strip->rules().raised(), 2);

    h.events.clear();
    const TabBox t2 = h.box(2);
    // A press on the menu disc raises the click and then the menu event.
    test::click(*h.strip, QPoint(t2.discX + 5, t2.discY + 5));
    EXPECT_EQ(h.events, (std::vector<std::string>{"click 2", "menu 2"}));

    h.events.clear();
    test::click(*h.strip, QPoint(h.box(0).x + 20, 12), Qt::RightButton);
    EXPECT_EQ(h.events, (std::vector<std::string>{"click 0", "right 0"}));
    EXPECT_EQ(h.strip->rules().raised(), 1);

    h.events.clear();
    // Right clicks outside any tab, past the tabs or in the free left area, raise "right -1" and
    // no click.
    test::click(*h.strip, QPoint(700, 10), Qt::RightButton);
    test::click(*h.strip, QPoint(10, 10), Qt::RightButton);  // the free area on the left
    EXPECT_EQ(h.events, (std::vector<std::string>{"right -1", "right -1"}));
}

TEST(TabStripWidget, StripAreasAndCaptionColours)
{
    Host h;
    h.strip->pSetTabNeedToSave(1, true);
    const QImage image = h.strip->grab().toImage();
    SaveShot(image, "tabstrip");
    // Masking with 0xFFFFFF drops the alpha so only RGB is compared.
    ASSERT_EQ(image.size(), QSize(794, 19));
    const TabBox t0 = h.box(0), t1 = h.box(1), t2 = h.box(2);
    EXPECT_EQ(image.pixel(5, 10) & 0xFFFFFF, 0x323232u) << "free left area RGB (50, 50, 50)";
    EXPECT_EQ(image.pixel(29, 18) & 0xFFFFFF, 0x323232u);
    EXPECT_EQ(image.pixel(30, 10) & 0xFFFFFF, 0xAAAAAAu) << "tab area RGB (170, 170, 170)";
    EXPECT_EQ(image.pixel(t1.x - 1, 10) & 0xFFFFFF, 0xAAAAAAu) << "the gap between tabs";
    EXPECT_EQ(image.pixel(t1.x + 20, 0) & 0xFFFFFF, 0xAAAAAAu) << "above a tab that is not raised";
    // The right area begins where the tab area ends, at 30 plus the tab area's width.
    const int rightStart = 30 + h.strip->rules().tabAreaWidth();
    EXPECT_EQ(image.pixel(rightStart - 1, 10) & 0xFFFFFF, 0xAAAAAAu);
    EXPECT_EQ(image.pixel(rightStart, 10) & 0xFFFFFF, 0x646464u) << "right of the tabs RGB (100, 100, 100)";
    EXPECT_EQ(image.pixel(793, 18) & 0xFFFFFF, 0x646464u);

    EXPECT_NE(image.pixel(t0.x + 20, 0) & 0xFFFFFF, 0xAAAAAAu) << "the raised tab reaches the top";
    // Caption area inside a tab: 16 pixels in from the left, 34 narrower than the tab, rows 3 to
    // 16.
    auto caption = [&](const TabBox& b) { return QRect(b.x + 16, 3, b.width - 34, 14); };
    EXPECT_TRUE(test::hasPixel(image, caption(t0), qRgb(255, 255, 255))) << "raised caption white";
    EXPECT_FALSE(test::hasPixel(image, caption(t0), qRgb(190, 190, 190)));
    EXPECT_TRUE(test::hasPixel(image, caption(t2), qRgb(190, 190, 190))) << "other captions RGB (190, 190, 190)";
    EXPECT_FALSE(test::hasPixel(image, caption(t2), qRgb(255, 255, 255)));

    // The changed mark shows on tab 1 only.
    const QRect mark1(t1.markX, t1.markY, 11, 11), mark2(t2.markX, t2.markY, 11, 11);
    // The 11 by 11 mark area holds the changed-mark colour only on the tab set to need saving.
    EXPECT_TRUE(test::hasPixel(image, mark1, qRgb(255, 178, 36)));
    EXPECT_FALSE(test::hasPixel(image, mark2, qRgb(255, 178, 36)));
}

TEST(TabStripWidget, CaptionsAreMeasuredWithTheFontThatDraws)
{
    Host h;
    const QFont& font = h.strip->captionFont();
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(font.pixelSize(), 12);
    // The family reported depends on the fonts installed where the test runs.
    EXPECT_EQ(QFontInfo(font).family(), "Liberation Sans");
    const QString text = QStringLiteral("WWW wide Caption.py");
    h.strip->pTabTextSet(1, text);
    // A caption's width is measured with the same font that draws it, and the box adds 45 pixels
    // to it.
    EXPECT_EQ(h.strip->rules().tab(1).textWidth, QFontMetrics(font).horizontalAdvance(text));
    EXPECT_EQ(h.box(1).width, QFontMetrics(font).horizontalAdvance(text) + 45);
}

TEST(TabStripWidget, FifteenTabsInTheSmallestWindowAllShowAndClick)
{
    // 362 wide gives a strip of 356, so all 15 tabs must be shown and end by x 356.
    Host h(362, 15);
    h.strip->pSetTabNeedToSave(4, true);
    const QImage image = h.strip->grab().toImage();
    SaveShot(image, "tabstrip_15_narrow");
    // The wider host is only for the picture; nothing is asserted on it.
    Host wide(1000, 15);
    wide.strip->pSetTabNeedToSave(2, true);
    wide.strip->pSetTabRaised(6);
    SaveShot(wide.strip->grab().toImage(), "tabstrip_15_1000");

    ASSERT_EQ(h.strip->rules().shownCount(), 15);
    for (int slot = 0; slot < 15; ++slot) {
        const TabBox& b = h.box(slot);
        EXPECT_LE(b.x + b.width, 356) << slot;
        // Drawn: a face, not the strip's own colour, along its middle.
        EXPECT_NE(image.pixel(b.x + b.width / 2, 17) & 0xFFFFFF, 0xAAAAAAu) << slot;
        h.events.clear();
        // Clicking a box's middle raises the click for that box's tab index.
        test::click(*h.strip, QPoint(b.x + b.width / 2, 10));
        EXPECT_EQ(h.events, (std::vector<std::string>{"click " + std::to_string(b.index)})) << slot;
    }
    // Every caption stays inside its own tab: nothing but tab-area grey in the gaps.
    for (int slot = 0; slot + 1 < 15; ++slot) {
        const TabBox& b = h.box(slot);
        // The column just past each box, over all 19 rows, must be tab-area grey, so no caption
        // spills over.
        for (int y = 0; y < 19; ++y) EXPECT_EQ(image.pixel(b.x + b.width, y) & 0xFFFFFF, 0xAAAAAAu) << slot;
    }
}

TEST(TabStripWidget, MainWindowTabTasksReachTheStripAndDraw)
{
    // A host with no tabs, so the tasks alone build the strip.
    Host h(800, 0);
    // pFileTabTask returns 1 for tasks it carries out; TabTask::None returns 0.
    EXPECT_EQ(h.strip->pFileTabTask(TabTask::Add, 0, "Untitled1"), 1);
    EXPECT_EQ(h.strip->pFileTabTask(TabTask::Add, 1, "b.py"), 1);
    // "y" as the text turns the changed mark on.
    EXPECT_EQ(h.strip->pFileTabTask(TabTask::SetChangedMark, 1, "y"), 1);
    EXPECT_TRUE(h.strip->rules().tab(1).needToSave);
    EXPECT_EQ(h.box(1).index, 1);
    // MoveLeft moves index 1 into slot 0.
    EXPECT_EQ(h.strip->pFileTabTask(TabTask::MoveLeft, 1, ""), 1);
    EXPECT_EQ(h.box(0).index, 1);
    EXPECT_EQ(h.strip->pFileTabTask(TabTask::None, 1, ""), 0);
}

TEST(TabStripWidget, NeverTakesTheFocusAndHandsItBack)
{
    Host h;
    auto* editor = new QLineEdit(&h.window);
    editor->move(10, 100);
    editor->show();
    h.strip->pSetReturnFocusWnd(editor);
    h.window.activateWindow();
    editor->setFocus();
    // Waits for the focus to settle before checking, since window activation arrives through the
    // event loop.
    ASSERT_TRUE(pennix::test::pumpUntil([&] { return editor->hasFocus(); }));
    EXPECT_EQ(h.strip->focusPolicy(), Qt::NoFocus);
    // A click on a tab leaves the focus with the editor set by pSetReturnFocusWnd.
    test::click(*h.strip, QPoint(h.box(1).x + 20, 10));
    EXPECT_TRUE(editor->hasFocus());
    // Even an explicit setFocus on the strip ends with the editor focused once events are
    // processed.
    h.strip->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(editor->hasFocus());
}

TEST(TabStripWidget, HoverTimerAndDiscLook)
{
    Host h;
    const TabBox t0 = h.box(0);
    const QPoint disc(t0.discX + 5, t0.discY + 5);
    // An 11 by 11 copy of tab 0's disc before any hover, for comparison.
    const QImage plain = h.strip->grab().toImage().copy(t0.discX, t0.discY, 11, 11);
    // Hovering the disc starts the hover timer, marks the disc hovered and changes its pixels.
    test::sendMouse(*h.strip, QEvent::MouseMove, disc, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(h.strip->hoverTimerActive());
    EXPECT_TRUE(h.strip->rules().tab(0).menuHovered);
    EXPECT_NE(h.strip->grab().toImage().copy(t0.discX, t0.discY, 11, 11), plain) << "the disc lights up";

    // The tick reads the real cursor position, so it is placed by hand: over the disc the timer
    // keeps running; at (400, 100), outside the 19-high strip, a tick stops it and clears the
    // hover.
    QCursor::setPos(h.strip->mapToGlobal(disc));
    h.strip->tmrHover_Timer();
    EXPECT_TRUE(h.strip->hoverTimerActive());
    QCursor::setPos(h.strip->mapToGlobal(QPoint(400, 100)));
    h.strip->tmrHover_Timer();
    EXPECT_FALSE(h.strip->hoverTimerActive());
    EXPECT_EQ(h.strip->rules().hovered(), 0);
    EXPECT_FALSE(h.strip->rules().tab(0).menuHovered);
}
