#pragma once
// The program's state and how its parts meet, apart from any window: the settings record and file,
// the working folders and recent files, the colour schemes, the document table, the run pipeline
// (runner, terminal feed, traceback report, run log) and the error mark, and the prompt to save.
//
// main() makes one session and hands it to the main window. Windows turn events into calls here
// and paint what the session's objects hold; the session reaches the screen only through the
// ports given to Start (SessionPorts), each implemented by the window or platform piece that owns
// that capability. Timers live in windows and deliver ticks (pTick100ms, pTickSecond, pRunPoll),
// so tests drive time explicitly.
//
// Later subsystems (serial connection, serial monitor, G-code parse, find, outline, clipboards,
// sound, health bar) become members here, each with its own ports.

#include "app/modFolders.h"
#include "app/modPrompts.h"
#include "editor/DocumentPorts.h"
#include "editor/EditorServices.h"
#include "editor/modEditorClipboards.h"
#include "editor/modEditor.h"
#include "gcode/modGCodeActive.h"
#include "language/modAutoComplete.h"
#include "language/modColorSchemes.h"
#include "platform/ChildProcess.h"
#include "run/RunPorts.h"
#include "run/modCodeRunLog.h"
#include "run/modInterpreterSearch.h"
#include "run/modRunReport.h"
#include "run/modShell.h"
#include "run/modTerminalFeed.h"
#include "serial/modCommManager.h"
#include "settings/SettingsRecord.h"
#include "settings/modIniFileJX.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pennix {

// The windows the session opens beyond those the document table asks for; each does nothing until
// its window exists.
class SessionWindows : public WindowRequests {
public:
    // Shows the Terminal docked to the main window (making it the first time).
    virtual void ShowTerminal() {}
    // Run in G-code mode.
    virtual void ShowToolpathView() {}
    // A right-button release over the text: the editor's pop-up at surface pixel (x, y);
    // `libInfoOffered` adds "Show Library Info".
    virtual void ShowEditorPopUp(int /*x*/, int /*y*/, bool /*libInfoOffered*/) {}
    // The help window on a topic (help type), scrolled to the sub-topic heading when one is named,
    // at screen point (left, top).
    virtual void ShowHelp(int /*helpType*/, const std::string& /*subTopic*/, int /*left*/, int /*top*/) {}
    // The help pop-up: a text the calling window built, sized to fit, at screen point (left, top).
    virtual void ShowHelpPopUp(const std::string& /*caption*/, const std::string& /*text*/, int /*left*/,
                               int /*top*/) {}
    // The serial connection window (the Terminal's "Connect").
    virtual void ShowSerialConnection() {}
    // The serial monitor (View > Serial Terminal).
    virtual void ShowSerialMonitor() {}
    // "Show Library Info" of the editor pop-up: the auto-complete list at the remembered right-click
    // point.
    virtual void ShowAutoCompleteRemembered() {}

    // ---- the menus' windows (commands by number, frame pop-up items) ----
    // The main window's own: the colour picker (19), a console window detached (28, 29), the
    // frame's stay-on-top (frame item 44).
    virtual void ShowColorPicker() {}
    virtual void OpenConsoleWindow(bool /*powerShell*/) {}
    virtual void ToggleStayOnTop() {}
    // Windows later subsystems build; each does nothing until its window exists.
    virtual void ShowFileExplorer() {}         // 8, 23, frame item 33
    virtual void ShowDucky() {}                // 25, frame item 39
    virtual void ShowAiAssistant() {}          // 26, frame item 38
    virtual void ShowEditorDiagnostics() {}    // 30
    virtual void ShowSoundDiagnostics() {}     // 31
    virtual void ShowSoundProperties() {}      // 32
    virtual void ShowSystemWindowsList() {}    // 33
    virtual void ShowSystemProcessList() {}    // 34
    virtual void ShowGeneralDiagnostics() {}   // 57
    // Amusement effect 1..7 (35..41 start 3, 2, 1, 4, 5, 6, 7; 6 is the bouncing logo, 7 the
    // running figure, also frame items 42 and 43); colour shifting (42).
    virtual void StartEffect(int /*effect*/) {}
    virtual void StartColorShifting() {}
    virtual void ShowHealthBar() {}            // frame item 40
    virtual void ShowHealthItems() {}          // frame item 41
    virtual void ShowPictureStore() {}         // frame item 45
};

// The desktop's facilities a document's input uses: the system clipboard and the system sound.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;
    // The text with CR LF line ends; stored with the platform's own. 1, or -1 with the reason.
    virtual int ClipboardSetText(const std::string& text, std::string* reason) = 0;
    // The clipboard's text in `text`: its length, 0 when it holds no text, -1 without a clipboard.
    virtual int ClipboardGetText(std::string& text) = 0;
    // The "SystemAsterisk" sound: a keystroke was refused.
    virtual void SystemAsterisk() = 0;
};

// Everything the session reaches outside itself. Every port must outlive the session's use of it
// (until Shutdown, or the session's end).
struct SessionPorts {
    DocumentTabs& tabs;
    Alerts& alerts;
    FilePrompts& prompts;
    SessionWindows& windows;
    DesktopServices& desktop;
    ErrorDisplay& errors;
    RunPollTimer& pollTimer;
};

class Session final : private Workplace,
                      private RunDispatch,
                      private Alerts,
                      private WindowRequests,
                      private EditorServices,
                      private ShellTerminal,
                      private RunReportHost,
                      private CommTerminal {
public:
    // `programFolder` holds Pennix.ini and run.py; `makeChild` starts the user's programs;
    // `clock` gives the local time for the run log (SystemLocalTime when empty).
    Session(std::string programFolder, std::string userName, ChildProcessFactory makeChild,
            modCodeRunLog::Clock clock = {});
    // A run still going is stopped.
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Reads the settings file (`now` stamps a file it has to recreate). Call once, before Start.
    void Load(const std::string& now);
    // Connects the ports and opens the start-up document. Later calls do nothing.
    void Start(const SessionPorts& ports);
    bool started() const noexcept { return documents_ != nullptr; }
    // Stops a running program and lets go of the ports (their owners may go after this); ticks and
    // commands then reach no window. The documents stay readable until the session goes.
    void Shutdown();

    // ---- state ----
    Settings& settings() noexcept { return settings_; }
    modIniFileJX& iniFile() noexcept { return iniFile_; }
    const modFolders& folders() const noexcept { return folders_; }
    const modRecentFiles& recentFiles() const noexcept { return recentFiles_; }
    modColorSchemes& schemes() noexcept { return schemes_; }
    const std::string& programFolder() const noexcept { return programFolder_; }
    const std::string& userName() const noexcept { return userName_; }
    // The document table; only after Start.
    modEditor& documents() noexcept { return *documents_; }
    modShell& runner() noexcept { return shell_; }
    modTerminalFeed& terminal() noexcept { return terminal_; }
    modCodeRunLog& runLog() noexcept { return runLog_; }
    modRunReport& runReport() noexcept { return report_; }
    // The interpreter search's session side: its window port, pSetPath, the first-start scan.
    modInterpreterSearch& interpreterSearch() noexcept { return interpreterSearch_; }
    // The last G-code parse and its error window port (set by the window that implements it).
    modGCodeActive& gcode() noexcept { return gcode_; }
    // Parses the active document as G-code into gcode().result(); its first error is shown.
    void GCodeParseActive() { gcode_.GCodeParseActive(documents_ ? documents_->pDocument() : nullptr); }
    // The serial connection: made with the session, ticked by pTickComm, closed by pCommClose. Its
    // port (the platform's serial device) is set by whoever makes the session's windows.
    modCommManager& comm() noexcept { return comm_; }
    // Every 10 ms, from start-up on (the connection opens for a run even before its window shows).
    void pTickComm() { comm_.tick(); }
    // At program shutdown.
    void pCommClose() { comm_.pCommClose(); }
    // The next of the error windows' headlines, advancing the rotation that every kind of error
    // the session shows (tracebacks and G-code errors) shares.
    const char* pErrorDecoding_GetHeadline() noexcept { return headlines_.Next(); }

    // Folder by kind (0..14), "" for kinds that name none; kind 1 is the program's folder.
    std::string pFolderLookup(int kind) const;
    // Finds the working folder; makes one in Documents when there is none.
    void pResolveWorkingFolder(const ShellFolders& shell);
    // Creates the working folder "Pennix" (1: in Documents, 2: on the Desktop); 0 or -1.
    int pFormStartupMsgEvent(int event);
    // Puts a successfully opened file at the top of the recent-files list and stores the list.
    void pRecentFileAdd(const std::string& path);
    // Opens the files named on the command line as the Open dialog would, the last one active; each
    // bad one gets its notice. Stops at the first refusal of a full document table (one message).
    // Returns the count opened.
    int pOpenCommandLineFiles(const std::vector<std::string>& paths);
    // The interpreter search window (command 18, message 4, Preferences' "Find Paths").
    void pShowInterpreterSearch() { interpreterSearch_.pShow(); }
    // Help for any window: a topic of the help window, or a text in the help pop-up.
    void pShowHelp(int helpType, const std::string& subTopic, int left, int top);
    void pShowHelpPopUp(const std::string& caption, const std::string& text, int left, int top);
    // The G-code viewer's share of the error display and the sound: marks a line as a traceback's
    // error line is marked (so Clear and F5 remove it), and a short tone; the tone does nothing
    // until the sound module lands and fills it.
    void pMarkErrorLine(int lineNumber) { MarkErrorLine(lineNumber); }
    void pWoSound_PlayTone(int /*frequencyHz*/, int /*durationMs*/) {}
    // The three local clipboards (the editor's copies and pastes, the Clipboards window's view).
    modEditorClipboards& clipboards() noexcept { return clipboards_; }
    // "Save All" of the Clipboards window: the Save dialog, then the file (a failure is noticed).
    std::int64_t pClipboardsSaveAll();
    // Writes these sections (SectionFlag bits) of the settings file.
    void pWriteSettings(std::uint32_t sections) { iniFile_.IniFileWriteSections(sections); }

    // ---- auto-complete ----
    // The library table, its status and the pending pop-up (its windows port is set by the main
    // window: autoComplete().setWindows).
    modAutoComplete& autoComplete() noexcept { return autoComplete_; }
    // The pop-up delay ran out: the list opens at the active document's caret as the view shows it
    // now.
    void pAutoCompleteTimerFired();
    // A click in the text, a document switch, open or close: no pending pop-up, no list.
    void pAutoCompleteCancel();

    // ---- ticks ----
    // Every 100 ms: the settings file's delayed writes, then the run steps (waiting while a file
    // dialog is open).
    void pTick100ms();
    // Every second: the timed saves (waiting while a file dialog is open).
    void pTickSecond();
    // While the poll timer runs: one poll of the running program.
    void pRunPoll();

    // ---- commands ----
    // Menu commands by number that need no window (0..7 and 12; the others belong to windows and
    // return false). True when the command was the session's.
    bool pMenuEvents(MenuCommand menu, int subIndex);
    // The menu commands that open windows or act on the active document (8, 10, 11, 13, 19..43, 57;
    // src/app/SessionMenus.cpp). True when the command was one of them.
    bool pMenuWindowCommand(MenuCommand menu);
    // A choice of the frame's pop-up menu (items 33..46). True when the item was one of them.
    bool pFramePopUpChoice(PopUpItem item);
    // The prompt to save for an action that would lose edits; exit goes through pExitPrompt.
    void pPromptToSave(PromptAction action);
    // The exit question: `reply(true)` when the program may end, now or when message 2 is answered.
    void pExitPrompt(std::function<void(bool proceed)> reply);
    // The reply to a numbered alert (button 0 = leftmost).
    void pMsgReturn(MessageId message, int button);
    // The code sample a later OpenSample prompt opens.
    void pSetPendingSample(int index) noexcept { pendingSample_ = index; }
    // Removes the error mark (F5, the Terminal's Clear, any error window's close) and closes both
    // error windows.
    void pCloseErrorDisplay();
    // The error mark as the document table sees it: the document holding it (0: none).
    std::uint64_t markedDocument() const noexcept { return markedDocument_; }
    // Removes the mark when the document that held it has been closed.
    void pForgetClosedMark();
    // The Terminal's input line and Stop.
    std::int64_t pSendInput(const std::string& text) { return shell_.pShell_WriteStdIn(text); }
    void pStopRun() { shell_.pShell_StopProcess(); }

private:
    // Workplace
    std::string FolderLookup(int kind) override { return pFolderLookup(kind); }
    void RecentFileAdd(const std::string& path) override { pRecentFileAdd(path); }
    void WriteSettings(std::uint32_t sections) override { pWriteSettings(sections); }
    // RunDispatch
    void TerminalShow() override;
    void TerminalRunStart() override;
    void TerminalText(const std::string& text, TermKind kind) override;
    void CloseErrorWindows() override { pCloseErrorDisplay(); }
    int StartProcess(const RunCommand& command, std::string* reason) override;
    void RunLogStart(int slot, const std::string& documentName, std::int32_t charCount) override;
    void RunLogShellError(const std::string& text) override { report_.pRunStartFailed(text); }
    void ShowToolpathView() override;
    // Alerts: the session remembers which document a question was about.
    void RaiseMessage(MessageId number, const std::string& insert) override;
    void ShowFileOpenAlready() override;
    void ArmUploadError() override;
    void Notice(const std::string& headline, const std::string& text) override;
    // WindowRequests: Open is the session's own (it asks to save first); the rest go to the windows.
    void OpenFileCommand() override { pPromptToSave(PromptAction::OpenDialog); }
    void Zoom(int step) override { windows().Zoom(step); }
    void ShowRunLog() override { windows().ShowRunLog(); }
    void ShowScreenshotWindow() override { windows().ShowScreenshotWindow(); }
    void ShowFindWindow() override { windows().ShowFindWindow(); }
    void ShowDamageScreen() override { windows().ShowDamageScreen(); }
    void ShowEasterEgg() override { windows().ShowEasterEgg(); }
    void ShowOutline() override { windows().ShowOutline(); }
    void ShowClipboards() override { windows().ShowClipboards(); }
    void OutlineClear() override { windows().OutlineClear(); }
    void StopEffects() override { windows().StopEffects(); }
    void HideAutoComplete() override { pAutoCompleteCancel(); }
    void AutoCompleteKeyPressed() override { autoComplete_.pAutoComplete_CloseAll(); }
    void KeyboardSound(int keyCode) override { windows().KeyboardSound(keyCode); }
    // EditorServices (what a document asks while it handles input)
    int ClipboardSetText(const std::string& text, std::string* reason) override;
    int ClipboardGetText(std::string& text) override;
    void SystemAsterisk() override;
    void EditorPopUpRequest(int x, int y, bool libInfoOffered) override;
    bool AutoCompleteIsLibrary(const std::string& word) override { return autoComplete_.pAutoComplete_FindLibrary(word) > 0; }
    void AutoCompleteTimerStart(const std::string& word, int x, int y) override;
    void AutoCompleteTimerStop() override { autoComplete_.pAutoComplete_TimerStop(); }
    void ShowLibInfo(const std::string& word, int x, int y) override;
    void LocalClipboardAdd(int number, const std::string& text) override;
    bool LocalClipboardGet(int number, std::string& text) override;
    int LocalClipboardCount(int number) override { return clipboards_.pGetTextCnt(number); }
    // ShellTerminal: the runner's output goes into the terminal feed.
    bool TerminalShown() const override { return terminal_.shown(); }
    void pUpdate(const std::string& text, TermKind kind) override { terminal_.pUpdate(text, kind); }
    void pUpdateRunStatus(const std::string& status) override { terminal_.pUpdateRunStatus(status); }
    void pTaskTimerSet(int intervalMs) override;
    // RunReportHost: the report's view of the documents and the error display.
    bool ActivateRunDocument() override;
    void MarkErrorLine(int lineNumber) override;
    void ShowCodeError(const std::string& headline, const std::string& message, const std::string& errorText,
                       bool marked) override;
    void ShowBoardError() override;
    void CloseErrorDisplay() override { pCloseErrorDisplay(); }
    void ErrorSound() override;

    // CommTerminal: the connection's status and board bytes go to the terminal feed.
    bool CommTerminalShown() const override { return terminal_.shown(); }
    void pUpdateComStatus(const std::string& status, std::uint32_t colour, int baud) override
    {
        terminal_.pUpdateComStatus(status, colour, baud);
    }
    int pAddRxData(const std::uint8_t* ring, int ringSize, int& ioReadPos, int count) override
    {
        return terminal_.pAddRxData(ring, ringSize, ioReadPos, count);
    }

    // The windows while the ports are attached; afterwards one that does nothing.
    SessionWindows& windows() noexcept { return attached_ ? ports_->windows : noWindows_; }
    void CarryOut(PromptAction action);
    int MessageSlot() const;
    void ClearErrorMark();

    std::string programFolder_;
    std::string userName_;
    Settings settings_;
    modIniFileJX iniFile_{settings_};
    modFolders folders_;
    modRecentFiles recentFiles_;
    modColorSchemes schemes_{settings_};
    modPrompts prompts_;
    modTerminalFeed terminal_{settings_};
    // The log outlives the report; the runner goes first of the three (its destructor may still
    // tell the report that the run ended).
    modCodeRunLog runLog_;
    // The headline rotation of the error windows: the first error after start-up gets the first.
    ErrorHeadlines headlines_;
    modRunReport report_;
    modShell shell_;
    modInterpreterSearch interpreterSearch_{settings_, [this](std::uint32_t sections) { pWriteSettings(sections); }};
    modGCodeActive gcode_;
    modCommManager comm_{settings_, [this](std::uint32_t sections) { pWriteSettings(sections); }};
    modAutoComplete autoComplete_{settings_.AutoComplete};
    modEditorClipboards clipboards_{settings_.Clipboards};
    std::unique_ptr<modEditor> documents_;
    std::unique_ptr<SessionPorts> ports_;
    bool attached_ = false;  // from Start until Shutdown: the ports' owners are alive
    SessionWindows noWindows_;

    std::uint64_t runDocument_ = 0;     // the document of the last run start (modEditor::pDocumentId)
    clsEditorBox* markedBox_ = nullptr; // the document holding the error mark (boxes outlive closes)
    std::uint64_t markedDocument_ = 0;
    std::uint64_t messageDocument_ = 0; // the document a numbered alert was raised about
    int pendingSample_ = 0;
    std::function<void(bool)> pendingExitReply_;
};

}  // namespace pennix
