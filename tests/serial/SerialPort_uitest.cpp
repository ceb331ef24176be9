// The termios port on real pseudo terminals: every byte value both ways, each open failure with its
// text and no descriptor left behind, a peer that goes away, a peer that never reads.
#include "platform/SerialPort.h"
#include "serial/SerialPeers.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>

namespace pennix {
namespace {

using test::openDescriptors;
using test::Pty;

std::string ReadPort(PosixSerialPort& port, std::size_t want, int* lastResult = nullptr)
{
    std::string got;
    for (int i = 0; i < 2000 && got.size() < want; ++i) {
        std::uint8_t buf[256];
        const int n = port.SerialRead(buf, 256);
        if (lastResult != nullptr) *lastResult = n;
        if (n < 0) break;
        if (n > 0)
            got.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
        else
            usleep(1000);
    }
    return got;
}

TEST(SerialPort, EveryByteValuePassesBothWays)
{
    for (const int baud : {115200, 14400, 0}) {  // 14400 has no constant: the custom divisor path
        Pty pty;
        ASSERT_FALSE(pty.slave.empty());
        ::setenv("PENNIX_EXTRA_PORTS", ("/nowhere:" + pty.slave).c_str(), 1);
        PosixSerialPort port;
        ASSERT_EQ(port.SerialOpen(902, baud, {}), 0) << port.SerialLastError();
        EXPECT_EQ(port.portName(), "COM902");
        EXPECT_EQ(port.baudRate(), baud == 0 ? 9600 : baud);
        EXPECT_GT(port.SerialHandle(), 0);

        std::string all;
        for (int v = 0; v < 256; ++v) all += static_cast<char>(v);
        ASSERT_EQ(::write(pty.master, all.data(), all.size()), 256);
        EXPECT_EQ(ReadPort(port, 256), all) << baud;
        EXPECT_EQ(port.SerialWrite(reinterpret_cast<const std::uint8_t*>(all.data()), 256), 256);
        EXPECT_EQ(pty.ReadMaster(256), all) << baud;
        EXPECT_EQ(port.SerialWrite(nullptr, 0), 0);
        EXPECT_EQ(port.SerialClose(), 0);
        EXPECT_EQ(port.SerialHandle(), 0);
        EXPECT_EQ(port.SerialClose(), 0);
    }
    PosixSerialPort closed;
    std::uint8_t buf[256];
    EXPECT_EQ(closed.SerialRead(buf, 256), 0);
    ::unsetenv("PENNIX_EXTRA_PORTS");
}

// Opens `path` in a child process dropped to `uid` (when we are root) and returns the failure text.
std::string OpenAsOtherUser(const std::string& path, uid_t uid)
{
    int pipeFd[2];
    if (::pipe(pipeFd) != 0) return "pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFd[0]);
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)) ::_exit(2);
        PosixSerialPort port;
        const std::string text = port.OpenPath(path, 901, 9600, {}) == 0 ? "opened" : port.SerialLastError();
        (void)!::write(pipeFd[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(pipeFd[1]);
    std::string text;
    char buf[256];
    ssize_t n;
    while ((n = ::read(pipeFd[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
    ::close(pipeFd[0]);
    ::waitpid(child, nullptr, 0);
    return text;
}

TEST(SerialPort, FailuresGiveTheStepAndReasonAndKeepNothingOpen)
{
    const std::string dir = test::currentHome().root;
    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    test::writeFile(dir + "/plain.txt", "x");
    ASSERT_EQ(::symlink((dir + "/gone").c_str(), (dir + "/dangling").c_str()), 0);

    Pty busy;
    // Another process holds the port (and its lock) while we try.
    int held[2], release[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        const int fd = ::open(busy.slave.c_str(), O_RDWR | O_NOCTTY);
        ::flock(fd, LOCK_EX);
        (void)!::write(held[1], "h", 1);
        char c;
        (void)!::read(release[0], &c, 1);
        ::_exit(0);
    }
    char c;
    ASSERT_EQ(::read(held[0], &c, 1), 1);

    struct Case {
        std::string path;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"", "Create: 2 No such file or directory"},
        {dir + "/missing", "Create: 2 No such file or directory"},
        {"relative/port", "Create: 2 No such file or directory"},
        {dir + "/dangling", "Create: 2 No such file or directory"},
        {dir, "Create: 21 Is a directory"},
        {fifo, "DCB: 25 Inappropriate ioctl for device"},
        {dir + "/plain.txt", "DCB: 25 Inappropriate ioctl for device"},
        {"/dev/null", "DCB: 25 Inappropriate ioctl for device"},
        {busy.slave, "Create: 16 Device or resource busy"},
    };
    const int before = openDescriptors();
    PosixSerialPort port;
    for (const Case& c : cases) {
        EXPECT_EQ(port.OpenPath(c.path, 901, 9600, {}), -1) << c.path;
        EXPECT_EQ(port.SerialLastError(), c.error) << c.path;
        EXPECT_EQ(port.SerialHandle(), 0) << c.path;
        EXPECT_EQ(openDescriptors(), before) << c.path;
    }
    // A COM number with no device behind it.
    ::setenv("PENNIX_EXTRA_PORTS", "", 1);
    EXPECT_EQ(port.SerialOpen(901, 9600, {}), -1);
    EXPECT_EQ(port.SerialLastError(), "Create: 2 No such file or directory");
    ::unsetenv("PENNIX_EXTRA_PORTS");
    EXPECT_EQ(openDescriptors(), before);

    (void)!::write(release[1], "r", 1);
    ::waitpid(holder, nullptr, 0);
    for (int fd : {held[0], held[1], release[0], release[1]}) ::close(fd);
    // Released: the same port opens now, and a second open of an open port closes it first.
    EXPECT_EQ(port.OpenPath(busy.slave, 901, 9600, {}), 0) << port.SerialLastError();
    EXPECT_EQ(port.OpenPath(busy.slave, 901, 9600, {}), 0) << port.SerialLastError();
    port.SerialClose();
}

TEST(SerialPort, AnotherUserWithoutPermissionIsRefused)
{
    Pty pty;
    ASSERT_EQ(::chmod(pty.slave.c_str(), 0600), 0);
    // As root the child drops to "nobody"; as anyone else the device is root's or our own 0600.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to switch to another user";
    EXPECT_EQ(OpenAsOtherUser(pty.slave, 65534), "Create: 13 Permission denied");
}

TEST(SerialPort, APeerThatGoesAwayReadsAsFailureAndOneThatNeverReadsDoesNotBlock)
{
    {
        Pty pty;
        PosixSerialPort port;
        ASSERT_EQ(port.OpenPath(pty.slave, 901, 115200, {}), 0) << port.SerialLastError();
        ASSERT_EQ(::write(pty.master, "before\n", 7), 7);
        EXPECT_EQ(ReadPort(port, 7), "before\n");
        // The kernel's hang-up drops what was still queued; the reads then fail, again and again.
        ASSERT_EQ(::write(pty.master, "queued", 6), 6);
        pty.Close();
        int last = 0;
        ReadPort(port, 100, &last);
        EXPECT_EQ(last, -1);
        std::uint8_t buf[256];
        EXPECT_EQ(port.SerialRead(buf, 256), -1);
        EXPECT_EQ(port.SerialClose(), 0);
    }
    {
        Pty pty;
        PosixSerialPort port;
        ASSERT_EQ(port.OpenPath(pty.slave, 901, 115200, {}), 0);
        const std::vector<std::uint8_t> block(4096, 'x');
        int total = 0, result = 0;
        // The peer never reads: the kernel's buffer fills and a write then accepts nothing.
        for (int i = 0; i < 64 && (result = port.SerialWrite(block.data(), 4096)) > 0; ++i) total += result;
        EXPECT_EQ(result, 0);
        EXPECT_GT(total, 0);
        EXPECT_EQ(port.SerialClose(), 0);
    }
}

TEST(SerialPort, TheListReadsTheDeviceTreeThenTheExtraPathsThatExist)
{
    // A device tree as the kernel lays it out: a UART-less ttyS0, a real ttyS1, a USB adapter with
    // its maker and product two levels up, a Bluetooth link, and a console with no device.
    const std::string root = test::currentHome().root;
    const std::string tty = root + "/class/tty", devices = root + "/devices";
    const auto port = [&](const std::string& name, const std::string& device, const char* type) {
        std::filesystem::create_directories(tty + "/" + name);
        if (!device.empty()) {
            std::filesystem::create_directories(device);
            std::filesystem::create_directory_symlink(device, tty + "/" + name + "/device");
        }
        if (type != nullptr) test::writeFile(tty + "/" + name + "/type", std::string(type) + "\n");
    };
    port("ttyS0", devices + "/serial0", "0");
    port("ttyS1", devices + "/serial1", "4");
    port("ttyUSB0", devices + "/usb1/1-1/1-1:1.0/ttyUSB0", nullptr);
    test::writeFile(devices + "/usb1/1-1/manufacturer", "FTDI\n");
    test::writeFile(devices + "/usb1/1-1/product", "FT232R USB UART\n");
    port("rfcomm0", devices + "/bt0", nullptr);
    port("console", "", nullptr);

    Pty pty;
    const std::vector<std::string> extra = {root + "/none", pty.slave, ""};
    EXPECT_EQ(PortListLines(ListSerialPorts(tty, extra)),
              (std::vector<std::string>{"COM101\tFTDI FT232R USB UART - USB Serial (/dev/ttyUSB0)",
                                        "COM301\tBluetooth Serial Port (/dev/rfcomm0)", "COM2\tSerial Port (/dev/ttyS1)",
                                        "COM902\tSerial Port (" + pty.slave + ")"}));
    EXPECT_TRUE(ListSerialPorts(root + "/nothing", {}).empty());
}

}  // namespace
}  // namespace pennix
