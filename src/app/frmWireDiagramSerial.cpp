// The main window's side of the serial connection: the session's connection gets this machine's
// serial port and a 10 ms tick from start-up on, and the "Serial Connection" window is hosted here.
#include "app/frmWireDiagram.h"

#include "platform/DesktopOpen.h"
#include "platform/SerialPort.h"
#include "run/frmTerminal.h"
#include "serial/frmComm.h"

#include <QFileInfo>

namespace pennix {

namespace {

constexpr int kFastIntervalMs = 10;

}  // namespace

void frmWireDiagram::SetUpSerial()
{
    session_.comm().setDevice(std::make_unique<PosixSerialPort>());
    tmrFast_.setInterval(kFastIntervalMs);
    tmrFast_.setTimerType(Qt::PreciseTimer);
    connect(&tmrFast_, &QTimer::timeout, this, &frmWireDiagram::tmrFast_Timer);
}

void frmWireDiagram::tmrFast_Timer()
{
    session_.pTickComm();
}

frmComm* frmWireDiagram::commWindow() const
{
    return commWindow_;
}

frmComm* frmWireDiagram::MakeCommWindow()
{
    if (!commWindow_) {
        frmComm::Hooks hooks;
        hooks.listPorts = [] { return ListSerialPorts(); };
        hooks.openDeviceManager = [] {
            // The folder of links named after each adapter, else every device.
            OpenInDesktop(QFileInfo::exists("/dev/serial/by-id") ? "/dev/serial/by-id" : "/dev");
        };
        hooks.helpPopUp = [this](const std::string& caption, const std::string& text, int left, int top) {
            session_.pShowHelpPopUp(caption, text, left, top);
        };
        commWindow_ = new frmComm(session_.comm(), settings(), std::move(hooks), this);
    }
    return commWindow_;
}

void frmWireDiagram::pShowSerialConnection()
{
    QWidget* owner = terminal_ ? static_cast<QWidget*>(terminal_.data()) : this;
    MakeCommWindow()->pShow(owner, 77, 23);
}

}  // namespace pennix
