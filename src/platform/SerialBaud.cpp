// termios2 lives in the kernel's headers, which clash with <termios.h>: kept apart here.
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cstdint>

namespace pennix {

int SetCustomBaud(int fd, std::int32_t baudRate)
{
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0) return -1;
    tio.c_cflag &= ~CBAUD;
    tio.c_cflag |= BOTHER;
    tio.c_ispeed = static_cast<speed_t>(baudRate);
    tio.c_ospeed = static_cast<speed_t>(baudRate);
    tio.c_cflag &= ~(CBAUD << IBSHIFT);
    tio.c_cflag |= BOTHER << IBSHIFT;
    return ioctl(fd, TCSETS2, &tio) == 0 ? 0 : -1;
}

}  // namespace pennix
