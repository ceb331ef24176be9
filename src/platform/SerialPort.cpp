/*
 * PosixSerialPort opens a tty path under an exclusive flock, makes it raw with 8 data bits, no
 * parity, one stop bit and no flow control, sets DTR as asked and clears RTS; every failing step
 * goes through Fail, which records the step and errno and closes the descriptor. Reads never
 * block, and writes retry for up to 100 ms in all. ListSerialPorts scans the sysfs tty entries,
 * numbers each path through PortNumberForPath, sorts by number and then appends the extra paths.
 */
#include "platform/SerialPort.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace pennix {

namespace {

// The rates with their own constant; any other goes through a custom divisor.
speed_t SpeedConstant(std::int32_t rate)
{
    // B0 tells OpenPath to set the rate through SetCustomBaud instead: 250000, for one, gives B0
    // here.
    switch (rate) {
    case 50: return B50;
    case 75: return B75;
    case 110: return B110;
    case 134: return B134;
    case 150: return B150;
    case 200: return B200;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 500000: return B500000;
    case 576000: return B576000;
    case 921600: return B921600;
    case 1000000: return B1000000;
    case 1152000: return B1152000;
    case 1500000: return B1500000;
    case 2000000: return B2000000;
    default: return B0;
    }
}

// A missing file gives "", since getline on a failed stream leaves the line empty.
std::string ReadLine(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

bool Exists(const std::string& path)
{
    struct stat st {};
    // An empty path is false without calling stat.
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool StartsWith(const std::string& text, const char* prefix)
{
    // rfind starting at 0 can only match at the start, so this tests the prefix alone.
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

std::string SerialErrorText(const char* step, int error)
{
    // A null description for an unknown errno leaves the text empty: ("Create: ", 2) gives
    // "Create: 2 No such file or directory".
    const char* text = strerrordesc_np(error);
    return std::string(step) + std::to_string(error) + " " + (text != nullptr ? text : "");
}

std::vector<std::string> ExtraSerialPorts()
{
    const char* list = std::getenv("PENNIX_EXTRA_PORTS");
    return SplitExtraPorts(list != nullptr ? list : "");
}

std::string SerialPortPath(std::int32_t portNumber)
{
    return PortPathForNumber(portNumber, ExtraSerialPorts());
}

PosixSerialPort::~PosixSerialPort()
{
    SerialClose();
}

int PosixSerialPort::Fail(const char* step, int error)
{
    lastError_ = SerialErrorText(step, error);
    // A failed open keeps nothing: a retry must not find its own descriptor in the way.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return -1;
}

int PosixSerialPort::SerialOpen(std::int32_t portNumber, std::int32_t baudRate, const SerialLineOptions& options)
{
    return OpenPath(SerialPortPath(portNumber), portNumber, baudRate, options);
}

int PosixSerialPort::OpenPath(const std::string& path, std::int32_t portNumber, std::int32_t baudRate,
                              const SerialLineOptions& options)
{
    // Reopening the same object first releases the old descriptor and its lock.
    SerialClose();
    portNumber_ = portNumber;
    // Stored before any check, so baudRate() reports the rate asked for even after a failed open;
    // 0 or a negative rate becomes 9600.
    baudRate_ = baudRate > 0 ? baudRate : 9600;
    // The name comes from the number even for an arbitrary path: 901 gives "COM901".
    portName_ = "COM" + std::to_string(portNumber);
    if (path.empty()) return Fail("Create: ", ENOENT);

    // No controlling terminal (a hang-up sends no SIGHUP) and no wait for a carrier.
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // fd_ is negative here, so Fail has nothing to close.
    if (fd_ < 0) return Fail("Create: ", errno);
    // TIOCEXCL does not stop root; the lock stops every other program that asks.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) return Fail("Create: ", errno == EWOULDBLOCK ? EBUSY : errno);

    termios tio{};
    if (::tcgetattr(fd_, &tio) != 0) return Fail("DCB: ", errno);
    ::cfmakeraw(&tio);
    // Clears the size, parity, two-stop-bit and hardware flow bits before CS8 sets 8 data bits.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    const speed_t speed = SpeedConstant(baudRate_);
    // A custom rate is set only after tcsetattr, since tcsetattr would otherwise overwrite the
    // termios2 speed.
    if (speed != B0) {
        ::cfsetispeed(&tio, speed);
        ::cfsetospeed(&tio, speed);
    }
    if (::tcsetattr(fd_, TCSANOW, &tio) != 0) return Fail("DCB: ", errno);
    if (speed == B0 && SetCustomBaud(fd_, baudRate_) != 0) return Fail("DCB: ", errno);
    // Set last, once the line is configured: further opens of this tty by non-root programs fail.
    if (::ioctl(fd_, TIOCEXCL) != 0) return Fail("DCB: ", errno);

    // Pseudo terminals have no modem lines: ENOTTY or EINVAL there is no failure.
    int dtr = TIOCM_DTR;
    // DTR follows the option, while RTS is always cleared.
    if (::ioctl(fd_, options.dtrEnable ? TIOCMBIS : TIOCMBIC, &dtr) != 0 && errno != ENOTTY && errno != EINVAL)
        return Fail("EscComm: ", errno);
    int rts = TIOCM_RTS;
    if (::ioctl(fd_, TIOCMBIC, &rts) != 0 && errno != ENOTTY && errno != EINVAL) return Fail("EscComm: ", errno);
    return 0;
}

int PosixSerialPort::SerialClose()
{
    // Closing a closed port succeeds and leaves portName_ alone.
    if (fd_ < 0) return 0;
    portName_.clear();
    // Dropping what is queued keeps close from waiting on a peer that never reads.
    ::tcflush(fd_, TCIOFLUSH);
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : -1;
}

int PosixSerialPort::SerialRead(std::uint8_t* buffer, int capacity)
{
    if (fd_ < 0 || buffer == nullptr || capacity <= 0) return 0;
    const ssize_t n = ::read(fd_, buffer, static_cast<std::size_t>(capacity));
    if (n > 0) return static_cast<int>(n);
    if (n == 0) return -1;  // the other end is gone
    // Nothing ready now reads as 0 bytes, so callers poll again rather than treating it as a
    // hang-up.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
    return -1;
}

int PosixSerialPort::SerialWrite(const std::uint8_t* data, int count)
{
    // A zero count returns 0 even when the port is closed.
    if (count <= 0) return 0;
    if (fd_ < 0 || data == nullptr) return -1;
    using Clock = std::chrono::steady_clock;
    // One deadline for the whole call, not for each write.
    const auto deadline = Clock::now() + std::chrono::milliseconds(100);
    int done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd_, data + done, static_cast<std::size_t>(count - done));
        if (n > 0) {
            done += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A partial write wins over the error: bytes already sent are reported as a count.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return done > 0 ? done : -1;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Out of time: returns what went out, possibly fewer than count or 0.
        if (left <= 0) break;
        pollfd p{fd_, POLLOUT, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready == 0) break;
        if (ready < 0 && errno != EINTR) return done > 0 ? done : -1;
        // Error or hang-up without writability ends the loop; POLLOUT alongside them means the
        // next write will tell.
        if (ready > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 && (p.revents & POLLOUT) == 0)
            return done > 0 ? done : -1;
    }
    return done;
}

std::vector<PortEntry> ListSerialPorts()
{
    return ListSerialPorts("/sys/class/tty", ExtraSerialPorts());
}

std::vector<PortEntry> ListSerialPorts(const std::string& sysTty, const std::vector<std::string>& extraPaths)
{
    std::vector<PortEntry> entries;
    // A missing directory gives no sysfs entries, but the extra paths are still listed.
    if (DIR* dir = ::opendir(sysTty.c_str())) {
        while (const dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name.empty() || name[0] == '.') continue;
            const std::string base = sysTty + "/" + name;
            // Only tty entries with a device link count as ports.
            if (!Exists(base + "/device")) continue;
            // Every ttyS is there whether or not a UART answers; type 0 means none does.
            const bool legacy = StartsWith(name, "ttyS") && name.size() > 4 &&
                                std::all_of(name.begin() + 4, name.end(), [](unsigned char c) { return std::isdigit(c); });
            // Only names of "ttyS" plus digits are checked: "ttyS0" is, while "ttyS" alone or
            // "ttySAC0" are not.
            if (legacy && ReadLine(base + "/type") == "0") continue;
            PortEntry entry;
            entry.path = "/dev/" + name;
            entry.number = PortNumberForPath(entry.path, extraPaths);
            // 0 means the fixed table gives this path no COM number, so it isn't listed.
            if (entry.number == 0) continue;
            if (StartsWith(name, "rfcomm"))
                entry.description = "Bluetooth Serial Port";
            else if (StartsWith(name, "ttyUSB") || StartsWith(name, "ttyACM"))
                entry.description = "USB Serial Device";
            else
                entry.description = "Serial Port";
            // A USB adapter: the maker and product of the USB device above the port.
            char resolved[PATH_MAX];
            // Walks up from the resolved device at most six levels, and the first level with a
            // product file names the port: maker "M" and product "P" give "M P - USB Serial", no
            // maker gives "P - USB Serial".
            if (::realpath((base + "/device").c_str(), resolved) != nullptr) {
                std::string up = resolved;
                for (int level = 0; level < 6 && up.size() > 1; ++level) {
                    const std::string product = ReadLine(up + "/product");
                    if (!product.empty()) {
                        const std::string maker = ReadLine(up + "/manufacturer");
                        entry.friendlyName = (maker.empty() ? "" : maker + " ") + product + " - USB Serial";
                        break;
                    }
                    // Drops the last component; "/sys" becomes "", which ends the loop.
                    up = up.substr(0, up.find_last_of('/'));
                }
            }
            entries.push_back(std::move(entry));
        }
        ::closedir(dir);
    }
    // Extras are appended after the sort, so they stay at the end in list order.
    std::sort(entries.begin(), entries.end(), [](const PortEntry& a, const PortEntry& b) { return a.number < b.number; });
    // A missing path is skipped but keeps its index, so the second listed path is always
    // kExtraPortBase + 1; at most 99 are taken.
    for (std::size_t i = 0; i < extraPaths.size() && i < 99; ++i) {
        if (!Exists(extraPaths[i])) continue;
        PortEntry entry;
        entry.path = extraPaths[i];
        entry.number = kExtraPortBase + static_cast<std::int32_t>(i);
        entry.description = "Serial Port";
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace pennix
