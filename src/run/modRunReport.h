#pragma once
// What a run of the user's program leaves behind: listening to the runner, it decodes standard
// error per run, reports the traceback that ended the run once (mark the line, show the two error
// windows, log one CODE_ERR), logs a clean run as "Run OK" and a start failure as SHELL_ERROR.
//
// When it reports: once, when the child has exited and its pipes are drained, never while it runs,
// so chained or handled tracebacks and any chunking of standard error give the answer of the whole
// stream decoded at once: the last traceback that names the program, with a line above 0. A child
// that exits 0, or writes no standard error, is "Run OK" whatever it printed. A run that Stop ends
// reports and logs nothing. Warnings, or tracebacks through library files only, of a child that
// fails give neither a CODE_ERR nor a "Run OK".

#include "run/RunEvents.h"
#include "run/modErrorDecoding.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace pennix {

class modCodeRunLog;

// The screen and the editor, as the report needs them. The host decides how.
class RunReportHost {
public:
    virtual ~RunReportHost() = default;
    // Makes the document that was run the active one again; false when it has been closed.
    virtual bool ActivateRunDocument() = 0;
    // Marks line `lineNumber` (from 1; the host clamps it to the document) of the active document as
    // the error line, caret at its start.
    virtual void MarkErrorLine(int lineNumber) = 0;
    // The "Code Error" message window with this top text and message; then the red pop-up with the
    // error text. `marked` says whether a line was marked to place them by.
    virtual void ShowCodeError(const std::string& headline, const std::string& message, const std::string& errorText,
                               bool marked) = 0;
    // The "Code Error" message window without texts (a board's traceback); no pop-up, no mark.
    virtual void ShowBoardError() = 0;
    // Removes the mark and fades both windows out.
    virtual void CloseErrorDisplay() = 0;
    // An error was shown (the error sound, when the settings want it).
    virtual void ErrorSound() {}
};

class modRunReport final : public RunEvents {
public:
    // Without `headlines` the report keeps a rotation of its own.
    modRunReport(RunReportHost& host, modCodeRunLog& log, ErrorHeadlines* headlines = nullptr);

    void RunStarting() override;
    void RunStderr(std::string_view bytes) override;
    void RunExited(int exitCode) override;
    void RunEnded(RunEnd how, bool errorSeen) override;

    // The full path of the run.py the next runs start, as given to the interpreter; only frames
    // quoting exactly this path are the program's. Empty: frames are matched by the name "run.py".
    void pRunProgramPath(const std::string& path);

    // The run dispatch: a run of `documentName` with `charCount` characters begins (sets the log's
    // run description), or its interpreter could not be started.
    void pRunLogStart(const std::string& documentName, std::int64_t charCount);
    void pRunStartFailed(const std::string& reason);
    // A board reported a traceback: the message window opens without texts.
    void pBoardTraceback();
    // F5, the terminal's Clear: removes the mark and closes both windows.
    void pCloseErrorDisplay();

    bool reported() const noexcept { return reported_; }
    int reports() const noexcept { return reports_; }
    const TracebackStreamDecoder& decoder() const noexcept { return decoder_; }

private:
    void Report();

    RunReportHost& host_;
    modCodeRunLog& log_;
    ErrorHeadlines ownHeadlines_;
    ErrorHeadlines* headlines_;
    TracebackStreamDecoder decoder_;
    std::string programPath_;
    int exitCode_ = -1;
    bool running_ = false;
    bool reported_ = false;
    int reports_ = 0;
};

}  // namespace pennix
