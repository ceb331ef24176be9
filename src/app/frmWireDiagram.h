#pragma once
// The main window: hosts the session's windows (frame, tab strip, editor view, Terminal, error
// display, run log, alerts) and turns their events into session calls. It keeps no document or run
// state of its own; the start-up and shutdown sequences and the window's own place are its part.
// It implements the ports that belong to what it hosts: the tab strip and caption, the windows it
// opens, and the timer that polls a run.

#include "app/Session.h"
#include "app/modWindowGeometry.h"
#include "ui/frmMessage.h"
#include "ui/modMenus.h"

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
class frmAutoComplete;
class ctlButtonGroup;
class ctlFormStyle;
class ctlTabGroup;
class ctlEditorView;
class frmColorSchemeProps;
class FileDialogs;
class frmTerminal;
class ctlCodeErrorDisplay;
class frmCodeRunLog;
class frmCompilerSearch;
class frmEditorOutline;
class frmFind;
class frmGCodeToolpaths;
class frmSerialTerm;
class ctlAlerts;
class DialogFilePrompts;
class SystemDesktop;
class frmPreferences;
class PreferencesHost;
class frmComm;
class frmEditorClipboards;
class frmHelp;
class frmHelpPopup;
class frmMenu;
class frmPopUpMenu;
class frmColorPicker;

class frmWireDiagram final : public QWidget,
                             public MessageOwner,
                             private DocumentTabs,
                             private SessionWindows,
                             private RunPollTimer,
                             private InterpreterSearchWindow,
                             private InterpreterPathListener {
    Q_OBJECT
public:
    // Whether the window's timers run by themselves. Tests that count ticks exactly drive the tick
    // handlers by hand instead.
    enum class Timers { Run, Manual };

    // The answer of the exit prompt. The prompt may answer later (it is a message window).
    enum class ExitAnswer { Proceed, Stay };
    using ExitPrompt = std::function<void(std::function<void(ExitAnswer)> reply)>;

    // The window of `session`, which must outlive it.
    explicit frmWireDiagram(Session& session, Timers timers = Timers::Run);
    // A window with a session of its own (the program's folder from programFolder(), the real
    // child processes): for tests and tools that need no other view of the session.
    explicit frmWireDiagram(Timers timers = Timers::Run);
    ~frmWireDiagram() override;

    Session& session() { return session_; }

    // Reads the settings, places the window, starts the session and the timers. Call once, before
    // show().
    void Form_Load();

    // The one exit routine: every close request (frame, Exit command, window manager, Alt+F4) comes
    // here. The exit prompt may refuse; otherwise shutdown runs, once, and the window closes.
    void pExitRequest();
    void setExitPrompt(ExitPrompt prompt) { exitPrompt_ = std::move(prompt); }

    // Starts tmrIniFile with the interval, or stops it when the interval is 0 or less.
    void pIniFileTmrEnable(int intervalMs);

    // Folder by kind (0..14), "" for kinds that name none.
    std::string FolderLookup(int kind) const { return session_.pFolderLookup(kind); }
    const std::string& programFolderPath() const { return session_.programFolder(); }
    // Creates the working folder "Pennix" (1: in Documents, 2: on the Desktop); 0 or -1.
    int pFormStartupMsgEvent(int event) { return session_.pFormStartupMsgEvent(event); }

    // Shows the About window over the main window (also the start-up splash).
    void pShowAbout();

    // The frame's second caption (the document path).
    void pSetCaption(const QString& text);
    // The Run button row for a mode: "Upload" in mode 1 (Circuit Python), "Run" otherwise.
    void pUpdateMode(int mode);
    // Tab strip work by task (see TabTask).
    int pFileTabTask(TabTask task, int index, const QString& text);
    void pUpdateFileTabRaised(int index);
    // The alerts shown over this window (numbered alerts, balloons, notices).
    Alerts& alerts();
    // The reply to a numbered alert (message 1..8, button 0 = leftmost): the session's.
    void pMsgReturn(MessageId message, int button) override;

    // Command dispatch: menu commands by number (sub-index for samples, recent files, folders).
    void pMenuEvents(MenuCommand menu, int subIndex);
    // A pop-up menu's choice: a document tab's menu (items Save..MoveTabRight), or the frame's menu.
    void pPopUpMenuReturn(QWidget* owner, PopUpMenuKind kind, PopUpItem item, int tabIndex);
    // Asks before losing unsaved edits: 1 exit, 2 close the active document, 3 open the pending
    // code sample, 4 open a file through the Open dialog.
    void pPromptToSave(PromptAction action);
    // Files dropped on the window: the first non-empty one opens.
    void Form_OLEDragDrop(const std::vector<std::string>& paths);
    // The editor pop-up's choice (see modEditor::pEditor_PopUpReturn).
    void pEditorPopUpReturn(PopUpItem item);
    // The shared pop-up menu (editor, tab and title bar menus); null before the first one.
    QMenu* editorPopUp() const;

    // ---- menus (frmWireDiagramMenus.cpp) ----
    // The menu bar under the frame's menu button at (92, 22), built afresh; null while closed.
    // Nothing happens while it is open.
    void pShowMenuBar();
    frmMenu* menuBarWindow() const;
    frmPopUpMenu* popUpMenu() const { return popUp_; }
    // The title bar's pop-up menu at the mouse pointer.
    void pShowFramePopUp();
    // The colour picker (command 19), made the first time; null before.
    frmColorPicker* colorPicker() const;

    modEditor& editor() { return session_.documents(); }
    ctlEditorView* view() const { return view_; }
    modColorSchemes& colorSchemes() { return session_.schemes(); }

    // ---- runs and the Terminal ----
    // The Terminal window, made at its first show; null before.
    frmTerminal* terminal() const;
    // Shows the Terminal docked to this window (making it the first time).
    void pTerminalShow();

    // ---- the error display and the run log (made at Form_Load; null before) ----
    // The "Code Run Log" window (Ctrl+L), made the first time.
    void pShowRunLog();
    // A board's traceback began: the "Code Error" window opens without texts.
    void pBoardTraceback();
    ctlCodeErrorDisplay* errorDisplay() const;
    frmCodeRunLog* runLogWindow() const;
    // The "Outline" window (editor pop-up item 34), made the first time; null before.
    void pShowOutline();
    frmEditorOutline* outlineWindow() const;
    // Rebuilds a shown outline from the active document (every active-document change).
    void OutlineFollowActive();
    // "Find" (Ctrl+F, the editor pop-up's and the menu's Find), made the first time: its right edge
    // 30 pixels left of this window's, its top 30 below this window's; the selection searched at once.
    void pFindShow();
    frmFind* findWindow() const;
    // The interpreter search window, made at its first show; null before.
    frmCompilerSearch* interpreterSearchWindow() const;
    // Shows it 100 right of and 50 below `owner`'s top-left corner (this window when null).
    void pShowInterpreterSearch(QWidget* owner);
    // "G-Code Tool Paths" over the active document (Run in G-code mode, the frame pop-up's item),
    // made the first time; it parses the document and shows its first error. Null before.
    void pShowGCodeToolpathView();
    frmGCodeToolpaths* toolpathWindow() const;
    // The serial monitor (command 27), made the first time; null before.
    void ShowSerialMonitor() override;
    frmSerialTerm* serialMonitorWindow() const;
    // Makes scheme `index` (0..5 built in, 6..8 custom) the editor's, stores and writes [Editor].
    void pApplyColorScheme(int index);
    // The custom colour scheme editor at (left, top) from this window.
    void pShowColorSchemeProps(int left, int top);
    // The colour-scheme editor beside `owner`'s right edge (Preferences' "Set Custom Color Scheme").
    void pShowColorSchemePropsBeside(QWidget* owner);
    // "Preferences" at (left, top) from this window, made the first time (keypad button 0, command 17).
    void pShowPreferences(int left, int top);
    frmPreferences* preferencesWindow() const;
    // ---- local clipboards and help (frmWireDiagramClipboards.cpp, frmWireDiagramHelp.cpp) ----
    // "Clipboards" (item 35 of the pop-ups, command 21), made the first time; null before.
    void pShowClipboards();
    frmEditorClipboards* clipboardsWindow() const;
    // The help window on a topic at (left, top) from `window`'s top-left corner (this window when
    // null), through the session as every window's help goes.
    void pShowHelpFrom(const QWidget* window, int helpType, const std::string& subTopic, int left, int top);
    frmHelp* helpWindow() const;
    frmHelpPopup* helpPopupWindow() const;
    // The dialogs the window asks through (the real ones unless a test gives its own).
    void setFileDialogs(std::unique_ptr<FileDialogs> dialogs);
    FileDialogs& fileDialogs();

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
        std::function<void(MessageId, int)> msgReturn;  // reply to a numbered alert (message, button)
    };
    Hooks& hooks() { return hooks_; }

    ctlFormStyle* frame() const { return frame_; }
    ctlTabGroup* tabStrip() const { return tabs_; }
    ctlButtonGroup* runButtons() const { return runRow_; }
    ctlButtonGroup* keypad() const { return keypad_; }
    bool menuOpen() const { return menuOpen_; }
    bool uploadErrorArmed() const;

    Settings& settings() { return session_.settings(); }
    modIniFileJX& iniFile() { return session_.iniFile(); }
    const modFolders& folders() const { return session_.folders(); }
    frmAbout* aboutWindow() const;
    bool startupRunning() const { return startupRunning_; }
    int shutdownCount() const { return shutdownCount_; }

    // Timer tick handlers; public so a test can drive exact tick counts.
    void tmrSec_Timer();
    void tmrEval_Timer();
    void tmrStartup_Timer();
    void tmrIniFile_Timer();

    // ---- auto-complete (frmWireDiagramAutoComplete.cpp) ----
    // The list window, made at its first show; null before.
    frmAutoComplete* autoCompleteWindow() const;
    // tmrAutoComplete: single shot, started and stopped by the session's auto-complete.
    const QTimer& autoCompleteTimer() const;
    // Starts tmrAutoComplete with the interval, or stops it when the interval is 0 or less.
    void pAutoCompleteTimerSet(int intervalMs);
    void tmrAutoComplete_Timer() { session_.pAutoCompleteTimerFired(); }
    // Preferences' "Open File": the file dialog, then the chosen file is loaded and Preferences
    // shows its path and the status. -1 for a failed read, else 0 (a cancel changes nothing).
    int pAutoCompleteOpenFile(QWidget* owner);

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
    void SetUp();
    void StartupStage(int stage);
    void PlaceWindow();
    WindowRect CurrentRect() const;
    void Form_Unload();
    void SetUpFrame();
    void SetUpControls();
    void SetUpRunWindows();
    void FrameResized(int width, int height);
    void HideMenu();
    void ShowTabMenu(int tabIndex);
    void MenuBarChoice(const MenuBarItem& item);
    frmPopUpMenu& PopUp();
    void PopUpClosed();
    void LayOutSurface(int width, int height);

    // DocumentTabs: the tab strip, the caption and what follows the mode and the active document.
    void SetCaption(const std::string& text) override;
    void FileTabTask(TabTask task, int index, const std::string& text) override;
    void ModeChanged(int mode) override;
    void ActiveDocumentChanged(int slot) override;
    // SessionWindows: the windows this window hosts.
    void ShowTerminal() override { pTerminalShow(); }
    void ShowRunLog() override { pShowRunLog(); }
    void ShowOutline() override { pShowOutline(); }
    void ShowFindWindow() override { pFindShow(); }
    void ShowToolpathView() override { pShowGCodeToolpathView(); }
    void OutlineClear() override;
    void Zoom(int step) override;
    void ShowEditorPopUp(int x, int y, bool libInfoOffered) override;
    // Auto-complete: its timer and windows, the session's port for them, the text's clicks.
    class AutoCompleteHost;
    void SetUpAutoComplete();
    void ShowAutoCompleteRemembered() override;
    AutoCompleteHost* autoComplete_ = nullptr;  // a child: it goes with the window
    void ShowClipboards() override { pShowClipboards(); }
    void ShowHelp(int helpType, const std::string& subTopic, int left, int top) override;
    void ShowHelpPopUp(const std::string& caption, const std::string& text, int left, int top) override;
    void ShowColorPicker() override;
    void OpenConsoleWindow(bool powerShell) override;
    void ToggleStayOnTop() override;
    // RunPollTimer
    void SetRunPollInterval(int intervalMs) override;
    // InterpreterSearchWindow: command 18, message 4's first button.
    void ShowInterpreterSearch() override { pShowInterpreterSearch(this); }
    // InterpreterPathListener: an open Preferences shows the path the search stored.
    void InterpreterPathChanged(const std::string& path) override;

    std::unique_ptr<Session> ownSession_;  // only with the session-less constructor
    Session& session_;
    WindowPlaceTracker geometry_{kSecStartup, kMainPlaceQuietTicks};

    Timers timerMode_;
    QTimer tmrSec_;
    QTimer tmrEval_;
    QTimer tmrStartup_;
    QTimer tmrIniFile_;
    QTimer tmrRunPoll_;

    int startupStage_ = 0;
    bool startupRunning_ = false;

    QPointer<frmAbout> about_;
    ctlFormStyle* frame_ = nullptr;
    ctlTabGroup* tabs_ = nullptr;
    ctlButtonGroup* runRow_ = nullptr;
    ctlButtonGroup* keypad_ = nullptr;
    Hooks hooks_;
    // The ports this window hands the session for what it hosts.
    std::unique_ptr<ctlAlerts> alerts_;
    std::unique_ptr<DialogFilePrompts> prompts_;
    std::unique_ptr<SystemDesktop> desktop_;
    ctlEditorView* view_ = nullptr;
    QPointer<frmColorSchemeProps> schemeProps_;
    QPointer<frmPreferences> prefs_;
    std::unique_ptr<PreferencesHost> prefsHost_;  // what Preferences asks of this window and the session
    QPointer<frmTerminal> terminal_;
    QPointer<ctlCodeErrorDisplay> errorDisplay_;
    QPointer<frmCodeRunLog> runLogWindow_;
    QPointer<frmEditorOutline> outline_;
    QPointer<frmFind> find_;
    QPointer<frmCompilerSearch> searchWindow_;
    QPointer<frmGCodeToolpaths> toolpath_;
    std::unique_ptr<GCodeErrorWindow> gcodeErrors_;  // the first G-code error, through the error display
    QPointer<frmSerialTerm> serialMonitor_;
    std::unique_ptr<SerialMonitorPort> monitorPort_;  // the connection's way to the monitor window
    QPointer<frmEditorClipboards> clipboards_;
    QPointer<frmHelp> help_;
    QPointer<frmHelpPopup> helpPopup_;
    bool menuOpen_ = false;
    bool borderDrag_ = false;
    QPointer<frmMenu> menuBar_;
    frmPopUpMenu* popUp_ = nullptr;
    QPointer<frmColorPicker> colorPicker_;

    ExitPrompt exitPrompt_;
    bool exitPending_ = false;
    bool unloadedFlag_ = false;
    bool inCloseEvent_ = false;
    int shutdownCount_ = 0;

    // ---- the serial connection (frmWireDiagramSerial.cpp) ----
public:
    // "Serial Connection" 77 right of and 23 below the Terminal (this window without one).
    void pShowSerialConnection();
    frmComm* commWindow() const;
    // One 10 ms tick of the session's connection (the timer's work; public for exact tests).
    void tmrFast_Timer();

private:
    // Gives the session's connection this machine's serial port; the timer starts with the others.
    void SetUpSerial();
    // The "Serial Connection" window, made (hidden) the first time.
    frmComm* MakeCommWindow();
    void ShowSerialConnection() override { pShowSerialConnection(); }
    QTimer tmrFast_;
    QPointer<frmComm> commWindow_;
};

}  // namespace pennix
