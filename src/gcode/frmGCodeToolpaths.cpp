/*
 * Hosts the tool-path viewer window. The constructor builds the frame, summary, picture, play row,
 * zoom keypad and title-bar lists, and wires their signals to handlers that change `view_` or
 * `stepper_` and call Redraw. Redraw pushes the view to the picture, optionally asks for a new
 * layer, moves the marker, sounds the optional tone and sets the block text. pShow places the
 * window from the settings, parses through the host hook and calls pAfterParse. Two timers step
 * playback and track the window's place for writing settings. The info and properties windows are
 * made on first use and held by QPointer.
 */
#include "gcode/frmGCodeToolpaths.h"
#include "ui/ctlScreenPlace.h"

#include "gcode/ctlGCodePicture.h"
#include "gcode/frmGCodeInfo.h"
#include "gcode/frmGCodeToolpathProps.h"
#include "gcode/modGCode.h"
#include "gcode/modGCodeReport.h"
#include "platform/Fonts.h"
#include "settings/SettingsRecord.h"
#include "settings/modIniFileJX.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormStyle.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

namespace pennix {
namespace {

constexpr int kPlaceQuietTicks = 2;  // [G Code] is written on the second still tick after a move
// Captions in button order; PlayButton maps the same indices 0..5 to stepper commands.
constexpr const char* kPlayCaptions[6] = {"Start", "Rev", "Play", "Stop", "Fwd", "End"};

QString FromLatin1(const std::string& s)
{
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

frmGCodeToolpaths::frmGCodeToolpaths(Settings& settings, const GCodeResult& result, Hooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window),
      settings_(settings),
      result_(result),
      hooks_(std::move(hooks)),
      place_(kSecGCode, kPlaceQuietTicks)
{
    setObjectName("frmGCodeToolpaths");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(48, 48, 48));
    setPalette(pal);
    resize(400, 300);

    frame_ = new ctlFormStyle(this);
    frame_->setuCaption("G-Code Tool Paths");
    frame_->setuHelpButton(true);
    frame_->setuMinimizeButton(false);
    frame_->setuMaximizeButton(false);
    frame_->setuResizable(true);
    frame_->setuStayOpenOnClose(true);
    frame_->setuCaption2PosShift(150);  // past the caption
    frame_->pRefresh();
    frame_->pUpdateSizeLimits(kMinWidth, kMaxWidth, kMinHeight, kMaxHeight);
    // Closing stops playback and placement tracking before hiding, and clears the stepper's flag
    // so that playing() and the stepper agree. The window and its state remain for the next pShow.
    connect(frame_, &ctlFormStyle::CloseRequest, this, [this] {
        tmrPlay_.stop();
        stepper_.playing = false;
        tmrPlace_.stop();
        hide();
    });
    connect(frame_, &ctlFormStyle::HelpShow, this, [this] {
        if (hooks_.help) hooks_.help(kHelpType, x() + 40, y() + 40);
    });

    summary_ = new QPlainTextEdit(this);
    summary_->setObjectName("txtInfo");
    summary_->setReadOnly(true);
    summary_->setLineWrapMode(QPlainTextEdit::NoWrap);
    summary_->setFont(MakeFont("Consolas", 10));
    QPalette dark = summary_->palette();
    dark.setColor(QPalette::Base, QColor(24, 24, 24));
    dark.setColor(QPalette::Text, QColor(220, 220, 220));
    summary_->setPalette(dark);

    picture_ = new ctlGCodePicture(this);
    picture_->setResult(&result_);
    connect(picture_, &ctlGCodePicture::PanDrag, this, [this](int dx, int dy) {
        // The drag's displacement from the press replaces the pan rather than adding to it, and
        // each drag move asks for a new layer.
        view_.panX = dx;
        view_.panY = dy;
        Redraw(true);
    });

    playRow_ = new ctlButtonGroup(this);
    playRow_->setObjectName("btnPlayRow");
    ButtonGroupSetup play;
    play.Count = 6;
    for (int k = 0; k < 6; ++k) {
        play.Caption[static_cast<std::size_t>(k)] = kPlayCaptions[k];
        play.Width[static_cast<std::size_t>(k)] = 36;
    }
    // A gap of 1 pixel between buttons, the same for every gap.
    play.Gap[0] = 1;
    play.SameGap = true;
    play.HeightClass = 1;
    playRow_->pSetBtnGrpProps(play);
    connect(playRow_, &ctlButtonGroup::BtnClick, this, &frmGCodeToolpaths::PlayButton);

    zoomRow_ = new ctlButtonGroup(this);
    zoomRow_->setObjectName("btnZoomRow");
    zoomRow_->pSetBtnGrpProps(FillZoomKeypad(0, 0));
    connect(zoomRow_, &ctlButtonGroup::BtnClick, this, &frmGCodeToolpaths::ZoomButton);

    propsButton_ = new ctlButtonGroup(this);
    propsButton_->setObjectName("btnProps");
    // A copy of the zoom keypad's setup cut down to its first button; its click opens the
    // properties whatever index it carries.
    ButtonGroupSetup small = FillZoomKeypad(0, 0);
    small.Count = 1;
    propsButton_->pSetBtnGrpProps(small);
    connect(propsButton_, &ctlButtonGroup::BtnClick, this, [this] { pShowProps(); });

    infoButton_ = new QPushButton("Show G-Code Info", this);
    infoButton_->setObjectName("btnShowInfo");
    infoButton_->setFocusPolicy(Qt::NoFocus);
    infoButton_->setFont(MakeFont("Arial", 11));
    connect(infoButton_, &QPushButton::clicked, this, &frmGCodeToolpaths::pShowInfo);

    toolList_ = new QComboBox(this);
    toolList_->setObjectName("cboToolDia");
    for (int k = 0; k < kGCodeToolCount; ++k) toolList_->addItem(GCodeToolText(k));
    toolList_->setFocusPolicy(Qt::NoFocus);
    toolList_->setFont(MakeFont("Arial", 11));
    connect(toolList_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // filling_ keeps pShow's own setCurrentIndex from writing settings, and index -1 means the
        // list has no selection. A real choice writes [G Code] at once and asks for a new layer.
        if (filling_ || index < 0) return;
        settings_.GCode.ToolDiaIdx = index;
        if (hooks_.writeSettings) hooks_.writeSettings(kSecGCode);
        view_.toolIndex = index;
        Redraw(true);
    });

    viewList_ = new QComboBox(this);
    viewList_->setObjectName("cboOptions");
    viewList_->addItems({"Top View", "Side View"});
    viewList_->setFocusPolicy(Qt::NoFocus);
    viewList_->setFont(MakeFont("Arial", 11));
    connect(viewList_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (filling_ || index < 0) return;
        // Index 1 is the side view; any other index shows the top view.
        view_.sideView = index == 1;
        Redraw(true);
    });

    blockText_ = new QLineEdit(this);
    blockText_->setObjectName("txtGCodeValues");
    blockText_->setReadOnly(true);
    blockText_->setFrame(false);
    blockText_->setFont(MakeFont("Consolas", 12));
    blockText_->setFocusPolicy(Qt::NoFocus);

    tmrPlay_.setInterval(kPlayMs);
    connect(&tmrPlay_, &QTimer::timeout, this, &frmGCodeToolpaths::tmrPlay_Timer);
    tmrPlace_.setInterval(kPlaceMs);
    connect(&tmrPlace_, &QTimer::timeout, this, &frmGCodeToolpaths::tmrPlace_Timer);
    // Laid out once here, because no resize event has arrived yet.
    Layout();
    RaiseTitleBarControls();
    // The frame raises its title bar each time it lays itself out (a resize, a caption, the
    // active look); the controls that sit in the bar follow it up.
    frame_->installEventFilter(this);
}

bool frmGCodeToolpaths::eventFilter(QObject* watched, QEvent* event)
{
    // A z-order change on the frame means it was raised, so the title-bar controls are raised
    // again right after it.
    if (watched == frame_ && event->type() == QEvent::ZOrderChange) RaiseTitleBarControls();
    return QWidget::eventFilter(watched, event);
}

void frmGCodeToolpaths::RaiseTitleBarControls()
{
    // They sit in the title bar, which the frame draws over the client's top rows.
    for (QWidget* w : {static_cast<QWidget*>(infoButton_), static_cast<QWidget*>(toolList_),
                       static_cast<QWidget*>(viewList_), static_cast<QWidget*>(propsButton_)})
        w->raise();
}

frmGCodeToolpaths::~frmGCodeToolpaths() = default;

frmGCodeInfo* frmGCodeToolpaths::infoWindow() const
{
    return info_;
}

frmGCodeToolpathProps* frmGCodeToolpaths::propsWindow() const
{
    return props_;
}

void frmGCodeToolpaths::pShow(QWidget* owner)
{
    WindowPlace& s = settings_.GCode.Toolpath;
    // Stored sizes under 200 are raised and written back; the applied size is also clamped to the
    // window's limits, but that clamped size is not stored. Example: a stored 150 × 900 is stored
    // as 200 × 900 and applied as 300 × 900.
    if (s.Width < kShowMinSize || s.Height < kShowMinSize) {
        s.Width = std::max(s.Width, kShowMinSize);
        s.Height = std::max(s.Height, kShowMinSize);
        if (hooks_.writeSettings) hooks_.writeSettings(kSecGCode);
    }
    // The window stays on top only when an owner is given and that owner stays on top.
    frame_->setuStayOnTop(owner && owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    frame_->pUpdatePosSize(s.PosX, s.PosY, std::clamp(s.Width, kMinWidth, kMaxWidth),
                           std::clamp(s.Height, kMinHeight, kMaxHeight), ctlFormStyle::Apply::Now);
    frame_->setuCaption2(hooks_.fileName ? FromLatin1(hooks_.fileName()) : QString());
    // filling_ stops the list handlers from writing settings or redrawing while the lists are set;
    // pAfterParse draws once, further on.
    filling_ = true;
    view_.toolIndex = std::clamp(settings_.GCode.ToolDiaIdx, 0, kGCodeToolCount - 1);
    toolList_->setCurrentIndex(view_.toolIndex);
    viewList_->setCurrentIndex(view_.sideView ? 1 : 0);
    filling_ = false;
    show();
    raise();
    frame_->pRefresh();
    RaiseTitleBarControls();
    // pAfterParse runs even without a parse hook and draws whatever result_ holds.
    if (hooks_.parse) hooks_.parse();
    pAfterParse();
    // The tracker starts from the place just shown, so only later moves or resizes count as
    // changes.
    place_.Start(ToWindowRect(geometry()));
    tmrPlace_.start();
}

void frmGCodeToolpaths::pUpdateBlockText(const std::string& text)
{
    blockText_->setText(FromLatin1(text));
    // setText leaves the caret at the end, which scrolls a narrow box past the G word and X.
    blockText_->setCursorPosition(0);
}

void frmGCodeToolpaths::pAfterParse()
{
    // Clamping comes first so the marker and the block text stay within the new moves.
    stepper_.Clamp(static_cast<std::int64_t>(result_.moves.size()));
    FillSummary();
    picture_->setResult(&result_);
    Redraw(true);
    if (info_) info_->pRefresh();
}

void frmGCodeToolpaths::FillSummary()
{
    // The report's CR LF pairs become single line breaks for the text box.
    QString summary = FromLatin1(GCodeSummaryText(result_));
    summary.replace("\r\n", "\n");
    summary_->setPlainText(summary);
}

void frmGCodeToolpaths::Redraw(bool layer)
{
    // The view is set first so that the requested layer is painted for it; the marker is set after
    // the layer request.
    picture_->setView(view_);
    if (layer) picture_->pRequestLayer();
    picture_->setCurrentMove(stepper_.currentMove);
    // With no moves, the block text is emptied and no tone plays.
    if (result_.moves.empty()) {
        pUpdateBlockText({});
        return;
    }
    GCodePoint now;
    // The tone sounds only in sound mode 1 and while the marker has a pixel. Its frequency comes
    // from the previous and current marker pixels, and markerLast_ moves only when a tone plays.
    if (settings_.GCode.SoundMode == 1 && picture_->markerPixel(now)) {
        if (hooks_.tone) hooks_.tone(GCodeToneFor(markerLast_, now), kToneMs);
        markerLast_ = now;
    }
    // A negative current move converts to a huge index and, like an index past the end, gives
    // empty block text.
    const auto index = static_cast<std::size_t>(stepper_.currentMove);
    pUpdateBlockText(index < result_.moves.size() ? GCodeBlockText(result_.moves[index]) : std::string());
}

void frmGCodeToolpaths::PlayButton(int index)
{
    using C = GCodeStepper::Command;
    constexpr C kCommands[6] = {C::Start, C::Rev, C::Play, C::Stop, C::Fwd, C::End};
    // Indices outside 0..5 are ignored.
    if (index < 0 || index > 5) return;
    const bool redraw = stepper_.Apply(kCommands[index], static_cast<std::int64_t>(result_.moves.size()));
    // The timer follows the stepper's playing flag after every command, so any command that clears
    // the flag also stops the ticks.
    if (stepper_.playing)
        tmrPlay_.start();
    else
        tmrPlay_.stop();
    // Steps redraw only the marker, not the layer.
    if (redraw) Redraw(false);
}

void frmGCodeToolpaths::ZoomButton(int index)
{
    if (index == 0) {
        pShowProps();
        return;
    }
    // Index 1 zooms one step in (+1); every other index steps out (-1).
    view_.zoomLevel = GCodeZoomStep(view_.zoomLevel, index == 1 ? 1 : -1);
    Redraw(true);
}

void frmGCodeToolpaths::pShowInfo()
{
    // Created on first use as a child of this window. If it is destroyed, the QPointer becomes
    // null and the next call builds a new one. Its help opens the same help type as this window's.
    if (!info_)
        info_ = new frmGCodeInfo(
            result_,
            [this](int left, int top) {
                if (hooks_.help) hooks_.help(kHelpType, left, top);
            },
            this);
    info_->pShow(this);
}

void frmGCodeToolpaths::pShowProps()
{
    // It shares the host's settings writer, so its sound choice writes [G Code] through the same
    // hook.
    if (!props_) props_ = new frmGCodeToolpathProps(settings_, hooks_.writeSettings, this);
    props_->pShow(this);
}

void frmGCodeToolpaths::tmrPlay_Timer()
{
    const bool redraw = stepper_.Tick(static_cast<std::int64_t>(result_.moves.size()));
    // Stops the timer once the stepper clears its playing flag during a tick.
    if (!stepper_.playing) tmrPlay_.stop();
    if (redraw) Redraw(false);
}

void frmGCodeToolpaths::tmrPlace_Timer()
{
    // Tick returns the section flags due for writing, or 0 when nothing is due. With
    // kPlaceQuietTicks at 2 and a tick every 500 ms, a write comes about a second after the window
    // stops moving.
    const std::uint32_t due = place_.Tick(ToWindowRect(geometry()), settings_.GCode.Toolpath);
    if (due && hooks_.writeSettings) hooks_.writeSettings(due);
}

void frmGCodeToolpaths::Layout()
{
    const int w = width(), h = height();
    // The info button takes the title bar when it has room beside the captions; else a column at
    // the summary's right, which narrows to leave it, so no summary text lies under the button.
    constexpr int kInfoWidth = 110, kInfoGap = 4;
    // Example: at width 400 the info button goes to x 287, y 21, and the summary narrows to 280.
    // At 560 and above, the button sits in the title bar from x w - 355, left of the tool list.
    const bool infoInTitleBar = w >= 560;
    summary_->setGeometry(3, 21, infoInTitleBar ? w - 6 : w - 6 - kInfoWidth - kInfoGap, 85);
    // The picture fills from y 106 down to 22 pixels above the bottom; both of its sizes are kept
    // at least 1.
    picture_->setGeometry(3, 106, std::max(w - 6, 1), std::max(h - 128, 1));
    playRow_->pSetPos(3, h - 22);
    // The block text runs from x 225 to 4 pixels short of the zoom keypad at w - 68, and is at
    // least 10 wide.
    blockText_->setGeometry(225, h - 22, std::max(w - 68 - 225 - 4, 10), 19);
    zoomRow_->pSetPos(w - 68, h - 22);
    // The title-bar controls, from right to left: the properties button at w - 100, the view list
    // from w - 181 and the tool list from w - 243.
    toolList_->setGeometry(w - 243, 1, 60, 19);
    viewList_->setGeometry(w - 181, 1, 78, 19);
    propsButton_->pSetPos(w - 100, 2);
    if (infoInTitleBar)
        infoButton_->setGeometry(w - 355, 1, kInfoWidth, 19);
    else
        infoButton_->setGeometry(w - 3 - kInfoWidth, 21, kInfoWidth, 19);
}

void frmGCodeToolpaths::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
    // The picture asks for its own new layer; the summary, marker, tone and block text follow here.
    FillSummary();
    Redraw(false);
}

}  // namespace pennix
