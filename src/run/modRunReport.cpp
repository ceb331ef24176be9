/*
 * Follows one run at a time through the RunEvents calls. RunStarting resets the traceback decoder
 * with the program path given last. RunStderr feeds it only while a run is open, and RunExited
 * keeps the exit code. RunEnded then finishes the decoding and either logs a clean run or calls
 * Report, which marks the line, shows the error and logs it. The p-methods pass straight through
 * to the log or the host.
 */
#include "run/modRunReport.h"

#include "run/modCodeRunLog.h"

namespace pennix {

// With null `headlines` the pointer takes the report's own member, so Report always has a rotation
// to draw from.
modRunReport::modRunReport(RunReportHost& host, modCodeRunLog& log, ErrorHeadlines* headlines)
    : host_(host), log_(log), headlines_(headlines ? headlines : &ownHeadlines_)
{
}

void modRunReport::RunStarting()
{
    // Texts of the previous run must never show up in this run's windows.
    decoder_.SetProgramPath(programPath_);
    decoder_.Reset();
    // It stays -1 when RunExited never comes, which counts as a failing exit below.
    exitCode_ = -1;
    running_ = true;
    reported_ = false;
}

void modRunReport::pRunProgramPath(const std::string& path)
{
    programPath_ = path;
}

void modRunReport::RunStderr(std::string_view bytes)
{
    if (running_) decoder_.Feed(bytes);
}

void modRunReport::RunExited(int exitCode)
{
    exitCode_ = exitCode;
}

void modRunReport::RunEnded(RunEnd how, bool errorSeen)
{
    // A second end of the same run is ignored.
    if (!running_) return;
    running_ = false;
    // The user ended it: what it printed so far is not why it ended.
    if (how != RunEnd::Exited) return;
    decoder_.Finish();
    // Exit 1 with standard error seen reports; exit 0 with standard error seen logs "Run OK".
    if (exitCode_ == 0 || !errorSeen) {
        log_.pCodeRunLog_Add(RunLogKind::CodeRunOk, {}, -1);
        return;
    }
    Report();
}

void modRunReport::Report()
{
    const int line = decoder_.LineNumber();
    // No program frame, or no line above 0: nothing is logged at all.
    if (!decoder_.ProgramFrameSeen() || line <= 0) return;
    reported_ = true;
    ++reports_;
    const bool marked = host_.ActivateRunDocument();
    // Only a document that could be activated gets its line marked, and `marked` tells the windows
    // so.
    if (marked) host_.MarkErrorLine(line);
    const std::string message = ErrorMessageText(decoder_.ErrorText(), decoder_.CodeLine());
    const char* headline = headlines_->Next();
    host_.ErrorSound();
    host_.ShowCodeError(headline, message, decoder_.ErrorText(), marked);
    log_.pCodeRunLog_Add(RunLogKind::CodeErr, message, -1);
}

void modRunReport::pRunLogStart(const std::string& documentName, std::int64_t charCount)
{
    log_.pCodeRunLog_Add(RunLogKind::CodeRunStart, documentName, charCount);
}

void modRunReport::pRunStartFailed(const std::string& reason)
{
    log_.pCodeRunLog_Add(RunLogKind::ShellError, reason, -1);
}

void modRunReport::pBoardTraceback()
{
    host_.ShowBoardError();
}

void modRunReport::pCloseErrorDisplay()
{
    host_.CloseErrorDisplay();
}

}  // namespace pennix
