#include "platform/ChildProcess.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

extern char** environ;

namespace pennix {
namespace {

constexpr int kOutputPipeSize = 1 << 20;
constexpr std::size_t kFirstReadStep = 16384;

void closeFd(int& fd)
{
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// The process groups of children started and not yet reaped, for the exit paths below. Plain
// lock-free slots, because a crash signal handler reads them; a program runs a child or two at a
// time, and a child beyond the slots is still ended by its object as before.
constexpr int kGroupSlots = 64;
std::atomic<pid_t> g_liveGroups[kGroupSlots];

void RememberGroup(pid_t group)
{
    for (auto& slot : g_liveGroups) {
        pid_t expected = 0;
        if (slot.compare_exchange_strong(expected, group)) return;
    }
}

void ForgetGroup(pid_t group)
{
    for (auto& slot : g_liveGroups) {
        pid_t expected = group;
        if (slot.compare_exchange_strong(expected, 0)) return;
    }
}

// Async-signal-safe: atomic loads and kill() only.
void KillLiveGroups() noexcept
{
    for (auto& slot : g_liveGroups) {
        const pid_t group = slot.exchange(0);
        if (group > 0) ::kill(-group, SIGKILL);
    }
}

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction g_previousCrashAction[NSIG];

void OnCrashSignal(int signalNumber, siginfo_t* info, void*)
{
    KillLiveGroups();
    ::sigaction(signalNumber, &g_previousCrashAction[signalNumber], nullptr);
    // A fault raised by an instruction comes back on return and meets the previous action; a sent
    // one (kill, raise) must be sent again. It stays blocked until this handler returns.
    if (info == nullptr || info->si_code <= 0) ::raise(signalNumber);
}

class PosixChildProcess final : public ChildProcess {
public:
    ~PosixChildProcess() override
    {
        // An object that goes away must not leave its child running or unreaped; what an ended
        // child started in the background (a detached window) is not ours to end.
        if (pid_ > 0 && ended_)
            Reap();
        else if (pid_ > 0)
            Kill();
        ClosePipes();
    }

    int Start(const std::string& program, const std::vector<std::string>& arguments, ChildStdin input,
              std::string* reason) override
    {
        if (pid_ > 0) {
            if (reason) *reason = "A child is running already";
            return -1;
        }
        ClosePipes();
        exitStatus_ = -1;
        if (program.empty()) {
            // posix_spawn would report nothing useful for an empty path.
            if (reason) *reason = std::strerror(ENOENT);
            return -1;
        }
        struct stat info {};
        if (::stat(program.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            // Linux may start a folder's path as EACCES only after forking; say it plainly.
            if (reason) *reason = std::strerror(EACCES);
            return -1;
        }

        // A write to a child that closed its input must fail as a call (EPIPE), never end this
        // program. Pennix ignores SIGPIPE from start-up; a test or benchmark gets the same here.
        struct sigaction pipeAction {};
        if (::sigaction(SIGPIPE, nullptr, &pipeAction) == 0 && (pipeAction.sa_flags & SA_SIGINFO) == 0 &&
            pipeAction.sa_handler == SIG_DFL)
            std::signal(SIGPIPE, SIG_IGN);

        int out[2] = {-1, -1}, err[2] = {-1, -1}, in[2] = {-1, -1};
        auto fail = [&](int code) {
            for (int* p : {out, err, in}) {
                closeFd(p[0]);
                closeFd(p[1]);
            }
            if (reason) *reason = std::strerror(code);
            return -1;
        };
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return fail(errno);
        if (input == ChildStdin::Pipe && ::pipe2(in, O_CLOEXEC) != 0) return fail(errno);
        // Bigger pipes let a chatty child run on between polls; refused sizes are harmless.
        ::fcntl(out[0], F_SETPIPE_SZ, kOutputPipeSize);
        ::fcntl(err[0], F_SETPIPE_SZ, kOutputPipeSize);
        for (int fd : {out[0], err[0], in[1]})
            if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (input == ChildStdin::Pipe)
            posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        else
            posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);

        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t defaults;
        sigemptyset(&defaults);
        // We ignore SIGPIPE (and the quit signals may be caught); the child starts with defaults.
        for (int sig : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) sigaddset(&defaults, sig);
        sigset_t noMask;
        sigemptyset(&noMask);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        posix_spawnattr_setsigmask(&attr, &noMask);
        posix_spawnattr_setpgroup(&attr, 0);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);

        pid_t child = 0;
        const int rc = ::posix_spawn(&child, program.c_str(), &actions, &attr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
        if (rc != 0) return fail(rc);

        // The parent keeps only its own ends, so the pipes close once the child's side is gone.
        closeFd(out[1]);
        closeFd(err[1]);
        closeFd(in[0]);
        pid_ = child;
        RememberGroup(child);
        ended_ = false;
        outFd_ = out[0];
        errFd_ = err[0];
        inFd_ = in[1];
        return 0;
    }

    std::int64_t Read(ChildStream stream, std::string& out, std::size_t maxBytes) override
    {
        int& fd = stream == ChildStream::Stdout ? outFd_ : errFd_;
        if (fd < 0) return -1;
        std::int64_t total = 0;
        const std::size_t start = out.size();
        bool closed = false;
        while (static_cast<std::size_t>(total) < maxBytes) {
            // Straight into the caller's string (one copy less in a flood); a small first step keeps
            // the many empty polls of a quiet child cheap.
            const std::size_t step = std::min<std::size_t>(maxBytes - static_cast<std::size_t>(total),
                                                           total == 0 ? kFirstReadStep : maxBytes);
            out.resize(start + static_cast<std::size_t>(total) + step);
            const ssize_t n = ::read(fd, out.data() + start + total, step);
            if (n > 0) {
                total += n;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            // End of file or a read error: the pipe is done for good.
            closed = true;
            break;
        }
        out.resize(start + static_cast<std::size_t>(total));
        if (closed) {
            closeFd(fd);
            return total > 0 ? total : -1;
        }
        return total;
    }

    std::int64_t Write(const char* bytes, std::size_t size) override
    {
        if (inFd_ < 0) return -1;
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::write(inFd_, bytes + done, size - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            closeFd(inFd_);
            return -1;
        }
        return static_cast<std::int64_t>(done);
    }

    bool Exited() override
    {
        if (pid_ <= 0 || ended_) return true;
        siginfo_t info {};
        // WNOWAIT leaves the zombie: while it exists its pid and group id cannot be reused, so a
        // later Stop may still signal the group safely.
        if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
            if (errno != ECHILD) return false;
            ForgetGroup(pid_);
            pid_ = 0;
            return true;
        }
        if (info.si_pid != pid_) return false;
        ended_ = true;
        exitStatus_ = info.si_code == CLD_EXITED ? (info.si_status & 0xff) << 8 : (info.si_status & 0x7f);
        return true;
    }

    void Reap() override
    {
        if (pid_ <= 0 || !ended_) return;
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        ForgetGroup(pid_);
        pid_ = 0;
    }

    int ExitStatus() const override { return exitStatus_; }

    int Kill() override
    {
        if (pid_ <= 0) return 0;
        // The group id is the child's pid; it is still ours as long as the child is unreaped.
        const int signalled = ::kill(-pid_, SIGKILL) == 0 ? 1 : 0;
        if (!signalled && !ended_) ::kill(pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        if (!ended_) exitStatus_ = status;
        ForgetGroup(pid_);
        pid_ = 0;
        ended_ = false;
        return signalled;
    }

    void ClosePipes() override
    {
        closeFd(outFd_);
        closeFd(errFd_);
        closeFd(inFd_);
    }

    void WaitReadable(int timeoutMs) override
    {
        pollfd fds[2];
        nfds_t n = 0;
        for (int fd : {outFd_, errFd_})
            if (fd >= 0) fds[n++] = {fd, POLLIN, 0};
        // With both pipes closed this is a plain bounded pause.
        ::poll(n > 0 ? fds : nullptr, n, timeoutMs < 0 ? 0 : timeoutMs);
    }

    int pid() const override { return pid_; }

private:
    pid_t pid_ = 0;
    bool ended_ = false;  // the child has exited and waits, unreaped, as a zombie
    int exitStatus_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;
    int inFd_ = -1;
};

}  // namespace

std::unique_ptr<ChildProcess> MakeChildProcess()
{
    return std::make_unique<PosixChildProcess>();
}

void EndChildGroupsWithThisProcess()
{
    static std::atomic<bool> installed {false};
    if (installed.exchange(true)) return;
    std::atexit([] { KillLiveGroups(); });
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer keeps the crash signals to itself and ends the process with _exit, past atexit.
    __sanitizer_set_death_callback([] { KillLiveGroups(); });
#endif
    for (int signalNumber : kCrashSignals) {
        struct sigaction action {};
        action.sa_sigaction = OnCrashSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        ::sigaction(signalNumber, &action, &g_previousCrashAction[signalNumber]);
    }
}

}  // namespace pennix
