/*
 * Implements the terminal window: a framed, resizable window that draws the text of the store held
 * by modTerminalFeed, together with a status bar, an input line and scroll bars. The feed is given
 * this view in the constructor and loses it in the destructor; most p-methods only forward to the
 * feed, while TerminalTextChanged and TerminalStatusChanged update the view from it. Two timers
 * run all the time: one keeps the window docked to its owner's right or bottom edge, and the other
 * passes the geometry to ctlScreenPlace and writes the settings it reports through hooks_. Mouse,
 * wheel and zoom input go to the store, after which the scroll bars and the picture are refreshed.
 */
#include "run/frmTerminal.h"
#include "ui/ctlScreenPlace.h"

#include "platform/Clipboard.h"
#include "platform/Fonts.h"
#include "run/frmTerminalProps.h"
#include "settings/SettingsRecord.h"
#include "settings/modIniFileJX.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormStyle.h"
#include "ui/ctlMenuIcons.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QHideEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace pennix {
namespace {

// The font height at 100% zoom. ApplyFont scales it: at 150%, 13 × 1.5 = 19.5, which rounds to 20.
constexpr int kBaseFontHeight = 13;
constexpr int kFormMoveMs = 100;
// ctlScreenPlace is ticked once a second, so with kSettleTicks the write comes about three seconds
// after a move ends.
constexpr int kMoveDetectMs = 1000;
constexpr int kSettleTicks = 3;  // [Terminal] is written on the third still tick after a move
// Passed to hooks_.helpShow when the frame's help button is pressed.
constexpr int kHelpType = 3;
// The store sees the client less the vertical bar and the input line, so its text area ends above them.
constexpr int kStoreInsetX = 20;
// For a 600 × 400 window, the store is resized to 580 × 362.
constexpr int kStoreInsetY = 38;
// The properties and zoom keypad sits in the title bar, left of the caption buttons.
constexpr int kKeypadFromRight = 140;
constexpr int kKeypadTop = 2;

constexpr int kZoomLabelWidth = 58;  // the zoom's picture and "300%"
// One entry for each step from kZoomMin to kZoomMax, in the same order in both arrays. The two
// arrays must stay paired.
constexpr double kZoomFactors[] = {0.5, 0.75, 0.9, 1.0, 1.15, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};
constexpr const char* kZoomLabels[] = {"50%", "75%", "90%", "100%", "115%", "125%", "150%", "175%", "200%", "250%", "300%"};

// Unpacks a 0xRRGGBB value; for example, 0x0E0E0E gives (14, 14, 14). Any bits above the low 24
// are ignored.
QColor rgb(std::uint32_t c)
{
    return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

// Status bar fields: one that stands closer than kFieldClear to the field before it moves right to
// leave kFieldGap; the band keeps kBandMargin free at its right end.
constexpr int kFieldClear = 2;
constexpr int kFieldGap = 6;
constexpr int kBandMargin = 2;
// A port status colour that reads poorly on the band (below this contrast ratio) gets a dark chip
// behind it; pure red on the chip reads at about 4.9:1.
constexpr double kMinStatusContrast = 3.0;
constexpr std::uint32_t kStatusChip = 0x0E0E0E;
constexpr int kChipPad = 3;

// The sRGB relative luminance used for contrast ratios: each channel is linearised and then
// weighted, so black gives 0 and white gives 1.
double RelativeLuminance(const QColor& c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// Ranges from 1 (equal luminance) to 21 (black against white). The argument order does not matter,
// because the lighter luminance always goes on top.
double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

// The step is clamped first, so any int maps to an entry, and kZoomMin maps to the first one.
double TerminalZoomFactor(int step)
{
    return kZoomFactors[std::clamp(step, frmTerminal::kZoomMin, frmTerminal::kZoomMax) - frmTerminal::kZoomMin];
}

const char* TerminalZoomLabel(int step)
{
    return kZoomLabels[std::clamp(step, frmTerminal::kZoomMin, frmTerminal::kZoomMax) - frmTerminal::kZoomMin];
}

frmTerminal::frmTerminal(Settings& settings, modTerminalFeed& feed, QWidget* parent)
    : QWidget(parent, Qt::Window), settings_(settings), feed_(feed), place_(kSecTerminal, kSettleTicks)
{
    // Registers this window as the feed's view; the destructor unregisters it.
    feed_.setView(this);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);

    TerminalSettings& t = settings_.Terminal;
    WindowPlace& place = t.Place;
    // Out-of-range sizes (a hand-edited file, another screen) fall back to the usual ones.
    if (place.Width < kMinWidth || place.Width > kMaxWidth) place.Width = kDefaultWidth;
    if (place.Height < kMinHeight || place.Height > kMaxHeight) place.Height = kDefaultHeight;
    // A docking outside 0..2 is clamped to the nearer end, so 5 becomes 2 and -1 becomes 0.
    if (t.Docking < 0 || t.Docking > 2) t.Docking = std::clamp(t.Docking, 0, 2);
    // Used only when there is no primary screen.
    QRect screen(0, 0, 1920, 1080);
    if (const QScreen* s = QGuiApplication::primaryScreen()) screen = s->geometry();
    // Keeps the top-left corner at least 10 pixels inside the primary screen's right and bottom
    // edges; on a 1920-wide screen, PosX ends up in 0..1910.
    place.PosX = std::clamp(place.PosX, 0, std::max(0, screen.width() - 10));
    place.PosY = std::clamp(place.PosY, 0, std::max(0, screen.height() - 10));
    setGeometry(place.PosX, place.PosY, place.Width, place.Height);

    frame_ = new ctlFormStyle(this);
    frame_->setuCaption("Terminal");
    frame_->setuHelpButton(true);
    frame_->setuMinimizeButton(false);
    frame_->setuMaximizeButton(false);
    frame_->setuResizable(true);
    frame_->setuHideWhenClosed(true);
    frame_->pRefresh();
    frame_->pUpdateSizeLimits(kMinWidth, kMaxWidth, kMinHeight, kMaxHeight);
    frame_->pUpdatePosSize(place.PosX, place.PosY, place.Width, place.Height, ctlFormStyle::Apply::Now);
    // Closing the frame only tells the feed that the terminal is no longer shown.
    connect(frame_, &ctlFormStyle::CloseRequest, this, [this] { feed_.setShown(false); });
    connect(frame_, &ctlFormStyle::HelpShow, this, [this] {
        if (hooks_.helpShow) hooks_.helpShow(kHelpType);
    });

    buttons_ = new ctlButtonGroup(frame_);
    buttons_->pSetReturnFocusWnd(this);
    connect(buttons_, &ctlButtonGroup::BtnClick, this, &frmTerminal::ButtonPressed);

    keypad_ = new ctlButtonGroup(frame_);
    keypad_->pSetReturnFocusWnd(this);
    keypad_->pSetBtnGrpProps(FillZoomKeypad(width() - kKeypadFromRight, kKeypadTop));
    // The keypad's three buttons open the properties (0), zoom in (1) and zoom out (2).
    connect(keypad_, &ctlButtonGroup::BtnClick, this, [this](int index) {
        if (index == 0) pShowProps();
        if (index == 1) pZoom(+1);
        if (index == 2) pZoom(-1);
    });

    input_ = new QLineEdit(this);
    input_->setPlaceholderText(kPlaceholder);
    input_->setFont(MakeFont("Consolas", 12));
    input_->setFrame(false);
    input_->setStyleSheet("QLineEdit { color: white; background: rgb(0, 72, 16); }");
    connect(input_, &QLineEdit::returnPressed, this, &frmTerminal::SendInput);

    vBar_ = new QScrollBar(Qt::Vertical, this);
    hBar_ = new QScrollBar(Qt::Horizontal, this);
    hBar_->setEnabled(false);  // no line wraps and nothing scrolls sideways
    connect(vBar_, &QScrollBar::valueChanged, this, [this](int value) {
        // syncingBar_ is set while pTermViewScrollsUpdate copies the store's position into the
        // bar, so those changes are not sent back to the store as a scroll.
        if (syncingBar_) return;
        feed_.store().pScrollEvent(value);
        update();
    });

    TerminalStatusChanged();
    // Sets the store's font height, character cell and area for the current zoom before anything
    // is drawn.
    ApplyFont();

    tmrFormMove_.setInterval(kFormMoveMs);
    connect(&tmrFormMove_, &QTimer::timeout, this, &frmTerminal::tmrFormMove_Timer);
    tmrFormMove_.start();
    tmrMoveDetect_.setInterval(kMoveDetectMs);
    connect(&tmrMoveDetect_, &QTimer::timeout, this, &frmTerminal::tmrMoveDetect_Timer);
    tmrMoveDetect_.start();
    // The place tracker starts from the geometry set above; tmrMoveDetect_Timer passes it each
    // later rect.
    place_.Start(ToWindowRect(geometry()));
}

frmTerminal::~frmTerminal()
{
    feed_.setView(nullptr);
}

frmTerminalProps* frmTerminal::props() const
{
    // Null until pShowProps first creates the properties window.
    return props_.data();
}

QRect frmTerminal::textArea() const
{
    // The area starts at the store's kAreaLeft and kAreaTop, and its size is 27 pixels less than
    // the width and 78 less than the height, never below 0.
    return {clsTermText::kAreaLeft, clsTermText::kAreaTop, std::max(0, width() - kStoreInsetX - 7),
            std::max(0, height() - kStoreInsetY - 40)};
}

QPoint frmTerminal::DockingPlace() const
{
    // Docking 1 puts the terminal at the owner's top-right corner and docking 2 at its
    // bottom-left; docking 0, or no owner, uses the saved position. An owner at (100, 50) sized
    // 800 × 600 gives (900, 50) with docking 1.
    const int docking = settings_.Terminal.Docking;
    if (owner_ && docking == 1) return {owner_->x() + owner_->width(), owner_->y()};
    if (owner_ && docking == 2) return {owner_->x(), owner_->y() + owner_->height()};
    return {settings_.Terminal.Place.PosX, settings_.Terminal.Place.PosY};
}

void frmTerminal::pShow(QWidget* OwnerForm)
{
    // A null OwnerForm keeps the previous owner.
    if (OwnerForm) owner_ = OwnerForm;
    const QPoint at = DockingPlace();
    // Recording the owner's corner here means tmrFormMove_Timer reacts only to moves made after
    // the window is shown.
    if (owner_) anchor_ = owner_->pos();
    move(at);
    frame_->pUpdatePosSize(at.x(), at.y(), width(), height(), ctlFormStyle::Apply::Now);
    feed_.setShown(true);
    show();
    frame_->pRefresh();
    pTermViewScrollsUpdate();
}

void frmTerminal::hideEvent(QHideEvent* event)
{
    // A hide by the system (the owner minimised) is not a close: output keeps coming.
    if (!event->spontaneous()) feed_.setShown(false);
    QWidget::hideEvent(event);
}

void frmTerminal::tmrFormMove_Timer()
{
    const int docking = settings_.Terminal.Docking;
    // Nothing moves while the terminal is hidden, has no owner, or is not docked (docking 0).
    if (!owner_ || !feed_.shown() || (docking != 1 && docking != 2)) return;
    // Only a move of the owner's corner counts: a resize from its right edge leaves it.
    if (owner_->pos() == anchor_) return;
    anchor_ = owner_->pos();
    const QPoint at = DockingPlace();
    pMove(at.x(), at.y());
}

void frmTerminal::tmrMoveDetect_Timer()
{
    // Tick returns the settings flags that are due, or 0 when there is nothing to write.
    const std::uint32_t due = place_.Tick(ToWindowRect(geometry()), settings_.Terminal.Place);
    if (due && hooks_.writeSettings) hooks_.writeSettings(due);
}

void frmTerminal::pMove(int Left, int Top)
{
    move(Left, Top);
    frame_->pUpdatePosSize(Left, Top, width(), height(), ctlFormStyle::Apply::Now);
}

void frmTerminal::pSetCaption(const QString& text)
{
    frame_->setuCaption2(text);
}

void frmTerminal::pUpdate(const std::string& Text, TermKind UpdateType)
{
    feed_.pUpdate(Text, UpdateType);
}

void frmTerminal::TerminalTextChanged()
{
    // A cleared store has no caret to show.
    if (feed_.store().lineCount() <= 1 && feed_.store().textLength() == 0) caretShown_ = false;
    Changed();
}

void frmTerminal::Changed()
{
    pTermViewScrollsUpdate();
    update();
}

void frmTerminal::pClear()
{
    caretShown_ = false;
    // Clears the store through the feed, then calls hooks_.clearErrors when it is set.
    feed_.pClear();
    if (hooks_.clearErrors) hooks_.clearErrors();
}

void frmTerminal::pRunStart()
{
    feed_.pRunStart();
}

void frmTerminal::pUpdateRunStatus(const std::string& RunStatus)
{
    feed_.pUpdateRunStatus(RunStatus);
}

void frmTerminal::pUpdateMode(int Mode)
{
    feed_.pUpdateMode(Mode);
}

void frmTerminal::TerminalStatusChanged()
{
    const int mode = feed_.mode();
    // When the mode is unchanged, only the status band is repainted: from 20 pixels above the
    // bottom, kStatusHeight + 3 tall.
    if (mode == shownMode_) {
        update(0, height() - 20, width(), kStatusHeight + 3);
        return;
    }
    shownMode_ = mode;
    ButtonGroupSetup setup;
    setup.Count = 2;
    setup.Caption[0] = "Clear";
    // A mode change rebuilds both buttons. Mode 1 shows Connect, 62 pixels wide; any other mode
    // shows Stop, 46 wide, after Clear with a 4-pixel gap.
    setup.Caption[1] = mode == 1 ? "Connect" : "Stop";
    setup.Width[0] = 46;
    setup.Width[1] = mode == 1 ? 62 : 46;
    setup.Gap[0] = 4;
    setup.HeightClass = 1;
    setup.PosX = 95;
    setup.PosY = 1;
    buttons_->pSetBtnGrpProps(setup);
    update();
}

void frmTerminal::pUpdateComStatus(const std::string& PortStatus, std::uint32_t Color, int Baud)
{
    feed_.pUpdateComStatus(PortStatus, Color, Baud);
}

int frmTerminal::pAddRxData(const std::uint8_t* DataBfr, int BfrSize, int& ioBfrPtrOut, int DataCnt)
{
    return feed_.pAddRxData(DataBfr, BfrSize, ioBfrPtrOut, DataCnt);
}

void frmTerminal::pPopUpMenuReturn(PopUpMenuKind MenuType, PopUpItem MenuItem, int /*Value*/)
{
    // Only Terminal menu items are handled. The two copy items put the store's selection, or all
    // its text, on the clipboard; an empty result leaves the clipboard as it was.
    if (MenuType != PopUpMenuKind::Terminal) return;
    std::string text;
    switch (MenuItem) {
    case PopUpItem::TerminalClear: pClear(); return;
    case PopUpItem::Copy: text = feed_.store().pClipboardCopy(); break;
    case PopUpItem::TerminalCopyAll: text = feed_.store().pClipboardCopyAll(); break;
    default: return;
    }
    if (!text.empty()) SystemClipboard().SetText(text);
}

void frmTerminal::pMouseScrollWheel(int Direction)
{
    feed_.store().pMouseScrollWheel(Direction);
    Changed();
}

void frmTerminal::pTermViewScrollsUpdate()
{
    const int w = width(), h = height();
    // For a 600 × 400 window, the input line is at y 343 and 576 wide, and the vertical bar is at
    // x 580 and 340 tall.
    input_->setGeometry(3, h - 57, std::max(0, w - 24), 19);
    hBar_->setGeometry(3, h - 38, std::max(0, w - 23), 17);
    vBar_->setGeometry(w - 20, 21, 17, std::max(0, h - 60));
    keypad_->pSetPos(w - kKeypadFromRight, kKeypadTop);
    std::int64_t first = 0, count = 0;
    int inView = 1;
    feed_.store().pGetScrollValues(first, count, inView);
    syncingBar_ = true;
    // The range and value are capped at 2^30, so a store with more scroll positions than an int
    // holds cannot overflow the bar.
    const std::int64_t top = std::min<std::int64_t>(feed_.store().scrollMax(), 1 << 30);
    vBar_->setRange(0, static_cast<int>(top));
    // One page is the number of lines in view, at least 1.
    vBar_->setPageStep(std::max(1, inView));
    vBar_->setValue(static_cast<int>(std::min<std::int64_t>(first, top)));
    syncingBar_ = false;
}

void frmTerminal::pZoom(int step)
{
    // Moves at most one step whatever the size of step: pZoom(5) at 100% goes to 115%. A step past
    // either end does nothing.
    const int next = std::clamp(zoom_ + (step > 0 ? 1 : step < 0 ? -1 : 0), kZoomMin, kZoomMax);
    if (next == zoom_) return;
    zoom_ = next;
    ApplyFont();
    Changed();
}

QString frmTerminal::zoomLabel() const
{
    return QString::fromLatin1(TerminalZoomLabel(zoom_));
}

void frmTerminal::ApplyFont()
{
    const int height = static_cast<int>(std::lround(TerminalZoomFactor(zoom_) * kBaseFontHeight));
    feed_.store().pSetFontHeight(height);
    // The cell is measured from the height the store reports back, because that is the height
    // paintEvent draws with.
    const QFontMetrics metrics(MakeFont("Consolas", feed_.store().fontHeight()));
    // The advance of '0' is taken as the width of every cell of the fixed-pitch font.
    feed_.store().pSetCharCell(metrics.horizontalAdvance(QLatin1Char('0')), metrics.height());
    // this->height() is needed because the local height holds the font height.
    feed_.store().pFormResize(width() - kStoreInsetX, this->height() - kStoreInsetY);
}

void frmTerminal::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The text area leaves room for the scroll bar on the right and the input line below.
    feed_.store().pFormResize(width() - kStoreInsetX, height() - kStoreInsetY);
    pTermViewScrollsUpdate();
}

QStringList frmTerminal::statusTexts() const
{
    const QString run = QString::fromStdString(feed_.runStatus());
    // Mode 0 gives three texts, mode 1 gives six and any other mode gives only the run status.
    // StatusLayout indexes these by position, so the counts must match.
    if (feed_.mode() == 0) return {QString("Lines:%1").arg(feed_.store().lineCount()), "Mode:Python", run};
    if (feed_.mode() == 1)
        return {"Port: " + QString::fromStdString(feed_.portStatus()), QString("Baud:%1").arg(feed_.baud()),
                QString("RxBytes:%1").arg(feed_.board().receivedBytes()), QString("Lines:%1").arg(feed_.board().receivedLines()),
                "Mode:Circuit Py", run};
    return {run};
}

// One field of the status bar as laid out: a picture, or a text (with its font, colour and an
// optional backing chip) drawn from textLeft; box is where it lands and is clipped to.
struct frmTerminal::StatusField {
    QRect box;
    QPixmap picture;
    QString text;
    QFont font;
    QColor colour;
    QColor chip;
    int textLeft = 0;
};

void frmTerminal::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // With WA_OpaquePaintEvent, Qt does not clear the widget, so the whole rect is filled first.
    p.fillRect(rect(), QColor(40, 40, 40));
    const QRect area = textArea();
    p.fillRect(area, rgb(kTermBackground));

    p.save();
    p.setClipRect(area);
    const QFont font = MakeFont("Consolas", feed_.store().fontHeight());
    p.setFont(font);
    const QFontMetrics metrics(font);
    const int cw = feed_.store().charWidth(), lh = feed_.store().lineHeight();
    for (const TermDrawRun& run : feed_.store().VisibleRuns()) {
        // Each run starts at its cell: x = kTextLeft + column × charWidth and y = kTextTop + row ×
        // lineHeight, with the baseline at y plus the font's ascent.
        const int x = clsTermText::kTextLeft + run.column * cw;
        const int y = clsTermText::kTextTop + run.row * lh;
        // The store's text is single-byte; reading it as Latin-1 keeps one character per byte and
        // so one per cell.
        const QString text = QString::fromLatin1(run.text.data(), static_cast<int>(run.text.size()));
        if (run.selected) {
            p.fillRect(QRect(x, y, cw * static_cast<int>(run.text.size()), lh), rgb(kTermSelectionBack));
            p.setPen(rgb(kTermSelectionText));
        } else {
            p.setPen(rgb(TermColourRgb(run.colour)));
        }
        p.drawText(x, y + metrics.ascent(), text);
    }
    int row = 0, column = 0;
    // The caret is a 1-pixel white bar. It is drawn only after a left click, only when nothing is
    // selected, and only when CellOf finds a cell for the selection start.
    if (caretShown_ && feed_.store().selectionLength() == 0 && feed_.store().CellOf(feed_.store().selectionStart(), row, column)) {
        const int x = clsTermText::kTextLeft + column * cw;
        const int y = clsTermText::kTextTop + row * lh;
        p.fillRect(QRect(x, y, 1, lh), Qt::white);
    }
    p.restore();

    // Status bar: each field clipped to its own box, so none is ever drawn over another.
    const QRect bar = StatusBand();
    p.fillRect(bar, rgb(kStatusBack));
    // Every status text shares one baseline, 13 pixels below the band's top.
    const int baseline = bar.top() + 13;
    for (const StatusField& field : StatusLayout()) {
        p.save();
        p.setClipRect(field.box);
        if (!field.picture.isNull()) {
            p.drawPixmap(field.box.topLeft(), field.picture);
        } else {
            if (field.chip.isValid()) {
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                p.setBrush(field.chip);
                p.drawRoundedRect(field.box, 3, 3);
            }
            p.setFont(field.font);
            p.setPen(field.colour);
            p.drawText(field.textLeft, baseline, field.text);
        }
        p.restore();
    }
}

QRect frmTerminal::StatusBand() const
{
    // 3 pixels in from each side, with its top 20 pixels above the bottom.
    return QRect(3, height() - 20, std::max(0, width() - 6), kStatusHeight);
}

std::vector<frmTerminal::StatusField> frmTerminal::StatusLayout() const
{
    const QRect bar = StatusBand();
    const QStringList texts = statusTexts();
    const qreal density = devicePixelRatioF();
    struct Place {
        QString text;
        const char* picture;
        int x;
    };
    std::vector<Place> places;
    if (feed_.mode() == 0) {
        // Each field has a fixed x from the band's left; the mode picture stands between the mode
        // text and the run status.
        places = {{texts[0], nullptr, 10}, {texts[1], nullptr, 65}, {{}, "mode_python", 125}, {texts[2], nullptr, 155}};
    } else if (feed_.mode() == 1) {
        places = {{texts[0], nullptr, 8},   {texts[1], nullptr, 50},  {texts[2], nullptr, 115}, {texts[3], nullptr, 195},
                  {texts[4], nullptr, 260}, {{}, "mode_circuit", 334}, {texts[5], nullptr, 364}};
    } else {
        places = {{texts[0], nullptr, 30}};
    }

    // Each field at its own place, or moved right past the one before (a long port status).
    const QFont narrow = MakeFont("Arial Narrow", 12);
    const QColor band = rgb(kStatusBack);
    std::vector<StatusField> fields;
    // A field that would start less than 2 pixels after nextFree is moved to 6 pixels after it:
    // with nextFree at 120, a field meant for 121 (below 122) moves to 126.
    int nextFree = bar.left();  // the first pixel after the last field
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Place& place = places[i];
        StatusField field;
        int left = bar.left() + place.x;
        if (place.picture != nullptr) {
            field.picture = MenuPicture(place.picture, density);
            // A picture that cannot be loaded leaves no gap and does not move nextFree.
            if (field.picture.isNull()) continue;
            if (left < nextFree + kFieldClear) left = nextFree + kFieldGap;
            const QSizeF size = field.picture.deviceIndependentSize();
            field.box = QRect(left, bar.top() + 1, static_cast<int>(std::ceil(size.width())),
                              static_cast<int>(std::ceil(size.height())));
        } else {
            // Empty texts, such as an empty run status, are skipped without moving nextFree.
            if (place.text.isEmpty()) continue;
            // Only the port status (mode 1, first field) is bold Arial in the feed's port colour.
            // If that colour's contrast against the band is below 3:1, it gets a dark chip with 3
            // pixels of padding on each side.
            const bool port = feed_.mode() == 1 && i == 0;
            field.text = place.text;
            field.font = port ? MakeFont("Arial", 12, 700) : narrow;
            field.colour = port ? rgb(feed_.portColour()) : QColor(Qt::white);
            const int pad = port && ContrastRatio(field.colour, band) < kMinStatusContrast ? kChipPad : 0;
            if (pad > 0) field.chip = rgb(kStatusChip);
            // The padding counts toward the clearance, so the chip's left edge, not the text's,
            // keeps the gap.
            if (left - pad < nextFree + kFieldClear) left = nextFree + kFieldGap + pad;
            field.textLeft = left;
            const int advance = QFontMetrics(field.font).horizontalAdvance(field.text);
            // A chipped box is 1 pixel inside the band at the top and bottom; a plain text box
            // spans the band's full height.
            field.box = pad > 0 ? QRect(left - pad, bar.top() + 1, advance + 2 * pad, bar.height() - 2)
                                : QRect(left, bar.top(), advance, bar.height());
        }
        nextFree = field.box.right() + 1;
        fields.push_back(std::move(field));
    }

    // The zoom stands at the right end when the fields leave room for it; else it goes first.
    const int zoomLeft = bar.right() - kZoomLabelWidth;
    // zoomLeft is 58 pixels left of the band's right edge and is used only when it is at least 6
    // pixels clear of the last field. Otherwise no zoom field is added, and the others may run to
    // 2 pixels short of the band's end.
    const bool zoomFits = zoomLeft >= nextFree + kFieldGap && zoomLeft > bar.left();
    // end is the first pixel a field may not reach: 6 pixels before the zoom, or kBandMargin
    // before the band's right end.
    const int end = zoomFits ? zoomLeft - kFieldGap : bar.right() + 1 - kBandMargin;

    // Whatever would pass the end is shortened from the right (a text) or left out (a picture),
    // together with everything after it.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        StatusField& field = fields[i];
        if (field.box.right() < end) continue;
        bool keep = false;
        if (field.picture.isNull() && field.box.left() < end) {
            // This gives 3 for a chipped field and 0 otherwise, read back from the gap between the
            // box and the text.
            const int pad = field.textLeft - field.box.left();
            const QFontMetrics metrics(field.font);
            const QString shown = metrics.elidedText(field.text, Qt::ElideRight, end - field.textLeft - pad);
            if (!shown.isEmpty() && shown != QStringLiteral("\u2026")) {
                field.text = shown;
                // The box shrinks to the shortened text, plus the chip padding on both sides.
                field.box.setWidth(metrics.horizontalAdvance(shown) + 2 * pad);
                keep = true;
            }
        }
        fields.resize(keep ? i + 1 : i);
        break;
    }

    if (zoomFits) {
        StatusField picture;
        picture.picture = MenuPicture("zoom", density);
        if (!picture.picture.isNull()) {
            const QSizeF size = picture.picture.deviceIndependentSize();
            picture.box = QRect(zoomLeft, bar.top() + 1, static_cast<int>(std::ceil(size.width())),
                                static_cast<int>(std::ceil(size.height())));
            fields.push_back(std::move(picture));
        }
        StatusField label;
        label.text = zoomLabel();
        label.font = narrow;
        label.colour = Qt::white;
        // The label starts 19 pixels right of the zoom picture's left edge.
        label.textLeft = zoomLeft + 19;
        label.box = QRect(label.textLeft, bar.top(), QFontMetrics(narrow).horizontalAdvance(label.text), bar.height());
        fields.push_back(std::move(label));
    }
    return fields;
}

QList<QRect> frmTerminal::statusFieldRects() const
{
    QList<QRect> rects;
    // Built by the same StatusLayout that paintEvent uses, so these boxes match what is drawn.
    for (const StatusField& field : StatusLayout()) rects.append(field.box);
    return rects;
}

void frmTerminal::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Presses outside the text area go to QWidget; only presses inside reach the store.
    if (!textArea().contains(at)) return QWidget::mousePressEvent(event);
    const TermMouseButton button = event->button() == Qt::RightButton ? TermMouseButton::Right
                                   : event->button() == Qt::LeftButton ? TermMouseButton::Left
                                                                        : TermMouseButton::Middle;
    const TermShift shift = event->modifiers() & Qt::ShiftModifier ? TermShift::Held : TermShift::None;
    if (button == TermMouseButton::Left) caretShown_ = true;
    // Repaints only when the store reports a change.
    if (feed_.store().pMouseDown(button, shift, at.x(), at.y())) update();
}

void frmTerminal::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Mouse tracking is on, so moves without a button held also reach the store, which decides
    // whether anything changed.
    if (feed_.store().pMouseMove(at.x(), at.y())) update();
}

void frmTerminal::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // A right release never reaches the store's pMouseUp; inside the text area it opens the
    // context menu.
    if (event->button() == Qt::RightButton) {
        if (textArea().contains(at)) ShowContextMenu(event->globalPosition().toPoint());
        return;
    }
    if (feed_.store().pMouseUp(at.x(), at.y())) update();
}

void frmTerminal::wheelEvent(QWheelEvent* event)
{
    const int dy = event->angleDelta().y();
    // Only the sign of the turn is passed: 1 for up, 0 for down.
    if (dy != 0) pMouseScrollWheel(dy > 0 ? 1 : 0);
}

void frmTerminal::ShowContextMenu(const QPoint& global)
{
    // Created on first use and reused after that.
    if (!popUp_) popUp_ = new frmPopUpMenu(this);
    const PopUpMenuKind kind = PopUpMenuKind::Terminal;
    popUp_->pPopUp(PopUpMenuBuild(PopUpCodes(kind), kind, {}), global,
                   [this](int code) { pPopUpMenuReturn(PopUpMenuKind::Terminal, static_cast<PopUpItem>(code), 0); }, {});
}

void frmTerminal::ButtonPressed(int index)
{
    // Button 0 is Clear. Button 1 calls hooks_.stop in mode 0, or in mode 1 calls hooks_.connect
    // with a point 77 pixels right of and 23 below the window's top-left corner.
    if (index == 0) return pClear();
    if (index != 1) return;
    if (feed_.mode() == 0) {
        if (hooks_.stop) hooks_.stop();
    } else if (feed_.mode() == 1) {
        if (hooks_.connect) hooks_.connect(x() + 77, y() + 23);
    }
}

void frmTerminal::SendInput()
{
    // The placeholder is never text, so Enter on an untouched line sends only a line end.
    const std::string text = input_->text().toStdString();
    // The line is cleared before the hook runs, so the hook sees the text only through its
    // argument.
    input_->clear();
    if (hooks_.sendInput) hooks_.sendInput(text);
}

void frmTerminal::pShowProps()
{
    // Created once; its settings writes are forwarded to hooks_.writeSettings when that hook is
    // set.
    if (!props_) {
        props_ = new frmTerminalProps(settings_, this);
        props_->setSectionWriter([this](std::uint32_t flags) {
            if (hooks_.writeSettings) hooks_.writeSettings(flags);
        });
    }
    // Shown at offset (100, 50) from this window.
    props_->pShow(this, 100, 50, frmTerminalProps::Align::ToRight);
}

}  // namespace pennix
