#pragma once
// Real peers for the serial tests: a pseudo-terminal pair made here, or two linked ones made by
// socat (which can be "unplugged" and "replugged" under the same path), and a count of this
// process's open descriptors.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <termios.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pennix::test {

inline int openDescriptors()
{
    int count = 0;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        while (::readdir(d) != nullptr) ++count;
        ::closedir(d);
    }
    return count;
}

// A pseudo terminal: the master end here, the slave end's path for the port.
struct Pty {
    int master = -1;
    std::string slave;
    Pty()
    {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0) slave = ::ptsname(master);
        // Raw, so that every byte value passes the master's own line discipline untouched.
        termios t{};
        ::tcgetattr(master, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(master, TCSANOW, &t);
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    }
    ~Pty() { Close(); }
    void Close()
    {
        if (master >= 0) ::close(master);
        master = -1;
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
    // Reads what arrives within `ms` until `want` bytes are in.
    std::string ReadMaster(std::size_t want, int ms = 2000)
    {
        std::string got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (got.size() < want && std::chrono::steady_clock::now() < end) {
            char buf[512];
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n > 0)
                got.append(buf, static_cast<std::size_t>(n));
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return got;
    }
};

// socat joining two pseudo terminals reachable as `a` and `b`.
struct Socat {
    std::string a, b;
    pid_t pid = -1;
    Socat(std::string pathA, std::string pathB) : a(std::move(pathA)), b(std::move(pathB)) { Start(); }
    ~Socat() { Stop(); }
    static bool Available() { return std::system("command -v socat >/dev/null 2>&1") == 0; }
    void Start()
    {
        pid = ::fork();
        if (pid == 0) {
            const std::string left = "pty,raw,echo=0,link=" + a;
            const std::string right = "pty,raw,echo=0,link=" + b;
            ::execlp("socat", "socat", left.c_str(), right.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        struct stat st {};
        for (int i = 0; i < 500 && (::stat(a.c_str(), &st) != 0 || ::stat(b.c_str(), &st) != 0); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Unplugs both ends: their masters close and the links go.
    void Stop()
    {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
        ::unlink(a.c_str());
        ::unlink(b.c_str());
    }
};

}  // namespace pennix::test
