// The connection state machine with explicit ticks, over the real termios port on socat-linked
// pseudo terminals (a scripted port only where exact read-failure patterns are needed).
#include "platform/SerialPort.h"
#include "run/modTerminalFeed.h"
#include "serial/SerialPeers.h"
#include "serial/modCommManager.h"
#include "settings/SettingsRecord.h"
#include "settings/modIniFileJX.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <tuple>

namespace pennix {
namespace {

// One recorded pUpdateComStatus call; the defaulted == lets EXPECT_EQ compare the text, colour and
// baud of a record in one check.
struct Status {
    std::string text;
    std::uint32_t colour;
    int baud;
    bool operator==(const Status&) const = default;
};

// Lets gtest print a failing Status readably; the colour is written in hex, and the stream is
// switched back to decimal so the baud after it prints as a plain number.
std::ostream& operator<<(std::ostream& out, const Status& s)
{
    return out << '"' << s.text << "\" " << std::hex << s.colour << std::dec << " " << s.baud;
}

// Copies `count` bytes out of the ring starting at `pos`, wrapping modulo `size`, and leaves the
// caller's `pos` after the last byte taken. It returns `count`, so the doubles always report
// taking everything offered. Example: size 8, pos 6, count 3 reads slots 6, 7, 0 and leaves pos at
// 1.
int Take(std::string& into, const std::uint8_t* ring, int size, int& pos, int count)
{
    for (int i = 0; i < count; ++i) {
        into += static_cast<char>(ring[pos]);
        pos = (pos + 1) % size;
    }
    return count;
}

struct TerminalDouble : CommTerminal {
    bool shown = true;
    std::string bytes;
    std::vector<Status> statuses;
    bool CommTerminalShown() const override { return shown; }
    void pUpdateComStatus(const std::string& text, std::uint32_t colour, int baud) override
    {
        statuses.push_back({text, colour, baud});
    }
    int pAddRxData(const std::uint8_t* ring, int size, int& pos, int count) override
    {
        return Take(bytes, ring, size, pos, count);
    }
};

struct MonitorDouble : SerialMonitorPort {
    std::string bytes;
    int tics = 0;
    std::vector<std::pair<bool, bool>> states;
    bool MonitorLoaded() const override { return true; }
    int pAddRxData(const std::uint8_t* ring, int size, int& pos, int count) override
    {
        return Take(bytes, ring, size, pos, count);
    }
    void pTimerTic() override { ++tics; }
    void pUpdateCommState(bool open, bool close) override { states.emplace_back(open, close); }
};

// One manager per test, with a settings record, a callback that counts settings writes, and a
// fixed clock so every log line carries "12:34:56".
struct Rig {
    Settings settings;
    int writes = 0;
    std::uint32_t sections = 0;
    // The write callback counts calls and ORs in each section mask. Members are initialised in
    // declaration order, so settings, writes and sections, which this lambda and constructor use,
    // must stay declared above comm.
    modCommManager comm{settings, [this](std::uint32_t s) { ++writes, sections |= s; }, [] { return std::string("12:34:56"); }};
    TerminalDouble terminal;
    Rig()
    {
        // The tests expect 115200 in open log lines and status records, which comes from this
        // board speed.
        settings.CircuitPython.Baud = 115200;
        settings.Com.DTREnable = true;
        comm.setDevice(std::make_unique<PosixSerialPort>());
        comm.setTerminal(&terminal);
    }
    // Runs n ticks back to back with no sleep, so the tests' timings count ticks, not wall time.
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) comm.tick();
    }
    // Ticks (1 ms apart, like a busy timer) until `done`, at most about 3 s.
    bool TickUntil(const std::function<bool()>& done)
    {
        // Stops as soon as `done` holds; the result is re-checked after the loop so the caller can
        // assert on it.
        for (int i = 0; i < 3000 && !done(); ++i) {
            comm.tick();
            usleep(1000);
        }
        return done();
    }
    // Newest log entry; it needs at least one entry in the log.
    std::string lastLog() const { return comm.logEntries().back(); }
};

// A socat pair: the port is `a` (COM901), the test's peer writes into `b`.
struct Linked : ::testing::Test {
    // `dir` is the test home, where the socat pair's two links are made; `peer` stays -1 until
    // OpenPeer succeeds.
    std::string dir = test::currentHome().root;
    std::unique_ptr<test::Socat> socat;
    int peer = -1;
    void SetUp() override
    {
        // Tests using this fixture are skipped, not failed, where socat is missing.
        if (!test::Socat::Available()) GTEST_SKIP() << "socat is not installed (scripts/setup.sh)";
        socat = std::make_unique<test::Socat>(dir + "/a", dir + "/b");
        ::setenv("PENNIX_EXTRA_PORTS", (dir + "/a").c_str(), 1);
        OpenPeer();
    }
    void TearDown() override
    {
        // Closes the peer only if it was opened.
        if (peer >= 0) ::close(peer);
        ::unsetenv("PENNIX_EXTRA_PORTS");
    }
    // Reopens `b` in raw mode so bytes pass unchanged. It is called again after socat restarts,
    // because the earlier descriptor belongs to the stopped pair.
    void OpenPeer()
    {
        if (peer >= 0) ::close(peer);
        peer = ::open((dir + "/b").c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        termios t{};
        ::tcgetattr(peer, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(peer, TCSANOW, &t);
    }
    // Retries partial or refused non-blocking writes up to 5000 times, 1 ms apart, and fails the
    // test if any byte is left unsent.
    void PeerWrite(const std::string& bytes)
    {
        std::size_t done = 0;
        for (int i = 0; i < 5000 && done < bytes.size(); ++i) {
            const ssize_t n = ::write(peer, bytes.data() + done, bytes.size() - done);
            if (n > 0)
                done += static_cast<std::size_t>(n);
            else
                usleep(1000);
        }
        ASSERT_EQ(done, bytes.size());
    }
    // Opens COM901 from Idle and lets its first (discarding) poll pass.
    void Connect(Rig& rig)
    {
        rig.comm.pComConnect(true, 901);
        // Three ticks are needed: the open, the settling tick, and the first poll, which drops
        // whatever was waiting.
        rig.Ticks(3);
        ASSERT_EQ(rig.comm.connState(), ConnState::Open) << rig.comm.logText();
    }
};

TEST_F(Linked, ConnectFromIdleOpensWritesTheSettingsAndDeliversBoardLines)
{
    Rig rig;
    // These bytes reach the driver before the open and must never reach the terminal.
    PeerWrite("stale bytes from before the open\n");
    // Gives socat 50 ms to carry the stale bytes across before the port opens.
    usleep(50000);
    rig.comm.pComConnect(true, 901);
    // A single tick performs the requested open.
    rig.comm.tick();
    EXPECT_EQ(rig.comm.connState(), ConnState::Settling);
    EXPECT_EQ(rig.lastLog(), "02 12:34:56 Serial Port COM901 Baud:115200 Opened OK\r\n");
    // A good open records the port and its handle and saves only the Com section, in one write.
    EXPECT_EQ(rig.settings.Com.ComLast, 901);
    EXPECT_GT(rig.settings.Com.LastHnd, 0);
    EXPECT_EQ(rig.writes, 1);
    EXPECT_EQ(rig.sections, static_cast<std::uint32_t>(kSecCom));
    EXPECT_EQ(rig.terminal.statuses.back(), (Status{"Com901 Open", modCommManager::kGreen, 115200}));
    // Connect stays disabled while the port is open.
    EXPECT_FALSE(rig.comm.connectEnabled());
    rig.Ticks(2);  // settled, then the first poll drops what waited in the driver
    EXPECT_EQ(rig.terminal.bytes, "");

    PeerWrite("hello\r\n");
    ASSERT_TRUE(rig.TickUntil([&] { return rig.terminal.bytes.size() >= 7; }));
    EXPECT_EQ(rig.terminal.bytes, "hello\r\n");
    // And the other way.
    const std::string out = "print(1)\r\n";
    // A write on the open port reports all 10 bytes written.
    EXPECT_EQ(rig.comm.SerialWrite(reinterpret_cast<const std::uint8_t*>(out.data()), 10), 10);

    rig.comm.pComConnect(false, 0);
    rig.comm.tick();
    EXPECT_EQ(rig.comm.connState(), ConnState::Closed);
    EXPECT_EQ(rig.lastLog(), "03 12:34:56 Serial Port COM901 Closed OK\r\n");
    EXPECT_EQ(rig.terminal.statuses.back(), (Status{"Com901 Closed", modCommManager::kWhite, 0}));
    // Once the port is closed, a write reports 0 bytes.
    EXPECT_EQ(rig.comm.SerialWrite(reinterpret_cast<const std::uint8_t*>(out.data()), 10), 0);
    // The status text is checked only after ten more ticks.
    rig.Ticks(10);
    EXPECT_EQ(rig.comm.statusText(), " Connection Port Closed");
}

TEST_F(Linked, APickWhileOpenClosesNowAndOpensTheNewPort64TicksLater)
{
    Rig rig;
    test::Pty other;
    ::setenv("PENNIX_EXTRA_PORTS", (dir + "/a:" + other.slave).c_str(), 1);
    Connect(rig);
    // A clicked list line is "name<TAB>description", and the label shows the tab as two spaces.
    ASSERT_TRUE(rig.comm.pPortPick("COM902\tSerial Port (x)", false, 1));
    EXPECT_EQ(rig.comm.portFullName(), "COM902  Serial Port (x)");
    // The open port closes on the very next tick.
    rig.comm.tick();
    EXPECT_EQ(rig.comm.connState(), ConnState::Closed);
    EXPECT_EQ(rig.lastLog(), "03 12:34:56 Serial Port COM901 Closed OK\r\n");
    // After the close the new port opens on the 64th tick: 63 ticks still show Closed, and the
    // next one opens it. The log counter runs 03 then 04.
    rig.Ticks(63);
    EXPECT_EQ(rig.comm.connState(), ConnState::Closed);
    rig.comm.tick();
    EXPECT_EQ(rig.comm.connState(), ConnState::Settling);
    EXPECT_EQ(rig.lastLog(), "04 12:34:56 Serial Port COM902 Baud:115200 Opened OK\r\n");
    EXPECT_EQ(rig.settings.Com.ComLast, 902);
}

TEST_F(Linked, UnplugIsLostAfter100FailedPollsAndReplugReopensAndFlows)
{
    Rig rig;
    Connect(rig);
    // With socat stopped, every poll of COM901 fails.
    socat->Stop();
    // 99 failed polls leave the port Open. The 100th marks it Lost and writes two entries, Read
    // Failed followed by Hardware Lost.
    rig.Ticks(99);
    EXPECT_EQ(rig.comm.connState(), ConnState::Open);
    EXPECT_EQ(rig.comm.readFailCount(), 99);
    rig.comm.tick();
    EXPECT_EQ(rig.comm.connState(), ConnState::Lost);
    const auto& log = rig.comm.logEntries();
    EXPECT_EQ(log[log.size() - 2], "03 12:34:56 Serial Port COM901 Read Failed\r\n");
    EXPECT_EQ(log.back(), "04 12:34:56 Hardware Lost on COM901\r\n");
    EXPECT_EQ(rig.terminal.statuses.back(), (Status{"Com901 Error", modCommManager::kRed, 115200}));
    rig.Ticks(10);
    EXPECT_EQ(rig.comm.statusText(), " Device Comm Lost");
    // hwStatus reads 5 while Lost, 4 once reopened, and 8 after a failed open in a later test.
    EXPECT_EQ(rig.comm.hwStatus(), 5);

    // Still unplugged: a silent retry every 101 ticks, each counted.
    const int opens = rig.comm.openCount();
    // Ten ticks have passed since the port was lost, so 91 more reach the 101st, where one silent
    // reopen attempt is counted. No log line is added, and the log stays at four entries.
    rig.Ticks(101 - 10);
    EXPECT_EQ(rig.comm.openCount(), opens + 1);
    EXPECT_EQ(rig.comm.logEntries().size(), 4u);

    // The link comes back. The next retry falls at tick 202 since the loss: 101 ticks already
    // passed, then 100 more here still show Lost, and one more reopens the port.
    socat->Start();
    OpenPeer();
    rig.Ticks(100);
    EXPECT_EQ(rig.comm.connState(), ConnState::Lost);
    rig.comm.tick();
    EXPECT_EQ(rig.comm.connState(), ConnState::Open);
    // A reopen after a loss goes straight to Open, logs "Reopened" and clears the failure count.
    EXPECT_EQ(rig.lastLog(), "05 12:34:56 Serial Port COM901 Reopened\r\n");
    EXPECT_EQ(rig.terminal.statuses.back(), (Status{"Com901 Open", modCommManager::kGreen, 115200}));
    EXPECT_EQ(rig.comm.hwStatus(), 4);
    EXPECT_EQ(rig.comm.readFailCount(), 0);
    rig.Ticks(2);
    PeerWrite("again\n");
    ASSERT_TRUE(rig.TickUntil([&] { return rig.terminal.bytes == "again\n"; })) << rig.terminal.bytes;
    rig.Ticks(10);
    EXPECT_EQ(rig.comm.statusText(), " Connected to COM901");
}

TEST_F(Linked, BytesWhileTheTerminalIsHiddenArriveAsTheNewest8192AndTheMonitorGetsAll)
{
    Rig rig;
    MonitorDouble monitor;
    rig.comm.setMonitor(&monitor);
    Connect(rig);
    EXPECT_EQ(monitor.states.back(), std::make_pair(false, true));
    rig.terminal.shown = false;
    std::string sent;
    // 10000 bytes in a repeating pattern is more than the terminal's 8192-byte share, so only the
    // newest part can reach it.
    for (int i = 0; i < 10000; ++i) sent += static_cast<char>('a' + (i * 7) % 26);
    PeerWrite(sent);
    // rxTotal counts every byte received, whether or not the terminal is shown.
    ASSERT_TRUE(rig.TickUntil([&] { return rig.comm.rxTotal() >= 10000; }));
    EXPECT_EQ(rig.terminal.bytes, "");
    rig.terminal.shown = true;
    // Once the terminal is shown, one more byte triggers a hand-off. The terminal then gets the
    // newest 8192 of the 10001 bytes, while the monitor has received every byte.
    PeerWrite("Z");
    sent += "Z";
    ASSERT_TRUE(rig.TickUntil([&] { return !rig.terminal.bytes.empty(); }));
    EXPECT_EQ(rig.terminal.bytes, sent.substr(sent.size() - 8192));
    EXPECT_EQ(monitor.bytes, sent);
    rig.Ticks(2);
    // The monitor also gets timer tics while connected.
    EXPECT_GE(monitor.tics, 1);
}

TEST(CommManager, AFailedOpenIsLoggedWithItsReasonAndPort0NeverOpens)
{
    ::setenv("PENNIX_EXTRA_PORTS", "", 1);
    Rig rig;
    // Port 0 is ignored: five ticks pass with no open attempted.
    rig.comm.pComConnect(true, 0);
    rig.Ticks(5);
    EXPECT_EQ(rig.comm.connState(), ConnState::Idle);
    EXPECT_EQ(rig.comm.openCount(), 0);
    rig.comm.pComConnect(true, 950);
    rig.comm.tick();
    // A failed open logs the reason, with its errno text on an indented second line.
    EXPECT_EQ(rig.lastLog(),
              "02 12:34:56 Serial Port COM950 Open Failed\r\n             Err:Create: 2 No such file or directory\r\n");
    EXPECT_EQ(rig.comm.hwStatus(), 8);
    EXPECT_EQ(rig.comm.connState(), ConnState::Closed);
    // After a failed open, Connect is enabled again and no settings write happens.
    EXPECT_TRUE(rig.comm.connectEnabled());
    EXPECT_EQ(rig.terminal.statuses.back(), (Status{"Com950 Error", modCommManager::kRed, 115200}));
    EXPECT_EQ(rig.writes, 0);
    ::unsetenv("PENNIX_EXTRA_PORTS");
}

TEST(CommManager, PicksTakeOnlyRealNumbers)
{
    struct Case {
        std::int32_t enumCnt;
        std::string text;
        bool typed;
        int line;
        std::int32_t port;  // 0: nothing picked
        const char* label;
    };
    const std::vector<Case> cases = {
        {0, "", true, -1, 0, ""},       {0, "abc", true, -1, 0, ""},     {0, "0", true, -1, 0, ""},
        {0, "-12", true, -1, 0, ""},    {0, "7", true, -1, 7, "COM7"},  {0, "COMx\tname", false, 0, 0, ""},
        {0, "COM101\tFTDI - USB Serial (/dev/ttyUSB0)", false, 0, 101, "COM101  FTDI - USB Serial (/dev/ttyUSB0)"},
        {4, "Com3", false, 2, 3, "Com3"}, {4, "5", true, -1, 0, ""},
    };
    for (const Case& c : cases) {
        // A fresh Rig for each case keeps an earlier pick from carrying into the next one.
        Rig rig;
        rig.settings.Com.EnumCnt = c.enumCnt;
        EXPECT_EQ(rig.comm.pPortPick(c.text, c.typed, c.line), c.port > 0) << c.text;
        EXPECT_EQ(rig.comm.portNumber(), c.port) << c.text;
        EXPECT_EQ(rig.comm.portFullName(), c.label) << c.text;
    }
}

TEST(CommManager, TheLogNumbersToNinetyEightThenZeroAndKeepsFifty)
{
    Rig rig;
    // With the startup entry, m2..m51 make 51 entries; the cap of 50 drops the oldest, so m2
    // becomes the front.
    for (int i = 2; i <= 51; ++i) rig.comm.Log("m" + std::to_string(i));
    EXPECT_EQ(rig.comm.logEntries().size(), 50u);
    EXPECT_EQ(rig.comm.logEntries().front(), "02 12:34:56 m2\r\n");
    // The counter goes up to 98 and then wraps: m99 is numbered 00 and m100 is numbered 01.
    for (int i = 52; i <= 100; ++i) rig.comm.Log("m" + std::to_string(i));
    const auto& log = rig.comm.logEntries();
    EXPECT_EQ(log[log.size() - 2], "00 12:34:56 m99\r\n");
    EXPECT_EQ(log.back(), "01 12:34:56 m100\r\n");
    // logText lists entries newest first.
    EXPECT_EQ(rig.comm.logText().substr(0, 35), "01 12:34:56 m100\r\n00 12:34:56 m99\r\n");
    // Clearing the log also restarts numbering at 01.
    rig.comm.pClearLog();
    rig.comm.Log("again");
    EXPECT_EQ(rig.comm.logText(), "01 12:34:56 again\r\n");
}

// Reads as scripted: each tick's first read takes the next result (-1 fails, n > 0 gives n bytes).
struct ScriptedPort final : SerialDevice {
    // One scripted result per read, consumed from the front.
    std::deque<int> reads;
    bool open = false;
    std::int32_t rate = 0;  // as the last open asked
    SerialLineOptions options;
    int SerialOpen(std::int32_t, std::int32_t baudRate, const SerialLineOptions& lineOptions) override
    {
        open = true;
        rate = baudRate;
        options = lineOptions;
        return 0;
    }
    int SerialClose() override
    {
        open = false;
        return 0;
    }
    int SerialRead(std::uint8_t* buffer, int capacity) override
    {
        // An empty script reads as 0 bytes rather than as a failure.
        if (reads.empty()) return 0;
        const int r = reads.front();
        reads.pop_front();
        // Fills at most `capacity` bytes with 'x'.
        for (int i = 0; i < r && i < capacity; ++i) buffer[i] = 'x';
        // A good read ends the tick's draining with an empty read next.
        if (r > 0) reads.push_front(0);
        return r;
    }
    int SerialWrite(const std::uint8_t*, int count) override { return count; }
    std::string SerialLastError() const override { return ""; }
    // Reports handle 7 while open and 0 while closed.
    std::int64_t SerialHandle() const override { return open ? 7 : 0; }
};

TEST(CommManager, NinetyNineFailedPollsThenAGoodOneStayOpenAHundredAreLost)
{
    Rig rig;
    auto device = std::make_unique<ScriptedPort>();
    ScriptedPort& port = *device;
    rig.comm.setDevice(std::move(device));
    rig.comm.pComConnect(true, 3);
    rig.Ticks(3);
    ASSERT_EQ(rig.comm.connState(), ConnState::Open);
    // Each tick consumes one scripted result: 99 failures, then a 5-byte read on the 100th tick.
    // The good read keeps the port Open and resets the failure count to 0.
    port.reads.assign(99, -1);
    port.reads.push_back(5);
    rig.Ticks(100);
    EXPECT_EQ(rig.comm.connState(), ConnState::Open);
    EXPECT_EQ(rig.comm.readFailCount(), 0);
    EXPECT_EQ(rig.terminal.bytes, "xxxxx");
    // 100 straight failures mark the port Lost on the 100th tick and close the device.
    port.reads.assign(100, -1);
    rig.Ticks(99);
    EXPECT_EQ(rig.comm.connState(), ConnState::Open);
    rig.comm.tick();
    EXPECT_EQ(rig.comm.connState(), ConnState::Lost);
    EXPECT_FALSE(port.open);
}

TEST(CommManager, TheBoardSpeedIsUsedUntilARateIsGivenAndANewRateReopens)
{
    Rig rig;
    // The open uses this board speed while no rate has been given.
    rig.settings.CircuitPython.Baud = 9600;
    rig.comm.setDevice(std::make_unique<ScriptedPort>());
    rig.comm.pComConnect(true, 3);
    rig.Ticks(3);
    // Entry 0 is the startup line, so the open line sits at index 1.
    EXPECT_EQ(rig.comm.logEntries()[1], "02 12:34:56 Serial Port COM3 Baud:9600 Opened OK\r\n");
    std::int32_t port = 0, baud = 0;
    std::string name;
    rig.comm.pComGetPortStatus(port, name, baud);
    EXPECT_EQ(port, 3);
    EXPECT_EQ(baud, 9600);
    // A new rate is logged, and the port closes on the next tick. It reopens at 57600 within the
    // following 64 ticks, with one more entry logged between, which is why the reopen is numbered
    // 05.
    rig.comm.pComBaudChange(57600);
    rig.comm.tick();
    EXPECT_EQ(rig.comm.logEntries()[2], "03 12:34:56 Baud Rate set to 57600\r\n");
    EXPECT_EQ(rig.comm.connState(), ConnState::Closed);
    rig.Ticks(64);
    EXPECT_EQ(rig.lastLog(), "05 12:34:56 Serial Port COM3 Baud:57600 Opened OK\r\n");
    EXPECT_EQ(rig.terminal.statuses.back(), (Status{"Com3 Open", modCommManager::kGreen, 57600}));
}

// Odd [Com] and [Circuit Python] values as a user may leave them in the settings file: the open
// still gets a real rate, clamped queues and DTR, and the list stays the discovered one.
TEST(CommManager, OddSettingsFromTheFileOpenWithSafeValues)
{
    const std::string folder = test::currentHome().root + "/odd";
    std::filesystem::create_directories(folder);
    // Values the loader has to tame: an unreadable bool, queue sizes below and above range, a
    // negative count and a negative baud.
    test::writeFile(folder + "/Pennix.ini",
                    "[Com]\r\nComLast=3\r\nDTREnable=maybe\r\nQueueIn=-5\r\nQueueOut=100000\r\nEnumCnt=-3\r\n"
                    "[Circuit Python]\r\nBaud=-1\r\n");
    Rig rig;
    // Baud and DTR are cleared here, so the expected values below come only from the loaded file.
    rig.settings.CircuitPython.Baud = 0;
    rig.settings.Com.DTREnable = false;
    modIniFileJX ini(rig.settings);
    ini.IniFileLoad(folder, "");
    auto device = std::make_unique<ScriptedPort>();
    ScriptedPort& port = *device;
    rig.comm.setDevice(std::move(device));
    rig.comm.pComConnect(true, rig.settings.Com.ComLast);
    rig.comm.tick();
    ASSERT_TRUE(port.open);
    // Baud -1 gives 115200, and "maybe" gives DTR on. QueueIn -5 clamps to 128 and QueueOut 100000
    // clamps to 65536, as QueueSize does.
    EXPECT_EQ(port.rate, 115200);
    EXPECT_TRUE(port.options.dtrEnable);
    EXPECT_EQ(port.options.queueIn, 128);
    EXPECT_EQ(port.options.queueOut, 65536);
    EXPECT_EQ(rig.lastLog(), "02 12:34:56 Serial Port COM3 Baud:115200 Opened OK\r\n");
    // Discovery, not the numbered list: a clicked line's own number is the port.
    EXPECT_TRUE(rig.comm.pPortPick("COM5\tSerial Port (/dev/ttyS4)", false, 0));
    EXPECT_EQ(rig.comm.portNumber(), 5);
}

// A run asks for [Com] ComLast only in Circuit Python mode and only when it is a port number; a
// number with no device behind it is logged and the run goes on.
TEST(CommManager, ARunConnectsTheLastPortOnlyWhenThereIsOne)
{
    ::setenv("PENNIX_EXTRA_PORTS", "", 1);
    struct Case {
        int mode;
        std::int32_t comLast;
        const char* lastLog;  // after the run start and one tick
    };
    // Only mode 1 with a positive ComLast attempts an open. Every other case leaves the startup
    // entry as the newest log line.
    const std::vector<Case> cases = {
        {1, 0, "01 12:34:56 Program Startup\r\n"},
        {1, -5, "01 12:34:56 Program Startup\r\n"},
        {0, 950, "01 12:34:56 Program Startup\r\n"},
        {1, 950, "02 12:34:56 Serial Port COM950 Open Failed\r\n             Err:Create: 2 No such file or directory\r\n"},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.settings.Com.ComLast = c.comLast;
        modTerminalFeed feed(rig.settings);
        feed.setComConnect([&](int port) { rig.comm.pComConnect(true, port); });
        feed.pUpdateMode(c.mode);
        feed.pRunStart();
        rig.comm.tick();
        EXPECT_EQ(rig.lastLog(), c.lastLog) << c.mode << " " << c.comLast;
        // An open counts only in the case whose log counter reached 02.
        EXPECT_EQ(rig.comm.openCount(), c.lastLog[1] == '2' ? 1 : 0) << c.mode << " " << c.comLast;
    }
    ::unsetenv("PENNIX_EXTRA_PORTS");
}

}  // namespace
}  // namespace pennix
