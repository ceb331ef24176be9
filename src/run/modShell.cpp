#include "run/modShell.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace pennix {
namespace {

constexpr int kStatusEveryPolls = 5;
constexpr int kCaptureWaitStepMs = 15;
constexpr int kExitStatusNotFound = 127;

std::int64_t steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A plain `sh -c` child that the caller waits for briefly and reaps, so nothing is left as a
// zombie; what it started in the background lives on by itself.
int RunDetached(const ChildProcessFactory& factory, const std::string& script)
{
    if (!factory) return -1;
    std::unique_ptr<ChildProcess> child = factory();
    if (!child || child->Start("/bin/sh", {"-c", script}, ChildStdin::DevNull) != 0) return -1;
    const std::int64_t until = steadyMs() + 2000;
    std::string sink;
    while (!child->Exited()) {
        if (steadyMs() >= until) {
            child->Kill();
            return -1;
        }
        child->WaitReadable(kCaptureWaitStepMs);
        child->Read(ChildStream::Stdout, sink, 65536);
        child->Read(ChildStream::Stderr, sink, 65536);
        sink.clear();
    }
    return 0;
}

}  // namespace

std::string RunStatusText(std::int64_t elapsedMs)
{
    char digits[32];
    std::snprintf(digits, sizeof digits, "%03lld", static_cast<long long>(std::max<std::int64_t>(0, elapsedMs)));
    return std::string("Proc Run ") + digits + "ms";
}

std::string StdinLine(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            // POSIX readers keep a CR as part of the line, so CR LF and a lone CR both end it.
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    if (out.empty() || out.back() != '\n') out += '\n';
    return out;
}

modShell::modShell(ChildProcessFactory factory, ShellTerminal& terminal, Clock clock)
    : factory_(std::move(factory)), terminal_(terminal), clock_(std::move(clock))
{
}

modShell::~modShell()
{
    if (child_) {
        // The listeners may be gone already; end quietly but leave nothing running.
        listeners_.clear();
        pShell_StopProcess();
    }
}

void modShell::addListener(RunEvents* listener)
{
    if (listener != nullptr && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void modShell::removeListener(RunEvents* listener)
{
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

std::int64_t modShell::Now() const
{
    return clock_ ? clock_() : steadyMs();
}

int modShell::pShell_RunProcess(const std::string& program, const std::vector<std::string>& arguments)
{
    // A second run replaces the first: leaving it would leak its child and its state.
    if (child_) pShell_StopProcess();

    errorText_.clear();
    errorSeen_ = false;
    exited_ = false;
    stdinQueue_.clear();
    stdinSent_ = 0;
    startTick_ = Now();
    elapsed_ = 0;
    terminal_.pUpdateRunStatus("Proc Start");

    std::unique_ptr<ChildProcess> child = factory_ ? factory_() : nullptr;
    std::string reason = "No process support";
    if (!child || child->Start(program, arguments, ChildStdin::Pipe, &reason) != 0) {
        errorText_ = reason;
        terminal_.pUpdateRunStatus("Proc Start Err");
        return -1;
    }
    for (RunEvents* l : listeners_) l->RunStarting();
    child_ = std::move(child);
    pid_ = child_->pid();
    statusTicks_ = 0;
    elapsed_ = Now() - startTick_;
    SetRunStatus();
    terminal_.pTaskTimerSet(kPollIntervalMs);
    return 0;
}

void modShell::SetRunStatus()
{
    terminal_.pUpdateRunStatus(RunStatusText(elapsed_));
}

std::int64_t modShell::ReadStream(ChildStream stream)
{
    chunk_.clear();
    const std::int64_t n = child_->Read(stream, chunk_, kReadBudget);
    if (chunk_.empty()) return n;
    const bool isErr = stream == ChildStream::Stderr;
    if (terminal_.TerminalShown()) terminal_.pUpdate(chunk_, isErr ? TermKind::Stderr : TermKind::Stdout);
    if (isErr) {
        errorSeen_ = true;
        for (RunEvents* l : listeners_) l->RunStderr(chunk_);
    }
    return static_cast<std::int64_t>(chunk_.size());
}

void modShell::pShell_PollPipes()
{
    if (!child_) return;
    // Checked before reading, so that output written just before the exit is still read below.
    if (!exited_) exited_ = child_->Exited();
    FlushStdin();
    const std::int64_t out = ReadStream(ChildStream::Stdout);
    if (!child_) return;  // a listener stopped the run
    const std::int64_t err = ReadStream(ChildStream::Stderr);
    if (!child_) return;
    elapsed_ = Now() - startTick_;
    if (++statusTicks_ >= kStatusEveryPolls) {
        statusTicks_ = 0;
        if (terminal_.TerminalShown()) SetRunStatus();
    }
    for (RunEvents* l : listeners_) l->RunPolled(err > 0);
    if (!child_) return;
    if (exited_ && out <= 0 && err <= 0) EndRun(RunEnd::Exited);
}

bool modShell::FlushStdin()
{
    if (!child_ || stdinSent_ >= stdinQueue_.size()) return true;
    const std::int64_t n = child_->Write(stdinQueue_.data() + stdinSent_, stdinQueue_.size() - stdinSent_);
    if (n < 0) {
        // The child closed its input: what is queued can never be read.
        stdinQueue_.clear();
        stdinSent_ = 0;
        return false;
    }
    stdinSent_ += static_cast<std::size_t>(n);
    if (stdinSent_ == stdinQueue_.size()) {
        stdinQueue_.clear();
        stdinSent_ = 0;
    }
    return true;
}

std::int64_t modShell::pShell_WriteStdIn(const std::string& text)
{
    if (!child_) return -1;
    if (!exited_) exited_ = child_->Exited();
    if (exited_) return -1;
    const std::string bytes = StdinLine(text);
    if (pendingInput() + bytes.size() > kStdinQueueMax) return -1;
    // An input pipe that an earlier write found closed refuses at once.
    if (child_->Write(bytes.data(), 0) < 0) return -1;
    if (stdinSent_ > 0) {
        stdinQueue_.erase(0, stdinSent_);
        stdinSent_ = 0;
    }
    stdinQueue_ += bytes;
    if (!FlushStdin()) return -1;
    return static_cast<std::int64_t>(bytes.size());
}

int modShell::pShell_StopProcess()
{
    if (!child_) return 0;
    // Also after the child itself has ended: what it started may still be writing.
    const int signalled = child_->Kill();
    EndRun(RunEnd::Stopped);
    return signalled;
}

void modShell::EndRun(RunEnd how)
{
    elapsed_ = Now() - startTick_;
    terminal_.pTaskTimerSet(0);
    std::unique_ptr<ChildProcess> child = std::move(child_);
    child->ClosePipes();
    child->Reap();
    pid_ = 0;
    stdinQueue_.clear();
    stdinSent_ = 0;
    if (terminal_.TerminalShown()) SetRunStatus();
    // Copied: a listener may add or remove listeners, or start the next run.
    const std::vector<RunEvents*> listeners = listeners_;
    if (how == RunEnd::Exited) {
        // waitpid's form: a normal exit keeps its code in the second byte, a signal in the low bits.
        const int status = child->ExitStatus();
        const int code = (status >= 0 && (status & 0x7f) == 0) ? ((status >> 8) & 0xff) : -1;
        for (RunEvents* l : listeners) l->RunExited(code);
    }
    for (RunEvents* l : listeners) l->RunEnded(how, errorSeen_);
}

int modShell::pShell_ExecCapture(const std::string& command, int timeoutMs)
{
    captured_.clear();
    if (!factory_) return -1;
    std::unique_ptr<ChildProcess> child = factory_();
    if (!child || child->Start("/bin/sh", {"-c", command}, ChildStdin::DevNull) != 0) return -1;

    const std::int64_t until = steadyMs() + std::max(0, timeoutMs);
    std::string out, err, partial;
    bool outOpen = true, errOpen = true, exited = false;
    auto takeLines = [&](bool final) {
        std::size_t from = 0;
        for (std::size_t nl; (nl = partial.find('\n', from)) != std::string::npos; from = nl + 1) {
            std::string line = partial.substr(from, nl - from);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (static_cast<int>(captured_.size()) < kCaptureLinesMax) captured_.push_back(std::move(line));
        }
        partial.erase(0, from);
        if (final && !partial.empty() && static_cast<int>(captured_.size()) < kCaptureLinesMax)
            captured_.push_back(partial);
        // Lines past the tenth are read (so the command never blocks) and forgotten.
        if (static_cast<int>(captured_.size()) >= kCaptureLinesMax) partial.clear();
    };
    for (;;) {
        if (steadyMs() >= until) {
            child->Kill();
            captured_.clear();
            return -1;
        }
        const bool wasExited = exited;
        if (!exited) exited = child->Exited();
        std::int64_t got = 0;
        if (outOpen) {
            out.clear();
            const std::int64_t n = child->Read(ChildStream::Stdout, out, kReadBudget);
            if (n < 0) outOpen = false;
            got += std::max<std::int64_t>(0, n);
            partial += out;
            takeLines(false);
        }
        if (errOpen) {
            err.clear();
            const std::int64_t n = child->Read(ChildStream::Stderr, err, kReadBudget);
            if (n < 0) errOpen = false;
            got += std::max<std::int64_t>(0, n);
        }
        if (exited && !outOpen && !errOpen) break;
        // Reaped and drained: something it left in the background may hold the pipes open.
        if (wasExited && got == 0) break;
        child->WaitReadable(kCaptureWaitStepMs);
    }
    takeLines(true);
    const int status = child->ExitStatus();
    if (status >= 0 && (status & 0x7f) == 0 && ((status >> 8) & 0xff) == kExitStatusNotFound) {
        captured_.clear();
        return -1;
    }
    return static_cast<int>(captured_.size());
}

std::string modShell::pShell_ExecLine(int index) const
{
    if (index < 0 || index >= static_cast<int>(captured_.size())) return {};
    return captured_[static_cast<std::size_t>(index)];
}

int modShell::pShell_OpenCmd()
{
    if (pShell_ExecCapture("command -v x-terminal-emulator", 3000) < 1) return -1;
    return RunDetached(factory_, "x-terminal-emulator >/dev/null 2>&1 &");
}

int modShell::pShell_OpenPowerShell()
{
    if (pShell_ExecCapture("command -v pwsh && command -v x-terminal-emulator", 3000) < 2) return -1;
    return RunDetached(factory_, "x-terminal-emulator -e pwsh -NoExit -Command "
                                 "'[console]::windowwidth=70; [console]::windowheight=20; "
                                 "[console]::BufferWidth=[console]::WindowWidth' >/dev/null 2>&1 &");
}

}  // namespace pennix
