#pragma once
// The program's one serial connection: a state machine driven by explicit 10 ms ticks that opens,
// polls and closes the port, hands received bytes to the Terminal and the serial monitor through
// the receive ring, declares the port lost after 100 failed polls and reopens it about once a
// second, and keeps a numbered, time-stamped message log. The session owns it from start-up; the
// main window's timer ticks it, whether or not the connection window has ever been shown.

#include "serial/SerialDevice.h"
#include "serial/modComm.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace pennix {

struct Settings;

// The Terminal as the connection reaches it.
class CommTerminal {
public:
    virtual ~CommTerminal() = default;
    // Board bytes are handed over only while the Terminal shows.
    virtual bool CommTerminalShown() const = 0;
    // "ComN Open" and the like after "Port: ", in a colour (0xRRGGBB); the rate when above 0.
    virtual void pUpdateComStatus(const std::string& portStatus, std::uint32_t colour, int baud) = 0;
    // New bytes from the ring (size `ringSize`) from `ioReadPos`, which it advances.
    virtual int pAddRxData(const std::uint8_t* ring, int ringSize, int& ioReadPos, int count) = 0;
};

// The serial monitor as the connection reaches it. Until the monitor window implements it, the
// defaults do nothing and report the monitor as not loaded.
class SerialMonitorPort {
public:
    virtual ~SerialMonitorPort() = default;
    // Bytes and ticks go to the monitor only while it is loaded.
    virtual bool MonitorLoaded() const { return false; }
    virtual int pAddRxData(const std::uint8_t* /*ring*/, int /*ringSize*/, int& /*ioReadPos*/, int /*count*/)
    {
        return 0;
    }
    // One owed tick after bytes arrived.
    virtual void pTimerTic() {}
    // Its Open and Close buttons follow Connect and Disconnect.
    virtual void pUpdateCommState(bool /*enableOpen*/, bool /*enableClose*/) {}
    // Shows the monitor window.
    virtual void pShow() {}
};

// The connection window: told when anything it shows changed, and when the port list is due.
class CommView {
public:
    virtual ~CommView() = default;
    // The log, the buttons, the labels or the status line changed.
    virtual void CommChanged() {}
    // The 6th and 12th tick after pShowStarted: place and fill the port list panel.
    virtual void CommPortListDue(bool /*first*/) {}
};

enum class ConnState : int { Idle = 0, Closed = 1, Settling = 2, Open = 3, Lost = 4 };

class modCommManager {
public:
    // The local time of day as "hh:mm:ss" for the log.
    using TimeOfDay = std::function<std::string()>;
    static constexpr int kReadFailLimit = 100;
    static constexpr int kReopenTicks = 100;
    static constexpr int kReopenDelayTicks = 64;  // close-then-open
    static constexpr int kLogEntries = 50;
    static constexpr int kTickMoveLimit = RxRing::kSize;  // bytes moved per tick at most
    static constexpr int kStatusTicks = 10;                 // status line refresh, every 100 ms
    static constexpr std::uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF,
                                   kDarkGreen = 0x008000;

    // `settings` ([Com], [Circuit Python] Baud) must outlive the manager; `writeSections` saves
    // settings sections at once (SectionFlag bits). Logs "Program Startup".
    modCommManager(Settings& settings, std::function<void(std::uint32_t)> writeSections, TimeOfDay clock = {});
    ~modCommManager();
    modCommManager(const modCommManager&) = delete;
    modCommManager& operator=(const modCommManager&) = delete;

    // The port to use (a NoSerialDevice until one is set). Setting one closes the old one.
    void setDevice(std::unique_ptr<SerialDevice> device);
    SerialDevice& device() noexcept { return *device_; }
    // Null (the default) for each: nobody is told.
    void setTerminal(CommTerminal* terminal) noexcept { terminal_ = terminal; }
    void setMonitor(SerialMonitorPort* monitor) noexcept { monitor_ = monitor != nullptr ? monitor : &noMonitor_; }
    void setView(CommView* view) noexcept { view_ = view; }

    // One 10 ms step: the port list sequence, the connection step, the status line.
    void tick();

    // ---- requests (taken one per tick) ----
    // A port above 0 becomes the port; then open (true) or close (false).
    void pComConnect(bool connect, std::int32_t port);
    // The rate to open at; a new rate while open closes and reopens.
    void pComBaudChange(std::int32_t baud);
    // The port, the picked line (tabs as two spaces) and the rate in use.
    void pComGetPortStatus(std::int32_t& port, std::string& fullName, std::int32_t& baud) const;
    // Closes the port now (program shutdown).
    void pCommClose();
    // A port picked: a clicked list line (`lineIndex` from 0) or a typed number (`typed`). Returns
    // true when it picked a port; bad input ("", "abc", "0", "-12", a line giving 0) changes nothing.
    bool pPortPick(const std::string& text, bool typed, int lineIndex);
    // The connection window was shown: the list fills again at ticks 6 and 12.
    void pShowStarted();
    // "Clear Message Log": empties the log, numbering restarts at 01.
    void pClearLog();

    // ---- the ring and the monitor ----
    RxRing& ring() noexcept { return ring_; }
    // Empties the ring (both readers); the monitor calls it as it loads.
    void RxRingReset() { ring_.Reset(); }
    // Pending bytes to the Terminal while it shows / to the monitor while it is loaded.
    int RxRingToTerminal();
    int RxRingToMonitor();
    void SerialMonitorTic() { monitor_->pTimerTic(); }
    void SerialMonitorShow() { monitor_->pShow(); }
    // Bytes to the open port (see SerialDevice::SerialWrite); 0 when no port is open.
    int SerialWrite(const std::uint8_t* data, int count);

    // ---- state ----
    ConnState connState() const noexcept { return state_; }
    int hwStatus() const noexcept { return hwStatus_; }
    std::int32_t portNumber() const noexcept { return portNumber_; }
    const std::string& portName() const noexcept { return portName_; }
    const std::string& portFullName() const noexcept { return portFullName_; }
    // The rate an open uses: the one given, else [Circuit Python] Baud.
    std::int32_t baudRate() const;
    bool portOpen() const noexcept { return state_ == ConnState::Settling || state_ == ConnState::Open; }
    bool connectEnabled() const noexcept { return connectEnabled_; }
    bool disconnectEnabled() const noexcept { return !connectEnabled_; }
    int openCount() const noexcept { return openCount_; }
    std::uint32_t rxTotal() const noexcept { return rxTotal_; }
    int readFailCount() const noexcept { return readFailCount_; }
    // The log, newest entry first, each "NN hh:mm:ss message" and CR LF.
    std::string logText() const;
    const std::deque<std::string>& logEntries() const noexcept { return log_; }  // oldest first
    const std::string& statusText() const noexcept { return statusText_; }
    std::uint32_t statusColour() const noexcept { return statusColour_; }

    // Adds one message to the log.
    void Log(const std::string& message);

private:
    enum class Action { None = 0, Open = 1, Close = 2, CloseReopen = 3, Countdown = 4 };
    void ConnectionStep();
    void CloseNow();
    void OpenNow();
    void Poll();
    void Reopen();
    void Opened();
    void Lose();
    void SetButtons(bool connectEnabled);
    void TerminalStatus(const std::string& text, std::uint32_t colour, int baud);
    void RefreshStatus();
    void Changed();
    SerialLineOptions LineOptions() const;

    Settings& settings_;
    std::function<void(std::uint32_t)> writeSections_;
    TimeOfDay clock_;
    std::unique_ptr<SerialDevice> device_;
    CommTerminal* terminal_ = nullptr;
    SerialMonitorPort noMonitor_;
    SerialMonitorPort* monitor_ = &noMonitor_;
    CommView* view_ = nullptr;
    RxRing ring_;

    ConnState state_ = ConnState::Idle;
    Action action_ = Action::None;
    int reopenCountdown_ = 0;
    bool openRequest_ = false, closeRequest_ = false, portChangeRequest_ = false, baudChangeRequest_ = false;
    bool openNow_ = false, closeNow_ = false;
    std::int32_t portNumber_ = 0;
    std::int32_t baudRate_ = 0;
    std::int32_t lastBaudGiven_ = 0;
    std::string portName_;
    std::string portFullName_;
    int readFailCount_ = 0;
    int reopenCount_ = 0;
    bool firstPollDone_ = false;
    int monitorTicks_ = 0;
    int openCount_ = 0;
    std::uint32_t rxTotal_ = 0;
    int hwStatus_ = 1;
    int statusSeen_ = 0;
    int statusTick_ = 0;
    std::string statusText_;
    std::uint32_t statusColour_ = 0;
    bool connectEnabled_ = true;
    int listStep_ = -1;  // ticks since pShowStarted; -1 when the sequence is over
    std::deque<std::string> log_;
    int logSequence_ = 0;
};

}  // namespace pennix
