/*
 * Builds the "Code Error" window: a dark red body, a headline strip painted in paintEvent, a
 * read-only message box and three buttons. The frame's close box, any button and Escape only emit
 * CloseDisplay; none of them hides the window. pClose fades the window out, and the fade's end
 * clears shown_. pShow cancels a running fade first, so a window being faded is shown again at
 * full opacity.
 */
#include "run/frmErrorMessage.h"

#include "platform/Fonts.h"
#include "run/ctlWindowFade.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormSmallStyle.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>

namespace pennix {

namespace {

constexpr QColor kBackground(64, 0, 0);
constexpr QColor kHeadlineBack(112, 0, 0);
constexpr QColor kMessageBack(32, 0, 0);
constexpr QColor kMessageText(255, 64, 64);
constexpr int kConsolasPixels = 19;  // 14.25 point at 96 dpi

QFont HeadlineFont(int pixels)
{
    // The same font measures the headline in topTextPixelHeight and draws it, so the measured
    // width matches what is painted.
    return MakeFont("Arial", pixels, 400);
}

}  // namespace

frmErrorMessage::frmErrorMessage(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("frmErrorMessage");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);
    resize(kWidth, kHeight);

    frame_ = new ctlFormSmallStyle(this);
    frame_->setuCaption("Code Error");
    frame_->setuShowHelp(false);
    frame_->setuRaiseEventForClose(true);
    frame_->pRefresh();
    connect(frame_, &ctlFormSmallStyle::CloseRequest, this, &frmErrorMessage::CloseDisplay);

    text_ = new QPlainTextEdit(this);
    text_->setObjectName("messageText");
    text_->setReadOnly(true);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setFocusPolicy(Qt::NoFocus);
    text_->setContextMenuPolicy(Qt::NoContextMenu);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Two short lines: scroll bars would only crowd the box.
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_->setFont(MakeFont("Consolas", kConsolasPixels));
    QPalette textPal = text_->palette();
    textPal.setColor(QPalette::Base, kMessageBack);
    textPal.setColor(QPalette::Text, kMessageText);
    text_->setPalette(textPal);
    text_->setGeometry(kMessageBox);

    buttons_ = new ctlButtonGroup(this);
    buttons_->pSetReturnFocusWnd(this);
    ButtonGroupSetup setup;
    setup.Count = 3;
    setup.Caption[0] = "I give up. Give me an F";
    setup.Caption[1] = "I'm dropping the class";
    setup.Caption[2] = "Give me another chance";
    setup.Width = {138, 138, 148};
    setup.Gap = {4, 4, 0};
    // Three widths of 424 plus two 4-pixel gaps make 432 pixels, so PosX = (kWidth - 432) / 2
    // centres the group.
    setup.PosX = (kWidth - (138 + 138 + 148 + 8)) / 2;
    setup.PosY = kButtonTop;
    buttons_->pSetBtnGrpProps(setup);
    connect(buttons_, &ctlButtonGroup::BtnClick, this, [this](int) { emit CloseDisplay(); });

    // When the fade ends, the window counts as not shown, so pClose does nothing until the next
    // pShow.
    fade_ = new ctlWindowFade(this, [this] { shown_ = false; });
    // Strong focus lets the window itself get Escape, since the message box takes no focus.
    setFocusPolicy(Qt::StrongFocus);
}

frmErrorMessage::~frmErrorMessage() = default;

void frmErrorMessage::pShow(QWidget* owner, int left, int top, const QString& caption, const QString& topText,
                            const QString& messageText)
{
    fade_->Cancel();
    owner_ = owner;
    shown_ = true;
    frame_->setuCaption(caption.isEmpty() ? QStringLiteral("Code Error") : caption);
    frame_->setuStayOnTop(owner && owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    frame_->pRefresh();
    topText_ = topText;
    QString body = messageText;
    body.replace("\r\n", "\n");
    text_->setPlainText(body);
    resize(kWidth, kHeight);
    // A positive left or top with an owner places the window from the owner's position. Otherwise
    // only the first showing is centred, on the owner's screen or on the primary screen.
    if ((left > 0 || top > 0) && owner) {
        move(owner->pos() + QPoint(left, top));
        placed_ = true;
    } else if (!placed_) {
        if (const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - QPoint(kWidth / 2, kHeight / 2));
        placed_ = true;
    }
    show();
    raise();
    update();
}

void frmErrorMessage::pClose()
{
    // Once the window is not shown, pClose starts nothing.
    if (!shown_) return;
    fade_->Start();
}

bool frmErrorMessage::fading() const
{
    return fade_->running();
}

QString frmErrorMessage::messageText() const
{
    return text_->toPlainText();
}

int frmErrorMessage::topTextPixelHeight() const
{
    if (topText_.isEmpty()) return kTopTextHeight;
    const int width = QFontMetrics(HeadlineFont(kTopTextHeight)).horizontalAdvance(topText_);
    const int room = kHeadlineBox.width() - 8;
    // Shrink a headline that would not fit, keeping its proportions.
    if (width > room) return std::max(1, room * kTopTextHeight / width - 1);
    return kTopTextHeight;
}

void frmErrorMessage::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    p.fillRect(kHeadlineBox, kHeadlineBack);
    if (topText_.isEmpty()) return;
    p.setFont(HeadlineFont(topTextPixelHeight()));
    p.setPen(Qt::white);
    p.drawText(kHeadlineBox, Qt::AlignHCenter | Qt::AlignTop, topText_);
}

void frmErrorMessage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape asks for the whole display to close, like the buttons; other keys go on to
        // QWidget.
        emit CloseDisplay();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace pennix
