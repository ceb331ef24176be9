/*
 * Runs the Outline window: a read-only header with the document name and a list of the active
 * document's outline rows, inside a resizable ctlFormStyle frame with a "Refresh" button. The
 * host's Hooks supply the document, the jump to a line, settings writes and help, and each hook is
 * tested before it is called, so an empty one is skipped. After pShow, the props_ timer feeds the
 * window's geometry to place_, which stores it into settings_.Outline.Place and says when
 * [Outline] is due to be written; Unload stops the timer.
 */
#include "language/frmEditorOutline.h"
#include "ui/ctlScreenPlace.h"

#include "editor/clsEditorBox.h"
#include "language/modOutline.h"
#include "platform/Fonts.h"
#include "settings/SettingsRecord.h"
#include "settings/modIniFileJX.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormStyle.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <algorithm>

namespace pennix {

namespace {

constexpr int kHeaderLeft = 3;
constexpr int kHeaderTop = 21;
constexpr int kHeaderHeight = 21;
constexpr int kListTop = 42;
constexpr int kRefreshWidth = 56;
constexpr int kRefreshFromRight = 136;  // clear of the frame's own buttons
constexpr int kSettleTicks = 3;         // [Outline] is written on the third still tick after a move
const QColor kListBack(0x20, 0x20, 0x20);

}  // namespace

std::string frmEditorOutline::pGetColor(int option, std::uint32_t& rgb)
{
    struct Option {
        const char* name;
        std::uint32_t rgb;
    };
    static constexpr Option kOptions[] = {
        {"White", 0xFFFFFF}, {"Red", 0xFF0000},  {"Orange", 0xFF8000}, {"Yellow", 0xFFFF00},
        {"Green", 0x00FF00}, {"Blue", 0x4040FF}, {"Violet", 0xFF00FF},
    };
    // Seven entries match pGetColorMax() of 6; negative or larger options fall back to entry 0,
    // "White".
    const Option& o = option >= 0 && option <= pGetColorMax() ? kOptions[option] : kOptions[0];
    rgb = o.rgb;
    return o.name;
}

frmEditorOutline::frmEditorOutline(Settings& settings, Hooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window), settings_(settings), hooks_(std::move(hooks)), place_(kSecOutline, kSettleTicks)
{
    setObjectName("frmEditorOutline");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kListBack);
    setPalette(pal);

    frame_ = new ctlFormStyle(this);
    frame_->setuCaption("Outline");
    frame_->setuHelpButton(true);
    frame_->setuMinimizeButton(false);
    frame_->setuMaximizeButton(false);
    frame_->setuStayOnTopButton(false);
    frame_->setuResizable(true);
    frame_->setuStayOpenOnClose(true);
    frame_->pRefresh();
    frame_->pUpdateSizeLimits(kMinWidth, kMaxWidth, kMinHeight, kMaxHeight);
    connect(frame_, &ctlFormStyle::CloseRequest, this, &frmEditorOutline::Unload);
    connect(frame_, &ctlFormStyle::HelpShow, this, &frmEditorOutline::ShowHelp);

    header_ = new QLineEdit(this);
    header_->setObjectName("outlineHeader");
    header_->setReadOnly(true);
    header_->setFrame(false);

    list_ = new QListWidget(this);
    list_->setObjectName("outlineList");
    list_->setFrameShape(QFrame::NoFrame);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(list_, &QListWidget::itemClicked, this, &frmEditorOutline::RowClicked);

    // The button row belongs to the frame, so it sits in the caption area; resizeEvent keeps it
    // kRefreshFromRight pixels from the right edge.
    refresh_ = new ctlButtonGroup(frame_);
    refresh_->pSetReturnFocusWnd(this);
    ButtonGroupSetup setup;
    setup.Count = 1;
    setup.Caption[0] = "Refresh";
    setup.Width[0] = kRefreshWidth;
    setup.HeightClass = 1;
    refresh_->pSetBtnGrpProps(setup);
    connect(refresh_, &ctlButtonGroup::BtnClick, this, [this](int) { Rebuild(); });

    // Fonts and colours are applied once here; later settings changes need another pPropsUpdate
    // call.
    pPropsUpdate();
    props_.setInterval(kPropsMs);
    connect(&props_, &QTimer::timeout, this, &frmEditorOutline::tmrPropsUpdate_Timer);
}

frmEditorOutline::~frmEditorOutline() = default;

void frmEditorOutline::pShow(QWidget* owner)
{
    WindowPlace& s = settings_.Outline.Place;
    // Out-of-range stored sizes are clamped and written back, so the settings hold the size
    // actually used.
    s.Width = std::clamp(s.Width, kMinWidth, kMaxWidth);
    s.Height = std::clamp(s.Height, kMinHeight, kMaxHeight);
    // The stored corner goes through OntoAScreen, and the result is also written back into the
    // settings.
    const QPoint at = OntoAScreen(QPoint(s.PosX, s.PosY), 10, 10, ScreenArea::Whole);
    s.PosX = at.x();
    s.PosY = at.y();
    // Topmost only when the owner has the stay-on-top hint; a null owner gives a normal window.
    frame_->setuStayOnTop(owner && owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    frame_->pUpdatePosSize(s.PosX, s.PosY, s.Width, s.Height, ctlFormStyle::Apply::Now);
    show();
    raise();
    shown_ = true;
    Rebuild();
    // The tracker starts from the geometry just applied, so the first tick compares against the
    // shown place.
    place_.Start(ToWindowRect(geometry()));
    props_.start();
}

void frmEditorOutline::pUpdate(const std::string& docName)
{
    // Bytes are read as Latin-1, one character per byte, so no byte sequence can fail to convert.
    header_->setText(QString::fromLatin1(docName.data(), static_cast<qsizetype>(docName.size())));
    list_->clear();
    clsEditorBox* doc = hooks_.activeDocument ? hooks_.activeDocument() : nullptr;
    // With no document the header still shows docName and the list stays empty.
    if (!doc) return;
    const std::int32_t n = doc->pGetOutlineItemNum();
    QStringList rows;
    rows.reserve(n);
    for (std::int32_t i = 0; i < n; ++i) {
        const std::string row = doc->pGetOutlineItem(i);
        // Empty rows are skipped, so list positions need not match item indexes; RowClicked works
        // from the row text instead.
        if (!row.empty()) rows.append(QString::fromLatin1(row.data(), static_cast<qsizetype>(row.size())));
    }
    list_->addItems(rows);
}

void frmEditorOutline::pClear()
{
    header_->clear();
    list_->clear();
}

void frmEditorOutline::pPropsUpdate()
{
    const OutlineSettings& o = settings_.Outline;
    // The size is clamped to 7..14 points before conversion to pixels.
    list_->setFont(MakeFont("Consolas", PointsToPixels(std::clamp(o.Fontsize, 7, 14))));
    header_->setFont(MakeFont("Consolas", PointsToPixels(9)));
    std::uint32_t rgb = 0;
    pGetColor(o.ColorOpt, rgb);
    const QColor fore((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    // The option colours the rows; the header keeps white.
    for (QWidget* w : {static_cast<QWidget*>(header_), static_cast<QWidget*>(list_)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, kListBack);
        p.setColor(QPalette::Text, w == list_ ? fore : QColor(Qt::white));
        w->setPalette(p);
    }
}

void frmEditorOutline::ShowHelp()
{
    if (hooks_.showHelp) hooks_.showHelp(kHelpType, 100, 50);
}

void frmEditorOutline::Unload()
{
    shown_ = false;
    props_.stop();
    hide();
}

void frmEditorOutline::tmrPropsUpdate_Timer()
{
    // Tick returns the section flags once a write is due and 0 otherwise.
    const std::uint32_t due = place_.Tick(ToWindowRect(geometry()), settings_.Outline.Place);
    if (due && hooks_.writeSettings) hooks_.writeSettings(due);
}

void frmEditorOutline::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width(), h = height();
    // Header and list keep 3-pixel side margins; the list runs from y = 42 to 3 pixels above the
    // bottom (42 + h - 45).
    header_->setGeometry(kHeaderLeft, kHeaderTop, std::max(0, w - 6), kHeaderHeight);
    list_->setGeometry(kHeaderLeft, kListTop, std::max(0, w - 6), std::max(0, h - 45));
    refresh_->pSetPos(std::max(0, w - kRefreshFromRight), 1);
}

void frmEditorOutline::Rebuild()
{
    const clsEditorBox* doc = hooks_.activeDocument ? hooks_.activeDocument() : nullptr;
    // Without a document the header is cleared to an empty name.
    pUpdate(doc ? doc->pGetFileName() : std::string());
}

void frmEditorOutline::RowClicked(QListWidgetItem* item)
{
    if (!item) return;
    const std::int32_t line = OutlineEntryLine(item->text().toStdString());
    // A negative line from OutlineEntryLine means the row names no line, and nothing happens.
    if (line >= 0 && hooks_.jumpToLine) hooks_.jumpToLine(line);
}

}  // namespace pennix
