// The main window's run windows: the docked Terminal, the error display over the editor and the
// "Code Run Log" window. Each paints what the session holds; the run itself never passes here.
#include "app/frmWireDiagram.h"

#include "editor/ctlEditorView.h"
#include "run/ctlCodeErrorDisplay.h"
#include "run/frmCodeRunLog.h"
#include "run/frmTerminal.h"

namespace pennix {

void frmWireDiagram::SetUpRunWindows()
{
    if (errorDisplay_ || !view_) return;
    errorDisplay_ = new ctlCodeErrorDisplay(this, view_);
    // Closing either error window closes the whole display, the mark included.
    errorDisplay_->setDisplayClosed([this] { session_.pCloseErrorDisplay(); });
    // No error sound is set: the display's sound hook stays silent until sounds exist.
}

frmTerminal* frmWireDiagram::terminal() const
{
    return terminal_;
}

ctlCodeErrorDisplay* frmWireDiagram::errorDisplay() const
{
    return errorDisplay_;
}

frmCodeRunLog* frmWireDiagram::runLogWindow() const
{
    return runLogWindow_;
}

void frmWireDiagram::SetRunPollInterval(int intervalMs)
{
    if (intervalMs > 0)
        tmrRunPoll_.start(intervalMs);
    else
        tmrRunPoll_.stop();
}

void frmWireDiagram::pTerminalShow()
{
    if (!terminal_) {
        terminal_ = new frmTerminal(settings(), session_.terminal(), this);
        frmTerminal::Hooks& h = terminal_->hooks();
        h.sendInput = [this](const std::string& text) { return session_.pSendInput(text); };
        h.stop = [this] { session_.pStopRun(); };
        h.clearErrors = [this] { session_.pCloseErrorDisplay(); };
        h.writeSettings = [this](std::uint32_t flags) { session_.pWriteSettings(flags); };
        h.connect = [this](int, int) { pShowSerialConnection(); };
        h.helpShow = [this](int helpType) { pShowHelpFrom(terminal_, helpType, "", 100, 50); };
    }
    if (session_.started()) session_.terminal().pUpdateMode(editor().pMode());
    terminal_->pShow(this);
}

void frmWireDiagram::pShowRunLog()
{
    if (!runLogWindow_) {
        runLogWindow_ = new frmCodeRunLog(session_.runLog(), settings(), this);
        runLogWindow_->setSectionWriter([this](std::uint32_t flags) { session_.pWriteSettings(flags); });
    }
    runLogWindow_->pShow(this);
}

void frmWireDiagram::pBoardTraceback()
{
    session_.runReport().pBoardTraceback();
}

}  // namespace pennix
