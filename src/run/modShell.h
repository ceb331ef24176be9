#pragma once
// The process runner: starts the user's program as a child with three pipes, polls its output into
// the terminal (standard output green, standard error red), passes standard input on, decides when
// the run is over and stops it. One run at a time. Also runs a command to capture its first output
// lines, and opens console windows.
//
// A run ends only when its child has been reaped and both pipes then read empty, or by Stop; a
// second start stops the first run as Stop does. Nothing here sleeps: the owner calls
// pShell_PollPipes() every kPollIntervalMs while the terminal's task timer is set.

#include "platform/ChildProcess.h"
#include "run/RunEvents.h"
#include "run/TermCodes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pennix {

// The runner's view of the terminal and of the poll timer's owner.
class ShellTerminal {
public:
    virtual ~ShellTerminal() = default;
    // Whether output is shown now; output read while it is not is dropped.
    virtual bool TerminalShown() const = 0;
    // Text of a kind (Stderr or Stdout).
    virtual void pUpdate(const std::string& text, TermKind updateType) = 0;
    // "Proc Start", "Proc Start Err", "Proc Run 015ms".
    virtual void pUpdateRunStatus(const std::string& status) = 0;
    // Non-zero: call pShell_PollPipes() every `intervalMs`; 0: stop calling it.
    virtual void pTaskTimerSet(int intervalMs) = 0;
};

class modShell {
public:
    static constexpr int kPollIntervalMs = 15;
    // At most this much is read from each pipe per poll; a full pipe makes the child wait.
    static constexpr std::size_t kReadBudget = std::size_t{1} << 20;
    // Input the child has not read yet is kept up to this size.
    static constexpr std::size_t kStdinQueueMax = std::size_t{1} << 20;
    static constexpr int kCaptureLinesMax = 10;
    static constexpr int kCaptureTimeoutMs = 10000;

    // Milliseconds from any fixed point (a steady clock when not given).
    using Clock = std::function<std::int64_t()>;

    modShell(ChildProcessFactory factory, ShellTerminal& terminal, Clock clock = {});
    // An active run is stopped as Stop does.
    ~modShell();
    modShell(const modShell&) = delete;
    modShell& operator=(const modShell&) = delete;

    // Listeners are told in the order added; a listener must be removed before it goes away.
    void addListener(RunEvents* listener);
    void removeListener(RunEvents* listener);

    // Starts `program` with `arguments` (raw bytes, no shell). An active run is stopped first.
    // Returns 0 with polling started, or -1 with the reason in pShell_GetErrorText() (no process,
    // no listener told of a start).
    int pShell_RunProcess(const std::string& program, const std::vector<std::string>& arguments);
    // One poll; does nothing when no run is active.
    void pShell_PollPipes();
    // Queues `text` for the child's standard input: CR LF and lone CR become LF, and LF is appended
    // when the text does not end in one. Returns the bytes queued, -1 when no run is active, the
    // child has exited or closed its input, or the queue would pass kStdinQueueMax.
    std::int64_t pShell_WriteStdIn(const std::string& text);
    // Ends the child and everything in its process group (also when only the child has ended and
    // something it started keeps the run going); no victory, no log. Returns 1 when the group was
    // signalled, 0 otherwise (also with no run active).
    int pShell_StopProcess();
    // The reason of the last failed start ("" after a good one).
    const std::string& pShell_GetErrorText() const { return errorText_; }

    // Runs `command` through /bin/sh -c with standard input from /dev/null, reading both outputs
    // while it runs, and keeps the first kCaptureLinesMax lines of its standard output. Returns the
    // lines kept (0..10); -1 when it cannot start, exits with 127 (command not found) or is still
    // running after `timeoutMs` (then its process group is killed). Blocks for at most the timeout.
    int pShell_ExecCapture(const std::string& command, int timeoutMs = kCaptureTimeoutMs);
    // A captured line (0-based), "" at or beyond the count.
    std::string pShell_ExecLine(int index) const;

    // A terminal window (x-terminal-emulator), detached. 0, or -1 when none could be opened.
    int pShell_OpenCmd();
    // The same running pwsh; -1 when pwsh or the terminal program is missing.
    int pShell_OpenPowerShell();

    bool pShell_Active() const { return child_ != nullptr; }
    // The running child's process (and group) id, 0 when none.
    int pShell_Pid() const { return pid_; }
    std::int64_t elapsedMs() const { return elapsed_; }
    bool errorSeen() const { return errorSeen_; }
    std::size_t pendingInput() const { return stdinQueue_.size() - stdinSent_; }

private:
    std::int64_t Now() const;
    std::int64_t ReadStream(ChildStream stream);
    bool FlushStdin();  // false when the child's input has closed
    void EndRun(RunEnd how);
    void SetRunStatus();

    ChildProcessFactory factory_;
    ShellTerminal& terminal_;
    Clock clock_;
    std::vector<RunEvents*> listeners_;

    std::unique_ptr<ChildProcess> child_;
    int pid_ = 0;
    bool exited_ = false;
    bool errorSeen_ = false;
    std::int64_t startTick_ = 0;
    std::int64_t elapsed_ = 0;
    int statusTicks_ = 0;
    std::string errorText_;
    std::string stdinQueue_;
    std::size_t stdinSent_ = 0;
    std::string chunk_;
    std::vector<std::string> captured_;
};

// "Proc Run " + elapsed with at least three digits + "ms".
std::string RunStatusText(std::int64_t elapsedMs);
// Text for a child's standard input as sent on POSIX: CR LF and CR become LF, LF appended.
std::string StdinLine(const std::string& text);

}  // namespace pennix
