/*
 * Runs the single balloon notice. pShowBalloon reuses the balloon held by OpenBalloon, or creates
 * one as a child of the owner's window, and Apply fills it from the request's computed layout and
 * restarts the ticker. A kBalloonTickMs timer drives tmrBalloon_Timer, which asks the ticker
 * whether to redraw, follow the owner or close. An event filter on the owner's window moves the
 * balloon with that window and closes it when the window hides or is minimised. Every close passes
 * through Finish, which stops the timer, drops the owner and clears OpenBalloon, so a closing
 * balloon is never reused.
 */
#include "ui/frmPopUpBalloon.h"

#include "platform/Fonts.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <QWindowStateChangeEvent>

namespace pennix {

namespace {

// QPointer turns null when the balloon is destroyed; Finish and the destructor also clear it.
QPointer<frmPopUpBalloon>& OpenBalloon()
{
    static QPointer<frmPopUpBalloon> balloon;
    return balloon;
}

constexpr Qt::WindowFlags kBalloonFlags =
    Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint;

// Reads a 0xRRGGBB value and ignores the top byte; e.g. 0xFF8000 gives (255, 128, 0).
QColor Rgb(std::int32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

QRect ToQRect(const BalloonRect& r) { return QRect(r.x, r.y, r.w, r.h); }

// The rounded body and the tail as one outline, inset by half a pixel so a one-pixel pen along it
// lands exactly on the window's edge pixels.
QPainterPath BalloonOutline(const BalloonLayout& l)
{
    QPainterPath body;
    body.addRoundedRect(QRectF(0.5, 0.5, l.bodyWidth - 1.0, l.bodyHeight - 1.0), kBalloonCornerRadius,
                        kBalloonCornerRadius);
    if (!l.hasTail) return body;
    QPainterPath tail;
    tail.moveTo(l.tail[0].x + 0.5, l.tail[0].y - 2.0);
    tail.lineTo(l.tail[1].x + 0.5, l.tail[1].y - 0.5);
    tail.lineTo(l.tail[2].x + 0.5, l.tail[2].y - 2.0);
    tail.closeSubpath();
    return body.united(tail);
}

QRegion BalloonRegion(const BalloonLayout& l)
{
    QPainterPath body;
    body.addRoundedRect(QRectF(0, 0, l.bodyWidth, l.bodyHeight), kBalloonCornerRadius, kBalloonCornerRadius);
    // The mask is built on whole pixels without the half-pixel inset, so it covers the outline
    // that BalloonOutline draws along the edge.
    QRegion region(body.toFillPolygon().toPolygon(), Qt::WindingFill);
    if (l.hasTail) {
        QPolygon tail;
        // The tail polygon is grown by a pixel (base corners raised, tip lowered, right corner
        // moved right), which keeps the outline's pen inside the mask after integer rounding.
        tail << QPoint(l.tail[0].x, l.tail[0].y - 1) << QPoint(l.tail[1].x, l.tail[1].y + 1)
             << QPoint(l.tail[2].x + 1, l.tail[2].y - 1);
        region |= QRegion(tail, Qt::WindingFill);
    }
    return region;
}

// The message icon: a white disc with a red exclamation mark and a soft shadow.
void PaintIcon(QPainter& p, const QRect& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = QRectF(r).adjusted(1, 1, -2, -2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    // The shadow is the same disc shifted 1.5 px down and right, drawn first so the disc covers
    // most of it.
    p.drawEllipse(disc.translated(1.5, 1.5));
    QRadialGradient g(disc.center() - QPointF(5, 6), disc.width() * 0.75);
    g.setColorAt(0.0, QColor(255, 255, 255));
    g.setColorAt(1.0, QColor(226, 230, 238));
    p.setBrush(g);
    p.setPen(QPen(QColor(120, 20, 20), 1.2));
    p.drawEllipse(disc);
    const QColor mark(0xC4, 0x12, 0x12);
    p.setPen(Qt::NoPen);
    p.setBrush(mark);
    const QPointF c = disc.center();
    QPainterPath bar;
    bar.moveTo(c.x() - 2.6, c.y() - 10);
    bar.lineTo(c.x() + 2.6, c.y() - 10);
    bar.lineTo(c.x() + 1.4, c.y() + 3);
    bar.lineTo(c.x() - 1.4, c.y() + 3);
    bar.closeSubpath();
    p.drawPath(bar);
    p.drawEllipse(QPointF(c.x(), c.y() + 7.5), 2.4, 2.4);
    p.restore();
}

void PaintButton(QPainter& p, const QRect& r, const QString& text, bool hot, bool down)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(0, r.top(), 0, r.bottom());
    // The pressed look uses a darker top and a lighter bottom and shifts the label 1 px down and
    // right; a hot (hovered) button is brighter and gets a blue frame.
    if (down) {
        g.setColorAt(0.0, QColor(0xC8, 0xCC, 0xD4));
        g.setColorAt(1.0, QColor(0xE4, 0xE6, 0xEA));
    } else {
        g.setColorAt(0.0, hot ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xFA, 0xFA, 0xFB));
        g.setColorAt(1.0, hot ? QColor(0xE2, 0xEA, 0xF6) : QColor(0xDC, 0xDF, 0xE4));
    }
    p.setBrush(g);
    p.setPen(QPen(hot ? QColor(0x1E, 0x4E, 0xA8) : QColor(0x55, 0x1A, 0x1A), 1));
    p.drawRoundedRect(box, 4, 4);
    p.setFont(MakeFont("Arial", 13, 700));
    p.setPen(QColor(0x20, 0x20, 0x20));
    p.drawText(QRectF(r).translated(down ? 1 : 0, down ? 1 : 0), Qt::AlignCenter, text);
    p.restore();
}

}  // namespace

frmPopUpBalloon::frmPopUpBalloon(QWidget* ownerWindow) : QWidget(ownerWindow, kBalloonFlags)
{
    setObjectName("frmPopUpBalloon");
    // Deleted on close; the destructor then clears OpenBalloon if it still names this balloon.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    // Mouse tracking delivers moves with no button held, which the hover highlight needs.
    setMouseTracking(true);
    timer_.setInterval(kBalloonTickMs);
    connect(&timer_, &QTimer::timeout, this, &frmPopUpBalloon::tmrBalloon_Timer);
}

frmPopUpBalloon::~frmPopUpBalloon()
{
    // The owner's window may be destroying us as its child; then it must not be touched.
    if (OpenBalloon() == this) OpenBalloon() = nullptr;
}

frmPopUpBalloon* frmPopUpBalloon::current() { return OpenBalloon(); }

frmPopUpBalloon* frmPopUpBalloon::pShowBalloon(int pointX, int pointY, QWidget* owner, const QString& headline,
                                               const QString& body, BalloonTail tail, int displayTime,
                                               std::int32_t backColor, BalloonHelp help, int width, int height,
                                               BalloonIcon icon, int flashCount)
{
    // Packs the positional arguments into a request. The strings go to UTF-8 std::string here and
    // back to QString in the other overload.
    BalloonRequest r;
    r.pointX = pointX;
    r.pointY = pointY;
    r.tail = tail;
    r.displayTime = displayTime;
    r.backColor = backColor;
    r.help = help;
    r.width = width;
    r.height = height;
    r.icon = icon;
    r.flashCount = flashCount;
    r.headline = headline.toStdString();
    r.body = body.toStdString();
    return pShowBalloon(owner, r);
}

frmPopUpBalloon* frmPopUpBalloon::pShowBalloon(QWidget* owner, const BalloonRequest& request)
{
    // A null owner shows nothing and creates no balloon.
    if (owner == nullptr) return nullptr;
    frmPopUpBalloon* balloon = OpenBalloon();
    // A balloon that has finished but is not yet deleted is left to die, and a fresh one is made.
    if (balloon != nullptr && balloon->closing_) balloon = nullptr;  // already on its way out
    if (balloon == nullptr) {
        balloon = new frmPopUpBalloon(owner->window());
        OpenBalloon() = balloon;
    }
    balloon->Apply(owner, request, QString::fromStdString(request.headline), QString::fromStdString(request.body));
    return balloon;
}

frmPopUpBalloon* frmPopUpBalloon::ShowFileOpenAlready(QWidget* owner)
{
    if (owner == nullptr) return nullptr;
    // The point is (100, 50) from the frame corner of the owner's window; the display time, colour
    // and flash count go to the layout.
    const QPoint at = owner->window()->frameGeometry().topLeft() + QPoint(100, 50);
    return pShowBalloon(at.x(), at.y(), owner, QStringLiteral("Error"), QStringLiteral("This file is open already."),
                        BalloonTail::None, 10, kBalloonRed, BalloonHelp::Hidden, 300, 90, BalloonIcon::Shown, 3);
}

frmPopUpBalloon* frmPopUpBalloon::ShowUploadError(QWidget* owner)
{
    if (owner == nullptr) return nullptr;
    const QPoint at = owner->window()->frameGeometry().topLeft() + QPoint(100, 50);
    return pShowBalloon(at.x(), at.y(), owner, QStringLiteral("Upload Error"),
                        QStringLiteral("Ensure that board is\nconnected"), BalloonTail::None, 10, kBalloonRed,
                        BalloonHelp::Hidden, 250, 90, BalloonIcon::Shown, 3);
}

void frmPopUpBalloon::Apply(QWidget* owner, const BalloonRequest& request, const QString& headline,
                            const QString& body)
{
    QWidget* ownerWindow = owner->window();
    // Only a change of owner window re-parents the balloon. The old window's filter is removed
    // first, so that window stops moving or closing it. setParent hides the widget, and show()
    // below undoes that.
    if (ownerWindow_ != ownerWindow) {
        DetachOwner();
        setParent(ownerWindow, kBalloonFlags);  // stays above the owner's window and dies with it
    }
    owner_ = owner;
    ownerWindow_ = ownerWindow;
    // Runs again on every request; Qt does not add a second copy of a filter that is already
    // installed.
    ownerWindow->installEventFilter(this);

    headline_ = headline;
    body_ = body;
    body_.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    layout_ = BalloonLayoutFor(request);
    // The ticker restarts its countdown and flashing from the new layout, so a reused balloon gets
    // its full display time again.
    ticker_.Start(layout_.closeTicks, layout_.flashCounter);
    hover_ = pressed_ = BalloonButton::None;

    setWindowTitle(headline_);
    setGeometry(ToQRect(layout_.window));
    setMask(BalloonRegion(layout_));
    // Taken after placing, so FollowOwner keeps the balloon at this distance from the owner's
    // corner.
    offset_ = pos() - OwnerTopLeft();
    if (isVisible()) raise();  // a reused balloon comes back to the front
    show();
    update();
    // Under Manual the timer stays stopped and ticks come only from outside calls to
    // tmrBalloon_Timer.
    if (timers_ == Timers::Run) timer_.start();
}

void frmPopUpBalloon::setTimers(Timers mode)
{
    timers_ = mode;
    // Switching to Run after closing leaves the timer stopped.
    if (mode == Timers::Manual) timer_.stop();
    else if (!closing_) timer_.start();
}

void frmPopUpBalloon::DetachOwner()
{
    if (ownerWindow_) ownerWindow_->removeEventFilter(this);
    owner_ = nullptr;
    ownerWindow_ = nullptr;
}

bool frmPopUpBalloon::OwnerVisible() const
{
    // Both pointers go null when their widgets die, and OwnerVisible is then false.
    return owner_ && ownerWindow_ && owner_->isVisible() && !ownerWindow_->isMinimized();
}

QPoint frmPopUpBalloon::OwnerTopLeft() const
{
    if (!owner_) return {};
    // A child widget's corner comes from mapping its origin to the screen, and a window's from its
    // frame, matching the frame-based points used by the two fixed notices.
    return owner_->isWindow() ? owner_->frameGeometry().topLeft() : owner_->mapToGlobal(QPoint(0, 0));
}

void frmPopUpBalloon::FollowOwner()
{
    if (!owner_ || closing_) return;
    const QPoint target = OwnerTopLeft() + offset_;
    if (target != pos()) move(target);
}

void frmPopUpBalloon::Finish()
{
    // Runs only once, whether it is reached from pClose or from closeEvent.
    if (closing_) return;
    closing_ = true;
    timer_.stop();
    DetachOwner();  // closing forgets the owner, so nothing reaches it afterwards
    if (OpenBalloon() == this) OpenBalloon() = nullptr;
}

void frmPopUpBalloon::pClose()
{
    if (closing_) return;
    Finish();
    // close() delivers closeEvent, whose own call to Finish returns at once.
    close();
}

void frmPopUpBalloon::closeEvent(QCloseEvent* event)
{
    // Also the window system's close, which bypasses pClose.
    Finish();
    QWidget::closeEvent(event);
    // Only the first close event emits closed().
    if (toldClosed_) return;
    toldClosed_ = true;
    emit closed();
}

void frmPopUpBalloon::tmrBalloon_Timer()
{
    if (closing_) return;
    const BalloonTicker::Step step = ticker_.Tick(OwnerVisible());
    if (step.redrawText) update();
    // Closing wins over following, so a balloon that is closing is never moved.
    if (step.close) {
        pClose();
        return;
    }
    if (step.follow) FollowOwner();
}

bool frmPopUpBalloon::event(QEvent* event)
{
    // Where the window system activates the balloon anyway, the keyboard goes straight back to the
    // owner: a notice never takes the user's typing.
    if (event->type() == QEvent::WindowActivate && ownerWindow_ && !closing_) ownerWindow_->activateWindow();
    return QWidget::event(event);
}

bool frmPopUpBalloon::eventFilter(QObject* watched, QEvent* event)
{
    // Events from other objects, and all events after closing, pass through unchanged; the base
    // filter returns false, so no event is consumed.
    if (watched == ownerWindow_ && !closing_) {
        switch (event->type()) {
        case QEvent::Move:
            FollowOwner();
            break;
        case QEvent::Hide:
            pClose();
            break;
        case QEvent::WindowStateChange:
            // A state change closes the balloon only when it leaves the owner's window minimised.
            if (ownerWindow_->isMinimized()) pClose();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmPopUpBalloon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const BalloonLayout& l = layout_;
    const QColor back = Rgb(l.backColor);

    // Outside the outline the mask hides everything; fill all so no unpainted pixel shows at the edge.
    p.fillRect(rect(), back);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Rgb(kBalloonFrame), 1));
    p.setBrush(Qt::NoBrush);
    // The outline is drawn antialiased over the fill; antialiasing is then switched off for the
    // icon check and the text.
    p.drawPath(BalloonOutline(l));
    p.setRenderHint(QPainter::Antialiasing, false);

    // A zero width in the layout means that part is absent. The icon, headline, body and Help are
    // each tested this way, while OK is always painted.
    if (l.icon.w > 0) PaintIcon(p, ToQRect(l.icon));

    // The ticker switches the text between red and black while it flashes.
    const QColor text = ticker_.textColor() == BalloonTicker::TextColor::Red ? QColor(255, 0, 0) : QColor(0, 0, 0);
    p.setPen(text);
    if (l.headline.w > 0) {
        const QFont font = MakeFont("Arial", 22, 700);
        p.setFont(font);
        // The headline is cut to one line with an ellipsis to fit the width of its box.
        const QString shown = QFontMetrics(font).elidedText(headline_, Qt::ElideRight, l.headline.w);
        p.drawText(ToQRect(l.headline), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
    }
    if (l.bodyText.w > 0) {
        p.setFont(MakeFont("Arial", 18, 400));
        p.save();
        // The wrapped body is clipped to its box, so long text is cut off instead of spilling onto
        // the buttons.
        p.setClipRect(ToQRect(l.bodyText));
        p.drawText(ToQRect(l.bodyText), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, body_);
        p.restore();
    }

    if (l.help.w > 0)
        PaintButton(p, ToQRect(l.help), QStringLiteral("Help"), hover_ == BalloonButton::Help,
                    pressed_ == BalloonButton::Help && hover_ == BalloonButton::Help);
    PaintButton(p, ToQRect(l.ok), QStringLiteral("OK"), hover_ == BalloonButton::Ok,
                pressed_ == BalloonButton::Ok && hover_ == BalloonButton::Ok);
}

void frmPopUpBalloon::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // Other buttons are still accepted, so they do not pass on to the owner.
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    // pressed_ is None when the press lands outside both buttons.
    pressed_ = BalloonHitTest(layout_, at.x(), at.y());
    hover_ = pressed_;
    update();
}

void frmPopUpBalloon::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    const QPoint at = event->position().toPoint();
    const BalloonButton hit = BalloonHitTest(layout_, at.x(), at.y());
    if (hit == hover_) return;
    hover_ = hit;
    update();
}

void frmPopUpBalloon::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    const BalloonButton hit = BalloonHitTest(layout_, at.x(), at.y());
    const BalloonButton pressed = pressed_;
    pressed_ = BalloonButton::None;
    update();
    // Acts only when the release is over the same button as the press, so dragging off a button
    // cancels it.
    if (hit != pressed) return;
    if (hit == BalloonButton::Ok) pClose();
    else if (hit == BalloonButton::Help) HelpClicked();
}

void frmPopUpBalloon::leaveEvent(QEvent*)
{
    if (hover_ == BalloonButton::None) return;
    hover_ = BalloonButton::None;
    update();
}

void frmPopUpBalloon::HelpClicked()
{
    QWidget* owner = owner_;
    // Null when the owner has been destroyed since the balloon was shown.
    if (owner == nullptr) return;
    // Owners offer their help by name; one without it simply gets nothing.
    if (owner->metaObject()->indexOfMethod("pPopUpBalloonHelp()") < 0) return;
    QMetaObject::invokeMethod(owner, "pPopUpBalloonHelp", Qt::DirectConnection);
}

}  // namespace pennix
