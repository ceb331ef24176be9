// Prints the serial port list as the connection window shows it ("COMn", a tab, the name), or with
// --open N [--baud B] opens COM N as the connection would and prints the result and the reason.
// Settings ([Com] EnumCnt, DTREnable, QueueIn, QueueOut) come from Pennix.ini in the program's folder
// ($PENNIX_APP_DIR); extra ports from $PENNIX_EXTRA_PORTS.
#include "platform/DesktopFolders.h"
#include "platform/SerialPort.h"
#include "serial/modComm.h"
#include "serial/modDevInfo.h"
#include "settings/SettingsRecord.h"
#include "settings/modIniFileJX.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace pennix;

int main(int argc, char** argv)
{
    Settings settings;
    modIniFileJX ini(settings);
    ini.IniFileLoad(programFolder(), "");

    // A number as written (a sign allowed, nothing after it); a negative port is opened and fails
    // like any number without a device, it never means "no --open".
    const auto number = [](const char* text, long& value) {
        char* end = nullptr;
        errno = 0;
        value = std::strtol(text, &end, 10);
        return end != text && *end == '\0' && errno == 0 && value >= INT32_MIN && value <= INT32_MAX;
    };
    bool open = false;
    long port = 0, baud = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        bool ok = false;
        if (arg == "--open" && i + 1 < argc)
            ok = open = number(argv[++i], port);
        else if (arg == "--baud" && i + 1 < argc)
            ok = number(argv[++i], baud);
        if (!ok) {
            std::fprintf(stderr, "usage: serial_ports [--open N [--baud B]]\n");
            return 2;
        }
    }
    if (!open) {
        const std::vector<std::string> lines = settings.Com.EnumCnt <= 0 ? PortListLines(ListSerialPorts())
                                                                          : PortNumberedLines(settings.Com.EnumCnt);
        for (const std::string& line : lines) std::printf("%s\n", line.c_str());
        return 0;
    }
    SerialLineOptions options;
    options.dtrEnable = settings.Com.DTREnable;
    options.queueIn = QueueSize(settings.Com.QueueIn, kQueueInDefault);
    options.queueOut = QueueSize(settings.Com.QueueOut, kQueueOutDefault);
    PosixSerialPort serial;
    const int result = serial.SerialOpen(static_cast<std::int32_t>(port), static_cast<std::int32_t>(baud), options);
    std::printf("SerialOpen=%d\nSerialLastError=%s\n", result, result == 0 ? "" : serial.SerialLastError().c_str());
    if (result == 0) std::printf("path=%s\nbaud=%d\n", SerialPortPath(static_cast<std::int32_t>(port)).c_str(), serial.baudRate());
    serial.SerialClose();
    return result == 0 ? 0 : 1;
}
