// "Serial Connection" offscreen over socat-linked ports, and a Circuit Python run in the real main
// window that connects the last port by itself.
#include "app/frmWireDiagram.h"
#include "editor/clsEditorBox.h"
#include "platform/SerialPort.h"
#include "run/frmTerminal.h"
#include "serial/SerialPeers.h"
#include "serial/frmComm.h"
#include "settings/SettingsRecord.h"
#include "support/QtTestHelpers.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TestHome.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormStyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <filesystem>
#include <gtest/gtest.h>

namespace pennix {
namespace {

// Terminal that always reports itself shown, ignores status updates and appends every received
// byte to `bytes`, so a test can compare what the peer wrote with what reached the terminal.
struct TerminalDouble : CommTerminal {
    std::string bytes;
    bool CommTerminalShown() const override { return true; }
    void pUpdateComStatus(const std::string&, std::uint32_t, int) override {}
    // Copies `count` bytes from the ring starting at `pos`, wrapping `pos` to 0 at `size`, and
    // leaves `pos` just past the last byte taken. For example, size 8, pos 6 and count 4 read
    // slots 6, 7, 0 and 1 and end with pos 2. It returns `count`, taking every byte offered.
    int pAddRxData(const std::uint8_t* ring, int size, int& pos, int count) override
    {
        for (int i = 0; i < count; ++i, pos = (pos + 1) % size) bytes += static_cast<char>(ring[pos]);
        return count;
    }
};

// Fixture linking socat's pair to the connection window. Path `a` is the only extra port and so is
// listed as COM901. The manager drives a real PosixSerialPort, and `peer` is the test's own
// descriptor on `b`. Bytes written to `peer` therefore come in through the port, and from there
// reach `terminal`.
struct Window : ::testing::Test {
    std::string dir = test::currentHome().root;
    std::unique_ptr<test::Socat> socat;
    Settings settings;
    std::unique_ptr<modCommManager> comm;
    TerminalDouble terminal;
    std::vector<std::string> helpShown;
    std::unique_ptr<frmComm> w;
    // -1 means `b` was never opened, for example when SetUp skipped; TearDown closes it only when
    // it is 0 or more.
    int peer = -1;

    void SetUp() override
    {
        // TearDown still runs after a skip, which is why it copes with a null window and an
        // unopened peer.
        if (!test::Socat::Available()) GTEST_SKIP() << "socat is not installed (scripts/setup.sh)";
        socat = std::make_unique<test::Socat>(dir + "/a", dir + "/b");
        ::setenv("PENNIX_EXTRA_PORTS", (dir + "/a").c_str(), 1);
        // The log line checked later expects this rate: "Baud:115200".
        settings.CircuitPython.Baud = 115200;
        // A fixed clock keeps the log stamps predictable; the first log line is expected to read
        // "02 10:00:00 ...".
        comm = std::make_unique<modCommManager>(settings, nullptr, [] { return std::string("10:00:00"); });
        comm->setDevice(std::make_unique<PosixSerialPort>());
        comm->setTerminal(&terminal);
        frmComm::Hooks hooks;
        // Only the extra ports: this machine's own serial ports differ from one machine to another.
        hooks.listPorts = [this] { return ListSerialPorts(dir + "/no-tty", ExtraSerialPorts()); };
        // Each pop-up is recorded as "caption|text", so a test can check the caption as a prefix
        // and still search the text.
        hooks.helpPopUp = [this](const std::string& caption, const std::string& text, int, int) {
            helpShown.push_back(caption + "|" + text);
        };
        w = std::make_unique<frmComm>(*comm, settings, std::move(hooks));
        // Non-blocking, so writes from the test never wait on the port side.
        peer = ::open((dir + "/b").c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    }
    void TearDown() override
    {
        // The window is destroyed first, before the manager, the terminal and socat go with the
        // rest of the fixture.
        w.reset();
        if (peer >= 0) ::close(peer);
        ::unsetenv("PENNIX_EXTRA_PORTS");
    }
    // The counts here matter: the window's list fillings are expected at fixed tick numbers after
    // pShow.
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) comm->tick();
    }
    // Ticks the manager once on each pumping round until `done` holds. It returns false if
    // pumpUntil gives up, because data travels through socat and the kernel and does not arrive at
    // a known tick.
    bool TickUntil(const std::function<bool()>& done)
    {
        return test::pumpUntil([&] {
            comm->tick();
            return done();
        });
    }
    void Shot(const char* name)
    {
        // Kept for the record when asked (PENNIX_SHOT_DIR), never compared.
        if (const char* shots = std::getenv("PENNIX_SHOT_DIR")) w->grab().save(QString(shots) + "/" + name);
    }
};

TEST_F(Window, TheListFillsAtTicks6And12AndAClickConnects)
{
    w->pShow(nullptr, 0, 0);
    // The window is expected to show at 440 by 268.
    EXPECT_EQ(w->size(), QSize(440, 268));
    EXPECT_EQ(w->frame()->uCaption(), "Serial Connection");
    // Five ticks leave the list hidden. The sixth fills it with path `a` as COM901, the first
    // extra port numbered from 901.
    Ticks(5);
    EXPECT_FALSE(w->portListPanel()->isVisible());
    comm->tick();
    ASSERT_TRUE(w->portListPanel()->isVisible());
    EXPECT_EQ(w->portListPanel()->pos(), QPoint(8, 22));
    EXPECT_EQ(w->listLines(), QStringList{QString::fromStdString("COM901\tSerial Port (" + dir + "/a)")});
    // A port that appears meanwhile is in the second filling.
    test::Pty later;
    ::setenv("PENNIX_EXTRA_PORTS", (dir + "/a:" + later.slave).c_str(), 1);
    // Ticks 7 to 11 keep the first filling. Tick 12 fills again and picks up the new pseudo
    // terminal as a second line. The twenty ticks after that bring no further change.
    Ticks(5);
    EXPECT_EQ(w->listLines().size(), 1);
    comm->tick();
    EXPECT_EQ(w->listLines().size(), 2);
    Ticks(20);
    EXPECT_EQ(w->listLines().size(), 2);
    Shot("frmComm_port_list.png");

    QTreeWidget& list = *w->portList();
    // Clicking the first row hides the list and labels the port. The next tick opens it, which
    // puts the connection in Settling and adds the "Opened OK" log line.
    test::click(*list.viewport(), list.visualItemRect(list.topLevelItem(0)).center());
    EXPECT_FALSE(w->portListPanel()->isVisible());
    EXPECT_EQ(w->portLabel()->text().toStdString(), " COM901  Serial Port (" + dir + "/a)");
    comm->tick();
    EXPECT_EQ(comm->connState(), ConnState::Settling);
    EXPECT_TRUE(w->logBox()->toPlainText().startsWith("02 10:00:00 Serial Port COM901 Baud:115200 Opened OK\n01 "));
    // While the port is open, port-row button 1 is disabled and button 2, which disconnects
    // further down, is enabled.
    EXPECT_TRUE(w->portButtons()->rules().button(1).disabled);
    EXPECT_FALSE(w->portButtons()->rules().button(2).disabled);
    EXPECT_EQ(w->openCountLabel()->text(), "1");
    // Ten more ticks take the connection past Settling, and the status then reads "Connected".
    Ticks(10);
    EXPECT_EQ(w->statusLabel()->text(), " Connected to COM901");

    // "Log" widens to show the log and narrows again.
    test::clickRowButton(*w->bottomButtons(), 1);
    // The log doubles the width, from 440 to 880; the height stays the same.
    EXPECT_EQ(w->width(), 880);
    EXPECT_EQ(w->height(), 268);
    Shot("frmComm_log.png");
    test::clickRowButton(*w->bottomButtons(), 1);
    EXPECT_EQ(w->width(), 440);

    // "Exit" hides; the connection goes on.
    test::clickRowButton(*w->bottomButtons(), 2);
    // The window is hidden, but the manager keeps ticking and keeps delivering received bytes to
    // the terminal.
    EXPECT_FALSE(w->isVisible());
    Ticks(2);
    ASSERT_EQ(::write(peer, "still here\n", 11), 11);
    EXPECT_TRUE(TickUntil([&] { return terminal.bytes == "still here\n"; })) << terminal.bytes;

    // Disconnect, then the help text.
    w->pShow(nullptr, 0, 0);
    // Button 2 disconnects: one tick later the state is Closed and button 1 is enabled again.
    test::clickRowButton(*w->portButtons(), 2);
    comm->tick();
    EXPECT_EQ(comm->connState(), ConnState::Closed);
    EXPECT_FALSE(w->portButtons()->rules().button(1).disabled);
    w->pPopUpBalloonHelp();
    ASSERT_EQ(helpShown.size(), 1u);
    // An rfind from position 0 that returns 0 is a prefix test on "caption|".
    EXPECT_EQ(helpShown[0].rfind("Chip/Hardware Connection|", 0), 0u);
    EXPECT_NE(helpShown[0].find("dialout"), std::string::npos);
}

TEST_F(Window, ATypedNumberPicksAndBadEntriesChangeNothing)
{
    w->pShow(nullptr, 0, 0);
    test::clickRowButton(*w->portButtons(), 0);  // "Select Port"
    ASSERT_TRUE(w->portListPanel()->isVisible());
    // Text, zero and a negative number each leave the list open and the port number at 0.
    for (const char* bad : {"abc", "0", "-12"}) {
        w->portEntry()->clear();
        test::typeText(*w->portEntry(), bad);
        test::clickRowButton(*w->openButton(), 0);
        EXPECT_TRUE(w->portListPanel()->isVisible()) << bad;
        EXPECT_EQ(comm->portNumber(), 0) << bad;
    }
    w->portEntry()->clear();
    // The entry holds at most three characters, so "9015" keeps "901". Pressing Return then picks
    // that port, just as Open would.
    test::typeText(*w->portEntry(), "9015");  // three characters at most
    EXPECT_EQ(w->portEntry()->text(), "901");
    test::sendKey(*w->portEntry(), Qt::Key_Return);
    EXPECT_FALSE(w->portListPanel()->isVisible());
    EXPECT_EQ(w->portLabel()->text(), " COM901");
    comm->tick();
    EXPECT_EQ(comm->connState(), ConnState::Settling);
    // Picking a port by number also stores it as the last port used.
    EXPECT_EQ(settings.Com.ComLast, 901);
}

// The real main window: a Circuit Python run right after start-up writes code.py to the board's
// folder and connects [Com] ComLast without the connection window ever shown.
TEST(MainWindowSerial, ACircuitPythonRunWritesCodePyAndShowsTheBoardsLines)
{
    if (!test::Socat::Available()) GTEST_SKIP() << "socat is not installed (scripts/setup.sh)";
    const std::string dir = test::currentHome().root;
    test::Socat socat(dir + "/a", dir + "/b");
    ::setenv("PENNIX_EXTRA_PORTS", (dir + "/a").c_str(), 1);
    const std::string board = dir + "/CIRCUITPY";
    std::filesystem::create_directories(board);

    // In Manual mode the test drives the fast timer itself, through tmrFast_Timer.
    frmWireDiagram w{frmWireDiagram::Timers::Manual};
    w.setFileDialogs(std::make_unique<test::ScriptedFileDialogs>());
    w.Form_Load();
    w.settings().CircuitPython.Drive = board;
    w.settings().Com.ComLast = 901;
    w.show();
    const std::string source = test::currentHome().documents + "/blink.mpy";
    test::writeFile(source, "print('hello')\r\n");
    // A return value of 1 means the dropped file opened.
    ASSERT_EQ(w.editor().pEditor_OpenPath(source, modEditor::OpenSource::Drop), 1);
    w.editor().pEditor_Run(modEditor::RunSource::Command);
    // The run copies the source to code.py byte for byte, keeping its CRLF line ends.
    EXPECT_EQ(test::readFile(board + "/code.py"), "print('hello')\r\n");
    ASSERT_NE(w.terminal(), nullptr);
    // The first fast tick opens [Com] ComLast (901) straight into Settling. The connection window
    // is never created, and the terminal's first status field reads "Open".
    w.tmrFast_Timer();
    EXPECT_EQ(w.session().comm().connState(), ConnState::Settling);
    EXPECT_EQ(w.commWindow(), nullptr);
    EXPECT_EQ(w.terminal()->statusTexts().value(0), "Port: Com901 Open");
    w.tmrFast_Timer();
    w.tmrFast_Timer();

    const int peer = ::open((dir + "/b").c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    const std::string lines = "code.py output:\r\nhello\r\nworld\r\n";
    ASSERT_EQ(::write(peer, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    const auto text = [&] { return std::string(w.terminal()->store().text()); };
    // The test keeps ticking until "world" appears, since socat hands the bytes over
    // asynchronously.
    EXPECT_TRUE(test::pumpUntil([&] {
        w.tmrFast_Timer();
        return text().find("world") != std::string::npos;
    })) << text();
    EXPECT_LT(text().find("hello"), text().find("world"));
    // Every byte the peer wrote is counted: 17 + 7 + 7 gives "RxBytes:31".
    EXPECT_EQ(w.terminal()->statusTexts().value(2), QString("RxBytes:%1").arg(lines.size()));

    // The Terminal's Connect opens the window beside it.
    test::clickRowButton(*w.terminal()->buttons(), 1);
    // The terminal's button 1 (Connect) creates the window and shows it, offset from the
    // terminal's position.
    ASSERT_NE(w.commWindow(), nullptr);
    EXPECT_TRUE(w.commWindow()->isVisible());
    EXPECT_EQ(w.commWindow()->pos(), w.terminal()->pos() + QPoint(77, 23));

    // Unplugged: the Terminal's port turns red.
    socat.Stop();
    // Stop kills socat, which closes both ends and removes the links. Within 100 ticks the manager
    // is expected to reach Lost, with the status "Error" and the port colour red.
    for (int i = 0; i < 100; ++i) w.tmrFast_Timer();
    EXPECT_EQ(w.session().comm().connState(), ConnState::Lost);
    EXPECT_EQ(w.terminal()->statusTexts().value(0), "Port: Com901 Error");
    EXPECT_EQ(w.session().terminal().portColour(), 0xFF0000u);
    ::close(peer);
    ::unsetenv("PENNIX_EXTRA_PORTS");
}

}  // namespace
}  // namespace pennix
