// The serial monitor hosted by the main window, on a real pseudo terminal through the session's
// connection: received bytes, sending with each terminator, Enter, failures, the connection window,
// rate changes and the close box.

#include "app/frmWireDiagram.h"
#include "serial/SerialPeers.h"
#include "serial/frmComm.h"
#include "serial/frmSerialTerm.h"
#include "support/QtTestHelpers.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TestHome.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormStyle.h"

#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWindow>
#include <gtest/gtest.h>
#include <vector>

using namespace pennix;
using pennix::test::currentHome;

namespace {

constexpr int kPort = 901;  // the first PENNIX_EXTRA_PORTS path

struct MonitorOnPty : ::testing::Test {
    test::Pty pty;
    std::unique_ptr<frmWireDiagram> main;
    frmSerialTerm* monitor = nullptr;

    void SetUp() override
    {
        ASSERT_FALSE(pty.slave.empty());
        ::setenv("PENNIX_EXTRA_PORTS", pty.slave.c_str(), 1);
        test::writeFile(currentHome().appDir + "/Pennix.ini",
                        "[Serial Monitor]\r\nBaudRate=115200\r\nDataFormat=2\r\nTxMsgTerm=1\r\nTxSendOnEnter=y\r\n"
                        "[Circuit Python]\r\nBaud=115200\r\n");
        main = std::make_unique<frmWireDiagram>(frmWireDiagram::Timers::Manual);
        main->setFileDialogs(std::make_unique<test::ScriptedFileDialogs>());
        main->Form_Load();
        main->show();
        main->ShowSerialMonitor();
        monitor = main->serialMonitorWindow();
        ASSERT_NE(monitor, nullptr);
        test::pumpEvents(20);
    }
    void TearDown() override
    {
        main.reset();
        ::unsetenv("PENNIX_EXTRA_PORTS");
    }
    modCommManager& comm() { return main->session().comm(); }
    // 10 ms ticks of the connection (the main window's timer work), with events between them.
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            main->tmrFast_Timer();
            test::pumpEvents(1);
        }
    }
    bool TickUntil(const std::function<bool()>& done, int maxTicks = 300)
    {
        for (int i = 0; i < maxTicks && !done(); ++i) Ticks(1);
        return done();
    }
    // The port picked (as the connection window would), then the monitor's "Open".
    void Open()
    {
        ASSERT_TRUE(comm().pPortPick(std::to_string(kPort), true, -1));
        test::clickRowButton(*monitor->portRow(), 1);
        ASSERT_TRUE(TickUntil([&] { return comm().connState() == ConnState::Open; })) << comm().logText();
        Ticks(3);  // past the first poll, which drops what waited in the driver
    }
    void PeerWrite(const std::string& bytes) { ASSERT_EQ(::write(pty.master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
    std::string Rx() const { return monitor->rxBox()->toPlainText().toStdString(); }
    std::string Tx() const { return monitor->txBox()->toPlainText().toStdString(); }
    void Type(const std::string& text)
    {
        monitor->sendLine()->setFocus();
        test::typeText(*monitor->sendLine(), QString::fromStdString(text));
    }
    void Choose(QComboBox* list, int index)
    {
        list->setFocus();
        test::sendKey(*list, Qt::Key_Home);
        for (int i = 0; i < index; ++i) test::sendKey(*list, Qt::Key_Down);
    }
};

TEST_F(MonitorOnPty, PeerBytesShowInHexAndALoopbackPeerEchoesEachSentLine)
{
    Open();
    EXPECT_TRUE(monitor->portRow()->rules().button(1).disabled) << "Open is off while connected";
    PeerWrite(std::string("ABC\r\n\x00\xff\n", 8));
    ASSERT_TRUE(TickUntil([&] { return Rx() == "41 42 43 0D 0A\n00 FF 0A\n"; })) << Rx();
    EXPECT_EQ(monitor->rxBytesBox()->text(), "8");
    EXPECT_EQ(monitor->rxMsgsBox()->text(), "2");

    // The peer sends back whatever it reads.
    for (const std::string line : {"hi", "0"}) {
        monitor->sendLine()->clear();
        Type(line);
        test::clickRowButton(*monitor->sendButton(), 0);
        const std::string got = pty.ReadMaster(line.size() + 2);
        ASSERT_EQ(got, line + "\r\n");
        PeerWrite(got);
    }
    ASSERT_TRUE(TickUntil([&] { return Rx().find("68 69 0D 0A\n") != std::string::npos && Rx().find("30 0D 0A\n") != std::string::npos; }))
        << Rx();
    EXPECT_EQ(Tx(), "\nhi\n0");
    EXPECT_EQ(monitor->sendLine()->text(), "0");  // "Send" keeps the line
}

TEST_F(MonitorOnPty, EachTerminatorArrivesByteExactAndEnterFollowsTheSetting)
{
    Open();
    struct Case {
        int terminator;
        std::string bytes;
    };
    for (const Case& c : {Case{1, "hello\r\n"}, Case{2, "hello\r"}, Case{3, "hello\n"}, Case{0, "hello"}}) {
        Choose(monitor->txTermList(), c.terminator);
        monitor->sendLine()->clear();
        Type("hello");
        test::clickRowButton(*monitor->sendButton(), 0);
        EXPECT_EQ(pty.ReadMaster(c.bytes.size() + 1, 300), c.bytes) << c.terminator;
        EXPECT_EQ(monitor->sendLine()->text(), "hello");
    }
    // Translation: typed numbers become byte values.
    Choose(monitor->translationList(), 1);
    monitor->sendLine()->clear();
    Type("41 066 01000011 0x41");
    test::clickRowButton(*monitor->sendButton(), 0);
    EXPECT_EQ(pty.ReadMaster(5, 300), "ABCA");
    Choose(monitor->translationList(), 0);

    // Enter sends and empties the line; without "Send on Enter key press" it leaves the line alone.
    monitor->sendLine()->clear();
    Type("go");
    test::sendKey(*monitor->sendLine(), Qt::Key_Return);
    EXPECT_EQ(pty.ReadMaster(3, 300), "go");
    EXPECT_EQ(monitor->sendLine()->text(), "");
    monitor->setupPanel()->show();
    test::click(*monitor->sendOnEnterBox(), QPoint(6, monitor->sendOnEnterBox()->height() / 2));
    ASSERT_FALSE(monitor->options().TxSendOnEnter);
    Type("stay");
    test::sendKey(*monitor->sendLine(), Qt::Key_Return);
    EXPECT_EQ(pty.ReadMaster(1, 200), "");
    EXPECT_EQ(monitor->sendLine()->text(), "stay");
    EXPECT_EQ(Tx(), "\nhello\nhello\nhello\nhello\n41 066 01000011 0x41\ngo");
}

TEST_F(MonitorOnPty, FailedSendsAreKeptAndMarked)
{
    Type("no port");
    test::clickRowButton(*monitor->sendButton(), 0);
    EXPECT_EQ(Tx(), "\nno port   (not sent: no port open)");
    Open();
    pty.Close();  // the device goes away under the open port
    monitor->sendLine()->clear();
    Type("lost");
    test::clickRowButton(*monitor->sendButton(), 0);
    const std::string tx = Tx();
    EXPECT_NE(tx.find("\nlost   (not sent: "), std::string::npos) << tx;
    EXPECT_EQ(tx.substr(tx.find("\nlost")).find("no port open"), std::string::npos) << tx;  // the system's reason
}

TEST_F(MonitorOnPty, StatusConnectionWindowAndRateFollowTheUser)
{
    Open();
    monitor->tmrPort_Timer();
    EXPECT_EQ(monitor->baudLabel()->text(), "115200");
    EXPECT_NE(monitor->portLabel()->text().toStdString().find("901"), std::string::npos) << monitor->portLabel()->text().toStdString();

    // Showing the monitor again (loading happened already) does not restart the port.
    const int opens = comm().openCount();
    main->ShowSerialMonitor();
    Ticks(80);
    EXPECT_EQ(comm().openCount(), opens);

    // "Select Port" shows the connection window at +108, +58.
    test::clickRowButton(*monitor->portRow(), 0);
    frmComm* connection = main->commWindow();
    ASSERT_NE(connection, nullptr);
    EXPECT_TRUE(connection->isVisible());
    EXPECT_EQ(connection->frameGeometry().topLeft() - monitor->frameGeometry().topLeft(), QPoint(108, 58));

    // The user's rate: the port closes and opens again at it.
    monitor->setupPanel()->show();
    Choose(monitor->baudList(), 6);  // Home passes 300 .. 19200
    ASSERT_TRUE(TickUntil([&] { return comm().logText().find("Baud:19200 Opened OK") != std::string::npos; }, 600))
        << comm().logText();
    EXPECT_TRUE(TickUntil([&] { return comm().connState() == ConnState::Open; }));
    monitor->tmrPort_Timer();
    EXPECT_EQ(monitor->baudLabel()->text(), "19200");
}

// Where the connection window is each time it is shown or moved while "Select Port" runs.
struct ConnectionWindowWatch : QObject {
    int shows = 0;
    std::vector<QPoint> places;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<frmComm*>(watched);
        if (w == nullptr) return false;
        if (event->type() == QEvent::Show) ++shows;
        if (event->type() == QEvent::Show || (event->type() == QEvent::Move && w->isVisible()))
            places.push_back(w->frameGeometry().topLeft());
        return false;
    }
};

TEST_F(MonitorOnPty, SelectPortShowsTheConnectionWindowOnceAndOnlyInItsPlace)
{
    ASSERT_EQ(main->commWindow(), nullptr);
    const QPoint place = monitor->frameGeometry().topLeft() + QPoint(108, 58);
    for (int press = 0; press < 2; ++press) {
        ConnectionWindowWatch watch;
        qApp->installEventFilter(&watch);
        test::clickRowButton(*monitor->portRow(), 0);
        test::pumpEvents(20);
        qApp->removeEventFilter(&watch);
        ASSERT_NE(main->commWindow(), nullptr);
        EXPECT_TRUE(main->commWindow()->isVisible());
        EXPECT_EQ(watch.shows, press == 0 ? 1 : 0) << "press " << press;
        // Never first somewhere else (beside the main window) and then moved: that shows as a flicker.
        for (const QPoint& p : watch.places) EXPECT_EQ(p, place) << "press " << press;
    }
    EXPECT_EQ(main->commWindow()->frameGeometry().topLeft(), place);

    // The monitor stays on top: the connection window belongs to it (a window manager keeps it above
    // the monitor) until the monitor closes.
    ASSERT_NE(main->commWindow()->windowHandle(), nullptr);
    EXPECT_EQ(main->commWindow()->windowHandle()->transientParent(), monitor->windowHandle());
    emit monitor->frame()->CloseRequest();
    EXPECT_EQ(main->commWindow()->windowHandle()->transientParent(), main->windowHandle());
}

TEST_F(MonitorOnPty, PauseCountsAndTheCloseBoxClosesThePortAndStopsDelivery)
{
    Open();
    test::click(*monitor->pauseBox(), QPoint(6, monitor->pauseBox()->height() / 2));
    PeerWrite("one\n");
    ASSERT_TRUE(TickUntil([&] { return monitor->rxBytesBox()->text() == "4"; }));
    EXPECT_EQ(Rx(), "");
    EXPECT_EQ(monitor->rxMsgsBox()->text(), "1");

    emit monitor->frame()->CloseRequest();
    EXPECT_FALSE(monitor->isVisible());
    ASSERT_TRUE(TickUntil([&] { return !comm().portOpen(); })) << comm().logText();
    EXPECT_FALSE(monitor->portRow()->rules().button(1).disabled);  // Open
    EXPECT_TRUE(monitor->portRow()->rules().button(2).disabled);   // Close
    test::click(*monitor->pauseBox(), QPoint(6, monitor->pauseBox()->height() / 2));
    PeerWrite("two\n");
    Ticks(20);
    EXPECT_EQ(monitor->rxBytesBox()->text(), "4");
    EXPECT_EQ(Rx(), "");
}

}  // namespace
