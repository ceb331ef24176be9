/*
 * Shows each local clipboard in its own read-only pane, stacked under a bold header of its counts
 * and a Clear button. The window registers itself as modEditorClipboards' view, and each
 * ClipboardChanged call then refreshes one pane, its caret and its header, appending only new text
 * when it can. pShow takes the stored place and size from the settings. While the window is
 * visible, the one-second timer hands its geometry to WindowPlaceTracker and passes the returned
 * section bits to the host's writeSettings. The properties window is made on first use, and each
 * change there re-applies fonts and colours and asks for [Clipboards] to be written.
 */
#include "editor/frmEditorClipboards.h"
#include "ui/ctlScreenPlace.h"

#include "editor/frmEditorClipboardProps.h"
#include "platform/Fonts.h"
#include "settings/modIniFileJX.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormStyle.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace pennix {

namespace {

constexpr int kTitleHeight = 21;
constexpr int kHeaderHeight = 24;
constexpr int kFixedHeight = 93;  // the title bar and the three headers
constexpr int kSide = 3;
constexpr int kClearWidth = 44;
constexpr int kHeaderLeft = 52;
constexpr int kSaveAllWidth = 60;
constexpr int kTopRowFromRight = 100;  // clear of the frame's help and close buttons
constexpr int kSettleTicks = 3;
const QColor kPaneBack(0x20, 0x20, 0x20);
const QColor kHeaderInk(0x20, 0x20, 0x20);
const QColor kWindowBack(0xE8, 0xE8, 0xE8);

// The pane shows line ends as the text box's own paragraph breaks.
QString PaneText(std::string_view bytes)
{
    // Maps each byte to the Latin-1 character of the same value and turns every line end into one
    // '\n'. CR LF and a lone CR both become one break, and a lone LF stays one, so "a\r\nb\rc"
    // shows as three lines.
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            out.append(QLatin1Char('\n'));
        } else {
            out.append(QLatin1Char(c));
        }
    }
    return out;
}

// One clipboard's header: its name in bold and its counts.
class ClipboardHeader final : public QWidget {
public:
    ClipboardHeader(modEditorClipboards& clipboards, int number, QWidget* parent)
        : QWidget(parent), clipboards_(clipboards), number_(number)
    {
        // Clicks on the header pass through to the window beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // The counts are fetched from the model at every paint, so calling update() is enough to show
    // new ones.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(kHeaderInk);
        const QFont bold = MakeFont("Arial", 13, 700);
        p.setFont(bold);
        p.drawText(4, 2 + QFontMetrics(bold).ascent(), QString("Clipboard %1").arg(number_));
        const QFont plain = MakeFont("Arial", 11);
        p.setFont(plain);
        p.drawText(90, 4 + QFontMetrics(plain).ascent(), QString::fromStdString(clipboards_.pHeaderCounts(number_)));
    }

private:
    modEditorClipboards& clipboards_;
    int number_;
};

}  // namespace

frmEditorClipboards::frmEditorClipboards(modEditorClipboards& clipboards, Hooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window), clipboards_(clipboards), hooks_(std::move(hooks)), place_(kSecClipboards, kSettleTicks)
{
    setObjectName("frmEditorClipboards");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kWindowBack);
    setPalette(pal);

    frame_ = new ctlFormStyle(this);
    frame_->setuCaption("Clipboards");
    frame_->setuHelpButton(true);
    frame_->setuMenuButton(false);
    frame_->setuStayOnTopButton(false);
    frame_->setuMinimizeButton(false);
    frame_->setuMaximizeButton(false);
    frame_->setuResizable(true);
    frame_->setuHideWhenClosed(true);
    frame_->pRefresh();
    frame_->pUpdateSizeLimits(kMinWidth, kMaxWidth, kMinHeight, kMaxHeight);
    // Closing only hides the window, and the place timer stops with it; pShow starts the timer
    // again.
    connect(frame_, &ctlFormStyle::CloseRequest, this, [this] { propsTimer_.stop(); });
    connect(frame_, &ctlFormStyle::HelpShow, this, [this] {
        if (hooks_.showHelp) hooks_.showHelp(4, frameGeometry().left() + 100, frameGeometry().top() + 50);
    });

    saveRow_ = new ctlButtonGroup(frame_);
    saveRow_->setObjectName("clipboardsSaveAll");
    saveRow_->pSetReturnFocusWnd(this);
    ButtonGroupSetup save;
    save.Count = 1;
    save.Caption[0] = "Save All";
    save.Width[0] = kSaveAllWidth;
    save.HeightClass = 1;
    saveRow_->pSetBtnGrpProps(save);
    connect(saveRow_, &ctlButtonGroup::BtnClick, this, [this](int) {
        if (hooks_.saveAll) hooks_.saveAll();
    });

    propsButton_ = new ctlButtonGroup(frame_);
    propsButton_->setObjectName("clipboardsProps");
    propsButton_->pSetReturnFocusWnd(this);
    ButtonGroupSetup gear;
    gear.Count = 1;
    gear.Keypad = 1;
    propsButton_->pSetBtnGrpProps(gear);
    connect(propsButton_, &ctlButtonGroup::BtnClick, this, [this](int) { pShowProps(); });

    for (int i = 0; i < kClipboardCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        clears_[at] = new ctlButtonGroup(this);
        clears_[at]->setObjectName(QString("clipboardClear%1").arg(i + 1));
        clears_[at]->pSetReturnFocusWnd(this);
        ButtonGroupSetup clear;
        clear.Count = 1;
        clear.Caption[0] = "Clear";
        clear.Width[0] = kClearWidth;
        clear.HeightClass = 1;
        clears_[at]->pSetBtnGrpProps(clear);
        // Clear only asks the model; the pane is not touched here.
        connect(clears_[at], &ctlButtonGroup::BtnClick, this, [this, i](int) { clipboards_.pClear(i + 1); });

        headers_[at] = new ClipboardHeader(clipboards_, i + 1, this);
        headers_[at]->setObjectName(QString("clipboardHeader%1").arg(i + 1));

        panes_[at] = new QPlainTextEdit(this);
        panes_[at]->setObjectName(QString("clipboardPane%1").arg(i + 1));
        panes_[at]->setReadOnly(true);
        panes_[at]->setLineWrapMode(QPlainTextEdit::NoWrap);
        panes_[at]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        panes_[at]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        panes_[at]->setFrameShape(QFrame::NoFrame);
    }
    // Runs once the panes exist. The colours and font are applied first, then each pane is filled
    // while shown_ is still empty, which makes every first fill a full setPlainText. Registering
    // as the view comes last.
    pPropsUpdate();
    for (int n = 1; n <= kClipboardCount; ++n) ClipboardChanged(n);
    clipboards_.setView(this);

    propsTimer_.setInterval(kPropsMs);
    connect(&propsTimer_, &QTimer::timeout, this, &frmEditorClipboards::tmrPropsUpdate_Timer);
}

frmEditorClipboards::~frmEditorClipboards()
{
    // Unregisters so the model stops calling a window that is going away.
    clipboards_.setView(nullptr);
}

void frmEditorClipboards::pShow(QWidget* owner)
{
    WindowPlace& s = clipboards_.settings().Place;
    // Width and height are raised to 200 and then kept within the limits. A stored width of 0
    // becomes 200, a height of 0 becomes 300 through kMinHeight, and a width of 1200 becomes 800.
    s.Width = std::clamp(std::max(s.Width, 200), kMinWidth, kMaxWidth);
    s.Height = std::clamp(std::max(s.Height, 200), kMinHeight, kMaxHeight);
    // The corrected corner is written back, so the settings hold the place actually used.
    const QPoint at = OntoAScreen(QPoint(s.PosX, s.PosY), 10, 10, ScreenArea::Whole);
    s.PosX = at.x();
    s.PosY = at.y();
    // With no owner, the window is not kept on top.
    frame_->setuStayOnTop(owner && owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    frame_->pUpdatePosSize(s.PosX, s.PosY, s.Width, s.Height, ctlFormStyle::Apply::Now);
    show();
    raise();
    // Lays out again after showing, even when no resize event arrives.
    LayOut();
    // The tracker starts from the geometry just applied.
    place_.Start(ToWindowRect(geometry()));
    propsTimer_.start();
}

void frmEditorClipboards::pPropsUpdate()
{
    // The font size is clamped to 7..14, the same range as the properties list, then turned into
    // pixels.
    const QFont font = MakeFont("Consolas", PointsToPixels(std::clamp(clipboards_.settings().Fontsize, 7, 14)));
    for (int i = 0; i < kClipboardCount; ++i) {
        QPlainTextEdit* p = panes_[static_cast<std::size_t>(i)];
        std::uint32_t rgb = 0;
        modEditorClipboards::pGetColor(clipboards_.pColorOpt(i + 1), rgb);
        QPalette pal = p->palette();
        pal.setColor(QPalette::Base, kPaneBack);
        // rgb packs red, green and blue as 0xRRGGBB, so 0x00FF80 gives (0, 255, 128). An option
        // the properties list does not offer still gets its colour from pGetColor here. Every pane
        // keeps the same dark background.
        pal.setColor(QPalette::Text, QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
        p->setPalette(pal);
        p->setFont(font);
    }
}

void frmEditorClipboards::pShowProps()
{
    // props_ is a QPointer, so a destroyed properties window reads as null and is made again. Its
    // callback is set once for each window made.
    if (!props_) {
        props_ = new frmEditorClipboardProps(clipboards_, this);
        props_->setChanged([this] {
            pPropsUpdate();
            if (hooks_.writeSettings) hooks_.writeSettings(kSecClipboards);
        });
    }
    props_->pShow(this);
}

void frmEditorClipboards::ClipboardChanged(int number)
{
    // Numbers outside 1..kClipboardCount are ignored.
    if (number < 1 || number > kClipboardCount) return;
    const auto at = static_cast<std::size_t>(number - 1);
    QPlainTextEdit* pane = panes_[at];
    const std::string& content = clipboards_.pGetText(number);
    std::string& shown = shown_[at];
    // An append adds only its own text: a full clipboard is 60,000 characters to lay out again.
    const bool appended = !shown.empty() && content.size() > shown.size() &&
                          content.compare(0, shown.size(), shown) == 0 && shown.back() == '\n';
    // The old text must end in LF so that no CR LF pair can straddle the join. With shown "ab\r\n"
    // and content "ab\r\ncd\r\n", only "cd\r\n" is converted and inserted, as "cd\n". If the old
    // text ended in CR, an LF arriving next would add a second break.
    if (appended) {
        QTextCursor end(pane->document());
        end.movePosition(QTextCursor::End);
        end.insertText(PaneText(std::string_view(content).substr(shown.size())));
    } else {
        pane->setPlainText(PaneText(content));
    }
    shown = content;
    QTextCursor caret(pane->document());
    // The pane's text holds one character per line end, so the caret is counted without the LFs of
    // CR LF pairs.
    const std::int32_t rawCaret = ClipboardPaneCaret(content);
    const auto pairs = static_cast<int>(std::count(content.begin(), content.begin() + rawCaret, '\n'));
    // Content "ab\r\ncd" with the caret at byte 6 has one LF before it, so the pane caret is 5,
    // the end of "ab\ncd". The clamp stays below characterCount(), which counts the document's
    // closing paragraph separator.
    caret.setPosition(std::clamp(rawCaret - pairs, 0, pane->document()->characterCount() - 1));
    pane->setTextCursor(caret);
    pane->ensureCursorVisible();
    // Repaints the header so its counts follow the new content.
    headers_[at]->update();
}

void frmEditorClipboards::tmrPropsUpdate_Timer()
{
    // A hidden window is not tracked.
    if (!isVisible()) return;
    const std::uint32_t due = place_.Tick(ToWindowRect(geometry()), clipboards_.settings().Place);
    // Tick returns the section bits due for writing, and zero when none are due.
    if (due && hooks_.writeSettings) hooks_.writeSettings(due);
}

void frmEditorClipboards::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

void frmEditorClipboards::LayOut()
{
    const int w = width();
    // At a height of 400, (400 - 93) / 3 = 102.33 rounds to 102, and less 1 gives 101. Each block
    // then takes 24 + 101 + 1 = 126 pixels, and the last ends at 21 + 3 * 126 = 399.
    const int paneHeight = std::max(0, static_cast<int>(std::lround((height() - kFixedHeight) / 3.0)) - 1);
    int top = kTitleHeight;
    for (int i = 0; i < kClipboardCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Each Clear button sits at the left of its header row, 3 pixels down. The header starts
        // at 52, to the right of it.
        clears_[at]->pSetPos(kSide, top + 3);
        headers_[at]->setGeometry(kHeaderLeft, top, std::max(0, w - kHeaderLeft - kSide), kHeaderHeight);
        panes_[at]->setGeometry(kSide, top + kHeaderHeight, std::max(0, w - 2 * kSide), paneHeight);
        top += kHeaderHeight + paneHeight + 1;
    }
    // Both top-row buttons hang from the right edge. At width 300 the properties button is at 200
    // and Save All at 136, ending 4 pixels before it; max keeps both at or right of 0.
    saveRow_->pSetPos(std::max(0, w - kTopRowFromRight - 4 - kSaveAllWidth), 1);
    propsButton_->pSetPos(std::max(0, w - kTopRowFromRight), 2);
}

}  // namespace pennix
