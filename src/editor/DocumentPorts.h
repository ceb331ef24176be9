#pragma once
// What the document table asks of the rest of the program, one small interface per capability.
// Each is implemented by the piece that owns the capability: the tab strip and caption by the main
// window, alerts by the message window and balloons, file prompts by the platform's dialogs, the
// workplace and the run dispatch by the session, window requests by the windows that exist.
//
// The operations of WindowRequests and some of RunDispatch belong to windows built later; their
// defaults do nothing until those windows exist.

#include "run/TermCodes.h"
#include "ui/modMessages.h"
#include "ui/modTabStripRules.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pennix {

struct EditorFileFilter;
struct RunCommand;

// The tab strip and the frame's second caption.
class DocumentTabs {
public:
    virtual ~DocumentTabs() = default;
    // The frame's second caption.
    virtual void SetCaption(const std::string& text) = 0;
    // Tab strip work: Add, Delete, SetText, Raise, SetChangedMark ("y" on, anything else off).
    // `index` is the document's slot.
    virtual void FileTabTask(TabTask task, int index, const std::string& text) = 0;
    // The program's mode changed (also told once at pEditor_Init): Run row, Terminal buttons.
    virtual void ModeChanged(int mode) = 0;
    // The active document changed, or its text was replaced: show, lay out and redraw it.
    virtual void ActiveDocumentChanged(int slot) = 0;
};

// Telling the user something: numbered alerts, balloons and notices.
class Alerts {
public:
    virtual ~Alerts() = default;
    // Numbered alert; `insert` goes where the message takes one. The reply comes back to the
    // session (Session::pMsgReturn).
    virtual void RaiseMessage(MessageId number, const std::string& insert) = 0;
    // The balloon "This file is open already.".
    virtual void ShowFileOpenAlready() = 0;
    // Arms the "Upload Error" balloon, shown at the next 100 ms tick.
    virtual void ArmUploadError() = 0;
    // A short notice: a file not opened or not saved (naming it and the reason), bytes left out.
    virtual void Notice(const std::string& headline, const std::string& text) = 0;
};

// Asking the user for a file path.
class FilePrompts {
public:
    virtual ~FilePrompts() = default;
    // The Open dialog. `filterIndex` (1-based) is the filter shown first and receives the one in
    // use when the user confirmed. nullopt when cancelled.
    virtual std::optional<std::string> AskOpenPath(const std::string& title, const std::string& folder,
                                                   const std::vector<EditorFileFilter>& filters,
                                                   int& filterIndex) = 0;
    // The Save As dialog proposing `name` in `folder`; it asks before replacing a file itself.
    virtual std::optional<std::string> AskSavePath(const std::string& title, const std::string& folder,
                                                   const std::string& name,
                                                   const std::vector<EditorFileFilter>& filters) = 0;
    // Whether a dialog is open now: timed saves and run steps wait for it to close.
    virtual bool IsShowing() const = 0;
};

// Where things go: folders, the recent-files list and the settings file.
class Workplace {
public:
    virtual ~Workplace() = default;
    // Folder by kind (1 the program's folder, where "run.py" goes; 2 and 3 for the dialogs).
    virtual std::string FolderLookup(int kind) = 0;
    // A file opened successfully goes to the top of the recent-files list.
    virtual void RecentFileAdd(const std::string& path) = 0;
    // Writes these sections (SectionFlag bits) of the settings file.
    virtual void WriteSettings(std::uint32_t sections) = 0;
};

// The run pipeline, as Run dispatch drives it.
class RunDispatch {
public:
    virtual ~RunDispatch() = default;
    virtual void TerminalShow() = 0;
    // The terminal prepares for a run's output.
    virtual void TerminalRunStart() = 0;
    // The dispatch's own lines: the command line echo (Command), start failures and save errors
    // (Message).
    virtual void TerminalText(const std::string& text, TermKind kind) = 0;
    // F5: the error line, the error pop-up and the error message window go.
    virtual void CloseErrorWindows() = 0;
    // Starts the interpreter. Returns -1 with the system's reason when it could not start.
    virtual int StartProcess(const RunCommand& command, std::string* reason) = 0;
    // A run of the document in `slot` named `documentName` with `charCount` characters begins.
    virtual void RunLogStart(int slot, const std::string& documentName, std::int32_t charCount) = 0;
    virtual void RunLogShellError(const std::string& text) = 0;
    // Run in G-code mode.
    virtual void ShowToolpathView() {}
    // Ends the programs whose visible windows' titles begin with `titleStart` (any letter case).
    virtual void AutoClose(const std::string& /*titleStart*/) {}
};

// Windows and effects the document table asks for; each does nothing until its window exists.
class WindowRequests {
public:
    virtual ~WindowRequests() = default;
    // Zoom one step in (+1), out (-1) or back to 100 % (0).
    virtual void Zoom(int /*step*/) {}
    // Open a file (asks to save first).
    virtual void OpenFileCommand() {}
    virtual void ShowRunLog() {}
    virtual void ShowScreenshotWindow() {}
    virtual void ShowFindWindow() {}
    virtual void ShowDamageScreen() {}
    virtual void ShowEasterEgg() {}
    virtual void ShowOutline() {}
    virtual void ShowClipboards() {}
    virtual void OutlineClear() {}  // a document was closed
    virtual void StopEffects() {}   // amusement effects
    virtual void HideAutoComplete() {}
    // A key without Ctrl was pressed (auto-complete may close its list).
    virtual void AutoCompleteKeyPressed() {}
    // Every key that reaches a document, for the keyboard sound.
    virtual void KeyboardSound(int /*keyCode*/) {}
};

}  // namespace pennix
