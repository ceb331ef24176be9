/*
 * Provides the information window and the two helpers both auto-complete windows share: decoding
 * library bytes for display and the dark palette. The constructor only creates the frame, header
 * and text box; their geometry is set in pShow from the height it is given, so the layout exists
 * only after the first pShow. pUpdateText only replaces the texts and can be called before or
 * after pShow.
 */
#include "language/frmAutoCompleteFuncInfo.h"

#include "platform/Fonts.h"
#include "ui/ctlFormSmallStyle.h"
#include "ui/modSmallFrameRules.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringDecoder>

namespace pennix {
namespace {

const QColor kBack(32, 32, 32);
constexpr int kFontPixels9pt = 12;  // 9 point at 96 dots per inch
constexpr int kMargin = 4;
constexpr int kHeaderHeight = 20;

}  // namespace

QString AutoCompleteDisplayText(const std::string& bytes)
{
    // Stateless, so each call decodes its bytes on their own, with nothing carried over from an
    // earlier text.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // Any invalid UTF-8 sequence makes the whole text Latin-1, which maps each byte to one
    // character and so cannot fail.
    if (!utf8.hasError()) return text;
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void AutoCompleteDarkColours(QWidget* w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, kBack);
    pal.setColor(QPalette::Window, kBack);
    pal.setColor(QPalette::Text, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::white);
    w->setPalette(pal);
    // Without auto-fill, the palette's Window colour would not be painted behind the widget.
    w->setAutoFillBackground(true);
}

frmAutoCompleteFuncInfo::frmAutoCompleteFuncInfo(QWidget* owner) : QWidget(owner, Qt::Tool)
{
    setObjectName("frmAutoCompleteFuncInfo");
    setWindowTitle("Auto Complete");
    // Shown without taking the focus, so the list keeps the keyboard while this window opens
    // beside it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    AutoCompleteDarkColours(this);
    frame_ = new ctlFormSmallStyle(this);
    frame_->setuCaption("Auto Complete");
    frame_->setuShowHelp(false);
    frame_->setuRaiseEventForClose(true);
    frame_->pRefresh();
    // The close button only hides this window; the list stays open and the next highlight shows it
    // again.
    connect(frame_, &ctlFormSmallStyle::CloseRequest, this, &QWidget::hide);

    header_ = new QLineEdit(this);
    header_->setReadOnly(true);
    header_->setFrame(false);
    header_->setFont(MakeFont("Consolas", kFontPixels9pt));
    header_->setFocusPolicy(Qt::NoFocus);
    AutoCompleteDarkColours(header_);

    info_ = new QPlainTextEdit(this);
    info_->setReadOnly(true);
    info_->setFrameShape(QFrame::NoFrame);
    info_->setFont(MakeFont("Consolas", kFontPixels9pt));
    info_->setFocusPolicy(Qt::NoFocus);
    info_->setLineWrapMode(QPlainTextEdit::NoWrap);
    AutoCompleteDarkColours(info_);
    AutoCompleteDarkColours(info_->viewport());
}

void frmAutoCompleteFuncInfo::pShow(QPoint at, int height)
{
    const int top = kSmallFrameBarHeight + kMargin;
    // The width is fixed at kWidth; only the height comes from the caller.
    resize(kWidth, height);
    header_->setGeometry(kMargin + 3, top, kWidth - 2 * kMargin - 6, kHeaderHeight);
    // Same layout as the list window: the text box takes the height left below the header.
    info_->setGeometry(kMargin + 3, top + kHeaderHeight + kMargin, kWidth - 2 * kMargin - 6,
                       height - top - kHeaderHeight - 2 * kMargin - 3);
    move(at);
    show();
}

void frmAutoCompleteFuncInfo::pUpdateText(const std::string& headerText, const std::string& infoText)
{
    header_->setText(AutoCompleteDisplayText(headerText));
    header_->setCursorPosition(0);
    // Windows line endings become single newlines before display.
    info_->setPlainText(AutoCompleteDisplayText(infoText).replace("\r\n", "\n"));
}

void frmAutoCompleteFuncInfo::pSetStayOnTop(bool on)
{
    if (frame_->uStayOnTop() != on) frame_->setuStayOnTop(on);
}

QString frmAutoCompleteFuncInfo::headerText() const
{
    return header_->text();
}

QString frmAutoCompleteFuncInfo::infoText() const
{
    return info_->toPlainText();
}

}  // namespace pennix
