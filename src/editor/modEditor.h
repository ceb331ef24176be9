#pragma once
// The document table: the open documents (one clsEditorBox per slot), which one is active, their
// Untitled numbers, the program's mode, the window caption, the status bar texts, making, opening,
// saving, closing and activating documents, the timed save, and the Run dispatch.
//
// Everything outside the table (tabs, caption, alerts, balloons, dialogs, the recent-files list,
// the settings file, the run pipeline and the windows of later subsystems) is reached through the
// ports of DocumentPorts; the session hands them over.
//
// Slots: a slot's clsEditorBox is made the first time the slot is needed and kept until the table
// goes; at most kEditorSlotMax slots. The tab of slot i is tab index i. At least one document is
// open once pEditor_Init has run; before it every operation but pEditor_Init does nothing.
//
// Whether a close or an open first asks to save is the caller's decision (the prompt to save);
// the operations here act at once.

#include "editor/DocumentPorts.h"
#include "editor/EditorServices.h"
#include "editor/RunState.h"
#include "editor/clsEditorBox.h"
#include "run/TermCodes.h"
#include "ui/MenuCodes.h"
#include "ui/modTabStripRules.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pennix {

struct Settings;

enum EditorMode : int { kModePython = 0, kModeCircuitPython = 1, kModeGCode = 2, kModeText = 3 };

inline constexpr int kEditorSlotMax = 15;  // the highest DocNumMax

// One file type of the Open and Save As dialogs: the text the user sees and the pattern(s).
struct EditorFileFilter {
    std::string description;
    std::string pattern;
};
// "Python File (*.py)", "Text File (*.txt)", "All Files (*.*)" with *.py, *.txt, *.*, in that order.
const std::vector<EditorFileFilter>& EditorFileFilters();
inline constexpr const char* kOpenDialogTitle = "Open File";
inline constexpr const char* kSaveDialogTitle = "Save File As";

// What a local Python run starts: the program and its arguments for a runner that uses no shell,
// and the same as one line for the terminal and the run log.
struct RunCommand {
    std::string program;
    std::vector<std::string> arguments;
    std::string commandLine;
};

// The texts of the status bar, left to right, with the x at which each is drawn.
struct EditorStatusTexts {
    std::string position;  // "Col:00  Line:0001"
    std::string zoom;      // "Zoom:" + the view's zoom label
    std::string file;      // "FileBytes:0  FileLines:1"
    std::string lineEnds;  // "CRLF": files are always written so
    std::string mode;      // "Mode: Python", "Mode: Circuit Py", "Mode: G-Code", "Mode: Text"
};
inline constexpr int kStatusPositionX = 10;
inline constexpr int kStatusZoomX = 100;
inline constexpr int kStatusFileX = 160;
inline constexpr int kStatusLineEndsX = 310;
inline constexpr int kStatusModeX = 350;

// The ports the table calls out through (see DocumentPorts.h); each must outlive the table.
struct DocumentPorts {
    DocumentTabs& tabs;
    Alerts& alerts;
    FilePrompts& prompts;
    Workplace& workplace;
    RunDispatch& run;
    WindowRequests& windows;
    EditorServices& services;  // handed to every document for its input
};

// The mode for a file name or path by the extension of its last part (after its last "."),
// letter case ignored: "py" 0, "mpy" 1, "nc" 2, anything else 3. A name without a "." or ending
// in one keeps `currentMode`.
int ModeFromName(const std::string& name, int currentMode);
// "Mode: Python", "Mode: Circuit Py", "Mode: G-Code", "Mode: Text"; a mode outside 0..3 is Text.
std::string ModeStatusText(int mode);
// ".py", ".mpy", ".nc", ".txt" for [IDE Mode] Default 0..3; out of range is clamped.
std::string DefaultExtension(int mode);
// `"<pythonPath>" <options> "<appFolder>/run.py"`; the options are `optionsOveride` trimmed when
// that is longer than one character, else "-u".
std::string BuildCommandLine(const std::string& pythonPath, const std::string& optionsOveride,
                             const std::string& appFolder);
// The same as program and arguments (the options split at blanks).
RunCommand BuildRunCommand(const std::string& pythonPath, const std::string& optionsOveride,
                           const std::string& appFolder);
// The status bar of a document: caret column "00" (from 0), line "0000" (from 1), characters
// "#,###,##0", lines "##,##0".
EditorStatusTexts StatusTexts(const EditorStatus& status, std::int64_t charCount, const std::string& zoomLabel,
                              int mode);
// Seconds between timed saves for [Auto Save] TimedSave: 1 300, 2 600, 3 900; 0 (off) or any
// other value 0.
int TimedSavePeriod(int timedSave);

// Finds the mount point of a mounted volume by its name: `mountsText` is in the form of
// /proc/self/mounts; the first mount point under /media/, /run/media/ or /mnt/ whose last part is
// `name` (exactly) is the answer, "" when none.
std::string FindMountedVolume(const std::string& name, const std::string& mountsText);
// FindMountedVolume over this machine's /proc/self/mounts.
std::string MountedVolumeLookup(const std::string& name);
using VolumeLookup = std::function<std::string(const std::string& name)>;
// The folder that receives "code.py" for [Circuit Python] Drive (trimmed): an absolute path is the
// mount point itself when it is an existing folder; otherwise the volume of that name through
// `lookup` (a drive letter "E:" or "E:\" asks for "E"). "" when there is none, or Drive is empty.
std::string BoardFolder(const std::string& drive, const VolumeLookup& lookup);

class modEditor {
public:
    static constexpr int kActive = -1;  // slot argument: the active document

    enum class SaveRequest { Save, SaveAs };
    // Where a path to open came from. Dialog remembers its folder as the last folder; Recent
    // answers a missing file with message 7 rather than a notice.
    enum class OpenSource { Dialog, Recent, Drop, Explorer };
    // JustRunIt: the reply "No.  Just run it" to message 5.
    enum class RunSource { Command, JustRunIt };

    // `settings` and the ports must outlive the table. `userName` is shown in the caption when
    // [General] UserNameShow is on.
    modEditor(Settings& settings, DocumentPorts ports, std::string userName);
    ~modEditor();
    modEditor(const modEditor&) = delete;
    modEditor& operator=(const modEditor&) = delete;

    // Makes the start-up document "Untitled1" + the default extension in slot 0 and tells the
    // host the mode. Later calls do nothing.
    void pEditor_Init();

    // A new empty document "Untitled<n>" + the default extension in a new slot, n the lowest
    // number no open document holds (1 counts as held while one document is open). Returns 1, or
    // -1 after message 1 when DocNumMax documents are open (nothing kept).
    int pEditor_New();
    // Opens the file as a document; the empty untitled document in slot 0 is replaced by it.
    // The file is read before any document is made. Returns 1 when opened (a 0-byte file too);
    // -1 when: the same file (by any spelling) is open already (balloon); the table is full
    // (message 1); the file is missing (message 7 for Recent, else a notice); it is a folder, a
    // FIFO, a device, unreadable or over 64 MiB (a notice with the reason). Nothing is replaced
    // on failure.
    int pEditor_OpenPath(const std::string& path, OpenSource source);
    // The Open dialog in the last folder (else folder kind 3), then pEditor_OpenPath. A changed
    // filter becomes [Projects] ExtDfltIdx and that section is written. 0 when cancelled.
    int pEditor_OpenWithDialog();
    // Entry of the recent-files list: as pEditor_OpenPath with OpenSource::Recent.
    int pEditor_OpenRecent(const std::string& path);
    // Code sample 0..4 as a new document with the sample's name and no path (replacing the empty
    // untitled document in slot 0). Returns 1; 0 for another index; -1 after message 1.
    int pEditor_OpenSample(int index);

    // Save, or Save As (and Save of a document without a path): the dialog, in the last folder
    // (else folder kind 2), proposing the document's name. Returns the bytes written (0 for an
    // empty document, or when the dialog was cancelled); -1 when the write failed (a notice names
    // the file and the reason; path, name, edit count and changed mark stay) or when Save As
    // chose the path of another open document (balloon, nothing written).
    std::int64_t pEditor_Save(SaveRequest request, int slot = kActive);
    // Closes the document. The only open document is instead made a fresh "Untitled1" + default
    // extension. The highest open slot becomes active when the active one closed. Returns 1, or 0
    // for a slot that holds no open document.
    int pEditor_Close(int slot = kActive);
    // Makes the tab's document active (caption, mode). Returns 1, or 0 for an index that names no
    // open document.
    int pEditor_FileTabClick(int index);

    // Run of the active document (or of `slot`, which is activated first): G-code shows the
    // toolpath view; a document with neither path nor run-without-saving state raises message 5
    // (0, nothing runs) unless the source is JustRunIt; SaveOnRun saves an edited document to its
    // path; Circuit Python writes "code.py" to the board (else the "Upload Error" balloon);
    // Python writes "run.py" in the program's folder and starts the run state machine (message 4
    // first when PythonPath is empty). Returns 1 when dispatched.
    int pEditor_Run(RunSource source, int slot = kActive);
    // The 100 ms tick of the run state machine: state 1 becomes 2; at 2 the command line is built
    // and the interpreter started (state 0).
    void pEditor_RunTick();
    // The one-second tick of the timed save: a document edited since its counter was 0 is saved
    // to its own path TimedSavePeriod seconds after that edit (untitled ones are not). Failures
    // give a notice. The caller skips ticks while a file dialog is open.
    void pEditor_SecondTick();
    // Tells the table that the document's text may have changed: updates its changed mark (on
    // when it has edits and at least one character) and starts its timed-save counter.
    void pEditor_Edited(int slot = kActive);

    // ---- editing input ----

    // One key the main window received: Caps Lock, Shift and Ctrl alone do nothing; a shortcut of
    // the key table (modKeyTable.h) carries out its command; other keys with Ctrl or Alt, and
    // function keys without a command, do nothing; every other key goes to the active document
    // and to the keyboard sound, and the keys of "TFAMSX HRM" in order show the easter egg.
    // Returns 1 when the key was used, 0 when it did nothing.
    int pEditor_KeyDown(int keyCode, CapsLock caps, int shiftMask);
    // The editor pop-up's items: Undo, Cut/Copy/Paste with the desktop clipboard, Delete, copy to
    // and paste from local clipboards 1..3, Find, LibraryInfo, Comment/UncommentLines, insert 1..3
    // blank lines, ShowOutline, ShowClipboard. Returns 1 when the item was carried out, 0 for a
    // disabled item or one not in this menu.
    int pEditor_PopUpReturn(PopUpItem item);
    // Whether an item is enabled now (the selection, the clipboards' contents).
    bool pEditor_PopUpEnabled(PopUpItem item);
    // The items the pop-up lists, in order, with their captions.
    static const std::vector<std::pair<PopUpItem, std::string>>& PopUpItems();

    // ---- find (one state and one history for all documents) ----

    // A find step on the active document (pFind with the shared state); after the first step
    // that follows a new search, a found term joins the history. The result of "Error" when no
    // document is open.
    FindResult FindRun(FindStep step);
    FindState& pFindState() noexcept { return m_find; }
    // Remembers a term (see FindHistory::Add); the terms, the one added last first.
    void FindHistoryAdd(const std::string& term) { m_findHistory.Add(term); }
    std::vector<std::string> FindHistoryList() const { return m_findHistory.List(); }

    // The status bar texts of the active document.
    EditorStatusTexts pEditor_StatusTexts(const std::string& zoomLabel) const;
    // The caption text last given to the host.
    const std::string& pCaptionText() const noexcept { return m_caption; }

    // ---- queries ----
    int pSlotCount() const noexcept { return static_cast<int>(m_slots.size()); }
    int pOpenCount() const noexcept { return m_openCount; }
    int pActiveSlot() const noexcept { return m_active; }
    int pMode() const noexcept { return m_mode; }
    bool pInUse(int slot) const noexcept;
    // The document of an open slot (kActive: the active one); nullptr for any other.
    clsEditorBox* pDocument(int slot = kActive) noexcept;
    const clsEditorBox* pDocument(int slot = kActive) const noexcept;
    // The Untitled number a document holds, 0 when it has a name of its own or is not open.
    int pUntitledNumber(int slot) const noexcept;
    // DocNumMax (clamped to 3..15) minus the open documents; negative when DocNumMax was lowered.
    int pFreePlaces() const noexcept;
    int pDocsWithEdits() const noexcept;
    int pActiveEditCount() const noexcept;
    // A number naming one document for as long as it is open (a prompt's reply target): 0 for a
    // slot without an open document. pSlotOfDocument gives -1 once that document is closed.
    std::uint64_t pDocumentId(int slot) const noexcept;
    int pSlotOfDocument(std::uint64_t id) const noexcept;
    const std::string& pLastFolder() const noexcept { return m_lastFolder; }
    RunState pRunState() const noexcept { return m_runState; }
    // The command line of the last run start (the run log shows it).
    const std::string& pLastCommandLine() const noexcept { return m_lastCommandLine; }
    int pTimedSaveCount(int slot) const noexcept;

    // Replaces the lookup of the board's volume by name (default MountedVolumeLookup).
    void pSetVolumeLookup(VolumeLookup lookup) { m_volumeLookup = std::move(lookup); }

private:
    enum class DocKind { Startup, New, OpenPath, Sample };

    struct Slot {
        std::unique_ptr<clsEditorBox> box;
        bool inUse = false;
        int untitled = 0;          // the Untitled number held, 0 for none
        std::uint64_t id = 0;
        bool marked = false;       // the tab's changed mark as last sent
        std::int32_t seenEditCnt = 0;
        int timedCounter = 0;      // seconds since the first unsaved edit; 0 when idle
        int timedSaves = 0;
    };

    int Resolve(int slot) const noexcept;
    int DocNumMax() const noexcept;
    std::string NewUntitledName(int& number) const;
    // The slot a document of this kind goes into (== slot count for a new one), or -1 when full.
    int ChooseSlot(DocKind kind, bool& reuse) const noexcept;
    int MakeDocument(DocKind kind, const std::string& path, const std::string& name);
    void ResetSlotState(Slot& s);
    void SetCaptionFor(int slot);
    void RefreshMark(int slot, bool force);
    void NoteEdits(int slot);
    // Writes the document to `path` as its own; a notice on failure.
    std::int64_t SaveSlot(int slot, const std::string& path);
    // The open slot (other than `except`) whose document is this file, by canonical path; -1.
    int SlotWithFile(const std::string& path, int except) const;
    void StartRun();

    Settings& m_settings;
    DocumentPorts m_ports;
    std::string m_userName;
    std::vector<Slot> m_slots;
    int m_openCount = 0;
    int m_active = 0;
    int m_mode = kModePython;
    std::string m_caption;
    std::string m_lastFolder;
    std::uint64_t m_nextId = 1;
    RunState m_runState = RunState::Idle;
    std::string m_lastCommandLine;
    VolumeLookup m_volumeLookup;
    std::size_t m_eggPos = 0;  // keys of the easter-egg sequence matched so far
    FindState m_find;
    FindHistory m_findHistory;
};

}  // namespace pennix
