/*
 * Implements the main window, which either owns a Session or borrows one. It builds its self-drawn
 * frame, tab strip, Run row, zoom keypad and editor view, and passes keys, drops, menu commands,
 * pop-up choices and tab clicks on to the session and its editor. The constructors only wire the
 * timers and the frame. Form_Load then loads settings, places the window, builds the controls and
 * starts the session with this window as several of its ports, which is why most input handlers
 * first check session_.started(). Once running, timers drive a 100 ms tick, a one-second tick that
 * stores the window rectangle, a short staged start-up sequence and an optional ini-file tick.
 * Closing always passes through pExitRequest, which asks the session about unsaved work; only a
 * Proceed answer runs Form_Unload, which stops the timers, closes owned windows and emits
 * unloaded.
 */
#include "app/frmWireDiagram.h"

#include "app/frmAbout.h"
#include "editor/ctlEditorView.h"
#include "language/frmColorSchemeProps.h"
#include "run/ctlCodeErrorDisplay.h"
#include "run/frmCodeRunLog.h"
#include "run/frmCompilerSearch.h"
#include "platform/ChildProcess.h"
#include "settings/frmPreferences.h"
#include "platform/DesktopFolders.h"
#include "platform/DesktopOpen.h"
#include "platform/FileDialogs.h"
#include "platform/KeyCodes.h"
#include "platform/SessionServices.h"
#include "platform/UserName.h"
#include "ui/ctlAlerts.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormStyle.h"
#include "ui/ctlTabGroup.h"
#include "ui/frmMenu.h"
#include "ui/frmPopUpBalloon.h"
#include "ui/frmPopUpMenu.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QPainter>
#include <QScreen>

namespace pennix {

namespace {

constexpr int kEvalIntervalMs = 100;
constexpr int kSecIntervalMs = 1000;
constexpr int kStartupIntervalMs = 100;
constexpr int kStartupLastStage = 2;
// This is a safety cap on start-up ticks. The sequence normally ends at kStartupLastStage, but
// otherwise the timer stops once the counter passes 300, about 30 seconds at 100 ms per tick.
constexpr int kStartupStageLimit = 300;
constexpr int kStripLeft = 3;
constexpr int kStripTop = 21;
constexpr int kStripHeight = 19;
constexpr int kStripFreeLeft = 30;
// The keypad is placed from the bottom-right corner: in an 800x600 window it sits at (710,580),
// and FrameResized moves it the same way.
constexpr int kKeypadFromRight = 90;
constexpr int kKeypadFromBottom = 20;
constexpr int kRunRowLeft = 100;
constexpr int kRunRowTop = 1;
// The view leaves the resize bands along the window's edges to the window itself, so the frame
// sees the mouse there.
constexpr int kViewEdge = 5;

// A window whose title strip is on no screen could never be reached again: treat it as unplaced.
bool TitleStripOnSomeScreen(const WindowRect& rect)
{
    // The title strip is taken as the rectangle's top 21 pixels across its full width.
    const QRect strip(rect.left, rect.top, rect.right - rect.left, 21);
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect overlap = screen->availableGeometry().intersected(strip);
        // At least 40x10 pixels of the strip must fall on a single screen's available area. A
        // thinner sliver counts as off-screen, and overlaps on different screens are not added
        // together.
        if (overlap.width() >= 40 && overlap.height() >= 10) return true;
    }
    return false;
}

}  // namespace

// This constructor owns its session, built from the program folder, the user name and the
// child-process factory; session_ then refers to that owned object.
frmWireDiagram::frmWireDiagram(Timers timers)
    : ownSession_(std::make_unique<Session>(programFolder(), userName(), MakeChildProcess)),
      session_(*ownSession_),
      timerMode_(timers)
{
    SetUp();
}

// This constructor borrows the session: ownSession_ stays empty, and because the destructor still
// calls session_, the session must outlive this window.
frmWireDiagram::frmWireDiagram(Session& session, Timers timers) : session_(session), timerMode_(timers)
{
    SetUp();
}

void frmWireDiagram::SetUp()
{
    setObjectName("frmWireDiagram");
    setWindowTitle("Pennix");
    // Closing must not delete the window, because Form_Unload calls close() and the destructor
    // still uses the window's members afterwards.
    setAttribute(Qt::WA_DeleteOnClose, false);

    tmrSec_.setInterval(kSecIntervalMs);
    tmrEval_.setInterval(kEvalIntervalMs);
    tmrStartup_.setInterval(kStartupIntervalMs);
    connect(&tmrSec_, &QTimer::timeout, this, &frmWireDiagram::tmrSec_Timer);
    connect(&tmrEval_, &QTimer::timeout, this, &frmWireDiagram::tmrEval_Timer);
    connect(&tmrStartup_, &QTimer::timeout, this, &frmWireDiagram::tmrStartup_Timer);
    // tmrIniFile_ gets no interval here; pIniFileTmrEnable starts it with one.
    connect(&tmrIniFile_, &QTimer::timeout, this, &frmWireDiagram::tmrIniFile_Timer);

    connect(&tmrRunPoll_, &QTimer::timeout, this, [this] { session_.pRunPoll(); });
    // Exit asks the session about unsaved documents (message 2) before anything is lost.
    exitPrompt_ = [this](std::function<void(ExitAnswer)> reply) {
        // Translates the session's yes/no answer into ExitAnswer for the callback that
        // pExitRequest supplies.
        session_.pExitPrompt([reply = std::move(reply)](bool proceed) {
            reply(proceed ? ExitAnswer::Proceed : ExitAnswer::Stay);
        });
    };
    alerts_ = std::make_unique<ctlAlerts>(this);
    // The prompts start with Qt file dialogs; setFileDialogs can swap in others later.
    prompts_ = std::make_unique<DialogFilePrompts>(this, std::make_unique<QtFileDialogs>());
    desktop_ = std::make_unique<SystemDesktop>();
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    SetUpFrame();
    SetUpSerial();
}

frmWireDiagram::~frmWireDiagram()
{
    // Nothing may reach the window's ports from here on.
    session_.interpreterSearch().removeListener(this);
    session_.Shutdown();
    // The Terminal, the run log, the view and the scheme editor read the session's objects: they
    // go now, before a session of this window's own does.
    std::vector<QPointer<QObject>> children;
    // The children are collected as guarded pointers, because deleting one child can also delete
    // others. Those pointers then turn null, and deleting null does nothing.
    for (QObject* child : QObject::children()) children.emplace_back(child);
    for (const QPointer<QObject>& child : children) delete child.data();
}

void frmWireDiagram::Form_Load()
{
    // Loading happens once: if the session has already started, a repeated call rebuilds nothing.
    if (session_.started()) return;
    const std::string now = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss").toStdString();
    // The session receives the load time as local time in yyyy-MM-dd HH:mm:ss form. It loads
    // before PlaceWindow and SetUpControls because both read settings().
    session_.Load(now);

    PlaceWindow();
    SetUpControls();
    SetUpRunWindows();
    // The session is started only after SetUpRunWindows, because errorDisplay_ is dereferenced
    // here as one of its ports and must already exist.
    session_.Start(SessionPorts{*this, *alerts_, *prompts_, *this, *desktop_, *errorDisplay_, *this});
    session_.interpreterSearch().setWindow(this);
    session_.interpreterSearch().addListener(this);
    SetUpAutoComplete();

    startupStage_ = 0;
    startupRunning_ = true;
    // In any other timer mode nothing ticks on its own, so start-up stages and periodic work run
    // only when called directly.
    if (timerMode_ == Timers::Run) {
        tmrEval_.start();
        tmrSec_.start();
        tmrStartup_.start();
        tmrFast_.start();
    }
}

void frmWireDiagram::PlaceWindow()
{
    WindowRect rect = StartupWindowRect(settings());
    // When the stored rectangle is unreachable its size is kept but it moves to the default
    // origin. For example, an 800x600 rectangle saved at x=3000 on a single 1920-wide screen
    // becomes 800x600 at (kMainDefaultLeft, kMainDefaultTop) plus the primary screen's available
    // top-left.
    if (!TitleStripOnSomeScreen(rect)) {
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        QPoint origin(kMainDefaultLeft, kMainDefaultTop);
        if (const QScreen* primary = QGuiApplication::primaryScreen())
            origin += primary->availableGeometry().topLeft();
        rect = {origin.x(), origin.y(), origin.x() + width, origin.y() + height};
    }
    // pos() and size() are what tmrSec reads back, so a restart reproduces the same rectangle (the
    // window draws its own frame, so they are its outer rectangle).
    frame_->pUpdatePosSize(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                           ctlFormStyle::Apply::Now);
}

void frmWireDiagram::SetUpFrame()
{
    frame_ = new ctlFormStyle(this);
    frame_->setuCaption("Pennix");
    frame_->setuCaptionPosShift(-40);
    frame_->setuMenuButton(true);
    frame_->setuStayOnTopButton(false);
    frame_->setuStayOnTop(false);
    frame_->setuHelpButton(true);
    frame_->setuMinimizeButton(true);
    frame_->setuMaximizeButton(true);
    frame_->setuBorderPctBoxs(true);
    frame_->setuResizable(true);
    frame_->setuAllowTopResize(true);
    frame_->setuKeyEventsSend(true);
    frame_->setuCaption2("Untitled");
    frame_->setuCaption2PosShift(265);
    frame_->setuUseBotRightPctBox(true);
    // The frame's close button arrives as CloseRequest, which is connected below to pExitRequest,
    // so closing always asks about unsaved work first.
    frame_->setuStayOpenOnClose(true);
    frame_->pRefresh();
    frame_->pUpdateSizeLimits(kMainMinWidth, kMainMaxWidth, kMainMinHeight, kMainMaxHeight);

    // menuOpen_ lets HideMenu report a close only once per open menu. SetUpControls adds a second
    // MenuShow connection to pShowMenuBar, and Qt runs connected slots in the order they were
    // connected.
    connect(frame_, &ctlFormStyle::MenuShow, this, [this] {
        menuOpen_ = true;
        if (hooks_.menu) hooks_.menu(true);
    });
    connect(frame_, &ctlFormStyle::MenuHide, this, &frmWireDiagram::HideMenu);
    connect(frame_, &ctlFormStyle::HelpShow, this, &frmWireDiagram::pShowAbout);
    connect(frame_, &ctlFormStyle::CloseRequest, this, &frmWireDiagram::pExitRequest);
    connect(frame_, &ctlFormStyle::Resize, this, &frmWireDiagram::FrameResized);
    connect(frame_, &ctlFormStyle::ResizeStart, this, [this] {
        // borderDrag_ records that a border drag is under way; ResizeDone clears it again.
        borderDrag_ = true;
        frame_->pUpdateObjectExtents(0, 0, 0, 0);
    });
    connect(frame_, &ctlFormStyle::ResizeDone, this, [this](int, int) { borderDrag_ = false; });
    connect(frame_, &ctlFormStyle::PopUpMenuShow, this, [this] {
        if (hooks_.framePopUpMenu) hooks_.framePopUpMenu();
    });
}

void frmWireDiagram::SetUpControls()
{
    // A second call leaves the existing controls alone instead of adding duplicates.
    if (tabs_) return;
    tabs_ = new ctlTabGroup(this);
    // The strip keeps a 3-pixel margin on each side: an 800-wide window gives a 794-wide strip at
    // x=3.
    tabs_->pSetPosAndSize(kStripLeft, kStripTop, width() - 2 * kStripLeft, kStripHeight);
    tabs_->pSetProps(kStripFreeLeft);
    tabs_->pRedraw();
    tabs_->pSetReturnFocusWnd(this);
    connect(tabs_, &ctlTabGroup::TabClick, this, [this](int index) {
        if (hooks_.tabClick) hooks_.tabClick(index);
        HideMenu();
    });
    // The tab's menu button and a right-click on the tab share one handler.
    auto tabMenu = [this](int index) {
        if (hooks_.tabMenu) hooks_.tabMenu(index);
    };
    connect(tabs_, &ctlTabGroup::TabMenuClick, this, tabMenu);
    connect(tabs_, &ctlTabGroup::TabRightClick, this, tabMenu);

    // The Run row lives in the title bar, so it is the frame's child: the frame keeps itself above
    // the window's other controls.
    runRow_ = new ctlButtonGroup(frame_);
    runRow_->pSetReturnFocusWnd(this);
    // This builds the Run row for mode 0. It needs runRow_ to exist, and it reads the frame's menu
    // button position.
    pUpdateMode(0);
    // Button 0 runs and button 1 undoes; other indices do nothing. The hooks are looked up at
    // click time, so the lambdas assigned further down apply.
    connect(runRow_, &ctlButtonGroup::BtnClick, this, [this](int index) {
        if (index == 0 && hooks_.run) hooks_.run();
        if (index == 1 && hooks_.undo) hooks_.undo();
    });

    keypad_ = new ctlButtonGroup(this);
    keypad_->pSetReturnFocusWnd(this);
    keypad_->pSetBtnGrpProps(FillZoomKeypad(width() - kKeypadFromRight, height() - kKeypadFromBottom));
    connect(keypad_, &ctlButtonGroup::BtnClick, this, [this](int index) {
        if (index == 0 && hooks_.preferences) hooks_.preferences();
        if (index == 1 && hooks_.zoom) hooks_.zoom(+1);
        if (index == 2 && hooks_.zoom) hooks_.zoom(-1);
    });
    view_ = new ctlEditorView(this);
    view_->setSettings(settings());
    // The zoom keypad stands over the right end of the view's status bar.
    view_->setStatusReserve(kKeypadFromRight - kViewEdge);
    // A click on the text closes the menu; the view handles the click itself.
    connect(view_, &ctlEditorView::TextMouse, this, &frmWireDiagram::HideMenu);
    view_->setStatusSource([this](const std::string& zoomLabel) {
        // Before the session starts there is no editor, so the status bar gets empty texts.
        return session_.started() ? editor().pEditor_StatusTexts(zoomLabel) : EditorStatusTexts{};
    });
    colorSchemes().setColorsChanged([this](const EditorColors& colors) {
        if (view_) view_->setColors(colors);
        // The window itself is repainted too, because paintEvent fills the edges with the current
        // scheme's background.
        update();
    });
    // The scheme is applied once now so the new view starts with its colours; LayOutSurface can
    // then size the view.
    colorSchemes().ApplyScheme();
    LayOutSurface(width(), height());
    // Only the sign of step matters: positive zooms in, negative zooms out and zero resets, so +3
    // zooms in just one step.
    hooks_.zoom = [this](int step) {
        if (step > 0) view_->pZoomIn();
        if (step < 0) view_->pZoomOut();
        if (step == 0) view_->pZoomReset();
    };
    connect(frame_, &ctlFormStyle::MenuShow, this, &frmWireDiagram::pShowMenuBar);
    hooks_.tabMenu = [this](int index) { ShowTabMenu(index); };
    hooks_.framePopUpMenu = [this] { pShowFramePopUp(); };
    hooks_.tabClick = [this](int index) {
        if (session_.started()) editor().pEditor_FileTabClick(index);
    };
    hooks_.run = [this] {
        if (session_.started()) editor().pEditor_Run(modEditor::RunSource::Command);
    };
    hooks_.undo = [this] { pMenuEvents(MenuCommand::Undo, 0); };
    hooks_.preferences = [this] { pShowPreferences(100, 10); };

    // The frame's panes sit on top; the controls must stay reachable above them.
    tabs_->raise();
    keypad_->raise();
}

void frmWireDiagram::HideMenu()
{
    // The menu bar is told to hide on every call, but hooks_.menu(false) is sent only once for
    // each menu that was reported open.
    if (menuBar_) menuBar_->pHideMenu();
    if (!menuOpen_) return;
    menuOpen_ = false;
    if (hooks_.menu) hooks_.menu(false);
}

void frmWireDiagram::FrameResized(int width, int height)
{
    // A resize that arrives before SetUpControls has nothing to move.
    if (!tabs_) return;
    keypad_->pSetPos(width - kKeypadFromRight, height - kKeypadFromBottom);
    tabs_->pSetPosAndSize(kStripLeft, kStripTop, width - 2 * kStripLeft, kStripHeight);
    tabs_->pRedraw();
    LayOutSurface(width, height);
}

void frmWireDiagram::LayOutSurface(int width, int height)
{
    if (!view_) return;
    // The view draws nothing above the tab strip; the frame and the strip cover that part.
    view_->setGeometry(kViewEdge, 0, width - 2 * kViewEdge, height - kViewEdge);
    // Lowering the view keeps the frame's panes, the tab strip and the keypad drawn above it.
    view_->lower();
    view_->pRefresh();
}

void frmWireDiagram::pApplyColorScheme(int index)
{
    // ApplyScheme returns the settings sections that need writing; zero means nothing changed, so
    // nothing is written.
    if (const std::uint32_t sections = colorSchemes().ApplyScheme(index)) session_.pWriteSettings(sections);
}

void frmWireDiagram::pShowColorSchemeProps(int left, int top)
{
    // The scheme editor is created on first use and reused afterwards, keeping its section writer
    // and help connection.
    if (!schemeProps_) {
        schemeProps_ = new frmColorSchemeProps(colorSchemes(), this);
        schemeProps_->setSectionWriter([this](std::uint32_t sections) { session_.pWriteSettings(sections); });
        connect(schemeProps_, &frmColorSchemeProps::HelpRequested, this,
                [this](int helpType) { pShowHelpFrom(schemeProps_, helpType, "", 100, 50); });
    }
    schemeProps_->pShow(this, left, top);
}

void frmWireDiagram::pSetCaption(const QString& text)
{
    frame_->setuCaption2(text);
}

void frmWireDiagram::pUpdateMode(int mode)
{
    ButtonGroupSetup setup = FillRunButtonRow(mode);
    // In the title bar, right of the menu button and clear of the second caption.
    const QRect menu = frame_->menuButtonRect();
    // The row sits 8 pixels right of the frame's menu button; if the frame reports no valid button
    // rectangle, it falls back to x=100.
    setup.PosX = menu.isValid() ? menu.right() + 8 : kRunRowLeft;
    setup.PosY = kRunRowTop;
    runRow_->pSetBtnGrpProps(setup);
}

int frmWireDiagram::pFileTabTask(TabTask task, int index, const QString& text)
{
    // Returns 0 when the tabs do not exist yet.
    return tabs_ ? tabs_->pFileTabTask(task, index, text) : 0;
}

void frmWireDiagram::pUpdateFileTabRaised(int index)
{
    if (tabs_) tabs_->pSetTabRaised(index);
}

void frmWireDiagram::pMsgReturn(MessageId message, int button)
{
    // The hook sees the reply first, then the session.
    if (hooks_.msgReturn) hooks_.msgReturn(message, button);
    session_.pMsgReturn(message, button);
}

void frmWireDiagram::pPromptToSave(PromptAction action)
{
    // An Exit prompt goes through pExitRequest, so it gets the same guard against repeated
    // questions as the close button.
    if (action == PromptAction::Exit) return pExitRequest();
    session_.pPromptToSave(action);
}

void frmWireDiagram::pMenuEvents(MenuCommand menu, int subIndex)
{
    // The menu closes for every command, even one that arrives before the session has started.
    HideMenu();
    if (!session_.started()) return;
    // The session gets the first choice, and only commands it declines fall through to this
    // switch.
    if (!session_.pMenuEvents(menu, subIndex)) {
        switch (menu) {
        case MenuCommand::Exit: pExitRequest(); break;
        case MenuCommand::OpenFolder: {
            // subIndex 0 opens the Projects folder under FolderLookup(1), and any other index
            // opens the root folder. A non-zero result from OpenInDesktop counts as failure, but
            // it is reported only for the Projects folder.
            const std::string folder = subIndex == 0 ? FolderLookup(1) + "/Projects" : std::string("/");
            if (OpenInDesktop(folder) != 0 && subIndex == 0) alerts_->RaiseMessage(MessageId::NoProjectsFolder, {});
            break;
        }
        case MenuCommand::ZoomIn: if (hooks_.zoom) hooks_.zoom(+1); break;
        case MenuCommand::ZoomOut: if (hooks_.zoom) hooks_.zoom(-1); break;
        case MenuCommand::ZoomReset: if (hooks_.zoom) hooks_.zoom(0); break;
        case MenuCommand::ColorSchemeEditor: pShowColorSchemeProps(300, 50); break;
        case MenuCommand::Preferences: if (hooks_.preferences) hooks_.preferences(); break;
        case MenuCommand::About: pShowAbout(); break;
        case MenuCommand::Help: session_.pShowHelp(0, "", x() + 100, y() + 50); break;
        default: break;  // the other commands arrive with their windows
        }
    }
}

void frmWireDiagram::pPopUpMenuReturn(QWidget*, PopUpMenuKind kind, PopUpItem item, int tabIndex)
{
    if (!session_.started()) return;
    if (kind == PopUpMenuKind::Tab) {
        switch (item) {
        case PopUpItem::Save: editor().pEditor_Save(modEditor::SaveRequest::Save); break;
        case PopUpItem::SaveAs: editor().pEditor_Save(modEditor::SaveRequest::SaveAs); break;
        case PopUpItem::Close: pPromptToSave(PromptAction::CloseActive); break;
        case PopUpItem::OpenFolder: {
            // The folder keeps its trailing slash: "/home/u/a.py" gives "/home/u/". A path with no
            // slash opens nothing.
            const std::string& path = editor().pDocument()->pGetFilePathWName();
            const auto slash = path.find_last_of('/');
            if (slash != std::string::npos) OpenInDesktop(path.substr(0, slash + 1));
            break;
        }
        // Moves the tab the menu was opened on, given by tabIndex, which need not be the active
        // tab.
        case PopUpItem::MoveTabLeft: pFileTabTask(TabTask::MoveLeft, tabIndex, {}); break;
        case PopUpItem::MoveTabRight: pFileTabTask(TabTask::MoveRight, tabIndex, {}); break;
        default: break;
        }
    } else if (kind == PopUpMenuKind::Frame) {
        session_.pFramePopUpChoice(item);
    }
}

void frmWireDiagram::Form_OLEDragDrop(const std::vector<std::string>& paths)
{
    // Only the first non-empty path is opened; any further files in a multi-file drop are ignored.
    for (const std::string& path : paths) {
        if (path.empty()) continue;
        editor().pEditor_OpenPath(path, modEditor::OpenSource::Drop);
        break;
    }
}

void frmWireDiagram::keyPressEvent(QKeyEvent* event)
{
    // Before the session starts, keys get Qt's default handling.
    if (!session_.started()) return QWidget::keyPressEvent(event);
    const KeyStroke stroke = TranslateKey(*event);
    // A zero key code means the translation produced nothing to send, so the key is swallowed.
    if (stroke.keyCode == 0) return;
    editor().pEditor_KeyDown(stroke.keyCode, stroke.caps, stroke.shiftMask);
}

bool frmWireDiagram::focusNextPrevChild(bool)
{
    // Tab and Shift+Tab belong to the editor; the window's controls take no keyboard focus.
    return false;
}

void frmWireDiagram::pEditorPopUpReturn(PopUpItem item)
{
    if (!session_.started()) return;
    // Does nothing until the session has started; after that, every pop-up choice goes to the
    // editor.
    editor().pEditor_PopUpReturn(item);
}

void frmWireDiagram::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags that carry URLs are accepted, so dropEvent always sees a URL list.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void frmWireDiagram::dropEvent(QDropEvent* event)
{
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
    event->acceptProposedAction();
    Form_OLEDragDrop(paths);
}

void frmWireDiagram::setFileDialogs(std::unique_ptr<FileDialogs> dialogs)
{
    prompts_->setDialogs(std::move(dialogs));
}

FileDialogs& frmWireDiagram::fileDialogs()
{
    return prompts_->dialogs();
}

Alerts& frmWireDiagram::alerts()
{
    return *alerts_;
}

bool frmWireDiagram::uploadErrorArmed() const
{
    return alerts_->uploadErrorArmed();
}

// ---- DocumentTabs ----

void frmWireDiagram::SetCaption(const std::string& text) { pSetCaption(QString::fromStdString(text)); }

void frmWireDiagram::FileTabTask(TabTask task, int index, const std::string& text)
{
    pFileTabTask(task, index, QString::fromStdString(text));
}

void frmWireDiagram::ModeChanged(int mode)
{
    session_.terminal().pUpdateMode(mode);
    // The status bar names the mode; nothing in the text changed to tell the view.
    if (view_) {
        view_->setStatusMode(mode);
        view_->refreshStatus();
    }
}

void frmWireDiagram::ActiveDocumentChanged(int)
{
    // A switch of document clears the closed mark and cancels any pending completion list before
    // the view takes the new document.
    session_.pForgetClosedMark();
    // A pending list would open over (and insert into) the wrong document.
    session_.pAutoCompleteCancel();
    if (view_) view_->setDocument(editor().pDocument());
    OutlineFollowActive();
}

// ---- SessionWindows ----

void frmWireDiagram::Zoom(int step)
{
    if (hooks_.zoom) hooks_.zoom(step);
}

void frmWireDiagram::paintEvent(QPaintEvent*)
{
    // The thin edges beside the view, in the scheme's background.
    const std::uint32_t back = colorSchemes().currentColors().Background;
    // The background is packed as 0xRRGGBB: 0x1E1E1E gives the colour (30,30,30).
    QPainter(this).fillRect(rect(), QColor((back >> 16) & 0xFF, (back >> 8) & 0xFF, back & 0xFF));
}

void frmWireDiagram::mousePressEvent(QMouseEvent* event)
{
    // The frame decides first whether a press starts a border drag (it filters our events).
    if (frame_->pBorderHitTest()) borderDrag_ = true;
    HideMenu();
    QWidget::mousePressEvent(event);
}

WindowRect frmWireDiagram::CurrentRect() const
{
    const QPoint p = pos();
    // The rectangle is built from the outer position and size: pos (100,50) with size 800x600
    // gives {100,50,900,650}.
    return {p.x(), p.y(), p.x() + width(), p.y() + height()};
}

void frmWireDiagram::tmrSec_Timer()
{
    session_.pTickSecond();
    // A minimised window keeps its old place; following it would store the icon's rectangle.
    if (isMinimized() || !isVisible()) return;
    // geometry_.Tick returns the settings sections that are due for writing; zero means no write
    // this second.
    if (const std::uint32_t due = geometry_.Tick(CurrentRect(), settings().Startup.Place)) session_.pWriteSettings(due);
}

void frmWireDiagram::tmrEval_Timer()
{
    session_.pTick100ms();
    // Alerts raised in between are only armed; they appear here, within about 100 ms.
    alerts_->pShowArmed();
}

void frmWireDiagram::tmrIniFile_Timer()
{
    session_.iniFile().IniFileTick();
}

void frmWireDiagram::pIniFileTmrEnable(int intervalMs)
{
    // Zero or a negative interval stops the timer; a positive one (re)starts it with that
    // interval.
    if (intervalMs <= 0) {
        tmrIniFile_.stop();
        return;
    }
    tmrIniFile_.start(intervalMs);
}

void frmWireDiagram::tmrStartup_Timer()
{
    if (startupRunning_) {
        // Stage 0 runs on the first tick and stage 1 on the second. Stage 2 ends the sequence, and
        // the same tick stops the timer and raises the window, so start-up finishes after about
        // 300 ms.
        StartupStage(startupStage_);
        ++startupStage_;
        if (startupStage_ > kStartupStageLimit) startupRunning_ = false;
    }
    if (!startupRunning_) {
        tmrStartup_.stop();
        raise();
        activateWindow();
        // Without a window manager nothing keeps an owned window above its owner.
        if (about_ && about_->isVisible()) about_->raise();
    }
}

void frmWireDiagram::StartupStage(int stage)
{
    switch (stage) {
    case 0:
        session_.pResolveWorkingFolder(currentShellFolders());
        session_.iniFile().IniFileCreate();
        session_.autoComplete().pAutoComplete_Startup();
        // Stage 0 shows About unless Fast is set, and stage 1 shows it again one tick later if it
        // is not visible by then.
        if (!settings().Startup.Fast) pShowAbout();
        break;
    case 1:
        if (!settings().Startup.Fast && !(about_ && about_->isVisible())) pShowAbout();
        break;
    case kStartupLastStage:
        startupRunning_ = false;
        break;
    default:
        break;
    }
}

void frmWireDiagram::pShowAbout()
{
    if (!about_) {
        // The window is created with the current Fast value. Each toggle updates the setting and
        // writes the Startup section at once.
        about_ = new frmAbout(this, settings().Startup.Fast, [this](bool fast) {
            settings().Startup.Fast = fast;
            session_.pWriteSettings(kSecStartup);
        });
    }
    about_->pShow();
}

frmAbout* frmWireDiagram::aboutWindow() const
{
    return about_.data();
}

void frmWireDiagram::pExitRequest()
{
    // A question closed by its frame sends no reply: a later request may ask again.
    if (unloadedFlag_ || (exitPending_ && frmMessage::IsShowing())) return;
    exitPending_ = true;
    exitPrompt_([this](ExitAnswer answer) {
        exitPending_ = false;
        // A Stay answer only clears the pending flag, so the window remains open.
        if (answer == ExitAnswer::Proceed) Form_Unload();
    });
}

void frmWireDiagram::closeEvent(QCloseEvent* event)
{
    // If the answer comes back synchronously as Proceed, Form_Unload runs inside pExitRequest and
    // the event is accepted. Otherwise the event is ignored, and a later Proceed calls close()
    // itself, because inCloseEvent_ is false by then.
    if (!unloadedFlag_) {
        inCloseEvent_ = true;
        pExitRequest();
        inCloseEvent_ = false;
    }
    if (unloadedFlag_)
        event->accept();
    else
        event->ignore();
}

frmCompilerSearch* frmWireDiagram::interpreterSearchWindow() const
{
    return searchWindow_.data();
}

void frmWireDiagram::pShowInterpreterSearch(QWidget* owner)
{
    // The search window is created on first use as a child of this window, with the session's
    // interpreter search and the child-process factory.
    if (!searchWindow_) searchWindow_ = new frmCompilerSearch(session_.interpreterSearch(), MakeChildProcess, this);
    searchWindow_->pShow(owner != nullptr ? owner : this, 100, 50);
}

void frmWireDiagram::InterpreterPathChanged(const std::string&)
{
    // Only a visible Preferences window is refreshed.
    if (prefs_ && prefs_->isVisible()) prefs_->pRefreshInterpreterPath();
}

void frmWireDiagram::Form_Unload()
{
    // Unloading runs only once; later calls return here.
    if (unloadedFlag_) return;
    unloadedFlag_ = true;
    ++shutdownCount_;

    // The timers stop first so that no tick reaches the session while it is shutting down.
    tmrEval_.stop();
    tmrSec_.stop();
    tmrStartup_.stop();
    tmrIniFile_.stop();
    tmrFast_.stop();
    session_.pCommClose();
    startupRunning_ = false;
    // A program still running would outlive us otherwise.
    session_.pStopRun();

    // Every owned window goes with the main window. Preferences writes what its user changed as it
    // closes (a change must not be lost to a quick exit); nothing else is written here.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Only owned top-level windows are closed here; embedded controls are not touched.
        if (child->isWindow()) child->close();
    }

    emit unloaded();
    // Inside closeEvent the pending close is simply accepted; from elsewhere close now.
    if (!inCloseEvent_) close();
}

}  // namespace pennix
