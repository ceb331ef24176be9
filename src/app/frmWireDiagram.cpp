#include "app/frmWireDiagram.h"

#include "app/frmAbout.h"
#include "editor/ctlEditorView.h"
#include "language/frmColorSchemeProps.h"
#include "run/ctlCodeErrorDisplay.h"
#include "run/frmCodeRunLog.h"
#include "run/modCodeRunLog.h"
#include "run/modRunReport.h"
#include "platform/DesktopOpen.h"
#include "platform/Clipboard.h"
#include "platform/FileDialogs.h"
#include "platform/KeyCodes.h"
#include "platform/DesktopFolders.h"
#include "platform/SystemSound.h"
#include "platform/UserName.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormStyle.h"
#include "ui/ctlTabGroup.h"
#include "ui/frmPopUpBalloon.h"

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
// The view leaves the resize bands along the window's edges to the window itself, so the frame
// sees the mouse there.
constexpr int kViewEdge = 5;
const char* const kSampleCaptions[] = {"Python: Sine Wave Plot", "Python: Plutonium Pit Implosion",
                                       "Circuit Python: Blink With Print", "GCode: KWT", "Code of Hammurabi"};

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

    // Exit asks about unsaved documents (message 2) before anything is lost.
    exitPrompt_ = [this](std::function<void(ExitAnswer)> reply) {
        if (!editor_) return reply(ExitAnswer::Proceed);
        PromptCounts counts;
        counts.unsavedDocuments = editor_->pDocsWithEdits();
        const PromptStep step = prompts_.pPromptToSave(PromptAction::Exit, counts, editor_->pActiveSlot());
        if (step.kind == PromptStep::Kind::CarryOut) return reply(ExitAnswer::Proceed);
        pendingExitReply_ = std::move(reply);
        RaiseMessage(step.message, {});
    };
    dialogs_ = std::make_unique<QtFileDialogs>();
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    SetUpFrame();
}

frmWireDiagram::~frmWireDiagram()
{
    TearDownRunReport();
}

void frmWireDiagram::Form_Load()
{
    const std::string now = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss").toStdString();
    programFolder_ = programFolder();
    iniFile_.IniFileLoad(programFolder_, now);
    recentFiles_.Rebuild(settings_);

    PlaceWindow();
    SetUpControls();
    editor_ = std::make_unique<modEditor>(settings_, static_cast<EditorHost&>(*this), userName());
    editor_->pEditor_Init();
    SetUpRunReport();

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

    // The Run row lives in the title bar, so it is the frame's child: the frame keeps itself above
    // the window's other controls.
    runRow_ = new ctlButtonGroup(frame_);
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
    view_ = new ctlEditorView(this);
    view_->setSettings(settings_);
    // A click on the text closes the menu; the view handles the click itself.
    connect(view_, &ctlEditorView::TextMouse, this, &frmWireDiagram::HideMenu);
    view_->setStatusSource([this](const std::string& zoomLabel) {
        return editor_ ? editor_->pEditor_StatusTexts(zoomLabel) : EditorStatusTexts{};
    });
    schemes_.setColorsChanged([this](const EditorColors& colors) {
        if (view_) view_->setColors(colors);
        update();
    });
    schemes_.ApplyScheme();
    LayOutSurface(width(), height());
    hooks_.zoom = [this](int step) {
        if (step > 0) view_->pZoomIn();
        if (step < 0) view_->pZoomOut();
        if (step == 0) view_->pZoomReset();
        EditorChanged();
    };
    connect(frame_, &ctlFormStyle::MenuShow, this, &frmWireDiagram::ShowInterimMenu);
    hooks_.tabMenu = [this](int index) { ShowTabMenu(index); };
    hooks_.tabClick = [this](int index) {
        if (editor_) editor_->pEditor_FileTabClick(index);
    };
    hooks_.run = [this] {
        if (editor_) editor_->pEditor_Run(modEditor::RunSource::Command);
    };
    hooks_.undo = [this] { pMenuEvents(12, 0); };

    // The frame's panes sit on top; the controls must stay reachable above them.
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
    LayOutSurface(width, height);
}

void frmWireDiagram::LayOutSurface(int width, int height)
{
    if (!view_) return;
    // The view draws nothing above the tab strip; the frame and the strip cover that part.
    view_->setGeometry(kViewEdge, 0, width - 2 * kViewEdge, height - kViewEdge);
    view_->lower();
    view_->pRefresh();
}

void frmWireDiagram::pApplyColorScheme(int index)
{
    if (const std::uint32_t sections = schemes_.ApplyScheme(index)) iniFile_.IniFileWriteSections(sections);
}

void frmWireDiagram::pShowColorSchemeProps(int left, int top)
{
    if (!schemeProps_) {
        schemeProps_ = new frmColorSchemeProps(schemes_, this);
        schemeProps_->setSectionWriter([this](std::uint32_t sections) { iniFile_.IniFileWriteSections(sections); });
    }
    schemeProps_->pShow(this, left, top);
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
    const int slot = MessageSlot();
    switch (prompts_.pMsgReturn(message, button)) {
    case ReplyEffect::CarryOutPending:
        if (auto reply = std::exchange(pendingExitReply_, nullptr)) reply(ExitAnswer::Proceed);
        break;
    case ReplyEffect::SaveActive:
        if (slot >= 0) editor_->pEditor_Save(modEditor::SaveRequest::Save, slot);
        EditorChanged();
        break;
    case ReplyEffect::CloseActive:
        if (slot >= 0) editor_->pEditor_Close(slot);
        EditorChanged();
        break;
    case ReplyEffect::SaveAsActive:
        if (slot >= 0) editor_->pEditor_Save(modEditor::SaveRequest::SaveAs, slot);
        EditorChanged();
        break;
    case ReplyEffect::RunWithoutSaving:
        if (slot >= 0) editor_->pEditor_Run(modEditor::RunSource::JustRunIt, slot);
        break;
    case ReplyEffect::InterpreterSearch:  // the interpreter search window comes later
    case ReplyEffect::None:
        if (message == 2)
            if (auto reply = std::exchange(pendingExitReply_, nullptr)) reply(ExitAnswer::Stay);
        break;
    }
}

int frmWireDiagram::MessageSlot() const
{
    // Replies act on the document the question was about, and on nothing once it is closed.
    return editor_ ? editor_->pSlotOfDocument(messageDocument_) : -1;
}

void frmWireDiagram::pPromptToSave(PromptAction action)
{
    if (!editor_) return;
    if (action == PromptAction::Exit) return pExitRequest();
    PromptCounts counts;
    counts.docNumMax = settings_.General.DocNumMax;
    counts.openDocuments = editor_->pOpenCount();
    counts.activeEditCount = editor_->pActiveEditCount();
    const PromptStep step = prompts_.pPromptToSave(action, counts, editor_->pActiveSlot());
    if (step.kind == PromptStep::Kind::CarryOut) CarryOut(step.action);
    if (step.kind == PromptStep::Kind::RaiseMessage)
        RaiseMessage(step.message, step.message == 3 ? EditCountText(step.editCount) : std::string());
}

void frmWireDiagram::CarryOut(PromptAction action)
{
    switch (action) {
    case PromptAction::Exit: pExitRequest(); break;
    case PromptAction::CloseActive: editor_->pEditor_Close(); break;
    case PromptAction::OpenSample: editor_->pEditor_OpenSample(pendingSample_); break;
    case PromptAction::OpenDialog: editor_->pEditor_OpenWithDialog(); break;
    case PromptAction::None: break;
    }
    EditorChanged();
}

void frmWireDiagram::pMenuEvents(int menu, int subIndex)
{
    HideMenu();
    if (!editor_) return;
    switch (menu) {
    case 0: editor_->pEditor_New(); break;
    case 1: pPromptToSave(PromptAction::OpenDialog); break;
    case 2: editor_->pEditor_Save(modEditor::SaveRequest::Save); break;
    case 3: editor_->pEditor_Save(modEditor::SaveRequest::SaveAs); break;
    case 4: pPromptToSave(PromptAction::CloseActive); break;
    case 5: pExitRequest(); break;
    case 6:
        pendingSample_ = subIndex;
        pPromptToSave(PromptAction::OpenSample);
        break;
    case 7:
        if (subIndex >= 0 && subIndex < recentFiles_.Count()) editor_->pEditor_OpenRecent(recentFiles_.Entry(subIndex));
        break;
    case 9: {
        const std::string folder = subIndex == 0 ? FolderLookup(1) + "/Projects" : std::string("/");
        if (OpenInDesktop(folder) != 0 && subIndex == 0) RaiseMessage(6, {});
        break;
    }
    case 12:
        // As Ctrl+Z: the tab's changed mark follows the edit count.
        if (clsEditorBox* doc = editor_->pDocument()) {
            doc->pUndo();
            editor_->pEditor_Edited();
        }
        break;
    case 14: if (hooks_.zoom) hooks_.zoom(+1); break;
    case 15: if (hooks_.zoom) hooks_.zoom(-1); break;
    case 16: if (hooks_.zoom) hooks_.zoom(0); break;
    case 44: pShowColorSchemeProps(300, 50); break;
    case 17: if (hooks_.preferences) hooks_.preferences(); break;
    case 54: pShowAbout(); break;
    default: break;  // the other commands arrive with their windows
    }
    EditorChanged();
}

void frmWireDiagram::pPopUpMenuReturn(QWidget*, int kind, int item, int tabIndex)
{
    if (!editor_) return;
    if (kind == 1) {
        switch (item) {
        case 23: editor_->pEditor_Save(modEditor::SaveRequest::Save); break;
        case 24: editor_->pEditor_Save(modEditor::SaveRequest::SaveAs); break;
        case 25: pPromptToSave(PromptAction::CloseActive); break;
        case 26: {
            const std::string& path = editor_->pDocument()->pGetFilePathWName();
            const auto slash = path.find_last_of('/');
            if (slash != std::string::npos) OpenInDesktop(path.substr(0, slash + 1));
            break;
        }
        case 27: pFileTabTask(5, tabIndex, {}); break;
        case 28: pFileTabTask(6, tabIndex, {}); break;
        default: break;
        }
    } else if (kind == 2 && item == 44) {
        frame_->setuStayOnTop(!frame_->uStayOnTop());
    }
    EditorChanged();
}

void frmWireDiagram::Form_OLEDragDrop(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        if (path.empty()) continue;
        editor_->pEditor_OpenPath(path, modEditor::OpenSource::Drop);
        break;
    }
    EditorChanged();
}

void frmWireDiagram::ShowInterimMenu()
{
    // A plain list of the file commands until the drawn menu arrives.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const char* const names[] = {"New", "Open File...", "Save", "Save As...", "Close", "Exit"};
    for (int i = 0; i < 6; ++i) menu->addAction(names[i], this, [this, i] { pMenuEvents(i, 0); });
    QMenu* samples = menu->addMenu("Open Code Sample");
    for (int i = 0; i < 5; ++i) samples->addAction(kSampleCaptions[i], this, [this, i] { pMenuEvents(6, i); });
    QMenu* recent = menu->addMenu("Open Recent");
    for (int i = 0; i < recentFiles_.Count(); ++i)
        recent->addAction(QString::fromStdString(recentFiles_.Entry(i)), this, [this, i] { pMenuEvents(7, i); });
    recent->setEnabled(recentFiles_.Count() > 0);
    menu->addSeparator();
    QMenu* schemes = menu->addMenu("Color Scheme");
    const std::vector<std::string> builtIn = modColorSchemes::pEditorSyntaxColor_GetBuiltInNames();
    for (int i = 0; i < static_cast<int>(builtIn.size()); ++i)
        schemes->addAction(QString::fromStdString(builtIn[i]), this, [this, i] { pApplyColorScheme(i); });
    for (int slot = 1; slot <= 3; ++slot) {
        if (!settings_.CustomColorScheme[static_cast<std::size_t>(slot - 1)].Set) continue;
        const int index = static_cast<int>(builtIn.size()) + slot - 1;
        schemes->addAction(QString::fromStdString(schemes_.pEditorSyntaxColor_GetCustomName(slot)), this,
                           [this, index] { pApplyColorScheme(index); });
    }
    menu->addAction("Custom Color Scheme...", this, [this] { pMenuEvents(44, 0); });
    menu->addSeparator();
    QMenu* edit = menu->addMenu("Edit");
    for (const auto& [item, caption] : modEditor::PopUpItems()) {
        if (item < 3 || item > 20 || item == 15) continue;
        QAction* action = edit->addAction(QString::fromStdString(caption), this, [this, item = item] { pEditorPopUpReturn(item); });
        action->setEnabled(editor_ && editor_->pEditor_PopUpEnabled(item));
    }
    connect(menu, &QMenu::aboutToHide, this, &frmWireDiagram::HideMenu);
    menu->popup(mapToGlobal(QPoint(92, 22)));
}

void frmWireDiagram::ShowTabMenu(int tabIndex)
{
    if (tabIndex < 0) return;
    if (editor_) editor_->pEditor_FileTabClick(tabIndex);
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const struct {
        int item;
        const char* caption;
    } items[] = {{23, "Save"}, {24, "Save As..."}, {25, "Close"}, {26, "Open Containing Folder"},
                 {27, "Move Tab Left"}, {28, "Move Tab Right"}};
    for (const auto& entry : items)
        menu->addAction(entry.caption, this, [this, entry, tabIndex] { pPopUpMenuReturn(this, 1, entry.item, tabIndex); });
    menu->popup(QCursor::pos());
    EditorChanged();
}

void frmWireDiagram::EditorChanged()
{
    if (!editor_ || !view_) return;
    view_->setStatus(editor_->pEditor_StatusTexts(view_->zoomLabel()));
    view_->pRefresh();
}

void frmWireDiagram::keyPressEvent(QKeyEvent* event)
{
    if (!editor_) return QWidget::keyPressEvent(event);
    const KeyStroke stroke = TranslateKey(*event);
    if (stroke.keyCode == 0) return;
    editor_->pEditor_KeyDown(stroke.keyCode, stroke.caps, stroke.shiftMask);
    EditorChanged();
}

bool frmWireDiagram::focusNextPrevChild(bool)
{
    // Tab and Shift+Tab belong to the editor; the window's controls take no keyboard focus.
    return false;
}

void frmWireDiagram::pEditorPopUpReturn(int item)
{
    if (!editor_) return;
    editor_->pEditor_PopUpReturn(item);
    EditorChanged();
}

void frmWireDiagram::dragEnterEvent(QDragEnterEvent* event)
{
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
    dialogs_ = std::move(dialogs);
}

// ---- EditorHost ----

void frmWireDiagram::SetCaption(const std::string& text) { pSetCaption(QString::fromStdString(text)); }

void frmWireDiagram::FileTabTask(int task, int index, const std::string& text)
{
    pFileTabTask(task, index, QString::fromStdString(text));
}

void frmWireDiagram::RaiseMessage(int number, const std::string& insert)
{
    if (!FillMessageBlock(SharedMessageBlock(), number, insert)) return;
    messageDocument_ = editor_ ? editor_->pDocumentId(editor_->pActiveSlot()) : 0;
    pShowMessage();
}

void frmWireDiagram::ShowFileOpenAlready() { pShowErrorMessage(); }

void frmWireDiagram::ArmUploadError() { pShowMessageForUpload(); }

void frmWireDiagram::Notice(const std::string& headline, const std::string& text)
{
    BalloonRequest request;
    const QPoint corner = pos() + QPoint(100, 50);
    request.pointX = corner.x();
    request.pointY = corner.y();
    request.headline = headline;
    request.body = text;
    request.width = 420;
    request.height = 110;
    request.displayTime = 16;  // half seconds: long enough to read a path and a reason
    frmPopUpBalloon::pShowBalloon(this, request);
}

namespace {

std::vector<FileFilter> ToDialogFilters(const std::vector<EditorFileFilter>& filters)
{
    std::vector<FileFilter> out;
    for (const auto& f : filters) out.push_back({f.description, f.pattern});
    return out;
}

}  // namespace

std::optional<std::string> frmWireDiagram::AskOpenPath(const std::string& title, const std::string& folder,
                                                       const std::vector<EditorFileFilter>& filters, int& filterIndex)
{
    std::string path;
    if (dialogs_->FileOpenDialog(this, title, folder, ToDialogFilters(filters), &filterIndex, path) != 0) return {};
    return path;
}

std::optional<std::string> frmWireDiagram::AskSavePath(const std::string& title, const std::string& folder,
                                                       const std::string& name,
                                                       const std::vector<EditorFileFilter>& filters)
{
    std::string path;
    if (dialogs_->FileSaveDialog(this, title, folder, name, ToDialogFilters(filters), path) < 0) return {};
    return path;
}

void frmWireDiagram::RecentFileAdd(const std::string& path) { pRecentFileAdd(path); }

void frmWireDiagram::WriteSettings(std::uint32_t sections) { iniFile_.IniFileWriteSections(sections); }

void frmWireDiagram::ModeChanged(int mode)
{
    TerminalModeChanged(mode);
    EditorChanged();
}

void frmWireDiagram::ActiveDocumentChanged(int)
{
    if (view_ && editor_) view_->setDocument(editor_->pDocument());
    // A closed document's box is kept for the next document: its error mark must not carry over.
    if (markedBox_ && editor_ && editor_->pSlotOfDocument(markedDocument_) < 0) ClearErrorMark();
    EditorChanged();
}

int frmWireDiagram::ClipboardSetText(const std::string& text, std::string* reason)
{
    // The desktop keeps this platform's line ends: the editor's CR LF on Windows, LF elsewhere.
#ifdef _WIN32
    return SystemClipboard().SetText(text, reason);
#else
    std::string platformText;
    platformText.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        platformText.push_back(text[i] == '\r' ? '\n' : text[i]);
    }
    return SystemClipboard().SetText(platformText, reason);
#endif
}

int frmWireDiagram::ClipboardGetText(std::string& text) { return SystemClipboard().GetText(text); }

void frmWireDiagram::SystemAsterisk() { PlaySystemAsterisk(); }

void frmWireDiagram::EditorPopUpRequest(int x, int y, bool libInfoOffered)
{
    if (editorPopUp_) editorPopUp_->close();
    auto* menu = new QMenu(this);
    menu->setObjectName("editorPopUp");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto& [item, caption] : modEditor::PopUpItems()) {
        if (item == 15 && !libInfoOffered) continue;
        if (item == 8 || item == 14 || item == 16 || item == 18 || item == 34) menu->addSeparator();
        QAction* action = menu->addAction(QString::fromStdString(caption), this,
                                          [this, item = item] { pEditorPopUpReturn(item); });
        action->setData(item);
        action->setEnabled(editor_ && editor_->pEditor_PopUpEnabled(item));
    }
    editorPopUp_ = menu;
    const QPoint at = view_ ? view_->mapToGlobal(QPoint(x, y)) : mapToGlobal(QPoint(x, y));
    menu->popup(at);
}

void frmWireDiagram::Zoom(int step)
{
    if (hooks_.zoom) hooks_.zoom(step);
}

void frmWireDiagram::OpenFileCommand() { pPromptToSave(PromptAction::OpenDialog); }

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
    // The thin edges beside the view, in the scheme's background.
    const std::uint32_t back = schemes_.currentColors().Background;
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
    return {p.x(), p.y(), p.x() + width(), p.y() + height()};
}

void frmWireDiagram::tmrSec_Timer()
{
    // Timed saves wait while a file dialog is open (it may be choosing this very file).
    if (editor_ && !dialogs_->IsShowing()) editor_->pEditor_SecondTick();
    // A minimised window keeps its old place; following it would store the icon's rectangle.
    if (isMinimized() || !isVisible()) return;
    if (geometry_.Tick(CurrentRect(), settings_) == WindowGeometryTracker::Action::WriteStartup)
        iniFile_.IniFileWriteSections(kSecStartup);
}

void frmWireDiagram::tmrEval_Timer()
{
    iniFile_.IniFileTick();
    if (editor_ && !dialogs_->IsShowing()) editor_->pEditor_RunTick();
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
    // The program's folder is known before the start-up steps resolve the others.
    if (kind == 1) return programFolder_;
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
    // A question closed by its frame sends no reply: a later request may ask again.
    if (unloadedFlag_ || (exitPending_ && frmMessage::IsShowing())) return;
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
    // A program still running would outlive us otherwise.
    if (shell_) shell_->pShell_StopProcess();

    // Every owned window goes with the main window; nothing is written to the settings here.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) child->close();
    }

    emit unloaded();
    // Inside closeEvent the pending close is simply accepted; from elsewhere close now.
    if (!inCloseEvent_) close();
}

}  // namespace pennix
