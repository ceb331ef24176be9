/*
 * Drives the serial monitor window through a real settings file and scripted keyboard and mouse
 * input, with no port behind it. Received bytes go straight into pAddRxData, and the window's
 * outward calls (writing settings, a change of baud rate, the help pop-up) arrive through its
 * Hooks. Monitor writes a [Serial Monitor] section, loads it with modIniFileJX, then builds and
 * shows the window with a fixed clock. Each test then picks list items by key, clicks button rows,
 * and reads back the section, the box text and the counters. Between them the tests check loading,
 * a rewrite after each option change, layouts, pausing, the two built-in tests, a size bound on
 * the receive box, and the drawn colours.
 */
#include "serial/frmSerialTerm.h"

#include "settings/SettingsRecord.h"
#include "settings/modIniFileJX.h"
#include "support/QtTestHelpers.h"
#include "support/TestHome.h"
#include "ui/ctlButtonGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace pennix {
namespace {

using test::currentHome;

// Every option is stored as -1 and the baud rate is a placeholder. Loading these values is
// expected to give the default MonitorOptions. Lines end in CRLF, as in the settings file.
const char* const kSection = "[Serial Monitor]\r\nComPort=-1\r\nBaudRate=%BAUD%\r\nLayout=-1\r\nDataFormat=-1\r\n"
                             "RxMsgTerm=-1\r\nTimeStamp=-1\r\nTxMsgTerm=-1\r\nTxSendOnEnter=y\r\nTxMsgTrans=-1\r\n"
                             "RxColors=-1\r\nTxColors=-1\r\nLoopback=n\r\n";

// Replaces the six-character placeholder: "9000" gives "BaudRate=9000\r\n".
std::string StoredSection(const std::string& baud)
{
    std::string s = kSection;
    s.replace(s.find("%BAUD%"), 6, baud);
    return s;
}

// The window over a real settings file; the port side is whatever the test puts in `hooks`.
struct Monitor {
    Settings settings;
    // Declared after `settings`, which it is built from, so that member is already constructed.
    modIniFileJX ini{settings};
    // Each rate passed to baudChange, in order, unless the test supplies its own hook.
    std::vector<int> baudChanges;
    std::unique_ptr<frmSerialTerm> window;

    // The writeSettings hook is always installed, replacing any the caller gave, so option changes
    // really rewrite the file. The clock is fixed at 14:03:27.042, which is the stamp the colours
    // test expects.
    explicit Monitor(const std::string& section = StoredSection("-1"), frmSerialTerm::Hooks hooks = {})
    {
        test::writeFile(path(), section);
        ini.IniFileLoad(currentHome().appDir, "now");
        hooks.writeSettings = [this](std::uint32_t flags) { ini.IniFileWriteSections(flags); };
        if (!hooks.baudChange) hooks.baudChange = [this](int rate) { baudChanges.push_back(rate); };
        window = std::make_unique<frmSerialTerm>(settings, std::move(hooks), nullptr,
                                                 MonitorClock{[] { return std::int64_t{0}; }, [] {
                                                                  return TimeOfDay{14, 3, 27, 42};
                                                              }});
        window->pShow(nullptr);
        test::pumpEvents(20);
    }
    static std::string path() { return currentHome().appDir + "/Pennix.ini"; }
    std::string file() const { return test::readFile(path()); }
    // The section's lines as the file holds them now.
    std::string section() const
    {
        const std::string f = file();
        const std::size_t from = f.find("[Serial Monitor]");
        if (from == std::string::npos) return {};
        const std::size_t to = f.find("\r\n[", from);
        return f.substr(from, to == std::string::npos ? std::string::npos : to + 2 - from);
    }
    // The whole string is passed as a ring of its own length starting at 0, so the copy never
    // wraps. The updated `pos` is discarded.
    void feed(const std::string& bytes)
    {
        int pos = 0;
        window->pAddRxData(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<int>(bytes.size()), pos,
                           static_cast<int>(bytes.size()));
    }
    std::string rxText() const { return window->rxBox()->toPlainText().toStdString(); }
    // A user's choice of item `index` in a list: Home, then Down.
    void choose(QComboBox* list, int index)
    {
        list->setFocus();
        test::sendKey(*list, Qt::Key_Home);
        for (int i = 0; i < index; ++i) test::sendKey(*list, Qt::Key_Down);
    }
    // Clicks bottom-row button 1 only while the panel is hidden, so a call on an open panel just
    // checks that it is visible.
    void openSetup()
    {
        if (!window->setupPanel()->isVisible()) test::clickRowButton(*window->bottomRow(), 1);
        ASSERT_TRUE(window->setupPanel()->isVisible());
    }
};

TEST(frmSerialTerm, LoadingShowsStoredOptionsWithoutStoringOrReopening)
{
    Monitor m(StoredSection("9000"));
    const std::string before = m.file();
    // A stored 9000 shows as 9600; no baud change is reported and the file is not rewritten.
    EXPECT_EQ(m.window->baudList()->currentText(), "9600");  // 9000 is within a tenth of 9600
    EXPECT_EQ(m.window->options(), MonitorOptions{});
    EXPECT_TRUE(m.baudChanges.empty());
    EXPECT_EQ(m.file(), before);
    EXPECT_EQ(m.window->width(), frmSerialTerm::kWidth);
    EXPECT_EQ(m.window->height(), frmSerialTerm::kHeight);
    EXPECT_TRUE(m.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(m.window->rxBox()->isReadOnly());
    EXPECT_FALSE(m.window->rxBox()->isUndoRedoEnabled());
    EXPECT_FALSE(m.window->txBox()->isUndoRedoEnabled());
    EXPECT_EQ(m.window->headerStrip()->text().toStdString(), " data shown as ASCII (No Conversions)");
}

// Bottom-row button 2 and setup button 1 both open the same guide under the same caption.
TEST(frmSerialTerm, BothHelpButtonsShowTheGuideInThePopUp)
{
    std::vector<std::string> captions;
    frmSerialTerm::Hooks hooks;
    hooks.showHelpPopUp = [&](const std::string& caption, const std::string& text, int, int) {
        captions.push_back(caption);
        EXPECT_NE(text.find("41 066 01000011"), std::string::npos);
    };
    Monitor m(StoredSection("-1"), std::move(hooks));
    test::clickRowButton(*m.window->bottomRow(), 2);
    m.openSetup();
    test::clickRowButton(*m.window->setupButtons(), 1);
    EXPECT_EQ(captions, (std::vector<std::string>{"Help:  Serial Monitor/Terminal", "Help:  Serial Monitor/Terminal"}));
}

TEST(frmSerialTerm, EachOptionChangeRewritesTheSection)
{
    Monitor m;
    m.openSetup();
    struct Change {
        QComboBox* list;
        int index;
        const char* line;
    };
    frmSerialTerm& w = *m.window;
    // Each choice must rewrite its own line right away. Only the final line of each list is
    // checked here.
    const Change changes[] = {
        {w.formatList(), 5, "DataFormat=5\r\n"},  {w.termList(), 10, "RxMsgTerm=10\r\n"},
        {w.stampList(), 2, "TimeStamp=2\r\n"},    {w.txTermList(), 3, "TxMsgTerm=3\r\n"},
        {w.translationList(), 1, "TxMsgTrans=1\r\n"}, {w.rxColourList(), 7, "RxColors=7\r\n"},
        {w.txColourList(), 6, "TxColors=6\r\n"},  {w.layoutList(), 3, "Layout=3\r\n"},
        {w.baudList(), 10, "BaudRate=115200\r\n"},
    };
    for (const Change& c : changes) {
        m.choose(c.list, c.index);
        EXPECT_NE(m.section().find(c.line), std::string::npos) << c.line << "\n" << m.section();
    }
    // The baud list passes through every item from index 0 to 10, so eleven rates are reported,
    // from 300 to 115200.
    EXPECT_EQ(m.baudChanges, (std::vector<int>{300, 1200, 2400, 4800, 9600, 14400, 19200, 28800, 38400, 57600, 115200}));
    EXPECT_EQ(w.baudLabel()->text(), "115200");
    // Clicking at x = 6 hits the check box indicator and turns send-on-enter off, so the section's
    // line becomes "TxSendOnEnter=n".
    test::click(*w.sendOnEnterBox(), QPoint(6, w.sendOnEnterBox()->height() / 2));
    EXPECT_EQ(m.section(), "[Serial Monitor]\r\nComPort=-1\r\nBaudRate=115200\r\nLayout=3\r\nDataFormat=5\r\n"
                           "RxMsgTerm=10\r\nTimeStamp=2\r\nTxMsgTerm=3\r\nTxSendOnEnter=n\r\nTxMsgTrans=1\r\n"
                           "RxColors=7\r\nTxColors=6\r\nLoopback=n\r\n");
    // After DataFormat 5 and TimeStamp 2, the header strip reads the way this string shows.
    EXPECT_EQ(w.headerStrip()->text().toStdString(), "  ctr    sec. ms      data shown as Hexidecimal above ASCII");

    m.baudChanges.clear();
    // Set Defaults rewrites every line and reports one baud change, to 9600.
    test::clickRowButton(*w.setupButtons(), 0);  // Set Defaults
    EXPECT_EQ(m.section(), "[Serial Monitor]\r\nComPort=-1\r\nBaudRate=9600\r\nLayout=0\r\nDataFormat=0\r\n"
                           "RxMsgTerm=0\r\nTimeStamp=0\r\nTxMsgTerm=1\r\nTxSendOnEnter=y\r\nTxMsgTrans=0\r\n"
                           "RxColors=0\r\nTxColors=0\r\nLoopback=n\r\n");
    EXPECT_EQ(w.formatList()->currentIndex(), 0);
    EXPECT_TRUE(w.sendOnEnterBox()->isChecked());
    EXPECT_EQ(m.baudChanges, std::vector<int>{9600});
    test::clickRowButton(*w.setupButtons(), 2);  // OK
    EXPECT_FALSE(w.setupPanel()->isVisible());
}

// What a user can reach on the open setup panel: each of its button rows whole, under the mouse.
TEST(frmSerialTerm, SetupPanelButtonsCanBeSeenAndClicked)
{
    Monitor m;
    frmSerialTerm& w = *m.window;
    m.openSetup();
    test::pumpEvents(10);
    // The open panel must fit inside the window.
    EXPECT_TRUE(w.rect().contains(w.setupPanel()->geometry()));
    // At the window's first size the panel leaves the counters row and the bottom row readable.
    for (QWidget* other : std::initializer_list<QWidget*>{w.rxBytesBox(), w.rxMsgsBox(), w.pauseBox(), w.bottomRow()})
        EXPECT_FALSE(w.setupPanel()->geometry().intersects(other->geometry()))
            << w.setupPanel()->geometry().y() << "+" << w.setupPanel()->height() << " over " << other->geometry().y();
    // Each row's size must match its rules. childAt each button's centre must return the row
    // itself, so nothing lies on top of any button.
    for (ctlButtonGroup* row : {w.setupButtons(), w.goButton()}) {
        ASSERT_TRUE(row->isVisible());
        EXPECT_EQ(row->size(), QSize(row->rules().width(), row->rules().height()));
        for (int i = 0; i < row->rules().count(); ++i) {
            const ButtonRecord& b = row->rules().button(i);
            const QPoint centre = row->mapTo(&w, QPoint(b.x + b.width / 2, b.y + b.height / 2));
            EXPECT_EQ(w.childAt(centre), row) << i;
        }
    }
}

TEST(frmSerialTerm, LayoutsPlaceTheirBoxes)
{
    Monitor m;
    frmSerialTerm& w = *m.window;
    // The tx box shows only in layouts 2 and 3, and the send line is hidden only in layout 1.
    // Layout 2 stacks tx under rx; layout 3 puts tx to the right of rx.
    for (int layout = 0; layout < 4; ++layout) {
        m.choose(w.layoutList(), layout);
        test::pumpEvents(10);
        const QRect rx = w.rxBox()->geometry(), tx = w.txBox()->geometry(), line = w.sendLine()->geometry();
        const bool hasTx = layout >= 2, hasLine = layout != 1;
        EXPECT_EQ(w.txBox()->isVisible(), hasTx) << layout;
        EXPECT_EQ(w.sendLine()->isVisible(), hasLine) << layout;
        EXPECT_EQ(w.sendButton()->isVisible(), hasLine) << layout;
        EXPECT_TRUE(w.rect().contains(rx)) << layout;
        EXPECT_GT(rx.height(), 100) << layout;
        if (hasLine) {
            EXPECT_TRUE(w.rect().contains(line)) << layout;
        }
        switch (layout) {
        case 0:
        case 1:
            EXPECT_GT(rx.width(), w.width() - 60) << layout;
            if (hasLine) {
                EXPECT_GT(line.top(), rx.bottom());
            }
            break;
        case 2:
            EXPECT_GT(tx.top(), rx.bottom());
            EXPECT_GT(line.top(), tx.bottom());
            EXPECT_FALSE(rx.intersects(tx));
            break;
        case 3:
            EXPECT_GT(tx.left(), rx.right());
            EXPECT_GT(line.top(), tx.bottom());
            EXPECT_GE(line.left(), tx.left() - 20);
            EXPECT_FALSE(rx.intersects(tx));
            break;
        }
    }
    // Resizing keeps the layout within the window.
    w.resize(frmSerialTerm::kMinWidth, frmSerialTerm::kMinHeight);
    test::pumpEvents(10);
    EXPECT_TRUE(w.rect().contains(w.txBox()->geometry()));
    EXPECT_TRUE(w.rect().contains(w.sendLine()->geometry()));
}

TEST(frmSerialTerm, PauseCountsWithoutShowingAndClearAllShowsZero)
{
    Monitor m;
    frmSerialTerm& w = *m.window;
    // A CRLF is shown as a single line end.
    m.feed("one\r\n");
    EXPECT_EQ(m.rxText(), "one\n");
    test::click(*w.pauseBox(), QPoint(6, w.pauseBox()->height() / 2));
    ASSERT_TRUE(w.pauseBox()->isChecked());
    m.feed("two\r\nthree\r\n");
    EXPECT_EQ(m.rxText(), "one\n");
    // Counting goes on while paused: 5 bytes of "one\r\n" plus 12 of "two\r\nthree\r\n" make 17
    // bytes, and the messages come to 3.
    EXPECT_EQ(w.rxBytesBox()->text(), "17");
    EXPECT_EQ(w.rxMsgsBox()->text(), "3");
    test::click(*w.pauseBox(), QPoint(6, w.pauseBox()->height() / 2));
    m.feed("four\n");
    EXPECT_EQ(m.rxText(), "one\nfour\n");
    test::clickRowButton(*w.bottomRow(), 0);  // Clear All
    EXPECT_EQ(m.rxText(), "");
    EXPECT_EQ(w.txBox()->toPlainText(), "");
    EXPECT_EQ(w.rxBytesBox()->text(), "0");
    EXPECT_EQ(w.rxMsgsBox()->text(), "0");
}

TEST(frmSerialTerm, BothTests)
{
    Monitor m;
    frmSerialTerm& w = *m.window;
    m.openSetup();
    // Test 1 adds the bytes 0 to 31, shown here in list format 2 as two-digit hex groups.
    m.choose(w.formatList(), 2);
    m.choose(w.testList(), 1);
    test::clickRowButton(*w.goButton(), 0);  // Add bytes 00h to 31h
    std::string hex;
    for (int b = 0; b < 32; ++b) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        // The expected text is built like this: each line's first group has no leading space. The
        // line feed at 0Ah ends the first message of 11 groups (00 to 0A). The 21 groups from 0B
        // to 1F follow with no line end, which gives 32 bytes and 2 messages.
        hex += std::string(b == 0 || b == 11 ? "" : " ") + kDigits[b >> 4] + kDigits[b & 15];
        if (b == 10) hex += "\n";  // the line feed ends a message; the tick shows the rest without a line end
    }
    EXPECT_EQ(m.rxText(), hex);
    EXPECT_EQ(w.rxBytesBox()->text(), "32");
    EXPECT_EQ(w.rxMsgsBox()->text(), "2");

    m.choose(w.testList(), 0);
    // Test 0 replaces the box text with a table that has two header lines; the row for 65 reads
    // "065 41  A".
    test::clickRowButton(*w.goButton(), 0);  // Load ASCII Table replaces the text
    const std::string table = m.rxText();
    EXPECT_EQ(table.substr(0, 26), "Dec Hex Char\n--- --- ----\n");
    EXPECT_NE(table.find("\n065 41  A\n"), std::string::npos);
    EXPECT_EQ(w.rxBox()->document()->blockCount(), 258);
}

TEST(frmSerialTerm, BinaryFloodKeepsTheBoxBounded)
{
    Monitor m;
    frmSerialTerm& w = *m.window;
    // Format 4 is expected to show each byte as a 9-character group, so a row of 2048 bytes is
    // 2048 * 9 - 1 characters long.
    m.choose(w.formatList(), 4);
    m.choose(w.termList(), kRxTermTiming);  // every 2048 bytes make one whole row
    // A fixed seed makes the 1 MiB of random bytes the same on every run.
    std::mt19937 random(5);
    std::string chunk(4096, '\0');
    for (int total = 0; total < (1 << 20); total += static_cast<int>(chunk.size())) {
        for (char& c : chunk) c = static_cast<char>(random());
        m.feed(chunk);
        // characterCount counts one final paragraph separator, hence the - 1. The bound must hold
        // after every 4096-byte feed, not only at the end.
        ASSERT_LE(w.rxBox()->document()->characterCount() - 1, kBoxMaxChars);
    }
    w.pTimerTic();
    EXPECT_LE(w.rxBox()->document()->characterCount() - 1, kBoxMaxChars);
    // The lower bound allows for one cut of kBoxCutChars plus one partial row, so a trim is not
    // expected to empty the box.
    EXPECT_GT(w.rxBox()->document()->characterCount() - 1, kBoxMaxChars - kBoxCutChars - 2048 * 9);
    EXPECT_EQ(w.rxBytesBox()->text(), QString::number(1 << 20));
    // Every kept line but the first (cut at the front) is a whole row of 2048 binary groups.
    const QStringList lines = w.rxBox()->toPlainText().split('\n');
    // The first line is skipped because it was cut at the front. The last is skipped because it
    // can be a row still being filled.
    for (qsizetype i = 1; i + 1 < lines.size(); ++i)
        ASSERT_EQ(lines[i].size(), 2048 * 9 - 1) << i;
}

// The look: hex above ASCII with time stamps in green on black, and the setup panel over the boxes.
TEST(frmSerialTerm, ColoursAndHexAboveAsciiAsDrawn)
{
    std::string section = StoredSection("115200");
    // Each search string has the length being replaced; "DataFormat=-1" is 13 characters.
    section.replace(section.find("DataFormat=-1"), 13, "DataFormat=5");
    section.replace(section.find("TimeStamp=-1"), 12, "TimeStamp=1");
    section.replace(section.find("RxColors=-1"), 11, "RxColors=2");
    section.replace(section.find("Layout=-1"), 9, "Layout=2");
    Monitor m(section);
    frmSerialTerm& w = *m.window;
    m.feed("Hello, board!\r\n");
    m.feed(std::string("\x01\x02\xff temp=21.5\n", 15));
    // Each message shows a counter, the fixed stamp, a hex row, and an ASCII row beneath it.
    // Control bytes show as ".", and 0xFF as its Latin-1 character, written here in UTF-8. A blank
    // line follows each message.
    EXPECT_EQ(m.rxText(), "000 14:03:27.042  48 65 6C 6C 6F 2C 20 62 6F 61 72 64 21 0D 0A\n"
                          "                   H  e  l  l  o  ,     b  o  a  r  d  !  .  .\n\n"
                          "001 14:03:27.042  01 02 FF 20 74 65 6D 70 3D 32 31 2E 35 0A\n"
                          "                   .  .  \xc3\xbf     t  e  m  p  =  2  1  .  5  .\n\n");
    test::typeText(*w.sendLine(), "hello");
    test::clickRowButton(*w.sendButton(), 0);
    const QImage shot = test::renderWidget(w);
    // Received text is expected to be drawn in green, and the sent "hello" in white.
    EXPECT_TRUE(test::hasPixel(shot, w.rxBox()->geometry().adjusted(4, 4, -30, -4), qRgb(0, 255, 0)));
    EXPECT_TRUE(test::hasPixel(shot, w.txBox()->geometry().adjusted(4, 4, -30, -4), qRgb(255, 255, 255)));
    m.openSetup();
    const QImage setup = test::renderWidget(w);
    // With the setup panel open, its interior has no green, so the panel is drawn over the boxes.
    EXPECT_FALSE(test::hasPixel(setup, w.setupPanel()->geometry().adjusted(8, 8, -8, -8), qRgb(0, 255, 0)));
    if (const char* dir = std::getenv("PENNIX_UI_SHOT_DIR")) {
        shot.save(QString("%1/serial-monitor-hex-above-ascii.png").arg(dir));
        setup.save(QString("%1/serial-monitor-setup.png").arg(dir));
    }
}

}  // namespace
}  // namespace pennix
