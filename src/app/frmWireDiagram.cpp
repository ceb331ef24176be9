#include "app/frmWireDiagram.h"

#include "app/frmAbout.h"
#include "platform/SpecialFolders.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QScreen>

namespace pennix {

namespace {

constexpr int kEvalIntervalMs = 100;
constexpr int kSecIntervalMs = 1000;
constexpr int kStartupIntervalMs = 100;
constexpr int kStartupLastStage = 2;
constexpr int kStartupStageLimit = 300;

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
}

frmWireDiagram::~frmWireDiagram() = default;

void frmWireDiagram::Form_Load()
{
    const std::string now = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss").toStdString();
    iniFile_.IniFileLoad(programFolder(), now);
    recentFiles_.Rebuild(settings_);

    setMinimumSize(kMainMinWidth, kMainMinHeight);
    setMaximumSize(kMainMaxWidth, kMainMaxHeight);
    PlaceWindow();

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
    // pos() and size() are what tmrSec reads back, so a restart reproduces the same rectangle.
    move(rect.left, rect.top);
    resize(rect.right - rect.left, rect.bottom - rect.top);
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
