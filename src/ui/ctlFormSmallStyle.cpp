/*
 * Draws a custom title bar and three thin border strips over a client window, and moves, hides or
 * closes that window from the bar. The widget itself is the bar, a child of the client. setClient
 * reparents it, gives the client new window flags, and creates three Border children whose
 * painting calls back into PaintBorder in client coordinates. An event filter on the client
 * re-lays the bar and strips on resize and raises them over children added later. It also requests
 * a redraw when the client is activated. Geometry comes fresh from SmallFrameLayoutFor on each
 * paint, hit test and layout pass, the look comes from the caption, and redraw requests pass
 * through gate_, which draws at once, defers to the single-shot timer, or joins a redraw already
 * pending.
 */
#include "ui/ctlFormSmallStyle.h"

#include "platform/Fonts.h"
#include "platform/WindowOpacity.h"
#include "ui/modOwnedWindow.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace pennix {

namespace {

// Only the Properties look sets the tab colours. The other looks leave them as
// default-constructed, invalid QColors.
struct LookColors {
    QColor top;      // title bar gradient
    QColor bottom;
    QColor edge;     // outer line of the bar and borders
    QColor border;   // the 3-pixel borders
    QColor tabTop;   // properties look: the tab behind the caption
    QColor tabBottom;
};

// Help, Message and any look not listed get the blue set at the end.
LookColors ColorsFor(SmallFrameLook look)
{
    switch (look) {
    case SmallFrameLook::Properties:
        return {QColor(0x5A, 0x68, 0x7C), QColor(0x3A, 0x45, 0x55), QColor(0x26, 0x2E, 0x3A), QColor(0x45, 0x51, 0x63),
                QColor(0x6C, 0x9E, 0xE4), QColor(0x35, 0x68, 0xB8)};
    case SmallFrameLook::Alert:
        return {QColor(0xF2, 0xAE, 0x3C), QColor(0xC8, 0x7A, 0x12), QColor(0x8A, 0x52, 0x08), QColor(0xC8, 0x7A, 0x12), {}, {}};
    case SmallFrameLook::Error:
        return {QColor(0xDC, 0x4A, 0x3E), QColor(0xA8, 0x26, 0x1E), QColor(0x6E, 0x14, 0x10), QColor(0xA8, 0x26, 0x1E), {}, {}};
    case SmallFrameLook::Help:
    case SmallFrameLook::Message:
        break;
    }
    return {QColor(0x4C, 0x82, 0xD2), QColor(0x2A, 0x58, 0xA2), QColor(0x1A, 0x3A, 0x72), QColor(0x2E, 0x5E, 0xA8), {}, {}};
}

QRect ToQRect(const SmallFrameRect& r) { return QRect(r.x, r.y, r.w, r.h); }

QFont CaptionFont() { return MakeFont("Arial", 12, 700); }

// The gradient runs from y 0 to the bar's height whatever r's top is, so every piece of the bar
// shares one vertical ramp and the pieces line up. The top is lightened by 12% and reaches the
// plain top colour at 45% of the way down.
void FillBar(QPainter& p, const QRect& r, const QColor& top, const QColor& bottom)
{
    if (r.isEmpty()) return;
    QLinearGradient g(0, 0, 0, kSmallFrameBarHeight);
    g.setColorAt(0.0, top.lighter(112));
    g.setColorAt(0.45, top);
    g.setColorAt(1.0, bottom);
    p.fillRect(r, g);
}

}  // namespace

// One 3-pixel border strip, laid over the client's edge. Mouse events pass through to the client.
class ctlFormSmallStyle::Border final : public QWidget {
public:
    // The strip's parent is the client, so it moves with the client. frame_ is a QPointer, so a
    // strip whose frame was deleted stops painting.
    Border(ctlFormSmallStyle* frame, QWidget* client) : QWidget(client), frame_(frame)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (frame_ == nullptr || parentWidget() == nullptr) return;
        QPainter p(this);
        // Paint in client coordinates so the three strips and their corners form one frame.
        p.translate(-pos());
        // The whole client rectangle is passed in, and the strip's own area clips the painting to
        // its part of the frame.
        frame_->PaintBorder(p, parentWidget()->rect());
    }

private:
    QPointer<ctlFormSmallStyle> frame_;
};

// The bar starts at 200 wide and one bar high until FollowClient lays it out. Because the widget
// is marked opaque, paintEvent must cover the whole bar.
ctlFormSmallStyle::ctlFormSmallStyle(QWidget* client) : QWidget(client)
{
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    clock_.start();
    deferredRedraw_.setSingleShot(true);
    // The deferred redraw first reports the elapsed time to gate_.Fire and then draws.
    connect(&deferredRedraw_, &QTimer::timeout, this, [this] {
        gate_.Fire(clock_.elapsed());
        Redraw();
    });
    resize(200, kSmallFrameBarHeight);
    if (client != nullptr) setClient(client);
}

ctlFormSmallStyle::~ctlFormSmallStyle()
{
    // The strips are children of the client, not of this widget, so they are deleted here
    // explicitly. Otherwise they would outlive the frame on a client that stays.
    for (auto& b : borders_) delete b.data();
    if (client_) client_->removeEventFilter(this);
}

void ctlFormSmallStyle::setClient(QWidget* client)
{
    // A null client or the current client is ignored. Otherwise the old client's filter and strips
    // are dropped before the new ones are set up.
    if (client == nullptr || client == client_) return;
    if (client_) client_->removeEventFilter(this);
    for (auto& b : borders_) delete b.data();
    client_ = client;
    if (parentWidget() != client) setParent(client);

    // Changing a window's flags hides it, so its geometry and visibility are saved and restored
    // around the change.
    const QRect geometry = client->geometry();
    const bool visible = client->isVisible();
    client->setWindowFlags(FramedWindowFlags(*client));
    client->setGeometry(geometry);
    if (visible) client->show();
    if (!caption_.isEmpty()) client->setWindowTitle(caption_);

    // The strips are created before FollowClient runs, so they get their geometry at once.
    for (auto& b : borders_) b = new Border(this, client);
    client->installEventFilter(this);
    FollowClient();
    // A widget moved to a new parent with setParent is hidden until shown again.
    show();
}

void ctlFormSmallStyle::setuCaption(const QString& caption)
{
    caption_ = caption;
    if (client_) client_->setWindowTitle(caption);
    CaptionChanged();
}

void ctlFormSmallStyle::setuConstruct(bool on)
{
    construct_ = on;
    CaptionChanged();
}

void ctlFormSmallStyle::setuCaptionPosShift(int shift)
{
    captionPosShift_ = shift;
    update();
}

void ctlFormSmallStyle::setuShowHelp(bool on)
{
    showHelp_ = on;
    update();
}

void ctlFormSmallStyle::CaptionChanged()
{
    // The look depends on the caption text and the construct flag. Both the bar and the strips
    // repaint because the border colours follow the look.
    look_ = SmallFrameLookFor(caption_.toStdString(), construct_ ? SmallFrameConstruct::On : SmallFrameConstruct::Off);
    pRedraw();
}

SmallFrameLook ctlFormSmallStyle::look() const { return look_; }

void ctlFormSmallStyle::setuStayOnTop(bool on)
{
    stayOnTop_ = on;
    // The flag is remembered even with no client. A client whose flag already matches is left
    // alone, which avoids a needless hide and show.
    if (!client_ || client_->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) return;
    // Changing a window's flags hides it; show it again where it was.
    const QRect geometry = client_->geometry();
    const bool visible = client_->isVisible();
    client_->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    client_->setGeometry(geometry);
    if (visible) client_->show();
}

void ctlFormSmallStyle::setuTransparencySet(int percent)
{
    if (client_) WindowOpacitySet(client_, percent);
}

SmallFrameLayout ctlFormSmallStyle::layout() const
{
    // Without a client the layout uses the bar's own size.
    const int w = client_ ? client_->width() : width();
    const int h = client_ ? client_->height() : height();
    // The caption is measured in the same bold font that paints it, so the layout's clip and the
    // elision agree.
    const int textWidth = caption_.isEmpty() ? 0 : QFontMetrics(CaptionFont()).horizontalAdvance(caption_);
    return SmallFrameLayoutFor(w, h, look_, showHelp_ ? SmallFrameHelp::Shown : SmallFrameHelp::Hidden, textWidth,
                               captionPosShift_);
}

// pRefresh goes through the gate, while pRedraw repaints at once without it.
void ctlFormSmallStyle::pRefresh() { RequestRedraw(); }

void ctlFormSmallStyle::pRedraw()
{
    update();
    for (auto& b : borders_)
        if (b) b->update();
}

void ctlFormSmallStyle::RequestRedraw()
{
    // DrawNow draws at once, Defer (re)starts the single-shot timer with the gate's delay, and
    // Joined does nothing because a redraw is already pending.
    const auto decision = gate_.Request(clock_.elapsed());
    switch (decision.kind) {
    case SmallFrameRedrawGate::Decision::Kind::DrawNow:
        Redraw();
        break;
    case SmallFrameRedrawGate::Decision::Kind::Defer:
        deferredRedraw_.start(decision.delayMs);
        break;
    case SmallFrameRedrawGate::Decision::Kind::Joined:
        break;
    }
}

void ctlFormSmallStyle::Redraw()
{
    ++redrawCount_;
    // The client itself repaints only when clientCls_ is set.
    if (client_ && clientCls_) client_->update();
    FollowClient();
    // Raising puts the bar and then the strips above any children the client stacked over them.
    raise();
    for (auto& b : borders_)
        if (b) b->raise();
    pRedraw();
}

void ctlFormSmallStyle::FollowClient()
{
    if (!client_) return;
    // A client too low for a bar keeps the bar it had.
    if (client_->height() < kSmallFrameMinClientHeight) return;
    const SmallFrameLayout l = layout();
    setGeometry(ToQRect(l.bar));
    // The strip array's order, left, right and then bottom, matches the order of these parts. A
    // part with no width or height hides its strip.
    const SmallFrameRect parts[3] = {l.borderLeft, l.borderRight, l.borderBottom};
    for (int i = 0; i < 3; ++i) {
        if (!borders_[i]) continue;
        borders_[i]->setGeometry(ToQRect(parts[i]));
        borders_[i]->setVisible(parts[i].w > 0 && parts[i].h > 0);
    }
}

// Works in client coordinates. Each strip fills from the bottom of the bar down, and the bottom
// strip spans the full width. With b = 3 on a 200-wide client, the right strip covers x 197 to
// 199, with its dark edge at 199 and its light line at 197.
void ctlFormSmallStyle::PaintBorder(QPainter& p, const QRect& clientRect)
{
    const LookColors c = ColorsFor(look_);
    const int w = clientRect.width();
    const int h = clientRect.height();
    const int b = kSmallFrameBorder;
    const int top = kSmallFrameBarHeight;
    p.fillRect(QRect(0, top, b, h - top), c.border);
    p.fillRect(QRect(w - b, top, b, h - top), c.border);
    p.fillRect(QRect(0, h - b, w, b), c.border);
    // A darker outer line and a lighter inner one give the edge some depth.
    p.setPen(c.edge);
    p.drawLine(0, top, 0, h - 1);
    p.drawLine(w - 1, top, w - 1, h - 1);
    p.drawLine(0, h - 1, w - 1, h - 1);
    p.setPen(c.border.lighter(125));
    p.drawLine(b - 1, top, b - 1, h - b);
    p.drawLine(w - b, top, w - b, h - b);
    p.drawLine(b - 1, h - b, w - b, h - b);
}

void ctlFormSmallStyle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The layout is recomputed for each paint. The Properties look draws a bar, a tab and ends,
    // and every other look draws a middle and caps.
    const SmallFrameLayout l = layout();
    const LookColors c = ColorsFor(l.look);

    if (l.look == SmallFrameLook::Properties) {
        FillBar(p, ToQRect(l.bar), c.top, c.bottom);
        if (l.tab.w > 0) {
            // The tab: a lighter, raised piece behind the caption, with a slanted edge into the bar.
            const QRect tab = ToQRect(l.tab);
            QPainterPath path;
            // The tab rises from the bar's bottom on its left side, rounds into its top at y 2,
            // and slants back down to the bottom over the transition's width. A negative width
            // counts as 0.
            path.moveTo(tab.left(), kSmallFrameBarHeight);
            path.lineTo(tab.left(), 4);
            path.quadTo(tab.left(), 2, tab.left() + 2, 2);
            path.lineTo(tab.right() + 1, 2);
            const int slant = std::max(0, l.transition.w);
            path.lineTo(tab.right() + 1 + slant, kSmallFrameBarHeight);
            path.closeSubpath();
            QLinearGradient g(0, 2, 0, kSmallFrameBarHeight);
            g.setColorAt(0.0, c.tabTop);
            g.setColorAt(1.0, c.tabBottom);
            p.setRenderHint(QPainter::Antialiasing);
            p.fillPath(path, g);
            p.setPen(QPen(c.tabTop.lighter(120), 1));
            p.drawLine(QPointF(tab.left() + 2, 2.5), QPointF(tab.right() + 1, 2.5));
            p.setRenderHint(QPainter::Antialiasing, false);
        }
        // The ends: darker caps that close the bar.
        for (const SmallFrameRect& end : {l.leftEnd, l.rightEnd}) {
            if (end.w <= 0) continue;
            FillBar(p, ToQRect(end), c.top.darker(115), c.bottom.darker(115));
        }
    } else {
        FillBar(p, ToQRect(l.middle), c.top, c.bottom);
        for (const SmallFrameRect& cap : {l.leftCap, l.rightCap}) {
            if (cap.w <= 0) continue;
            FillBar(p, ToQRect(cap), c.top.darker(110), c.bottom.darker(110));
        }
    }
    // Highlight along the top, outline around the bar.
    p.setPen(QColor(255, 255, 255, 70));
    p.drawLine(1, 1, l.width - 2, 1);
    p.setPen(c.edge);
    p.drawLine(0, 0, l.width - 1, 0);
    p.drawLine(0, 0, 0, kSmallFrameBarHeight - 1);
    p.drawLine(l.width - 1, 0, l.width - 1, kSmallFrameBarHeight - 1);

    // Caption buttons.
    p.setRenderHint(QPainter::Antialiasing);
    auto buttonFace = [&](const SmallFrameRect& r, SmallFrameHit which) {
        const QRectF box = QRectF(ToQRect(r)).adjusted(0.5, 0.5, -0.5, -0.5);
        // A button shows as down only while it is pressed and still under the cursor, so dragging
        // off a pressed button shows it raised again. The returned box is shifted by one pixel
        // when down, so the glyph sinks.
        const bool down = pressed_ == which && hover_ == which;
        const bool hot = hover_ == which;
        QColor fill(0, 0, 0, 45);
        if (which == SmallFrameHit::Close && (hot || down)) fill = down ? QColor(0xA8, 0x1E, 0x1E) : QColor(0xE2, 0x3B, 0x3B);
        else if (down) fill = QColor(0, 0, 0, 90);
        else if (hot) fill = QColor(255, 255, 255, 60);
        p.setPen(QPen(QColor(255, 255, 255, hot ? 150 : 90), 1));
        p.setBrush(fill);
        p.drawRoundedRect(box, 3, 3);
        return QRectF(box).translated(down ? 1 : 0, down ? 1 : 0);
    };
    {
        const QRectF box = buttonFace(l.close, SmallFrameHit::Close);
        const QPointF mid = box.center();
        // A dark shadow cross, drawn half a pixel lower, sits under the white one.
        p.setPen(QPen(QColor(0, 0, 0, 90), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(mid + QPointF(-4, -3.5), mid + QPointF(4, 4.5));
        p.drawLine(mid + QPointF(4, -3.5), mid + QPointF(-4, 4.5));
        p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(mid + QPointF(-4, -4), mid + QPointF(4, 4));
        p.drawLine(mid + QPointF(4, -4), mid + QPointF(-4, 4));
    }
    if (l.help.w > 0) {
        const QRectF box = buttonFace(l.help, SmallFrameHit::Help);
        p.setFont(MakeFont("Arial", 13, 700));
        p.setPen(Qt::white);
        p.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
    }
    p.setRenderHint(QPainter::Antialiasing, false);

    // Caption: black shadow one pixel right and down, then white; elided before the buttons.
    if (!caption_.isEmpty() && l.captionClip.w > 0) {
        const QFont font = CaptionFont();
        const QFontMetrics fm(font);
        // room runs from the caption's start to the right edge of the clip. The clip also cuts the
        // shadow's extra pixel at that edge.
        const int room = l.captionClip.x + l.captionClip.w - l.captionX;
        if (room > 0) {
            const QString text = fm.elidedText(caption_, Qt::ElideRight, room);
            p.setFont(font);
            p.setClipRect(ToQRect(l.captionClip));
            p.setPen(Qt::black);
            p.drawText(QPoint(l.captionX + 1, l.captionBaseline + 1), text);
            p.setPen(Qt::white);
            p.drawText(QPoint(l.captionX, l.captionBaseline), text);
        }
    }
}

void ctlFormSmallStyle::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // The hit test runs for every button, but only a left press acts. A press on Close or Help is
    // remembered, and a press on the title bar starts a move.
    const SmallFrameHit hit = SmallFrameHitTest(layout(), at.x(), at.y());
    if (event->button() != Qt::LeftButton) return;
    if (hit == SmallFrameHit::Close || hit == SmallFrameHit::Help) {
        pressed_ = hit;
        hover_ = hit;
        update();
    } else if (hit == SmallFrameHit::TitleBar && client_) {
        moving_ = true;
        moveStartGlobal_ = event->globalPosition().toPoint();
        moveStartTopLeft_ = client_->pos();
    }
    event->accept();
}

void ctlFormSmallStyle::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const SmallFrameHit hit = SmallFrameHitTest(layout(), at.x(), at.y());
    // Hover tracks only the two caption buttons.
    const SmallFrameHit hover = (hit == SmallFrameHit::Close || hit == SmallFrameHit::Help) ? hit : SmallFrameHit::None;
    if (hover != hover_) {
        hover_ = hover;
        update();
    }
    if (moving_) {
        // A move event with the left button up ends the drag, as does a missing client.
        if (!(event->buttons() & Qt::LeftButton) || !client_) {
            moving_ = false;
        } else {
            // The new position is the start position plus the cursor's global displacement. Local
            // coordinates would shift as the bar moves with the client.
            client_->move(moveStartTopLeft_ + (event->globalPosition().toPoint() - moveStartGlobal_));
        }
    }
    event->accept();
}

void ctlFormSmallStyle::mouseReleaseEvent(QMouseEvent* event)
{
    // A release of any button ends a drag, while only a left release can activate a caption
    // button.
    moving_ = false;
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    const SmallFrameHit hit = SmallFrameHitTest(layout(), at.x(), at.y());
    const SmallFrameHit pressed = pressed_;
    pressed_ = SmallFrameHit::None;
    update();
    event->accept();
    // A button acts only when the press and the release are both on it.
    if (pressed != hit) return;
    if (hit == SmallFrameHit::Help) emit HelpShow();
    else if (hit == SmallFrameHit::Close) CloseClicked();
}

void ctlFormSmallStyle::leaveEvent(QEvent*)
{
    if (hover_ == SmallFrameHit::None) return;
    hover_ = SmallFrameHit::None;
    update();
}

void ctlFormSmallStyle::CloseClicked()
{
    // closing_ is set even when there is no client. Hiding takes priority over raising
    // CloseRequest, and a plain close happens only when neither is set.
    closing_ = true;
    if (!client_) return;
    if (hideWhenClosed_) client_->hide();
    else if (raiseEventForClose_) emit CloseRequest();  // the handler may delete the client and us
    else client_->close();
}

bool ctlFormSmallStyle::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == client_) {
        switch (event->type()) {
        case QEvent::Resize:
            FollowClient();
            break;
        case QEvent::WindowActivate:
            // At most 50 activations over the frame's life request a redraw, because the counter
            // is never reset here.
            if (activations_ < 50) {
                ++activations_;
                RequestRedraw();
            }
            break;
        case QEvent::ChildAdded:
            // Controls the client adds later must not cover the bar or the borders.
            QTimer::singleShot(0, this, [this] {
                raise();
                for (auto& b : borders_)
                    if (b) b->raise();
            });
            break;
        default:
            break;
        }
    }
    // The base filter's result passes each event on to the client unchanged.
    return QWidget::eventFilter(watched, event);
}

}  // namespace pennix
