/*
 * Tests the receive side of the serial monitor (modSerialMonitorRx) together with the free helpers
 * for row formatting, time stamps, send bytes, history lines, option ranges, box trimming and help
 * text. The Rx fixture runs a monitor on a clock the test sets: Feed hands bytes to pAddRxData,
 * Tick calls pTimerTic, and both then Drain the monitor's pending text into a string that plays
 * the received box. Drain empties that string first when clearBox says so, so each assertion reads
 * the box as it would look after that step. Framing and stamp tests depend on this feed, tick and
 * drain order.
 */
#include "serial/modSerialMonitor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace pennix {
namespace {

// A monitor on a clock the test moves: tick in ms, time of day 14:03:27.000 + tick.
struct Rx {
    // The tick in milliseconds that tickMs returns. Tests set it before a Feed to choose the delta
    // or time stamp that message gets.
    std::int64_t now = 0;
    // Time of day is 14:03:27.000 plus now. For example, now = 42 gives ms = 27042, minutes 3 +
    // 27042/60000 = 3, seconds 27 and ms 42, which is the "14:03:27.042" in the stamp test. The
    // hour stays at 14.
    modSerialMonitorRx rx{MonitorClock{[this] { return now; },
                                       [this] {
                                           const std::int64_t ms = 27000 + now;
                                           return TimeOfDay{14, static_cast<int>(3 + ms / 60000),
                                                            static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000)};
                                       }}};
    std::string box;

    Rx(int format, int term, int stamp = 0) { rx.SetOptions(format, term, stamp); }
    // clearBox is checked before appending, so the text that follows a clear replaces the old box.
    // TakeText comes after copying, so the next Drain does not append the same text twice.
    void Drain()
    {
        if (rx.clearBox()) box.clear();
        box += rx.text();
        rx.TakeText();
    }
    // The bytes are passed as a ring exactly their own size, starting at position 0, with a count
    // equal to that size. Every byte must be taken and the position must come back to 0.
    Rx& Feed(const std::string& bytes)
    {
        int pos = 0;
        const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
        EXPECT_EQ(rx.pAddRxData(p, static_cast<int>(bytes.size()), pos, static_cast<int>(bytes.size())),
                  static_cast<int>(bytes.size()));
        EXPECT_EQ(pos, 0);  // a whole buffer read wraps back to its start
        Drain();
        return *this;
    }
    Rx& Tick()
    {
        rx.pTimerTic();
        Drain();
        return *this;
    }
};

// Formats one row on its own, without stamps, framing or the box, to check the per-format text
// directly.
std::string Row(int format, const std::string& bytes)
{
    std::string out;
    FormatRow(format, reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<int>(bytes.size()), out);
    return out;
}

// The same five bytes in each format: 0 drops CR and LF, 1 shows them as <hex>, 2 as hex, 3 as
// decimal, 4 as binary, and 5 as a hex row over a character row.
TEST(SerialMonitorRows, AbcCrLfInEveryFormat)
{
    struct Case {
        int format;
        const char* shown;
    };
    const Case cases[] = {
        {0, "ABC\n"},
        {1, "ABC<0D><0A>\n"},
        {2, "41 42 43 0D 0A\n"},
        {3, "065 066 067 013 010\n"},
        {4, "01000001 01000010 01000011 00001101 00001010\n"},
        {5, "41 42 43 0D 0A\n A  B  C  .  .\n\n"},  // two rows, then a blank line
    };
    for (const Case& c : cases) {
        Rx r(c.format, kRxTermShowOnArrival);
        EXPECT_EQ(r.Feed("ABC\r\n").box, c.shown) << c.format;
        EXPECT_EQ(r.rx.rxMsgCount(), 1u);
    }
}

TEST(SerialMonitorRows, EdgeByteValuesInEveryFormat)
{
    // The expected strings fix which of these boundary bytes each format replaces and which it
    // passes through as they are.
    const std::string bytes("\x00\x1e\x1f\x7f\xff", 5);
    const std::string want[] = {
        std::string("\x01\x1e\x1f\x7f\xff", 5),
        std::string("<00><1E>\x1f<7F><FF>"),
        "00 1E 1F 7F FF",
        "000 030 031 127 255",
        "00000000 00011110 00011111 01111111 11111111",
        "00 1E 1F 7F FF\n .  .  .  .  \xff",
    };
    for (int f = 0; f <= 5; ++f) EXPECT_EQ(Row(f, bytes), want[f]) << f;
}

TEST(SerialMonitorRows, EveryByteValueKeepsOneCharacterPerColumn)
{
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    // Each byte takes its digits plus one separator, and the last separator is left out. For
    // example, hex is 256 * 3 - 1 = 767 characters.
    EXPECT_EQ(Row(2, all).size(), 256u * 3 - 1);
    EXPECT_EQ(Row(3, all).size(), 256u * 4 - 1);
    EXPECT_EQ(Row(4, all).size(), 256u * 9 - 1);
    EXPECT_EQ(Row(0, all).size(), 254u);  // CR and LF left out
    const std::string five = Row(5, all);
    const std::size_t brk = five.find('\n');
    ASSERT_EQ(brk, 256u * 3 - 1);
    EXPECT_EQ(five.size() - brk - 1, brk);  // the character row is as long as the hex row
    EXPECT_EQ(five.find('\n', brk + 1), std::string::npos);
    // A whole 2048-byte binary message is one row of 2048 * 9 - 1 characters, not dropped.
    Rx r(4, kRxTermTiming);
    r.Feed(std::string(2047, '\x55') + '\n').Tick();
    EXPECT_EQ(r.box.size(), 2048u * 9);
}

// afterFeed is the box right after Feed and afterTick is the box after one tick. Term 4 ends a
// message after '!', 9 after a zero byte, 10 after 0xFF and 2 after CR, and the terminator stays
// on its message's line.
TEST(SerialMonitorFraming, EachTermination)
{
    struct Case {
        int term;
        const char* bytes;
        int len;
        const char* afterFeed;
        const char* afterTick;
    };
    const Case cases[] = {
        // A partial line shows at the tick, and the next message continues on its line.
        {kRxTermShowOnArrival, "ABC\nDE", 6, "ABC\n", "ABC\nDE"},
        {kRxTermTiming, "ABC\nDE", 6, "", "ABCDE\n"},
        {4, "AB!C!D", 6, "AB!\nC!\n", "AB!\nC!\nD"},
        {9, "AB\0C", 4, "AB\x01\n", "AB\x01\nC"},
        {10, "AB\xff" "C", 4, "AB\xff\n", "AB\xff\nC"},
        {2, "AB\r\nC", 5, "AB\n", "AB\nC"},  // LF after CR starts the next message and is left out
        {4, "!", 1, "!\n", "!\n"},           // a terminator alone
    };
    // The second tick checks that a tick with nothing pending adds nothing.
    for (const Case& c : cases) {
        Rx r(0, c.term);
        r.Feed(std::string(c.bytes, static_cast<std::size_t>(c.len)));
        EXPECT_EQ(r.box, c.afterFeed) << c.term;
        r.Tick();
        EXPECT_EQ(r.box, c.afterTick) << c.term;
        r.Tick();  // nothing pending: nothing more
        EXPECT_EQ(r.box, c.afterTick) << c.term;
    }
}

// 2049 bytes split into a 2048-byte message and a one-byte message, so two messages are counted.
// Only timing termination ends each one with a line break.
TEST(SerialMonitorFraming, LongMessageIsShownWholeInOrderWithoutWrapping)
{
    std::string bytes;
    for (int i = 0; i < 2049; ++i) bytes += static_cast<char>('a' + i % 26);
    for (const int term : {kRxTermShowOnArrival, kRxTermTiming}) {
        Rx r(0, term);
        r.Feed(bytes).Tick();
        const std::string lineEnd = term == kRxTermTiming ? "\n" : "";
        EXPECT_EQ(r.box, bytes.substr(0, 2048) + lineEnd + bytes.substr(2048) + lineEnd) << term;
        EXPECT_EQ(r.rx.rxMsgCount(), 2u);
        EXPECT_EQ(r.rx.rxTotalBytes(), 2049u);
    }
}

TEST(SerialMonitorFraming, ChunkSizesDoNotChangeTheText)
{
    // About one draw in five becomes '!', and the 2500-byte run without '!' is longer than one
    // 2048-byte message. Chunk size 1 runs first and sets whole, so every later chunking must give
    // that exact box.
    std::mt19937 random(7);
    std::string bytes;
    for (int i = 0; i < 6000; ++i) bytes += static_cast<char>(random() % 5 == 0 ? '!' : random() % 256);
    bytes += std::string(2500, 'x') + "!";
    std::string whole;
    for (const int chunk : {1, 2, 3, 7, 115, 256, 2048, 8192}) {
        Rx r(5, 4);
        for (std::size_t at = 0; at < bytes.size(); at += static_cast<std::size_t>(chunk)) r.Feed(bytes.substr(at, chunk));
        if (chunk == 1) whole = r.box;
        EXPECT_EQ(r.box, whole) << chunk;
        EXPECT_EQ(r.rx.rxTotalBytes(), bytes.size());
    }
}

// The first five calls each break one guard (null buffer, zero ring size, zero or negative count,
// position outside the ring). None of them take bytes, move the position or count anything.
TEST(SerialMonitorFraming, IntakeGuardsAndRingWrap)
{
    Rx r(2, kRxTermTiming);
    const std::uint8_t ring[8] = {'E', 'F', 'G', 'H', 'A', 'B', 'C', 'D'};
    int pos = 4;
    EXPECT_EQ(r.rx.pAddRxData(nullptr, 8, pos, 3), 0);
    EXPECT_EQ(r.rx.pAddRxData(ring, 0, pos, 3), 0);
    EXPECT_EQ(r.rx.pAddRxData(ring, 8, pos, 0), 0);
    EXPECT_EQ(r.rx.pAddRxData(ring, 8, pos, -4), 0);
    int outside = 8;
    EXPECT_EQ(r.rx.pAddRxData(ring, 8, outside, 3), 0);
    EXPECT_EQ(outside, 8);
    EXPECT_EQ(r.rx.rxTotalBytes(), 0u);
    EXPECT_EQ(pos, 4);
    // From position 4 across the end: A B C D E F.
    EXPECT_EQ(r.rx.pAddRxData(ring, 8, pos, 6), 6);
    EXPECT_EQ(pos, 2);
    r.Tick();
    EXPECT_EQ(r.box, "41 42 43 44 45 46\n");
    // Twelve new bytes in an eight-byte ring: only the newest eight, oldest first; all twelve counted.
    pos = 0;
    // Twelve bytes from position 0 keep only the last eight, which start at 12 - 8 = 4 (A to H in
    // ring order). The position ends at 12 % 8 = 4, and the byte total becomes 6 + 12 = 18.
    EXPECT_EQ(r.rx.pAddRxData(ring, 8, pos, 12), 8);
    EXPECT_EQ(pos, 4);
    r.Tick();
    EXPECT_EQ(r.box, "41 42 43 44 45 46\n41 42 43 44 45 46 47 48\n");
    EXPECT_EQ(r.rx.rxTotalBytes(), 18u);
}

TEST(SerialMonitorFraming, FirstByteAfterClearEmptiesTheBox)
{
    // A byte arriving does not by itself empty the old box. The clear comes with the first shown
    // message, and later text appends to it.
    Rx r(0, kRxTermShowOnArrival);
    r.box = "ASCII table";
    r.Feed("A");
    EXPECT_EQ(r.box, "ASCII table");
    r.Tick();  // the first message shown while one byte has come
    EXPECT_EQ(r.box, "A");
    r.Feed("B\n");
    EXPECT_EQ(r.box, "AB\n");
    // ClearCounts zeroes both the byte total and the message counter.
    r.rx.ClearCounts();
    EXPECT_EQ(r.rx.rxTotalBytes(), 0u);
    EXPECT_EQ(r.rx.rxMsgCount(), 0u);
}

TEST(SerialMonitorStamps, WidthsWrapAndLimits)
{
    const std::string t = TimeStampText(7, {14, 3, 27, 42});
    EXPECT_EQ(t, "007 14:03:27.042  ");
    EXPECT_EQ(t.size(), 18u);
    EXPECT_EQ(DeltaStampText(7, 1250), "007 01.250  ");
    EXPECT_EQ(DeltaStampText(7, 1250).size(), 12u);
    EXPECT_EQ(DeltaStampText(0, 123456), "000 99.999  ");
    EXPECT_EQ(DeltaStampText(0, -5), "000 00.000  ");

    Rx r(2, kRxTermShowOnArrival, 2);
    // Counter 999 goes to the first message, and the next shows 000. Its delta of 123456 ms is
    // shown clamped to 99.999.
    r.rx.setMsgCounter(999);
    r.now = 1250;
    r.Feed("A\n");
    r.now = 1250 + 123456;
    r.Feed("B\n");
    EXPECT_EQ(r.box, "999 01.250  41 0A\n000 99.999  42 0A\n");

    // With hex-over-ASCII rows and time stamps, the character row is indented by 18 blanks so it
    // sits under the hex row.
    Rx h(5, kRxTermShowOnArrival, 1);
    h.now = 42;
    h.Feed("AB\n");
    EXPECT_EQ(h.box, "000 14:03:27.042  41 42 0A\n" + std::string(18, ' ') + " A  B  .\n\n");
    // The strip text depends on the stamp mode and the format. The spelling in it is part of the
    // expected text.
    EXPECT_EQ(HeaderStripText(1, 5), "  ctr    hh:mm:ss. ms           data shown as Hexidecimal above ASCII");
    EXPECT_EQ(HeaderStripText(2, 2), "  ctr    sec. ms      data shown as Hexidecimal");
    EXPECT_EQ(HeaderStripText(0, 0), " data shown as ASCII (No Conversions)");
}

TEST(SerialMonitorSend, TranslationAndTerminators)
{
    struct Case {
        std::string typed;
        int translation;
        int terminator;
        std::vector<std::uint8_t> bytes;
    };
    // Translation 1 reads blank- or comma-separated tokens as hex, decimal or binary by their
    // digit count, and translation 0 sends the text as typed. Terminator 1 adds CR LF, 2 adds CR,
    // 3 adds LF and 0 adds nothing. The terminator is still sent when the values give no bytes.
    const Case cases[] = {
        {"41 42 43", 1, 0, {0x41, 0x42, 0x43}},
        {"065 066 067", 1, 0, {0x41, 0x42, 0x43}},
        {"01000001 01000010 01000011", 1, 0, {0x41, 0x42, 0x43}},
        {"41 066 01000011", 1, 0, {0x41, 0x42, 0x43}},
        {"4 41 0x41 256 1F", 1, 0, {0x41, 0x41, 0x1F}},
        {"ff  0a,,7e", 1, 0, {0xFF, 0x0A, 0x7E}},        // lower case, empty tokens
        {"010000011 123456789 zz", 1, 0, {0x41}},        // nine digits: the first eight count
        {"41\xc3\xa9" "42", 1, 0, {0x41, 0x42}},         // a non-ASCII character ends a token
        {"hello", 0, 1, {'h', 'e', 'l', 'l', 'o', 13, 10}},  // exactly the typed text, no space
        {"hi ", 0, 2, {'h', 'i', ' ', 13}},
        {"hi", 0, 3, {'h', 'i', 10}},
        {"hi", 0, 0, {'h', 'i'}},
        {"   ", 1, 1, {13, 10}},
        {"   ", 1, 0, {}},
        {"", 0, 0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SendBytes(c.typed, c.translation, c.terminator), c.bytes) << c.typed;
    int errors = 0;
    TranslateValues("4 41 0x41 256 1F", &errors);
    EXPECT_EQ(errors, 3);
    const std::string longLine(1024, '7');
    // 1024 typed characters plus CR and LF make 1026 bytes.
    EXPECT_EQ(SendBytes(longLine, 0, 1).size(), 1026u);
    EXPECT_EQ(SendBytes(longLine, 1, 0), std::vector<std::uint8_t>{});  // one 1024-digit token: dropped
}

TEST(SerialMonitorSend, HistoryMarksWhatDidNotGoOut)
{
    // The arguments are the text, the bytes sent, the bytes meant and the reason. Sending all
    // gives the text alone, -1 gives "not sent", and a partial send gives both counts.
    EXPECT_EQ(HistoryLine("hello", 7, 7, ""), "hello");
    EXPECT_EQ(HistoryLine("hello", -1, 7, "no port open"), "hello   (not sent: no port open)");
    EXPECT_EQ(HistoryLine("hello", 3, 7, "5 Input/output error"), "hello   (3 of 7 bytes sent: 5 Input/output error)");
    EXPECT_EQ(HistoryLine("   ", 0, 0, ""), "   ");  // nothing to send is not a failure
}

TEST(SerialMonitorOptions, RangesAndDefaults)
{
    // Every setting stored as -1, and every setting one above its range, must give the default
    // MonitorOptions. The top value of each range must be kept.
    SerialMonitorSettings unset;
    unset.BaudRate = unset.Layout = unset.DataFormat = unset.RxMsgTerm = unset.TimeStamp = -1;
    unset.TxMsgTerm = unset.TxMsgTrans = unset.RxColors = unset.TxColors = -1;
    unset.TxSendOnEnter = true;
    EXPECT_EQ(MonitorOptionsFrom(unset), MonitorOptions{});

    SerialMonitorSettings high = unset;
    high.Layout = 4;
    high.DataFormat = 6;
    high.RxMsgTerm = 11;
    high.TimeStamp = 3;
    high.TxMsgTerm = 4;
    high.TxMsgTrans = 2;
    high.RxColors = 8;
    high.TxColors = 99;
    EXPECT_EQ(MonitorOptionsFrom(high), MonitorOptions{});

    SerialMonitorSettings top = unset;
    top.Layout = 3;
    top.DataFormat = 5;
    top.RxMsgTerm = 10;
    top.TimeStamp = 2;
    top.TxMsgTerm = 0;
    top.TxMsgTrans = 1;
    top.RxColors = 7;
    top.TxColors = 7;
    top.TxSendOnEnter = false;
    const MonitorOptions o = MonitorOptionsFrom(top);
    EXPECT_EQ(o.Layout, 3);
    EXPECT_EQ(o.DataFormat, 5);
    EXPECT_EQ(o.RxMsgTerm, 10);
    EXPECT_EQ(o.TimeStamp, 2);
    EXPECT_EQ(o.TxMsgTerm, 0);
    EXPECT_EQ(o.TxMsgTrans, 1);
    EXPECT_EQ(o.RxColors, 7);
    EXPECT_EQ(o.TxColors, 7);
    EXPECT_FALSE(o.TxSendOnEnter);

    struct Baud {
        int stored;
        int rate;
    };
    // 9000, 100, -1 and 2000000 give 9600. A stored 109440, which is 5760 below 115200, still
    // gives 115200.
    for (const Baud b : {Baud{9000, 9600}, Baud{100, 9600}, Baud{-1, 9600}, Baud{115200, 115200},
                         Baud{115200 - 5760, 115200}, Baud{300, 300}, Baud{921600, 921600}, Baud{2000000, 9600}}) {
        SerialMonitorSettings s = unset;
        s.BaudRate = b.stored;
        EXPECT_EQ(MonitorOptionsFrom(s).BaudRate, b.rate) << b.stored;
    }

    // Storing and reading back returns the same options and leaves ComPort alone. The baud written
    // is 9600, because o came from the -1 setting.
    SerialMonitorSettings stored = unset;
    stored.ComPort = 5;
    MonitorOptionsStore(o, stored);
    EXPECT_EQ(MonitorOptionsFrom(stored), o);
    EXPECT_EQ(stored.ComPort, 5);
    EXPECT_EQ(stored.BaudRate, 9600);
}

TEST(SerialMonitorBox, TrimsInStepsDownToTheCap)
{
    struct Case {
        std::int64_t box, add;
        int fromBox;
        std::int64_t fromNew;
    };
    // Cases are the box size, the added size and the expected cuts from the front of the box and
    // of the new text. 60000 + 0 needs no cut, while 59990 + 11 is over and cuts 5000 from the
    // box. An empty box receiving 60001 cuts 5000 from the new text, and a negative box size
    // counts as 0.
    const Case cases[] = {
        {60000, 0, 0, 0},   {59990, 10, 0, 0},      {59990, 11, 5000, 0},   {60000, 12001, 15000, 0},
        {0, 60001, 0, 5000}, {100, 200000, 100, 144900}, {-5, 10, 0, 0},
    };
    for (const Case& c : cases) {
        const BoxTrim t = BoxTrimFor(c.box, c.add);
        EXPECT_EQ(t.fromBox, c.fromBox) << c.box << "+" << c.add;
        EXPECT_EQ(t.fromNew, c.fromNew) << c.box << "+" << c.add;
        EXPECT_LE(std::max<std::int64_t>(c.box, 0) + c.add - t.fromBox - t.fromNew, kBoxMaxChars);
    }
}

TEST(SerialMonitorTests, AsciiTableAndHelp)
{
    // The table is a header, a dashed line and 256 rows with no break after the last, which makes
    // 257 line breaks. 0 and 127 show '.' in the character column.
    const std::string table = AsciiTableText();
    EXPECT_EQ(table.substr(0, 25), "Dec Hex Char\n--- --- ----");
    EXPECT_NE(table.find("\n000 00  .\n"), std::string::npos);
    EXPECT_NE(table.find("\n065 41  A\n"), std::string::npos);
    EXPECT_NE(table.find("\n127 7F  .\n"), std::string::npos);
    EXPECT_EQ(table.substr(table.size() - 10), "\n255 FF  \xff");
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 257);
    const std::string help = MonitorHelpText();
    for (const char* fact : {"ABC<0D><0A>", "41 42 43 0D 0A", "065 066 067 013 010", "01000001 01000010",
                             "41 066 01000011", "Baud Rate", "Rx Data Tests"})
        EXPECT_NE(help.find(fact), std::string::npos) << fact;
}

}  // namespace
}  // namespace pennix
