// The Terminal window as a user meets it: text, input line, buttons, zoom, docking, board lines.
#include "run/frmTerminal.h"

#include "platform/Clipboard.h"
#include "run/frmTerminalProps.h"
#include "settings/SettingsRecord.h"
#include "settings/modIniFileJX.h"
#include "support/QtTestHelpers.h"
#include "ui/ctlButtonGroup.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace pennix {
namespace {

struct TerminalFixture {
    Settings settings;
    modTerminalFeed feed{settings};
    QWidget owner{nullptr, Qt::FramelessWindowHint};
    std::unique_ptr<frmTerminal> term;
    std::vector<std::string> sent;
    TerminalFixture(int docking = 1, int width = 400, int height = 600)
    {
        settings.Terminal.Docking = docking;
        settings.Terminal.Place.Width = width;
        settings.Terminal.Place.Height = height;
        settings.Terminal.ClearOnRun = true;
        owner.setGeometry(100, 100, 600, 400);
        owner.show();
        term = std::make_unique<frmTerminal>(settings, feed);
        term->hooks().sendInput = [this](const std::string& t) {
            sent.push_back(t);
            return static_cast<std::int64_t>(t.size() + 1);
        };
        term->pShow(&owner);
        test::pumpEvents(20);
    }
};

TEST(frmTerminal, StoredSizesAreClampedAndDockingFollowsMovesNotResizes)
{
    TerminalFixture f(1, 2000, 0);
    EXPECT_EQ(f.term->width(), 400);
    EXPECT_EQ(f.term->height(), 600);
    EXPECT_EQ(f.term->pos(), QPoint(700, 100));  // right of the owner
    f.owner.resize(800, 400);                     // a right-edge resize keeps the corner
    f.term->tmrFormMove_Timer();
    EXPECT_EQ(f.term->pos(), QPoint(700, 100));
    f.owner.move(150, 120);
    f.term->tmrFormMove_Timer();
    EXPECT_EQ(f.term->pos(), QPoint(950, 120));

    f.settings.Terminal.Docking = 2;
    f.owner.move(160, 130);
    f.term->tmrFormMove_Timer();
    EXPECT_EQ(f.term->pos(), QPoint(160, 530));  // under the owner

    Settings odd;
    odd.Terminal.Docking = 7;
    modTerminalFeed oddFeed(odd);
    frmTerminal clamped(odd, oddFeed);
    EXPECT_EQ(odd.Terminal.Docking, 2);
}

TEST(frmTerminal, MovedWindowIsStoredAndWrittenThreeTicksLater)
{
    TerminalFixture f(0);
    std::vector<std::uint32_t> writes;
    f.term->hooks().writeSettings = [&](std::uint32_t flags) { writes.push_back(flags); };
    f.term->pMove(300, 200);
    f.term->tmrMoveDetect_Timer();
    EXPECT_EQ(f.settings.Terminal.Place.PosX, 300);
    EXPECT_EQ(f.settings.Terminal.Place.PosY, 200);
    f.term->tmrMoveDetect_Timer();
    f.term->tmrMoveDetect_Timer();
    EXPECT_TRUE(writes.empty());
    f.term->tmrMoveDetect_Timer();
    EXPECT_EQ(writes, (std::vector<std::uint32_t>{kSecTerminal}));
    f.term->tmrMoveDetect_Timer();
    EXPECT_EQ(writes.size(), 1u);

    // A resize is recorded too, and written after its own three still ticks.
    f.term->resize(500, 650);
    f.term->tmrMoveDetect_Timer();
    EXPECT_EQ(f.settings.Terminal.Place, (WindowPlace{300, 200, 500, 650}));
    for (int i = 0; i < 2; ++i) f.term->tmrMoveDetect_Timer();
    EXPECT_EQ(writes.size(), 1u);
    f.term->tmrMoveDetect_Timer();
    EXPECT_EQ(writes, (std::vector<std::uint32_t>{kSecTerminal, kSecTerminal}));

    // Docking 0 opens at the stored place.
    f.term->hide();
    f.term->pShow(&f.owner);
    EXPECT_EQ(f.term->pos(), QPoint(300, 200));
}

TEST(frmTerminal, ZoomStepsStopAt300And50)
{
    TerminalFixture f;
    EXPECT_EQ(f.term->zoomLabel(), "100%");
    const int before = f.term->store().lineHeight();
    for (int i = 0; i < 7; ++i) test::clickRowButton(*f.term->keypad(), 1);
    EXPECT_EQ(f.term->zoomLabel(), "300%");
    EXPECT_EQ(f.term->store().fontHeight(), 39);
    EXPECT_GT(f.term->store().lineHeight(), before);
    test::clickRowButton(*f.term->keypad(), 1);
    EXPECT_EQ(f.term->zoomLabel(), "300%");
    for (int i = 0; i < 12; ++i) f.term->pZoom(-1);
    EXPECT_EQ(f.term->zoomLabel(), "50%");
    EXPECT_EQ(f.term->store().fontHeight(), 7);  // 6.5 rounded
}

TEST(frmTerminal, InputLineSendsTypedTextNeverThePlaceholder)
{
    TerminalFixture f;
    QLineEdit* input = f.term->inputLine();
    EXPECT_EQ(input->placeholderText(), " Enter input here");
    EXPECT_TRUE(input->text().isEmpty());
    input->setFocus();
    test::sendKey(*input, Qt::Key_Return, Qt::NoModifier, "\r");
    test::typeText(*input, "abc");
    test::sendKey(*input, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(f.sent, (std::vector<std::string>{"", "abc"}));
    EXPECT_TRUE(input->text().isEmpty());
}

TEST(frmTerminal, TextKindsColoursClearAndRunStart)
{
    TerminalFixture f;
    f.term->pUpdate("\"/usr/bin/python3\" -u \"run.py\"", TermKind::Command);
    f.term->pUpdate("out\n", TermKind::Stdout);
    f.term->pUpdate("err\n", TermKind::Stderr);
    f.term->pUpdate("Compiler/Interpreter Path Error", TermKind::Message);
    clsTermText& s = f.term->store();
    ASSERT_EQ(s.lineCount(), 6);
    using C = TermColour;
    const TermColour colours[] = {C::White, C::White, C::Green, C::Red, C::Yellow, C::Yellow};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s.LineColour(i), colours[i]) << i;
    EXPECT_EQ(f.term->statusTexts().value(0), "Lines:6");
    EXPECT_EQ(f.term->statusTexts().value(1), "Mode:Python");

    // What the user sees: green and red text on the near-black area, the green status band.
    const QImage shot = test::renderWidget(*f.term);
    EXPECT_TRUE(test::hasPixel(shot, f.term->textArea(), qRgb(0, 255, 0)));
    EXPECT_TRUE(test::hasPixel(shot, f.term->textArea(), qRgb(255, 0, 0)));
    EXPECT_TRUE(test::hasPixel(shot, f.term->textArea(), qRgb(255, 255, 0)));
    EXPECT_TRUE(test::hasPixel(shot, QRect(3, f.term->height() - 20, 50, 17), qRgb(6, 116, 24)));

    f.settings.Terminal.ClearOnRun = false;
    f.term->pRunStart();
    EXPECT_EQ(s.lineCount(), 6);  // runs accumulate
    f.settings.Terminal.ClearOnRun = true;
    f.term->pRunStart();
    EXPECT_EQ(s.lineCount(), 0);

    f.term->pUpdate("x\n", TermKind::Stdout);
    bool cleared = false;
    f.term->hooks().clearErrors = [&] { cleared = true; };
    test::clickRowButton(*f.term->buttons(), 0);  // Clear
    EXPECT_EQ(s.lineCount(), 0);
    EXPECT_TRUE(cleared);
}

TEST(frmTerminal, StopButtonAndCopyFromTheContextMenuChoices)
{
    TerminalFixture f;
    int stops = 0;
    f.term->hooks().stop = [&] { ++stops; };
    test::clickRowButton(*f.term->buttons(), 1);
    EXPECT_EQ(stops, 1);

    f.term->pUpdate("hello world\n", TermKind::Stdout);
    const QRect area = f.term->textArea();
    const int cw = f.term->store().charWidth();
    const QPoint from(area.left() + cw * 6 + 1, area.top() + 4), to(area.left() + cw * 11 + 1, area.top() + 4);
    test::sendMouse(*f.term, QEvent::MouseButtonPress, to, Qt::LeftButton, Qt::LeftButton);
    test::sendMouse(*f.term, QEvent::MouseMove, from, Qt::NoButton, Qt::LeftButton);
    test::sendMouse(*f.term, QEvent::MouseButtonRelease, from, Qt::LeftButton, Qt::NoButton);
    // The selection shows white on blue.
    EXPECT_TRUE(test::hasPixel(test::renderWidget(*f.term), area, qRgb(0, 0, 255)));
    f.term->pPopUpMenuReturn(PopUpMenuKind::Terminal, PopUpItem::Copy, 0);
    std::string clip;
    SystemClipboard().GetText(clip);
    EXPECT_EQ(clip, "world");
    f.term->pPopUpMenuReturn(PopUpMenuKind::Terminal, PopUpItem::TerminalCopyAll, 0);
    SystemClipboard().GetText(clip);
    EXPECT_EQ(clip, "hello world\r\n");
    f.term->pPopUpMenuReturn(PopUpMenuKind::Terminal, PopUpItem::TerminalClear, 0);
    EXPECT_EQ(f.term->store().lineCount(), 0);
}

TEST(frmTerminal, ClickShowsACaretWhereTheUserClicked)
{
    TerminalFixture f;
    f.term->pUpdate("abcdef\n", TermKind::Stdout);
    const QRect area = f.term->textArea();
    const int cw = f.term->store().charWidth();
    const QRect caretColumn(clsTermText::kTextLeft + 3 * cw, clsTermText::kTextTop, 1, f.term->store().lineHeight());
    EXPECT_FALSE(test::hasPixel(test::renderWidget(*f.term), caretColumn, qRgb(255, 255, 255)));
    test::click(*f.term, QPoint(area.left() + 3 * cw + 1, area.top() + 4));
    EXPECT_EQ(f.term->store().selectionStart(), 3);
    EXPECT_TRUE(test::hasPixel(test::renderWidget(*f.term), caretColumn, qRgb(255, 255, 255)));
}

TEST(frmTerminal, ScrollBarMovesTheView)
{
    TerminalFixture f;
    for (int i = 0; i < 200; ++i) f.term->pUpdate("line " + std::to_string(i) + "\n", TermKind::Stdout);
    QScrollBar* bar = f.term->verticalBar();
    EXPECT_EQ(bar->maximum(), f.term->store().scrollMax());
    EXPECT_EQ(bar->value(), f.term->store().firstVisibleLine());
    bar->setValue(10);
    EXPECT_EQ(f.term->store().firstVisibleLine(), 10);
    f.term->pMouseScrollWheel(0);
    EXPECT_EQ(f.term->store().firstVisibleLine(), 11);
    f.term->resize(0, 0);  // a collapsed window must not break the view
    f.term->pTermViewScrollsUpdate();
    test::renderWidget(*f.term);
}

TEST(frmTerminal, BoardLinesClearOnFirstLineAndTurnRedAfterTraceback)
{
    TerminalFixture f;
    f.settings.Terminal.ClearOnRun = false;
    f.term->pUpdateMode(1);
    f.term->pUpdate("old\n", TermKind::Stdout);
    int codeErrors = 0;
    f.feed.setBoardTraceback([&] { ++codeErrors; });
    f.term->pRunStart();
    EXPECT_EQ(f.term->store().lineCount(), 1);  // cleared only by the first board line
    const std::string data = "Traceback (most recent call last):\r\nNameError\r\ncode.py | done\r\nok\r\n";
    std::vector<std::uint8_t> ring(data.begin(), data.end());
    int pos = 0;
    EXPECT_EQ(f.term->pAddRxData(ring.data(), static_cast<int>(ring.size()), pos, static_cast<int>(ring.size())),
              static_cast<int>(ring.size()));
    const clsTermText& s = f.term->store();
    ASSERT_EQ(s.lineCount(), 4);
    EXPECT_EQ(s.LineText(0), "Traceback (most recent call last):");
    using C = TermColour;
    const TermColour colours[] = {C::Red, C::Red, C::Green, C::Green};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.LineColour(i), colours[i]) << i;
    EXPECT_EQ(codeErrors, 1);
    EXPECT_EQ(f.term->statusTexts().value(3), "Lines:4");
}

TEST(frmTerminalProps, ChangesAreStoredAndWrittenAtOnce)
{
    TerminalFixture f;
    int writes = 0;
    f.term->hooks().writeSettings = [&](std::uint32_t) { ++writes; };
    f.term->pShowProps();
    frmTerminalProps* props = f.term->props();
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(writes, 0);  // filling is no change
    props->dockingList()->setCurrentIndex(2);
    EXPECT_EQ(f.settings.Terminal.Docking, 2);
    EXPECT_EQ(writes, 1);
}

}  // namespace
}  // namespace pennix
