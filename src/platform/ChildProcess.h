#pragma once
// A child program connected by three pipes, in plain C++ types so that logic code can drive it
// (the runner is handed a ChildProcessFactory). The child runs in its own process group, so
// Kill() ends it together with everything it started. A reaped pid is never signalled.
//
// Nothing here blocks: reads take what is there, writes take what fits, the exit check does not
// wait. The one exception is Kill(), which waits for the killed child to be reaped (SIGKILL cannot
// be ignored, so that wait is short).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pennix {

enum class ChildStream { Stdout, Stderr };

// Where the child's standard input comes from.
enum class ChildStdin { Pipe, DevNull };

class ChildProcess {
public:
    virtual ~ChildProcess() = default;

    // Starts `program` (a path, no shell, no PATH search) with `arguments` after it. The environment
    // and working folder are inherited. Returns 0, or -1 with the system's reason (the strerror text,
    // "No such file or directory", "Permission denied") and no process. A second Start on a running
    // object returns -1. SIGPIPE, when still at its default, is ignored from here on in this process,
    // so that Write() reports a gone reader as -1.
    virtual int Start(const std::string& program, const std::vector<std::string>& arguments, ChildStdin input,
                      std::string* reason = nullptr) = 0;

    // Appends up to `maxBytes` bytes that wait in the stream's pipe to `out`. Returns the count read,
    // 0 when none waits, -1 when the pipe is closed (every writer gone) or was never opened.
    virtual std::int64_t Read(ChildStream stream, std::string& out, std::size_t maxBytes) = 0;

    // Writes as much of `bytes` into the child's standard input as the pipe takes now. Returns the
    // count written (0 when the pipe is full), -1 when there is no stdin pipe or the reader has gone.
    virtual std::int64_t Write(const char* bytes, std::size_t size) = 0;

    // Whether the child has ended. True also when none was started. An ended child is left
    // unreaped (so its process group id stays ours) until Reap() or Kill().
    virtual bool Exited() = 0;
    // The exit status in waitpid's form, once Exited() returned true after a start; -1 before.
    virtual int ExitStatus() const = 0;
    // Reaps a child that Exited() reported; anything else it started is left alone. Does nothing
    // for a running child.
    virtual void Reap() = 0;

    // Sends SIGKILL to the child's whole process group (also when only the child has ended and
    // something it started lives on) and reaps the child. Returns 1 when the group was signalled,
    // 0 when there was nothing to signal.
    virtual int Kill() = 0;

    // Closes all pipe ends held here (the child, if any, keeps running).
    virtual void ClosePipes() = 0;

    // Waits up to `timeoutMs` for output on either pipe or for both to close. Returns at once when
    // something is readable. For blocking helpers (command capture), never for the interface's loop.
    virtual void WaitReadable(int timeoutMs) = 0;

    // The child's process id (also its process group id), 0 when none is running.
    virtual int pid() const = 0;
};

using ChildProcessFactory = std::function<std::unique_ptr<ChildProcess>()>;

// This machine's implementation (posix_spawn, pipe2(O_CLOEXEC), non-blocking parent ends, 1 MB
// output pipes where allowed, own process group, SIGPIPE at its default in the child).
std::unique_ptr<ChildProcess> MakeChildProcess();

// Makes every way this process ends also end, with SIGKILL, the process group of each child it
// started and has not reaped or killed yet: exit() and returning from main (which also covers a
// toolkit that exits when its display connection breaks) and the crash signals SIGSEGV, SIGBUS,
// SIGFPE, SIGILL and SIGABRT, each of which then goes on to the action that was there before.
// Installs once per process; later calls do nothing. A SIGKILL of this process is not covered.
void EndChildGroupsWithThisProcess();

}  // namespace pennix
