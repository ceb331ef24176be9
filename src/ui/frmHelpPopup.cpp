/*
 * Sizes a pop-up to its text. MeasureLines counts columns and lines, the fixed-pitch font turns
 * them into pixels, and HelpPopUpSizeFor turns those and the picture's size into the window size,
 * the text box geometry and the scroll-bar choices. pUpdateAndShow places the window only on its
 * first showing; Closed clears the showing flag, so the next showing places it again. A left press
 * on the window's own surface starts a drag that moves it until release.
 */
#include "ui/frmHelpPopup.h"
#include "ui/ctlScreenPlace.h"

#include "platform/Fonts.h"
#include "ui/ctlFormSmallStyle.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <algorithm>

namespace pennix {

namespace {

constexpr int kTextFontHeight = 13;
const QColor kBack(0xF0, 0xF0, 0xF0);

// The widest line in characters and the line count, as the box will show them (CR LF, CR or LF
// each end a line).
void MeasureLines(const std::string& text, int& longest, int& lines)
{
    longest = 0;
    // An empty text has no lines; any other text starts with one.
    lines = text.empty() ? 0 : 1;
    int current = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // A CR followed by LF counts as one break.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            longest = std::max(longest, current);
            current = 0;
            // A break at the very end adds no line: "a\n" is one line, "a\nb" two.
            if (i + 1 < text.size()) ++lines;
            continue;
        }
        // A tab shows as up to eight columns.
        current = c == '\t' ? (current / 8 + 1) * 8 : current + 1;
    }
    // The last line may end without a break, so it is measured here.
    longest = std::max(longest, current);
}

}  // namespace

frmHelpPopup::frmHelpPopup(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("frmHelpPopup");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBack);
    setPalette(pal);

    frame_ = new ctlFormSmallStyle(this);
    frame_->setuShowHelp(false);
    frame_->setuRaiseEventForClose(true);
    frame_->setuStayOnTop(true);
    connect(frame_, &ctlFormSmallStyle::CloseRequest, this, &frmHelpPopup::Closed);

    picture_ = new QLabel(this);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->hide();

    text_ = new QPlainTextEdit(this);
    text_->setObjectName("helpPopupText");
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFrameShape(QFrame::NoFrame);
    text_->document()->setDocumentMargin(2);
    text_->setFont(MakeFont("Courier New", kTextFontHeight));
}

frmHelpPopup::~frmHelpPopup() = default;

void frmHelpPopup::pUpdateAndShow(int left, int top, const std::string& caption, const std::string& text)
{
    // A copy, because the other overload empties the text it is given.
    std::string taken = text;
    int longest = 0, lines = 0;
    pUpdateAndShow(left, top, caption, taken, longest, lines);
}

void frmHelpPopup::pUpdateAndShow(int left, int top, const std::string& caption, std::string& text,
                                  int& longestLine, int& lineCount, const QPixmap& picture)
{
    int longest = 0, lines = 0;
    MeasureLines(text, longest, lines);
    const QFontMetrics metrics(text_->font());
    // The font is fixed-pitch, so one character's advance measures every line.
    const std::int64_t w = std::int64_t{longest} * metrics.horizontalAdvance(QLatin1Char('M'));
    const std::int64_t h = std::int64_t{std::max(lines, 1)} * metrics.lineSpacing();
    // The products are formed in 64 bits and capped at 1 << 24 before narrowing, so a huge text
    // cannot overflow an int.
    const int clampW = static_cast<int>(std::min<std::int64_t>(w, 1 << 24));
    const int clampH = static_cast<int>(std::min<std::int64_t>(h, 1 << 24));
    // A null picture counts as 0 by 0.
    size_ = HelpPopUpSizeFor(clampW, clampH, picture.isNull() ? 0 : picture.width(),
                             picture.isNull() ? 0 : picture.height());

    if (picture.isNull()) {
        picture_->hide();
    } else {
        picture_->setPixmap(picture);
        // The picture sits 20 pixels down, as wide as the window and 4 pixels taller than the
        // picture.
        picture_->setGeometry(0, 20, size_.width, picture.height() + 4);
        picture_->show();
    }
    // Each scroll bar is always on or always off as the size decided, never shown only as needed.
    text_->setVerticalScrollBarPolicy(size_.verticalScroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    text_->setHorizontalScrollBarPolicy(size_.horizontalScroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    text_->setPlainText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    text_->setGeometry(size_.textLeft, size_.textTop, size_.textWidth, size_.textHeight);

    // The caller's text and counters are reset only after the text has been copied into the box.
    text.clear();
    longestLine = 0;
    lineCount = 0;

    frame_->setuCaption(QString::fromStdString(caption));
    if (!showing_) {
        // A corner on no screen is brought onto the primary screen's available area, keeping at
        // least 100 by 50 pixels visible.
        const QPoint at = OntoAScreen(QPoint(left, top), 100, 50, ScreenArea::Available);
        setGeometry(at.x(), at.y(), size_.width, size_.height);
    } else {
        // While showing, only the size changes and the user's position is kept.
        resize(size_.width, size_.height);
    }
    showing_ = true;
    show();
    raise();
}

void frmHelpPopup::Closed()
{
    showing_ = false;
    dragging_ = false;
    hide();
}

void frmHelpPopup::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        dragging_ = true;
        // The pointer's offset from the window's top-left corner, in screen coordinates, kept for
        // the whole drag.
        dragOffset_ = event->globalPosition().toPoint() - pos();
    }
    QWidget::mousePressEvent(event);
}

void frmHelpPopup::mouseMoveEvent(QMouseEvent* event)
{
    // The window moves only while the drag is on and the left button is still held.
    if (dragging_ && (event->buttons() & Qt::LeftButton)) move(event->globalPosition().toPoint() - dragOffset_);
    QWidget::mouseMoveEvent(event);
}

void frmHelpPopup::mouseReleaseEvent(QMouseEvent* event)
{
    dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}

}  // namespace pennix
