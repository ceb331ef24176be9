#pragma once
// The main window: owner of every other window, of the settings record and of the start-up and
// shutdown sequences. Later subsystems plug into it through its public operations.

#include "app/modFolders.h"
#include "app/modPrompts.h"
#include "editor/modEditor.h"
#include "language/modColorSchemes.h"
#include "app/modWindowGeometry.h"
#include "settings/SettingsRecord.h"
#include "settings/modIniFileJX.h"
#include "run/modShell.h"
#include "ui/frmMessage.h"

#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace pennix {

class frmAbout;
class ctlButtonGroup;
class ctlFormStyle;
class ctlTabGroup;
class ctlEditorView;
class frmColorSchemeProps;
class FileDialogs;
class frmTerminal;
class ctlCodeErrorDisplay;
class frmCodeRunLog;
class modCodeRunLog;
class modRunReport;

class frmWireDiagram final : public QWidget, public MessageOwner, private EditorHost {
    Q_OBJECT
public:
    // Whether the window's timers run by themselves. Tests that count ticks exactly drive the tick
    // handlers by hand instead.
    enum class Timers { Run, Manual };

    // The answer of the exit prompt. The prompt may answer later (it is a message window).
    enum class ExitAnswer { Proceed, Stay };
    using ExitPrompt = std::function<void(std::function<void(ExitAnswer)> reply)>;

    explicit frmWireDiagram(Timers timers = Timers::Run);
    ~frmWireDiagram() override;

    // Reads the settings, places the window and starts the timers. Call once, before show().
    void Form_Load();

    // The one exit routine: every close request (frame, Exit command, window manager, Alt+F4) comes
    // here. The exit prompt may refuse; otherwise shutdown runs, once, and the window closes.
    void pExitRequest();
    void setExitPrompt(ExitPrompt prompt) { exitPrompt_ = std::move(prompt); }

    // Starts tmrIniFile with the interval, or stops it when the interval is 0 or less.
    void pIniFileTmrEnable(int intervalMs);

    // Folder by kind (0..14), "" for kinds that name none.
    std::string FolderLookup(int kind) const;
    std::string FolderLookup(int kind) override { return std::as_const(*this).FolderLookup(kind); }
    const std::string& programFolderPath() const { return programFolder_; }
    // Creates the working folder "Pennix" (1: in Documents, 2: on the Desktop); 0 or -1.
    int pFormStartupMsgEvent(int event);
    // Puts a successfully opened file at the top of the recent-files list and stores the list.
    void pRecentFileAdd(const std::string& path);
    const modRecentFiles& recentFiles() const { return recentFiles_; }

    // Shows the About window over the main window (also the start-up splash).
    void pShowAbout();

    // The frame's second caption (the document path).
    void pSetCaption(const QString& text);
    // The Run button row for a mode: "Upload" in mode 1 (Circuit Python), "Run" otherwise.
    void pUpdateMode(int mode);
    // Tab strip work by task: 0 nothing, 1 add a raised tab, 2 delete, 3 set text and raise, 4 raise,
    // 5 move left, 6 move right, 7 changed mark on when text is "y".
    int pFileTabTask(int task, int index, const QString& text);
    void pUpdateFileTabRaised(int index);
    // Shows the shared message block in the message window at (100, 80) from this window.
    void pShowMessage();
    // The reply to a numbered alert (message 1..8, button 0 = leftmost).
    void pMsgReturn(int message, int button) override;
    // Balloon "This file is open already." at this window's corner + (100, 50).
    void pShowErrorMessage(const QString& ignored = {});
    // Arms the "Upload Error" balloon, shown at the next tmrEval tick.
    void pShowMessageForUpload(const QString& ignored = {});

    // Command dispatch: menu commands by number (sub-index for samples, recent files, folders).
    void pMenuEvents(int menu, int subIndex);
    // A pop-up menu's choice: kind 1 a document tab's menu (items 23..28), kind 2 the frame's menu.
    void pPopUpMenuReturn(QWidget* owner, int kind, int item, int tabIndex);
    // Asks before losing unsaved edits: 1 exit, 2 close the active document, 3 open the pending
    // code sample, 4 open a file through the Open dialog.
    void pPromptToSave(PromptAction action);
    // Files dropped on the window: the first non-empty one opens.
    void Form_OLEDragDrop(const std::vector<std::string>& paths);
    // The editor pop-up's choice (items 3..20, 34, 35; see modEditor::pEditor_PopUpReturn).
    void pEditorPopUpReturn(int item);
    // The editor pop-up while it is shown (an interim list until the drawn menus arrive).
    QMenu* editorPopUp() const { return editorPopUp_; }
    // Whether a press now would be the third click of a triple click.

    modEditor& editor() { return *editor_; }
    ctlEditorView* view() const { return view_; }
    modColorSchemes& colorSchemes() { return schemes_; }

    // ---- runs and the Terminal ----
    // The Terminal window, made at its first show; null before.
    frmTerminal* terminal() const;
    // Shows the Terminal docked to this window (making it the first time).
    void pTerminalShow();
    // The process runner. Its polling runs while a run is active, whether or not the Terminal shows.
    modShell& shell();
    // Told of every run, in the order added; remove a listener before it goes away.
    void addRunListener(RunEvents* listener);
    void removeRunListener(RunEvents* listener);

    // ---- the error display and the run log (made at Form_Load; null before) ----
    // The "Code Run Log" window (Ctrl+L), made the first time.
    void pShowRunLog();
    // A board's traceback began: the "Code Error" window opens without texts.
    void pBoardTraceback();
    modCodeRunLog* codeRunLog() const { return runLog_.get(); }
    modRunReport* runReport() const { return runReport_.get(); }
    ctlCodeErrorDisplay* errorDisplay() const;
    frmCodeRunLog* runLogWindow() const;
    // Makes scheme `index` (0..5 built in, 6..8 custom) the editor's, stores and writes [Editor].
    void pApplyColorScheme(int index);
    // The custom colour scheme editor at (left, top) from this window.
    void pShowColorSchemeProps(int left, int top);
    // The dialogs the window asks through (the real ones unless a test gives its own).
    void setFileDialogs(std::unique_ptr<FileDialogs> dialogs);
    FileDialogs& fileDialogs() { return *dialogs_; }

    // The routes of the window's controls. The window installs its own at Form_Load; subsystems built
    // later (and tests) may replace or wrap them. An empty one does nothing.
    struct Hooks {
        std::function<void()> run;                // Run button, F5
        std::function<void()> undo;               // Undo button
        std::function<void(int)> zoom;            // +1 zoom in, -1 zoom out
        std::function<void()> preferences;        // keypad preferences button
        std::function<void(bool)> menu;           // menu shown (true) or hidden (false)
        std::function<void(int)> tabClick;        // a document tab was pressed
        std::function<void(int)> tabMenu;         // a tab's disc or right click
        std::function<void()> framePopUpMenu;     // right click on the title bar
        std::function<void(int, int)> msgReturn;  // reply to a numbered alert (message, button)
    };
    Hooks& hooks() { return hooks_; }

    ctlFormStyle* frame() const { return frame_; }
    ctlTabGroup* tabStrip() const { return tabs_; }
    ctlButtonGroup* runButtons() const { return runRow_; }
    ctlButtonGroup* keypad() const { return keypad_; }
    bool menuOpen() const { return menuOpen_; }
    bool uploadErrorArmed() const { return uploadErrorArmed_; }

    Settings& settings() { return settings_; }
    modIniFileJX& iniFile() { return iniFile_; }
    const modFolders& folders() const { return folders_; }
    frmAbout* aboutWindow() const;
    bool startupRunning() const { return startupRunning_; }
    int shutdownCount() const { return shutdownCount_; }

    // Timer tick handlers; public so a test can drive exact tick counts.
    void tmrSec_Timer();
    void tmrEval_Timer();
    void tmrStartup_Timer();
    void tmrIniFile_Timer();

signals:
    // Emitted once, after shutdown has run.
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void StartupStage(int stage);
    void ResolveWorkingFolder();
    void PlaceWindow();
    WindowRect CurrentRect() const;
    void Form_Unload();
    void SetUpFrame();
    void SetUpControls();
    void FrameResized(int width, int height);
    void HideMenu();
    void ShowInterimMenu();
    void ShowTabMenu(int tabIndex);
    void CarryOut(PromptAction action);
    void EditorChanged();
    void LayOutSurface(int width, int height);
    int MessageSlot() const;

    // EditorHost: the document table's side of this window.
    void SetCaption(const std::string& text) override;
    void FileTabTask(int task, int index, const std::string& text) override;
    void RaiseMessage(int number, const std::string& insert) override;
    void ShowFileOpenAlready() override;
    void ArmUploadError() override;
    void Notice(const std::string& headline, const std::string& text) override;
    std::optional<std::string> AskOpenPath(const std::string& title, const std::string& folder,
                                           const std::vector<EditorFileFilter>& filters, int& filterIndex) override;
    std::optional<std::string> AskSavePath(const std::string& title, const std::string& folder, const std::string& name,
                                           const std::vector<EditorFileFilter>& filters) override;
    void RecentFileAdd(const std::string& path) override;
    void WriteSettings(std::uint32_t sections) override;
    void ModeChanged(int mode) override;
    void ActiveDocumentChanged(int slot) override;
    void TerminalShow() override;
    void TerminalRunStart() override;
    void TerminalText(const std::string& text, int kind) override;
    int StartProcess(const RunCommand& command, std::string* reason) override;
    // The Terminal's buttons and status bar follow the document mode.
    void TerminalModeChanged(int mode);
    // EditorHost: the error display and the run log.
    void CloseErrorWindows() override;
    void RunLogStart(const std::string& documentName, std::int32_t charCount) override;
    void RunLogShellError(const std::string& text) override;
    void ShowRunLog() override;
    void SetUpRunReport();
    void TearDownRunReport();
    // Makes the document of the last run start active again; false when it has been closed.
    bool ActivateRunDocument();
    // Removes the error mark from the document that holds it, shown or not.
    void ClearErrorMark();
    // EditorHost: editing input.
    int ClipboardSetText(const std::string& text, std::string* reason) override;
    int ClipboardGetText(std::string& text) override;
    void SystemAsterisk() override;
    void EditorPopUpRequest(int x, int y, bool libInfoOffered) override;
    void Zoom(int step) override;
    void OpenFileCommand() override;

    Settings settings_;
    modIniFileJX iniFile_{settings_};
    modFolders folders_;
    modRecentFiles recentFiles_;
    WindowGeometryTracker geometry_;

    Timers timerMode_;
    QTimer tmrSec_;
    QTimer tmrEval_;
    QTimer tmrStartup_;
    QTimer tmrIniFile_;

    int startupStage_ = 0;
    bool startupRunning_ = false;

    QPointer<frmAbout> about_;
    ctlFormStyle* frame_ = nullptr;
    ctlTabGroup* tabs_ = nullptr;
    ctlButtonGroup* runRow_ = nullptr;
    ctlButtonGroup* keypad_ = nullptr;
    Hooks hooks_;
    std::string programFolder_;  // known from the first moment: run.py and Pennix.ini live here
    std::unique_ptr<FileDialogs> dialogs_;
    std::unique_ptr<modEditor> editor_;
    modPrompts prompts_;
    ctlEditorView* view_ = nullptr;
    modColorSchemes schemes_{settings_};
    QPointer<frmColorSchemeProps> schemeProps_;
    // Declared in this order so the runner, destroyed first, can still reach its timer and terminal.
    QPointer<frmTerminal> terminal_;
    QTimer tmrRunPoll_;
    std::shared_ptr<ShellTerminal> runTerminal_;
    std::unique_ptr<modShell> shell_;
    // The log outlives the report and its window; the destructor removes the report from the
    // runner and deletes the window before any of them goes.
    std::unique_ptr<modCodeRunLog> runLog_;
    QPointer<ctlCodeErrorDisplay> errorDisplay_;
    std::unique_ptr<modRunReport> runReport_;
    QPointer<frmCodeRunLog> runLogWindow_;
    std::uint64_t runDocument_ = 0;  // the document of the last run start (modEditor::pDocumentId)
    clsEditorBox* markedBox_ = nullptr;  // the document holding the error mark (boxes outlive closes)
    std::uint64_t markedDocument_ = 0;
    int pendingSample_ = 0;
    std::uint64_t messageDocument_ = 0;  // the document a numbered alert was raised about
    std::function<void(ExitAnswer)> pendingExitReply_;
    bool menuOpen_ = false;
    bool borderDrag_ = false;
    bool uploadErrorArmed_ = false;
    QPointer<QMenu> editorPopUp_;

    ExitPrompt exitPrompt_;
    bool exitPending_ = false;
    bool unloadedFlag_ = false;
    bool inCloseEvent_ = false;
    int shutdownCount_ = 0;
};

}  // namespace pennix
