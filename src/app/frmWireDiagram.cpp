#include "app/frmWireDiagram.h"

#include "app/frmAbout.h"
#include "platform/SpecialFolders.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormStyle.h"
#include "ui/ctlTabGroup.h"
#include "ui/frmPopUpBalloon.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace pennix {

namespace {

constexpr int kEvalIntervalMs = 100;
constexpr int kSecIntervalMs = 1000;
constexpr int kStartupIntervalMs = 100;
constexpr int kStartupLastStage = 2;
constexpr int kStartupStageLimit = 300;
constexpr int kStripLeft = 3;
constexpr int kStripTop = 21;
constexpr int kStripHeight = 19;
constexpr int kStripFreeLeft = 30;
constexpr int kKeypadFromRight = 90;
constexpr int kKeypadFromBottom = 20;
constexpr int kRunRowLeft = 100;
constexpr int kRunRowTop = 1;
constexpr int kMessageOffsetX = 100;
constexpr int kMessageOffsetY = 80;
const QColor kSurface(32, 32, 32);

// A window whose title strip is on no screen could never be reached again: treat it as unplaced.
bool TitleStripOnSomeScreen(const WindowRect& rect)
{
    const QRect strip(rect.left, rect.top, rect.right - rect.left, 21);
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect overlap = screen->availableGeometry().intersected(strip);
        if (overlap.width() >= 40 && overlap.height() >= 10) return true;
    }
    return false;
}

}  // namespace

frmWireDiagram::frmWireDiagram(Timers timers) : timerMode_(timers)
{
    setObjectName("frmWireDiagram");
    setWindowTitle("Pennix");
    setAttribute(Qt::WA_DeleteOnClose, false);

    tmrSec_.setInterval(kSecIntervalMs);
    tmrEval_.setInterval(kEvalIntervalMs);
    tmrStartup_.setInterval(kStartupIntervalMs);
    connect(&tmrSec_, &QTimer::timeout, this, &frmWireDiagram::tmrSec_Timer);
    connect(&tmrEval_, &QTimer::timeout, this, &frmWireDiagram::tmrEval_Timer);
    connect(&tmrStartup_, &QTimer::timeout, this, &frmWireDiagram::tmrStartup_Timer);
    connect(&tmrIniFile_, &QTimer::timeout, this, &frmWireDiagram::tmrIniFile_Timer);

    exitPrompt_ = [](std::function<void(ExitAnswer)> reply) { reply(ExitAnswer::Proceed); };
    SetUpFrame();
}

frmWireDiagram::~frmWireDiagram() = default;

void frmWireDiagram::Form_Load()
{
    const std::string now = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss").toStdString();
    iniFile_.IniFileLoad(programFolder(), now);
    recentFiles_.Rebuild(settings_);

    PlaceWindow();
    SetUpControls();

    startupStage_ = 0;
    startupRunning_ = true;
    if (timerMode_ == Timers::Run) {
        tmrEval_.start();
        tmrSec_.start();
        tmrStartup_.start();
    }
}

void frmWireDiagram::PlaceWindow()
{
    WindowRect rect = StartupWindowRect(settings_);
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
    frame_->setuStayOpenOnClose(true);
    frame_->pRefresh();
    frame_->pUpdateSizeLimits(kMainMinWidth, kMainMaxWidth, kMainMinHeight, kMainMaxHeight);

    connect(frame_, &ctlFormStyle::MenuShow, this, [this] {
        menuOpen_ = true;
        if (hooks_.menu) hooks_.menu(true);
    });
    connect(frame_, &ctlFormStyle::MenuHide, this, &frmWireDiagram::HideMenu);
    connect(frame_, &ctlFormStyle::HelpShow, this, &frmWireDiagram::pShowAbout);
    connect(frame_, &ctlFormStyle::CloseRequest, this, &frmWireDiagram::pExitRequest);
    connect(frame_, &ctlFormStyle::Resize, this, &frmWireDiagram::FrameResized);
    connect(frame_, &ctlFormStyle::ResizeStart, this, [this] {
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
    if (tabs_) return;
    tabs_ = new ctlTabGroup(this);
    tabs_->pSetPosAndSize(kStripLeft, kStripTop, width() - 2 * kStripLeft, kStripHeight);
    tabs_->pSetProps(kStripFreeLeft);
    tabs_->pRedraw();
    tabs_->pSetReturnFocusWnd(this);
    connect(tabs_, &ctlTabGroup::TabClick, this, [this](int index) {
        if (hooks_.tabClick) hooks_.tabClick(index);
        HideMenu();
    });
    auto tabMenu = [this](int index) {
        if (hooks_.tabMenu) hooks_.tabMenu(index);
    };
    connect(tabs_, &ctlTabGroup::TabMenuClick, this, tabMenu);
    connect(tabs_, &ctlTabGroup::TabRightClick, this, tabMenu);

    runRow_ = new ctlButtonGroup(this);
    runRow_->pSetReturnFocusWnd(this);
    pUpdateMode(0);
    connect(runRow_, &ctlButtonGroup::BtnClick, this, [this](int index) {
        if (index == 0 && hooks_.run) hooks_.run();
        if (index == 1 && hooks_.undo) hooks_.undo();
    });

    keypad_ = new ctlButtonGroup(this);
    keypad_->pSetReturnFocusWnd(this);
    FillZoomKeypad(BtnGrpSetup(), width() - kKeypadFromRight, height() - kKeypadFromBottom);
    keypad_->pSetBtnGrpProps();
    connect(keypad_, &ctlButtonGroup::BtnClick, this, [this](int index) {
        if (index == 0 && hooks_.preferences) hooks_.preferences();
        if (index == 1 && hooks_.zoom) hooks_.zoom(+1);
        if (index == 2 && hooks_.zoom) hooks_.zoom(-1);
    });
    // The frame's panes sit on top; the controls must stay reachable above them.
    runRow_->raise();
    tabs_->raise();
    keypad_->raise();
}

void frmWireDiagram::HideMenu()
{
    if (!menuOpen_) return;
    menuOpen_ = false;
    if (hooks_.menu) hooks_.menu(false);
}

void frmWireDiagram::FrameResized(int width, int height)
{
    if (!tabs_) return;
    keypad_->pSetPos(width - kKeypadFromRight, height - kKeypadFromBottom);
    tabs_->pSetPosAndSize(kStripLeft, kStripTop, width - 2 * kStripLeft, kStripHeight);
    tabs_->pRedraw();
}

void frmWireDiagram::pSetCaption(const QString& text)
{
    frame_->setuCaption2(text);
}

void frmWireDiagram::pUpdateMode(int mode)
{
    FillRunButtonRow(BtnGrpSetup(), mode);
    // In the title bar, right of the menu button and clear of the second caption.
    const QRect menu = frame_->menuButtonRect();
    BtnGrpSetup().PosX = menu.isValid() ? menu.right() + 8 : kRunRowLeft;
    BtnGrpSetup().PosY = kRunRowTop;
    runRow_->pSetBtnGrpProps();
}

int frmWireDiagram::pFileTabTask(int task, int index, const QString& text)
{
    return tabs_ ? tabs_->pFileTabTask(task, index, text) : 0;
}

void frmWireDiagram::pUpdateFileTabRaised(int index)
{
    if (tabs_) tabs_->pSetTabRaised(index);
}

void frmWireDiagram::pShowMessage()
{
    frmMessage::pUpdate(this, kMessageOffsetX, kMessageOffsetY);
}

void frmWireDiagram::pMsgReturn(int message, int button)
{
    if (hooks_.msgReturn) hooks_.msgReturn(message, button);
}

void frmWireDiagram::pShowErrorMessage(const QString&)
{
    frmPopUpBalloon::ShowFileOpenAlready(this);
}

void frmWireDiagram::pShowMessageForUpload(const QString&)
{
    uploadErrorArmed_ = true;
}

void frmWireDiagram::paintEvent(QPaintEvent*)
{
    // The editor surface; the document view paints over it.
    QPainter(this).fillRect(rect(), kSurface);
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
    return {p.x(), p.y(), p.x() + width(), p.y() + height()};
}

void frmWireDiagram::tmrSec_Timer()
{
    // A minimised window keeps its old place; following it would store the icon's rectangle.
    if (isMinimized() || !isVisible()) return;
    if (geometry_.Tick(CurrentRect(), settings_) == WindowGeometryTracker::Action::WriteStartup)
        iniFile_.IniFileWriteSections(kSecStartup);
}

void frmWireDiagram::tmrEval_Timer()
{
    iniFile_.IniFileTick();
    if (uploadErrorArmed_) {
        uploadErrorArmed_ = false;
        frmPopUpBalloon::ShowUploadError(this);
    }
}

void frmWireDiagram::tmrIniFile_Timer()
{
    iniFile_.IniFileTick();
}

void frmWireDiagram::pIniFileTmrEnable(int intervalMs)
{
    if (intervalMs <= 0) {
        tmrIniFile_.stop();
        return;
    }
    tmrIniFile_.start(intervalMs);
}

void frmWireDiagram::tmrStartup_Timer()
{
    if (startupRunning_) {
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
        ResolveWorkingFolder();
        iniFile_.IniFileCreate();
        if (!settings_.Startup.Fast) pShowAbout();
        break;
    case 1:
        if (!settings_.Startup.Fast && !(about_ && about_->isVisible())) pShowAbout();
        break;
    case kStartupLastStage:
        startupRunning_ = false;
        break;
    default:
        break;
    }
}

void frmWireDiagram::ResolveWorkingFolder()
{
    folders_.ResolveWorkingFolder(currentShellFolders());
    // A beginner's logs, backups and screenshots need a home they can find; nothing offers to make
    // one at start-up, so make it in Documents. A failure leaves the lookups on their fall-backs.
    if (!folders_.HasWorkingFolder()) pFormStartupMsgEvent(1);
}

int frmWireDiagram::pFormStartupMsgEvent(int event)
{
    if (folders_.CreateWorkingFolder(event) != 0) return -1;
    iniFile_.IniFileWriteSections(kSecProjects);
    return 0;
}

std::string frmWireDiagram::FolderLookup(int kind) const
{
    return folders_.FolderLookup(kind, settings_);
}

void frmWireDiagram::pRecentFileAdd(const std::string& path)
{
    if (recentFiles_.Add(path, settings_)) iniFile_.IniFileWriteSections(kSecRecentFiles);
}

void frmWireDiagram::pShowAbout()
{
    if (!about_) {
        about_ = new frmAbout(this, settings_.Startup.Fast, [this](bool fast) {
            settings_.Startup.Fast = fast;
            iniFile_.IniFileWriteSections(kSecStartup);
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
    if (unloadedFlag_ || exitPending_) return;
    exitPending_ = true;
    exitPrompt_([this](ExitAnswer answer) {
        exitPending_ = false;
        if (answer == ExitAnswer::Proceed) Form_Unload();
    });
}

void frmWireDiagram::closeEvent(QCloseEvent* event)
{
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

void frmWireDiagram::Form_Unload()
{
    if (unloadedFlag_) return;
    unloadedFlag_ = true;
    ++shutdownCount_;

    tmrEval_.stop();
    tmrSec_.stop();
    tmrStartup_.stop();
    tmrIniFile_.stop();
    startupRunning_ = false;

    // Every owned window goes with the main window; nothing is written to the settings here.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) child->close();
    }

    emit unloaded();
    // Inside closeEvent the pending close is simply accepted; from elsewhere close now.
    if (!inCloseEvent_) close();
}

}  // namespace pennix
