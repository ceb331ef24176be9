#pragma once
// The serial port over POSIX termios, and the list of this machine's serial ports.
//
// COM numbers map to device paths by a fixed table (serial/modDevInfo.h); the paths listed in the
// environment variable PENNIX_EXTRA_PORTS (colon-separated) are COM901, COM902, ...

#include "serial/SerialDevice.h"
#include "serial/modDevInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pennix {

class PosixSerialPort final : public SerialDevice {
public:
    PosixSerialPort() = default;
    ~PosixSerialPort() override;
    PosixSerialPort(const PosixSerialPort&) = delete;
    PosixSerialPort& operator=(const PosixSerialPort&) = delete;

    int SerialOpen(std::int32_t portNumber, std::int32_t baudRate, const SerialLineOptions& options) override;
    int SerialClose() override;
    int SerialRead(std::uint8_t* buffer, int capacity) override;
    int SerialWrite(const std::uint8_t* data, int count) override;
    std::string SerialLastError() const override { return lastError_; }
    std::int64_t SerialHandle() const override { return fd_ >= 0 ? fd_ : 0; }

    // Opens a device path directly (the number is only remembered); as SerialOpen.
    int OpenPath(const std::string& path, std::int32_t portNumber, std::int32_t baudRate, const SerialLineOptions& options);
    const std::string& portName() const noexcept { return portName_; }
    std::int32_t baudRate() const noexcept { return baudRate_; }

private:
    int Fail(const char* step, int error);

    int fd_ = -1;
    std::int32_t portNumber_ = 0;
    std::int32_t baudRate_ = 0;
    std::string portName_;
    std::string lastError_;
};

// "Step: N text" with the system's English message for errno N.
std::string SerialErrorText(const char* step, int error);

// PENNIX_EXTRA_PORTS split at colons.
std::vector<std::string> ExtraSerialPorts();
// The device path of a COM number ("" when none maps to it).
std::string SerialPortPath(std::int32_t portNumber);

// This machine's serial ports: the /sys/class/tty entries backed by a device (a ttyS without a UART
// behind it is left out), then the extra paths that exist. `sysTty` and `extraPaths` stand in for
// /sys/class/tty and the environment (for tests).
std::vector<PortEntry> ListSerialPorts();
std::vector<PortEntry> ListSerialPorts(const std::string& sysTty, const std::vector<std::string>& extraPaths);

// Sets a rate that has no B constant (a custom divisor through termios2). 0 or -1 with errno.
int SetCustomBaud(int fd, std::int32_t baudRate);

}  // namespace pennix
