// The main window hosts the serial monitor: it makes the window the first time, owns it, and joins
// it to the session's serial connection (bytes, ticks and button states in; connect, rate, writes
// and the connection window out).
#include "app/frmWireDiagram.h"

#include "serial/frmComm.h"
#include "serial/frmSerialTerm.h"
#include "ui/ctlFormStyle.h"

#include <QWindow>

#include <cerrno>
#include <cstring>

namespace pennix {

namespace {

constexpr int kConnectionLeft = 108;  // "Select Port" places the connection window here on the monitor
constexpr int kConnectionTop = 58;

// What the connection calls; it reaches the window only while the window exists and is loaded.
class MonitorPortForWindow final : public SerialMonitorPort {
public:
    MonitorPortForWindow(Session& session, frmWireDiagram& host) : session_(session), host_(host)
    {
        session_.comm().setMonitor(this);
    }
    ~MonitorPortForWindow() override { session_.comm().setMonitor(nullptr); }
    bool MonitorLoaded() const override
    {
        const frmSerialTerm* w = host_.serialMonitorWindow();
        return w != nullptr && w->loaded();
    }
    int pAddRxData(const std::uint8_t* ring, int ringSize, int& ioReadPos, int count) override
    {
        frmSerialTerm* w = host_.serialMonitorWindow();
        return w != nullptr ? w->pAddRxData(ring, ringSize, ioReadPos, count) : 0;
    }
    void pTimerTic() override
    {
        if (frmSerialTerm* w = host_.serialMonitorWindow()) w->pTimerTic();
    }
    void pUpdateCommState(bool enableOpen, bool enableClose) override
    {
        if (frmSerialTerm* w = host_.serialMonitorWindow()) w->pUpdateCommState(enableOpen, enableClose);
    }
    void pShow() override { host_.ShowSerialMonitor(); }

private:
    Session& session_;
    frmWireDiagram& host_;
};

}  // namespace

frmSerialTerm* frmWireDiagram::serialMonitorWindow() const
{
    return serialMonitor_;
}

void frmWireDiagram::ShowSerialMonitor()
{
    if (!serialMonitor_) {
        modCommManager& comm = session_.comm();
        frmSerialTerm::Hooks hooks;
        // Made hidden and shown once, already at its place on the monitor. It belongs to the monitor
        // while shown from it: the monitor stays on top, and a window manager keeps a window it owns
        // above it, where an unrelated one would open hidden behind it.
        hooks.showConnection = [this](QWidget* owner) {
            frmComm* connection = MakeCommWindow();
            connection->winId();
            owner->winId();
            connection->windowHandle()->setTransientParent(owner->windowHandle());
            connection->pShow(owner, kConnectionLeft, kConnectionTop);
        };
        hooks.connect = [&comm](bool open) { comm.pComConnect(open, 0); };
        hooks.baudChange = [&comm](int rate) { comm.pComBaudChange(rate); };
        hooks.portStatus = [&comm] {
            frmSerialTerm::PortStatus status;
            std::int32_t port = 0;
            comm.pComGetPortStatus(port, status.name, status.baud);
            return status;
        };
        hooks.write = [&comm](const std::uint8_t* bytes, int count, std::string& reason) -> std::int64_t {
            if (!comm.portOpen()) {
                reason = "no port open";
                return -1;
            }
            errno = 0;
            const int written = comm.SerialWrite(bytes, count);
            if (written < count) reason = errno != 0 ? std::strerror(errno) : "the port took no more within 100 ms";
            return written;
        };
        hooks.loaded = [this, &comm](bool loaded) {
            if (!loaded) return;
            // The monitor starts from what comes next, with the buttons as the connection stands.
            comm.RxRingReset();
            if (serialMonitor_) serialMonitor_->pUpdateCommState(comm.connectEnabled(), comm.disconnectEnabled());
        };
        hooks.writeSettings = [this](std::uint32_t sections) { session_.pWriteSettings(sections); };
        hooks.showHelpPopUp = [this](const std::string& caption, const std::string& text, int left, int top) {
            session_.pShowHelpPopUp(caption, text, left, top);
        };
        serialMonitor_ = new frmSerialTerm(settings(), std::move(hooks), this);
        // With the monitor closed, the connection window belongs to the main window again.
        connect(serialMonitor_->frame(), &ctlFormStyle::CloseRequest, this, [this] {
            if (frmComm* connection = commWindow(); connection && connection->windowHandle()) {
                winId();
                connection->windowHandle()->setTransientParent(windowHandle());
            }
        });
        if (!monitorPort_) monitorPort_ = std::make_unique<MonitorPortForWindow>(session_, *this);
    }
    serialMonitor_->pShow(this);
}

}  // namespace pennix
