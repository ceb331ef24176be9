// The Terminal window as a user meets it: text, input line, buttons, zoom, docking, board lines.
#include "run/frmTerminal.h"

#include "platform/Clipboard.h"
#include "run/frmTerminalProps.h"
#include "settings/SettingsRecord.h"
#include "settings/modIniFileJX.h"
#include "support/QtTestHelpers.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlMenuIcons.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace pennix {
namespace {

// Builds a terminal next to a visible owner window and records what it sends. Member order
// matters: feed is made from settings, so settings must come first, and owner must exist before
// the terminal is shown on it. Each line the terminal sends as input is appended to `sent`, in
// order.
struct TerminalFixture {
    Settings settings;
    modTerminalFeed feed{settings};
    QWidget owner{nullptr, Qt::FramelessWindowHint};
    std::unique_ptr<frmTerminal> term;
    std::vector<std::string> sent;
    // The defaults give docking 1 and a 400 by 600 terminal. ClearOnRun is set, so each run start
    // empties the text unless a test turns it off.
    TerminalFixture(int docking = 1, int width = 400, int height = 600)
    {
        settings.Terminal.Docking = docking;
        settings.Terminal.Place.Width = width;
        settings.Terminal.Place.Height = height;
        settings.Terminal.ClearOnRun = true;
        // The owner sits at (100,100) and is 600 by 400; the docking positions the tests expect
        // are worked out from these numbers.
        owner.setGeometry(100, 100, 600, 400);
        owner.show();
        term = std::make_unique<frmTerminal>(settings, feed);
        term->hooks().sendInput = [this](const std::string& t) {
            sent.push_back(t);
            // The hook reports the text length plus one as its result, so "abc" reports 4.
            return static_cast<std::int64_t>(t.size() + 1);
        };
        term->pShow(&owner);
        // Lets pending events run so the shown window has its geometry before a test reads it.
        test::pumpEvents(20);
    }
};

// A stored width of 2000 and a height of 0 come back as 400 and 600. With docking 1 the terminal's
// left edge meets the owner's right edge: 100 + 600 = 700, at the owner's top of 100.
TEST(frmTerminal, StoredSizesAreClampedAndDockingFollowsMovesNotResizes)
{
    TerminalFixture f(1, 2000, 0);
    EXPECT_EQ(f.term->width(), 400);
    EXPECT_EQ(f.term->height(), 600);
    EXPECT_EQ(f.term->pos(), QPoint(700, 100));  // right of the owner
    f.owner.resize(800, 400);                     // a right-edge resize keeps the corner
    // The move timer is driven by hand. An owner made wider but keeping the same corner leaves the
    // terminal where it was.
    f.term->tmrFormMove_Timer();
    EXPECT_EQ(f.term->pos(), QPoint(700, 100));
    f.owner.move(150, 120);
    f.term->tmrFormMove_Timer();
    // After the move the owner is 800 wide at x 150, so the terminal goes to 150 + 800 = 950 and
    // takes the owner's top, 120.
    EXPECT_EQ(f.term->pos(), QPoint(950, 120));

    f.settings.Terminal.Docking = 2;
    f.owner.move(160, 130);
    // Docking is read from settings on the next tick: below the owner gives x 160 and y 130 + 400
    // = 530.
    f.term->tmrFormMove_Timer();
    EXPECT_EQ(f.term->pos(), QPoint(160, 530));  // under the owner

    // Just constructing the form brings an out-of-range docking value back into range, in the
    // settings record itself: 7 becomes 2.
    Settings odd;
    odd.Terminal.Docking = 7;
    modTerminalFeed oddFeed(odd);
    frmTerminal clamped(odd, oddFeed);
    EXPECT_EQ(odd.Terminal.Docking, 2);
}

// With docking 0 the window is free. The timer stores a new place on the first tick that sees it,
// writes the terminal section only after three more ticks with no change, and then does not write
// it again.
TEST(frmTerminal, MovedWindowIsStoredAndWrittenThreeTicksLater)
{
    TerminalFixture f(0);
    std::vector<std::uint32_t> writes;
    f.term->hooks().writeSettings = [&](std::uint32_t flags) { writes.push_back(flags); };
    f.term->pMove(300, 200);
    // Tick one stores the place at once but does not write it yet.
    f.term->tmrMoveDetect_Timer();
    EXPECT_EQ(f.settings.Terminal.Place.PosX, 300);
    EXPECT_EQ(f.settings.Terminal.Place.PosY, 200);
    f.term->tmrMoveDetect_Timer();
    f.term->tmrMoveDetect_Timer();
    EXPECT_TRUE(writes.empty());
    // Tick four, the third still tick after the change, brings the single write.
    f.term->tmrMoveDetect_Timer();
    EXPECT_EQ(writes, (std::vector<std::uint32_t>{kSecTerminal}));
    f.term->tmrMoveDetect_Timer();
    EXPECT_EQ(writes.size(), 1u);

    // A resize is recorded too, and written after its own three still ticks.
    f.term->resize(500, 650);
    // The stored place keeps the earlier position and takes the new size.
    f.term->tmrMoveDetect_Timer();
    EXPECT_EQ(f.settings.Terminal.Place, (WindowPlace{300, 200, 500, 650}));
    for (int i = 0; i < 2; ++i) f.term->tmrMoveDetect_Timer();
    EXPECT_EQ(writes.size(), 1u);
    f.term->tmrMoveDetect_Timer();
    EXPECT_EQ(writes, (std::vector<std::uint32_t>{kSecTerminal, kSecTerminal}));

    // Docking 0 opens at the stored place.
    f.term->hide();
    f.term->pShow(&f.owner);
    // The stored position is used as it is; no docking rule moves it.
    EXPECT_EQ(f.term->pos(), QPoint(300, 200));
}

// Seven clicks on keypad button 1 take the zoom from 100% to its top of 300%, and one more click
// changes nothing. A font height of 39 at 300% matches 13 at 100%; at 50% that is 6.5, stored as
// 7. Twelve steps down are more than needed and stop at 50%.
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

// Return on an empty field sends an empty string, not the grey placeholder. Typed text is sent as
// typed, and the field is emptied afterwards.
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

// Four updates make six lines. The command and the message each give two lines, white and yellow;
// stdout and stderr give one line each, green and red. The status band counts the lines and names
// the mode.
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

    // Run start reads ClearOnRun at call time, so flipping the setting between runs takes effect
    // at once.
    f.settings.Terminal.ClearOnRun = false;
    f.term->pRunStart();
    EXPECT_EQ(s.lineCount(), 6);  // runs accumulate
    f.settings.Terminal.ClearOnRun = true;
    f.term->pRunStart();
    EXPECT_EQ(s.lineCount(), 0);

    f.term->pUpdate("x\n", TermKind::Stdout);
    bool cleared = false;
    // The hook is set after the text is written, so only the button's call can set the flag.
    f.term->hooks().clearErrors = [&] { cleared = true; };
    test::clickRowButton(*f.term->buttons(), 0);  // Clear
    EXPECT_EQ(s.lineCount(), 0);
    EXPECT_TRUE(cleared);
}

// Button 1 calls the stop hook once per click. A drag then picks "world" out of "hello world", and
// the menu choices copy it, copy all and clear.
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
    // Columns 6 and 11 bound "world"; the extra pixel puts each point inside a character cell, not
    // on its left border.
    const QPoint from(area.left() + cw * 6 + 1, area.top() + 4), to(area.left() + cw * 11 + 1, area.top() + 4);
    // The drag runs backwards, pressed at the end and released at the start, and still selects the
    // same five characters.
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

// Before the click no white pixel stands in the one-pixel column at character 3. After a click
// inside that cell the selection starts at 3 and the caret is drawn there in white.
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
    // Two hundred lines are more than the view holds, so the bar has a range. Its maximum and
    // value mirror the store's scrollMax and first visible line, in both directions.
    for (int i = 0; i < 200; ++i) f.term->pUpdate("line " + std::to_string(i) + "\n", TermKind::Stdout);
    QScrollBar* bar = f.term->verticalBar();
    EXPECT_EQ(bar->maximum(), f.term->store().scrollMax());
    EXPECT_EQ(bar->value(), f.term->store().firstVisibleLine());
    bar->setValue(10);
    EXPECT_EQ(f.term->store().firstVisibleLine(), 10);
    // One wheel step with argument 0 scrolls down a single line, from 10 to 11.
    f.term->pMouseScrollWheel(0);
    EXPECT_EQ(f.term->store().firstVisibleLine(), 11);
    f.term->resize(0, 0);  // a collapsed window must not break the view
    f.term->pTermViewScrollsUpdate();
    test::renderWidget(*f.term);
}

// Mode 1 takes board data from a ring. pRunStart leaves the earlier line even with ClearOnRun off;
// the first board line then replaces it, so four lines remain, not five.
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
    // Each line ends in a carriage return and a line feed; the stored text keeps neither, as
    // LineText(0) shows.
    const std::string data = "Traceback (most recent call last):\r\nNameError\r\ncode.py | done\r\nok\r\n";
    std::vector<std::uint8_t> ring(data.begin(), data.end());
    int pos = 0;
    // The ring is exactly the size of the data and reading starts at 0, so one call takes every
    // byte and returns that count.
    EXPECT_EQ(f.term->pAddRxData(ring.data(), static_cast<int>(ring.size()), pos, static_cast<int>(ring.size())),
              static_cast<int>(ring.size()));
    const clsTermText& s = f.term->store();
    ASSERT_EQ(s.lineCount(), 4);
    EXPECT_EQ(s.LineText(0), "Traceback (most recent call last):");
    using C = TermColour;
    // Lines stay red from the traceback line up to the "code.py |" line, which turns them green
    // again.
    const TermColour colours[] = {C::Red, C::Red, C::Green, C::Green};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.LineColour(i), colours[i]) << i;
    EXPECT_EQ(codeErrors, 1);
    // In this mode the line count is the fourth status text, not the first.
    EXPECT_EQ(f.term->statusTexts().value(3), "Lines:4");
}

// The status band's pixels where a picture stands must be that picture on the band and nothing
// else: the zoom readout at the right end must not land on the mode's picture at the default width.
TEST(frmTerminal, CircuitPythonStatusFieldsKeepTheirPlacesWithoutOverlapAtTheDefaultWidth)
{
    TerminalFixture f;
    f.term->pUpdateMode(1);
    f.term->pUpdateComStatus("", 0xFFFFFF, 115200);
    ASSERT_EQ(f.term->width(), 400);
    const QImage shot = test::renderWidget(*f.term);
    const QPixmap icon = MenuPicture("mode_circuit", 1.0);
    ASSERT_FALSE(icon.isNull());
    // The picture starts 334 pixels into the band, one pixel below its top. The expected image is
    // the band colour with the same picture painted on it, so any other stroke inside the box
    // fails the comparison.
    const QRect iconBox(3 + 334, f.term->height() - 20 + 1, icon.width(), icon.height());
    QImage expected(iconBox.size(), QImage::Format_RGB32);
    expected.fill(QColor(6, 116, 24));
    QPainter(&expected).drawPixmap(0, 0, icon);
    EXPECT_EQ(shot.copy(iconBox).convertToFormat(QImage::Format_RGB32), expected);
    // The mode text keeps its place and stands alone on the band up to the picture.
    const QRect modeBox(3 + 260, f.term->height() - 20, 74, 17);
    bool text = false;
    for (int x = modeBox.left(); x <= modeBox.right(); ++x)
        for (int y = modeBox.top(); y <= modeBox.bottom(); ++y) {
            const QRgb c = shot.pixel(x, y);
            // Red and green both above 200 mark a light text pixel; the band colour never passes
            // this check.
            if (qRed(c) > 200 && qGreen(c) > 200) text = true;
        }
    EXPECT_TRUE(text);
}

// At every width and in every mode the fields sit apart inside the band, and nothing is drawn on
// the band outside them.
TEST(frmTerminal, StatusFieldsNeverOverlapAtAnyWidth)
{
    TerminalFixture f;
    // A long error text for the port and a run status put text in the fields. Every mode is tried
    // at 51 widths, from 250 to 700 in steps of 9.
    f.term->pUpdateComStatus("Com901 Error", 0xFF0000, 115200);
    f.term->pUpdateRunStatus("Proc Start Err");
    for (int mode : {0, 1, 2}) {
        f.term->pUpdateMode(mode);
        for (int width = 250; width <= 700; width += 9) {
            f.term->resize(width, 300);
            const QImage shot = test::renderWidget(*f.term);
            // The band is inset 3 pixels at each side, is 17 high and starts 20 pixels above the
            // bottom.
            const QRect bar(3, f.term->height() - 20, width - 6, 17);
            const QList<QRect> boxes = f.term->statusFieldRects();
            ASSERT_FALSE(boxes.isEmpty()) << mode << " " << width;
            for (int i = 0; i < boxes.size(); ++i) {
                EXPECT_TRUE(bar.contains(boxes[i])) << mode << " " << width << " field " << i;
                for (int j = i + 1; j < boxes.size(); ++j)
                    EXPECT_FALSE(boxes[i].intersects(boxes[j])) << mode << " " << width << " fields " << i << " " << j;
            }
            for (int x = bar.left(); x <= bar.right(); ++x)
                for (int y = bar.top(); y <= bar.bottom(); ++y) {
                    // Pixels inside any field may hold anything; every other pixel must be plain
                    // band colour.
                    if (std::any_of(boxes.begin(), boxes.end(), [&](const QRect& b) { return b.contains(x, y); }))
                        continue;
                    // ASSERT ends the test at the first stray pixel instead of reporting every
                    // one.
                    ASSERT_EQ(shot.pixel(x, y), qRgb(6, 116, 24)) << mode << " " << width << " at " << x << "," << y;
                }
        }
    }
}

// A red port status stays red and reads against what is behind it (at least 4.5:1).
TEST(frmTerminal, RedPortStatusIsLegibleOnTheBand)
{
    // The red text must stay near pure red and reach a contrast of at least 4.5 against the most
    // common colour in the box, which is taken as the background.
    TerminalFixture f;
    f.term->pUpdateMode(1);
    f.term->pUpdateComStatus("Com901 Error", 0xFF0000, 115200);
    const QImage shot = test::renderWidget(*f.term);
    const QRect portBox(3 + 4, f.term->height() - 20 + 1, 40, 15);  // "Port: Co"
    // Relative luminance: each channel is linearised, then weighted 0.2126, 0.7152 and 0.0722.
    // Pure red gives 0.2126, and on pure black the ratio is (0.2126 + 0.05) / 0.05 = 5.25.
    auto luminance = [](QRgb c) {
        auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    };
    QRgb reddest = 0;
    std::map<QRgb, int> counts;
    for (int x = portBox.left(); x <= portBox.right(); ++x)
        for (int y = portBox.top(); y <= portBox.bottom(); ++y) {
            // Alpha is forced to opaque so that one colour is always counted under one key.
            const QRgb c = shot.pixel(x, y) | 0xFF000000u;
            ++counts[c];
            // The reddest pixel is the one whose red most exceeds its larger other channel.
            // Starting from 0, a pixel needs a positive margin to be chosen.
            if (qRed(c) - std::max(qGreen(c), qBlue(c)) > qRed(reddest) - std::max(qGreen(reddest), qBlue(reddest)))
                reddest = c;
        }
    const QRgb behind = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    EXPECT_GE(qRed(reddest), 220);
    EXPECT_LE(std::max(qGreen(reddest), qBlue(reddest)), 40);
    const double hi = std::max(luminance(reddest), luminance(behind)), lo = std::min(luminance(reddest), luminance(behind));
    EXPECT_GE((hi + 0.05) / (lo + 0.05), 4.5) << std::hex << reddest << " on " << behind;
}

// Opening the properties fills them from settings without a write. Picking docking entry 2 stores
// it and writes at once, one write for the change.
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
