/*
 * Owns the serial device and runs the connection from a periodic tick. Callers post open, close,
 * port and baud requests as flags. Each tick takes at most one request into an action, then closes
 * or opens, polls an open port, or retries a lost one after a wait. Polled bytes go into the
 * receive ring and are handed straight to the Terminal and the monitor when they can take them.
 * Each change to the numbered log, the buttons or the status text is reported to the view through
 * Changed.
 */
#include "serial/modCommManager.h"

#include "serial/modDevInfo.h"
#include "settings/SettingsRecord.h"
#include "settings/modIniFileJX.h"

#include <cctype>
#include <ctime>

namespace pennix {

namespace {

// Local time as HH:MM:SS; it is only the default, since the constructor takes any other clock.
std::string SystemTimeOfDay()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// Each tab becomes two spaces, so "COM3\tUSB" becomes "COM3  USB".
std::string TabsAsSpaces(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\t')
            out += "  ";
        else
            out += c;
    }
    return out;
}

// "ComN" for the Terminal's status bar.
std::string ComText(std::int32_t number)
{
    return "Com" + std::to_string(number);
}

}  // namespace

// An empty clock falls back to the system time, and the device starts as NoSerialDevice, so
// device_ is never null. The startup message is log entry 01.
modCommManager::modCommManager(Settings& settings, std::function<void(std::uint32_t)> writeSections, TimeOfDay clock)
    : settings_(settings),
      writeSections_(std::move(writeSections)),
      clock_(clock ? std::move(clock) : TimeOfDay(SystemTimeOfDay)),
      device_(std::make_unique<NoSerialDevice>())
{
    Log("Program Startup");
}

modCommManager::~modCommManager()
{
    device_->SerialClose();
}

void modCommManager::setDevice(std::unique_ptr<SerialDevice> device)
{
    // The old device is closed before it is replaced; a null replacement becomes NoSerialDevice,
    // which keeps device_ non-null.
    device_->SerialClose();
    device_ = device ? std::move(device) : std::make_unique<NoSerialDevice>();
}

SerialLineOptions modCommManager::LineOptions() const
{
    SerialLineOptions options;
    options.dtrEnable = settings_.Com.DTREnable;
    options.queueIn = QueueSize(settings_.Com.QueueIn, kQueueInDefault);
    options.queueOut = QueueSize(settings_.Com.QueueOut, kQueueOutDefault);
    return options;
}

std::int32_t modCommManager::baudRate() const
{
    // A rate set through pComBaudChange wins; otherwise the CircuitPython setting, and 115200 when
    // that is not positive.
    if (baudRate_ > 0) return baudRate_;
    return settings_.CircuitPython.Baud > 0 ? settings_.CircuitPython.Baud : 115200;
}

// ---- requests ----

void modCommManager::pComConnect(bool connect, std::int32_t port)
{
    // A port of 0 or less keeps the current port. Only flags are set here; ConnectionStep acts on
    // them on a later tick.
    if (port > 0) portNumber_ = port;
    if (connect)
        openRequest_ = true;
    else
        closeRequest_ = true;
}

void modCommManager::pComBaudChange(std::int32_t baud)
{
    // The rate is stored at once so the next open uses it, but a reopen is asked for only when the
    // rate differs from the last one given, so repeating a rate does not reopen.
    baudRate_ = baud;
    if (baud != lastBaudGiven_) baudChangeRequest_ = true;
    lastBaudGiven_ = baud;
}

void modCommManager::pComGetPortStatus(std::int32_t& port, std::string& fullName, std::int32_t& baud) const
{
    port = portNumber_;
    fullName = portFullName_;
    baud = baudRate();
}

void modCommManager::pCommClose()
{
    device_->SerialClose();
    // Idle stays Idle, so a port that was never opened keeps its silent status in RefreshStatus.
    if (state_ != ConnState::Idle) state_ = ConnState::Closed;
}

bool modCommManager::pPortPick(const std::string& text, bool typed, int lineIndex)
{
    std::int32_t number = 0;
    if (settings_.Com.EnumCnt <= 0) {
        if (typed) {
            // Only a plain positive number: "-12" must not read as 12.
            if (text.empty() || text.size() > 3) return false;
            for (const char c : text)
                if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            // Typed "7" is read as "COM7".
            number = PortNumberFromText("COM" + text);
        } else {
            number = PortNumberFromText(text);
        }
    } else if (!typed && lineIndex >= 0) {
        number = lineIndex + 1;
    }
    if (number <= 0) return false;
    // Typed names keep the "COM" prefix; listed lines keep their text with tabs widened.
    portFullName_ = typed ? "COM" + text : TabsAsSpaces(text);
    portNumber_ = number;
    portChangeRequest_ = true;
    Changed();
    return true;
}

void modCommManager::pShowStarted()
{
    // Starts the port-list countdown that tick runs; -1 means the countdown is finished.
    listStep_ = 0;
}

void modCommManager::pClearLog()
{
    log_.clear();
    // Numbering restarts, so the next entry is 01.
    logSequence_ = 0;
    Changed();
}

// ---- the log ----

void modCommManager::Log(const std::string& message)
{
    // 01 .. 98, then 00, and on.
    ++logSequence_;
    const int shown = logSequence_ % 99;
    char number[4];
    std::snprintf(number, sizeof number, "%02d", shown);
    // Each entry ends in CR LF; once there are more than kLogEntries, the oldest are dropped.
    log_.push_back(std::string(number) + " " + clock_() + " " + message + "\r\n");
    while (log_.size() > static_cast<std::size_t>(kLogEntries)) log_.pop_front();
    Changed();
}

std::string modCommManager::logText() const
{
    std::string text;
    // Newest entry first.
    for (auto it = log_.rbegin(); it != log_.rend(); ++it) text += *it;
    return text;
}

void modCommManager::Changed()
{
    if (view_ != nullptr) view_->CommChanged();
}

// ---- the tick ----

void modCommManager::tick()
{
    // After pShowStarted, the 6th tick asks the view for the port list with true and the 12th with
    // false; listStep_ then stays at -1 until the next pShowStarted.
    if (listStep_ >= 0) {
        ++listStep_;
        if (listStep_ == 6 || listStep_ == 12) {
            if (view_ != nullptr) view_->CommPortListDue(listStep_ == 6);
            if (listStep_ == 12) listStep_ = -1;
        }
    }
    ConnectionStep();
    // The status text is checked once every kStatusTicks ticks.
    if (++statusTick_ >= kStatusTicks) {
        statusTick_ = 0;
        RefreshStatus();
    }
}

void modCommManager::ConnectionStep()
{
    const bool closed = state_ == ConnState::Closed || state_ == ConnState::Idle;
    // Requests are taken only when no action is running, one per tick, in the order open, close,
    // port change, baud change; the others stay flagged for later ticks.
    if (action_ == Action::None) {
        if (openRequest_) {
            openRequest_ = false;
            action_ = Action::Open;
        } else if (closeRequest_) {
            closeRequest_ = false;
            action_ = Action::Close;
        } else if (portChangeRequest_) {
            portChangeRequest_ = false;
            action_ = closed ? Action::Open : Action::CloseReopen;
        } else if (baudChangeRequest_) {
            baudChangeRequest_ = false;
            // While closed, a baud change is only logged; baudRate() supplies the new rate at the
            // next open.
            if (!closed) action_ = Action::CloseReopen;
            Log("Baud Rate set to " + std::to_string(baudRate_));
        }
    }
    switch (action_) {
    case Action::None: break;
    case Action::Open: openNow_ = true; action_ = Action::None; break;
    case Action::Close: closeNow_ = true; action_ = Action::None; break;
    // The port closes on this tick, then kReopenDelayTicks ticks pass in Countdown before the
    // open.
    case Action::CloseReopen:
        closeNow_ = true;
        reopenCountdown_ = kReopenDelayTicks;
        action_ = Action::Countdown;
        break;
    case Action::Countdown:
        if (--reopenCountdown_ <= 0) {
            openNow_ = true;
            action_ = Action::None;
        }
        break;
    }

    if (closeNow_) {
        closeNow_ = false;
        // Only a port that is settling, open or lost is closed.
        if (state_ != ConnState::Closed && state_ != ConnState::Idle) CloseNow();
    }
    // openNow_ is cleared every tick, so an open that arrives while the port is not closed or idle
    // is dropped.
    const bool openNow = openNow_;
    openNow_ = false;
    switch (state_) {
    case ConnState::Idle:
    case ConnState::Closed:
        if (openNow && portNumber_ > 0) OpenNow();
        break;
    // Settling lasts one tick; polling starts on the next.
    case ConnState::Settling: state_ = ConnState::Open; break;
    case ConnState::Open: Poll(); break;
    case ConnState::Lost: Reopen(); break;
    }
}

void modCommManager::CloseNow()
{
    const int result = device_->SerialClose();
    Log("Serial Port " + portName_ + (result < 0 ? " Close Error" : " Closed OK"));
    if (result < 0)
        TerminalStatus(ComText(portNumber_) + " Close Err", kRed, 0);
    else
        TerminalStatus(ComText(portNumber_) + " Closed", kWhite, 0);
    // hwStatus_ codes read by RefreshStatus: 1 closed, 4 connected, 5 lost, 8 failed.
    hwStatus_ = 1;
    state_ = ConnState::Closed;
    // Enables Open and disables Close in the monitor.
    SetButtons(true);
}

void modCommManager::OpenNow()
{
    portName_ = "COM" + std::to_string(portNumber_);
    const std::int32_t rate = baudRate();
    ++openCount_;
    // Any nonzero result is a failure; the state stays Closed and the buttons are left as they
    // were.
    if (device_->SerialOpen(portNumber_, rate, LineOptions()) != 0) {
        Log("Serial Port " + portName_ + " Open Failed\r\n             Err:" + device_->SerialLastError());
        hwStatus_ = 8;
        state_ = ConnState::Closed;
        TerminalStatus(ComText(portNumber_) + " Error", kRed, rate);
        Changed();
        return;
    }
    Log("Serial Port " + portName_ + " Baud:" + std::to_string(rate) + " Opened OK");
    state_ = ConnState::Settling;
    SetButtons(false);
    Opened();
}

// What every successful open and reopen does.
void modCommManager::Opened()
{
    hwStatus_ = 4;
    // The first Poll after every open or reopen discards whatever the driver already held.
    firstPollDone_ = false;
    readFailCount_ = 0;
    reopenCount_ = 0;
    TerminalStatus(ComText(portNumber_) + " Open", kGreen, baudRate());
    settings_.Com.ComLast = portNumber_;
    settings_.Com.LastHnd = static_cast<std::int32_t>(device_->SerialHandle());
    // The last port and handle are stored and the Com section is written when a writer was given.
    if (writeSections_) writeSections_(kSecCom);
    Changed();
}

void modCommManager::Poll()
{
    std::uint8_t buffer[256];
    // On the first poll the bytes are drained but not kept; if any came, the ring is reset so both
    // readers start from zero.
    const bool discard = !firstPollDone_;
    firstPollDone_ = true;
    int moved = 0;
    bool gotBytes = false;
    // Drain what the driver holds, up to one ring's worth per tick, so that fast lines keep up.
    while (moved < kTickMoveLimit) {
        const int n = device_->SerialRead(buffer, static_cast<int>(sizeof buffer));
        if (n < 0) {
            // kReadFailLimit failed reads in a row lose the port; any successful read resets the
            // count.
            if (++readFailCount_ >= kReadFailLimit) Lose();
            break;
        }
        readFailCount_ = 0;
        if (n == 0) break;
        moved += n;
        if (discard) continue;
        // rxTotal_ returns to 0 once it passes two billion.
        if (rxTotal_ > 2000000000u) rxTotal_ = 0;
        rxTotal_ += static_cast<std::uint32_t>(n);
        ring_.Append(buffer, n);
        gotBytes = true;
        // Each read of up to 256 bytes is handed off at once, so a reader that is taking bytes
        // keeps up with the ring; any hand-off sets monitorTicks_ to 1.
        const int toTerminal = RxRingToTerminal();
        const int toMonitor = RxRingToMonitor();
        if (toTerminal > 0 || toMonitor > 0) monitorTicks_ = 1;
    }
    if (discard && moved > 0) {
        ring_.Reset();
        return;
    }
    // On the first tick after bytes stop, the monitor gets one SerialMonitorTic to flush a partly
    // collected message: bytes on tick N set monitorTicks_ to 1, and tick N+1, with no bytes,
    // spends it.
    if (!gotBytes && state_ == ConnState::Open && monitor_->MonitorLoaded() && monitorTicks_ > 0) {
        --monitorTicks_;
        SerialMonitorTic();
    }
}

int modCommManager::RxRingToTerminal()
{
    // While the Terminal is absent or hidden, its reader's pending count grows, and Append laps it
    // once it passes the ring's size.
    if (terminal_ == nullptr || !terminal_->CommTerminalShown()) return 0;
    return ring_.HandOff(RxRing::Terminal, [this](const std::uint8_t* data, int size, int& pos, int count) {
        terminal_->pAddRxData(data, size, pos, count);
    });
}

int modCommManager::RxRingToMonitor()
{
    if (!monitor_->MonitorLoaded()) return 0;
    return ring_.HandOff(RxRing::Monitor, [this](const std::uint8_t* data, int size, int& pos, int count) {
        monitor_->pAddRxData(data, size, pos, count);
    });
}

void modCommManager::Lose()
{
    Log("Serial Port " + portName_ + " Read Failed");
    // The device is closed and the state becomes Lost, so later ticks run Reopen.
    device_->SerialClose();
    hwStatus_ = 5;
    Log("Hardware Lost on " + portName_);
    TerminalStatus(ComText(portNumber_) + " Error", kRed, baudRate());
    state_ = ConnState::Lost;
    reopenCount_ = 0;
    Changed();
}

void modCommManager::Reopen()
{
    // An attempt comes every kReopenTicks ticks; a failed one stays Lost and waits again, logging
    // nothing.
    if (++reopenCount_ <= kReopenTicks) return;
    reopenCount_ = 0;
    ++openCount_;
    firstPollDone_ = false;
    if (device_->SerialOpen(portNumber_, baudRate(), LineOptions()) != 0) {
        Changed();
        return;
    }
    // A reopen skips Settling and goes straight to Open.
    state_ = ConnState::Open;
    Log("Serial Port " + portName_ + " Reopened");
    Opened();
}

int modCommManager::SerialWrite(const std::uint8_t* data, int count)
{
    // Writes to a closed port report 0 bytes.
    if (!portOpen()) return 0;
    return device_->SerialWrite(data, count);
}

void modCommManager::SetButtons(bool connectEnabled)
{
    connectEnabled_ = connectEnabled;
    monitor_->pUpdateCommState(connectEnabled, !connectEnabled);
    Changed();
}

void modCommManager::TerminalStatus(const std::string& text, std::uint32_t colour, int baud)
{
    if (terminal_ != nullptr) terminal_->pUpdateComStatus(text, colour, baud);
}

void modCommManager::RefreshStatus()
{
    // The text is rebuilt only when hwStatus_ changes; a closed status while Idle is marked seen
    // without any text.
    if (hwStatus_ == statusSeen_) return;
    statusSeen_ = hwStatus_;
    switch (hwStatus_) {
    case 1:
        if (state_ == ConnState::Idle) return;
        statusText_ = " Connection Port Closed";
        statusColour_ = kBlue;
        break;
    case 4:
        statusText_ = " Connected to " + portName_;
        statusColour_ = kDarkGreen;
        break;
    case 5:
        statusText_ = " Device Comm Lost";
        statusColour_ = kRed;
        break;
    case 8:
        statusText_ = " Connection Failed on " + portName_;
        statusColour_ = kRed;
        break;
    // Other codes leave the text and colour as they were.
    default: return;
    }
    Changed();
}

}  // namespace pennix
