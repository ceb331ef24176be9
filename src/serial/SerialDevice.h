#pragma once
// The program's one serial port as the connection manager uses it; the platform implements it
// (src/platform/SerialPort.h). Results follow the usual rule: a count, 0 for nothing, -1 for failure
// with the reason of a failed open kept as text.

#include <cstdint>
#include <string>

namespace pennix {

struct SerialLineOptions {
    bool dtrEnable = true;        // raise DTR on open
    std::int32_t queueIn = 0;     // driver queue sizes (0: default); clamped, unused where the
    std::int32_t queueOut = 0;    // system has no such setting
};

class SerialDevice {
public:
    virtual ~SerialDevice() = default;
    // Opens COM `portNumber` at `baudRate` (0 means 9600), 8N1, no flow control, exclusively. An
    // open port is closed first. 0, or -1 with SerialLastError set; a failure keeps nothing open.
    virtual int SerialOpen(std::int32_t portNumber, std::int32_t baudRate, const SerialLineOptions& options) = 0;
    // 0 when closed or already closed, -1 when the system refused (the port is released anyway).
    virtual int SerialClose() = 0;
    // Never waits: the bytes that have arrived (at most `capacity`), 0 when none or no port is open,
    // -1 when the device failed or went away.
    virtual int SerialRead(std::uint8_t* buffer, int capacity) = 0;
    // Waits at most about 100 ms: the bytes accepted (0..count), -1 only when an error sent nothing.
    // A count of 0 returns 0 without touching the port.
    virtual int SerialWrite(const std::uint8_t* data, int count) = 0;
    // "Step: errno text" of the last failed open.
    virtual std::string SerialLastError() const = 0;
    // The open port's system handle, 0 when closed.
    virtual std::int64_t SerialHandle() const = 0;
};

// No serial support: every open fails as for a missing device.
class NoSerialDevice final : public SerialDevice {
public:
    int SerialOpen(std::int32_t, std::int32_t, const SerialLineOptions&) override { return -1; }
    int SerialClose() override { return 0; }
    int SerialRead(std::uint8_t*, int) override { return 0; }
    int SerialWrite(const std::uint8_t*, int) override { return 0; }
    std::string SerialLastError() const override { return "Create: 2 No such file or directory"; }
    std::int64_t SerialHandle() const override { return 0; }
};

}  // namespace pennix
