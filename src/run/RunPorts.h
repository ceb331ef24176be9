#pragma once
// What the run pipeline asks of the screen and of the clock, one small interface per capability:
// the error display (the error windows over the editor, implemented by ctlCodeErrorDisplay) and the
// runner's poll timer (implemented by the window that owns the program's timers).

#include <string>

namespace pennix {

// The error line mark in the editor view and the two error windows.
class ErrorDisplay {
public:
    virtual ~ErrorDisplay() = default;
    // Marks line `lineNumber` (from 1; clamped to the document) of the document shown as the error
    // line: caret at its start, scrolled so the line is in sight.
    virtual void MarkErrorLine(int lineNumber) = 0;
    // The "Code Error" message window with this top text and message; then the red pop-up with the
    // error text. `marked` says whether a line was marked to place them by.
    virtual void ShowCodeError(const std::string& headline, const std::string& message, const std::string& errorText,
                               bool marked) = 0;
    // The "Code Error" message window without texts (a board's traceback); no pop-up, no mark.
    virtual void ShowBoardError() = 0;
    // Fades both windows out (the mark is the document's: the session removes it).
    virtual void CloseErrorWindows() = 0;
    // An error was shown (the error sound, when the settings want it).
    virtual void ErrorSound() {}
};

// The timer that drives the runner's polling.
class RunPollTimer {
public:
    virtual ~RunPollTimer() = default;
    // Non-zero: call Session::pRunPoll() every `intervalMs`; 0: stop calling it.
    virtual void SetRunPollInterval(int intervalMs) = 0;
};

}  // namespace pennix
