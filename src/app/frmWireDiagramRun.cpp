// The main window's side of runs: the runner, its poll timer and the docked Terminal.
#include "app/frmWireDiagram.h"

#include "platform/ChildProcess.h"
#include "run/frmTerminal.h"
#include "run/frmTerminalProps.h"

namespace pennix {
namespace {

// The runner's view of the Terminal and of the poll timer, which lives here so that polling goes on
// while the Terminal is closed.
class RunTerminal final : public ShellTerminal {
public:
    RunTerminal(QPointer<frmTerminal>& terminal, QTimer& timer) : terminal_(terminal), timer_(timer) {}
    bool TerminalShown() const override { return terminal_ && terminal_->shownMark(); }
    void pUpdate(const std::string& text, TermKind updateType) override
    {
        if (TerminalShown()) terminal_->pUpdate(text, updateType);
    }
    void pUpdateRunStatus(const std::string& status) override
    {
        if (terminal_) terminal_->pUpdateRunStatus(status);
    }
    void pTaskTimerSet(int intervalMs) override
    {
        if (intervalMs > 0)
            timer_.start(intervalMs);
        else
            timer_.stop();
    }

private:
    QPointer<frmTerminal>& terminal_;
    QTimer& timer_;
};

}  // namespace

frmTerminal* frmWireDiagram::terminal() const
{
    return terminal_;
}

modShell& frmWireDiagram::shell()
{
    if (!shell_) {
        runTerminal_ = std::make_shared<RunTerminal>(terminal_, tmrRunPoll_);
        shell_ = std::make_unique<modShell>(MakeChildProcess, *runTerminal_);
        connect(&tmrRunPoll_, &QTimer::timeout, this, [this] { shell_->pShell_PollPipes(); });
    }
    return *shell_;
}

void frmWireDiagram::addRunListener(RunEvents* listener)
{
    shell().addListener(listener);
}

void frmWireDiagram::removeRunListener(RunEvents* listener)
{
    if (shell_) shell_->removeListener(listener);
}

void frmWireDiagram::pTerminalShow()
{
    if (!terminal_) {
        terminal_ = new frmTerminal(settings_, this);
        frmTerminal::Hooks& h = terminal_->hooks();
        h.sendInput = [this](const std::string& text) { return shell().pShell_WriteStdIn(text); };
        h.stop = [this] { shell().pShell_StopProcess(); };
        h.clearErrors = [this] { CloseErrorWindows(); };
        h.showCodeError = [this] { pBoardTraceback(); };
        h.writeSettings = [this](std::uint32_t flags) { WriteSettings(flags); };
    }
    if (editor_) terminal_->pUpdateMode(editor_->pMode());
    terminal_->pShow(this);
}

void frmWireDiagram::TerminalModeChanged(int mode)
{
    if (terminal_) terminal_->pUpdateMode(mode);
}

void frmWireDiagram::TerminalShow()
{
    pTerminalShow();
}

void frmWireDiagram::TerminalRunStart()
{
    if (!terminal_) return;
    if (editor_) terminal_->pUpdateMode(editor_->pMode());
    terminal_->pRunStart();
}

void frmWireDiagram::TerminalText(const std::string& text, TermKind kind)
{
    if (terminal_ && terminal_->shownMark()) terminal_->pUpdate(text, kind);
}

int frmWireDiagram::StartProcess(const RunCommand& command, std::string* reason)
{
    const int rc = shell().pShell_RunProcess(command.program, command.arguments);
    if (rc < 0 && reason) *reason = shell().pShell_GetErrorText();
    return rc;
}

}  // namespace pennix
