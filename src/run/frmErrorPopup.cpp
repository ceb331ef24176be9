/*
 * Implements the error pop-up. pShow sizes it to its text, places it at the owner's top-left plus
 * a kept offset, and starts a 50 ms timer that calls pFollowOwner so it moves with the owner.
 * Dragging rewrites that offset. pClose hands the window to a ctlWindowFade, and the callback
 * given to that fade clears shown_ and stops the follow timer. Escape and a left click on the
 * cross only emit CloseDisplay; they do not close the pop-up themselves.
 */
#include "run/frmErrorPopup.h"

#include "platform/Fonts.h"
#include "run/ctlWindowFade.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace pennix {

namespace {

constexpr QColor kFill(64, 0, 0);
constexpr QColor kBorder(128, 0, 0);
constexpr QColor kText(255, 32, 32);

QFont PopupFont()
{
    return MakeFont("Consolas", frmErrorPopup::kTextHeight, 400);
}

}  // namespace

frmErrorPopup::frmErrorPopup(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName("frmErrorPopup");
    // Showing it leaves the keyboard with the editor; a click gives it the keys, so Escape reaches it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::ClickFocus);
    // shown_ stays true until this callback runs, so during a fade-out pFollowOwner still moves
    // the pop-up with its owner.
    fade_ = new ctlWindowFade(this, [this] {
        shown_ = false;
        follow_.stop();
    });
    follow_.setInterval(kFollowMs);
    // owner_ is a QPointer and becomes null once the owner is destroyed, so after that the tick
    // does nothing.
    connect(&follow_, &QTimer::timeout, this, [this] {
        if (owner_) pFollowOwner(owner_->pos());
    });
}

frmErrorPopup::~frmErrorPopup() = default;

void frmErrorPopup::pShow(QWidget* owner, int posX, int posY, const QString& errorText)
{
    // Stops a fade-out still running from the last error, so it cannot unload the pop-up that is
    // being shown again.
    fade_->Cancel();
    owner_ = owner;
    shown_ = true;
    text_ = errorText;
    const bool onTop = owner && owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    // The flag is set only when it differs, because setWindowFlag re-creates the native window and
    // hides it.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop) setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // A text 300 pixels wide in the 13-pixel Consolas font gives a pop-up 350 pixels wide.
    const int width = QFontMetrics(PopupFont()).horizontalAdvance(text_) + kExtraWidth;
    resize(width, kHeight);
    // With no owner, the offset is measured from the screen origin.
    ownerAt_ = owner ? owner->pos() : QPoint();
    // The bottom edge stands 2 pixels above posY. With posY = 100, the top is 100 - 19 - 2 = 79
    // below the owner's top.
    offset_ = QPoint(posX, posY - kHeight - 2);
    move(ownerAt_ + offset_);
    show();
    raise();
    update();
    follow_.start();
}

void frmErrorPopup::pClose()
{
    if (!shown_) return;
    fade_->Start();
}

bool frmErrorPopup::fading() const
{
    return fade_->running();
}

void frmErrorPopup::pFollowOwner(QPoint ownerTopLeft)
{
    // The 50 ms poll does nothing while the owner stands still or the pop-up is unloaded.
    if (!shown_ || ownerTopLeft == ownerAt_) return;
    ownerAt_ = ownerTopLeft;
    move(ownerAt_ + offset_);
}

QRect frmErrorPopup::closeButtonRect() const
{
    // The cross is centred vertically, (19 - 11) / 2 = 4, and sits 4 pixels in from the right
    // edge.
    return QRect(width() - kCloseSize - 4, (kHeight - kCloseSize) / 2, kCloseSize, kCloseSize);
}

void frmErrorPopup::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), kFill);
    p.setPen(kBorder);
    // Adjusted by -1 so that the border's right and bottom lines fall inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setFont(PopupFont());
    p.setPen(kText);
    p.drawText(QRect(8, 3, width() - 8, kHeight - 3), Qt::AlignLeft | Qt::AlignTop, text_);
    // The close button: a small cross.
    const QRect box = closeButtonRect();
    p.setPen(QPen(kText, 1.5));
    p.drawLine(box.topLeft() + QPoint(2, 2), box.bottomRight() - QPoint(2, 2));
    p.drawLine(box.topRight() + QPoint(-2, 2), box.bottomLeft() + QPoint(2, -2));
}

void frmErrorPopup::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        emit CloseDisplay();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmErrorPopup::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    // WA_ShowWithoutActivating kept the keyboard away when the pop-up was shown; activating it
    // here is what lets Escape reach keyPressEvent later.
    activateWindow();
    if (closeButtonRect().contains(event->position().toPoint())) {
        emit CloseDisplay();
        return;
    }
    dragging_ = true;
    dragStartGlobal_ = event->globalPosition().toPoint();
    dragStartPos_ = pos();
}

void frmErrorPopup::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_) return;
    move(dragStartPos_ + event->globalPosition().toPoint() - dragStartGlobal_);
    // The offset is recomputed from the dropped position, so later owner moves keep the pop-up
    // where it was dragged.
    offset_ = pos() - ownerAt_;
}

void frmErrorPopup::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) dragging_ = false;
}

}  // namespace pennix
