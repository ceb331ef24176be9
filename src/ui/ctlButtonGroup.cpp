/*
 * Paints a group of drawn buttons and routes mouse input to it, while the buttons' state and
 * layout live in the ButtonGroupRules member `rules_`. The p* setters pass their arguments to the
 * rules and repaint only when the rules report a change and the caller asked for Redraw::Now.
 * Mouse press, move, release and leave events, and each tick of the hover timer, hand the cursor
 * position to the rules. The step the rules return goes to Apply, which repaints and starts or
 * stops the hover timer. paintEvent reads each button record and its look back from the rules and
 * draws it with the helpers in the anonymous namespace.
 */
#include "ui/ctlButtonGroup.h"

#include "platform/Fonts.h"

#include <QCursor>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <array>

namespace pennix {

namespace {

// Unpacks 0xRRGGBB, and the masks ignore any bits above the low 24. For example, 0x102030 gives
// RGB (16, 32, 48).
QColor Rgb(std::uint32_t c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// The colours of one face: the top and bottom of its vertical gradient, and its rounded outline.
struct FaceColours {
    QColor top;
    QColor bottom;
    QColor border;
};

// Button and keypad faces: art set 0 a cool light grey, 1 green, 2 (keypad only) a close cell that
// turns red under the cursor.
FaceColours FaceFor(int artSet, BtnLook look)
{
    // Art sets 1 and 2 are tested first, so every other art set value falls through to the grey
    // faces at the end, not only 0. In each switch the default covers Normal and any look not
    // named.
    if (artSet == 1) {
        switch (look) {
        case BtnLook::Hovered: return {QColor(196, 242, 176), QColor(118, 200, 102), QColor(42, 112, 40)};
        case BtnLook::Pressed: return {QColor(92, 164, 80), QColor(136, 204, 120), QColor(34, 92, 34)};
        default: return {QColor(176, 230, 158), QColor(100, 178, 88), QColor(56, 120, 50)};
        }
    }
    if (artSet == 2) {
        switch (look) {
        case BtnLook::Hovered: return {QColor(240, 110, 100), QColor(200, 44, 36), QColor(150, 30, 26)};
        case BtnLook::Pressed: return {QColor(170, 36, 30), QColor(210, 70, 60), QColor(120, 24, 20)};
        default: return {QColor(250, 250, 251), QColor(218, 221, 228), QColor(136, 142, 156)};
        }
    }
    switch (look) {
    case BtnLook::Hovered: return {QColor(255, 255, 255), QColor(204, 222, 247), QColor(72, 126, 204)};
    case BtnLook::Pressed: return {QColor(180, 198, 224), QColor(212, 224, 242), QColor(56, 98, 166)};
    default: return {QColor(252, 252, 253), QColor(218, 222, 231), QColor(136, 144, 160)};
    }
}

// Faces narrower or lower than 2 pixels draw nothing. Otherwise the face is a gradient-filled
// rounded rectangle with a 1-pixel outline that fills r.
void DrawFace(QPainter& p, const QRect& r, int artSet, BtnLook look)
{
    if (r.width() < 2 || r.height() < 2) return;
    const FaceColours c = FaceFor(artSet, look);
    // Insetting by half a pixel puts the 1-pixel antialiased outline on pixel centres, so it stays
    // one pixel wide and does not blur across two.
    const QRectF box = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, c.top);
    fill.setColorAt(1, c.bottom);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(c.border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, 3, 3);
    // The top light needs room, so it is skipped on pressed faces and on faces 6 pixels high or
    // less.
    if (look != BtnLook::Pressed && r.height() > 6) {
        // A soft top light, so the face reads as raised.
        p.setPen(QPen(QColor(255, 255, 255, 170), 1));
        p.drawLine(QPointF(box.left() + 3, box.top() + 1), QPointF(box.right() - 3, box.top() + 1));
    }
    // Leaves the painter without a brush for the icons and captions drawn next. The pen stays as
    // last set here.
    p.setBrush(Qt::NoBrush);
}

// The magnifier of the zoom glyphs, lens centred at (cx, cy); a centre on a half pixel keeps the
// plus and minus crisp.
void DrawMagnifier(QPainter& p, qreal cx, qreal cy, qreal radius, const QColor& ink, int sign)
{
    p.setPen(QPen(ink, 1.4));
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(QPointF(cx, cy), radius, radius);
    // 0.7071 is cos 45°, so (cx + d, cy + d) is the point of the rim on the lower-right diagonal,
    // where the handle starts.
    const qreal d = radius * 0.7071;
    p.setPen(QPen(ink, 2.4, Qt::SolidLine, Qt::RoundCap));
    // With radius 4.2 centred at (6.5, 6.5), d is about 2.97, and the handle runs from about
    // (10.27, 10.27) to (13.4, 13.4).
    p.drawLine(QPointF(cx + d + 0.8, cy + d + 0.8), QPointF(cx + d + radius * 0.85, cy + d + radius * 0.85));
    p.setPen(QPen(ink, 1.0, Qt::SolidLine, Qt::FlatCap));
    // The arms stop 1.6 short of the rim so that the plus or minus sits inside the ring. A sign of
    // 0 or less draws only the horizontal bar, that is, a minus.
    const qreal arm = radius - 1.6;
    p.drawLine(QPointF(cx - arm, cy), QPointF(cx + arm, cy));
    if (sign > 0) p.drawLine(QPointF(cx, cy - arm), QPointF(cx, cy + arm));
    p.setBrush(Qt::NoBrush);
}

void DrawGear(QPainter& p, QPointF centre, qreal outer, const QColor& ink)
{
    const int teeth = 8;
    const qreal inner = outer * 0.72;
    QPainterPath gear;
    for (int i = 0; i < teeth * 2; ++i) {
        // Each tooth is a flat-topped step between the inner and outer radius.
        const qreal a0 = (i - 0.5) * M_PI / teeth;
        const qreal a1 = (i + 0.5) * M_PI / teeth;
        const qreal rr = (i % 2 == 0) ? outer : inner;
        const QPointF p0 = centre + QPointF(std::cos(a0) * rr, std::sin(a0) * rr);
        const QPointF p1 = centre + QPointF(std::cos(a1) * rr, std::sin(a1) * rr);
        // Joining the previous segment's end to this segment's start gives the radial flank
        // between the two radii.
        if (i == 0) gear.moveTo(p0); else gear.lineTo(p0);
        gear.lineTo(p1);
    }
    gear.closeSubpath();
    // With the odd-even fill rule set next, this circle of 0.3 times the outer radius is cut out
    // as a hole in the gear.
    gear.addEllipse(centre, outer * 0.3, outer * 0.3);
    gear.setFillRule(Qt::OddEvenFill);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(gear);
    p.setBrush(Qt::NoBrush);
}

void DrawCross(QPainter& p, const QRectF& r, const QColor& ink, qreal width)
{
    p.setPen(QPen(ink, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

// A three-point stroke: from the left edge at 55% of the height, down to the bottom at 38% of the
// width, then up to the top-right corner.
void DrawTick(QPainter& p, const QRectF& r, const QColor& ink, qreal width)
{
    p.setPen(QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(r.left(), r.top() + r.height() * 0.55);
    tick.lineTo(r.left() + r.width() * 0.38, r.bottom());
    tick.lineTo(r.right(), r.top());
    p.drawPath(tick);
}

// Icons of pSetBtnIcon, 16 x 16 with their top-left at `at`.
void DrawIcon(QPainter& p, int icon, QPoint at)
{
    // The save and restore around the translate return the caller's painter unchanged. An icon
    // number that matches no BtnIcon case draws nothing, because the switch has no default.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(at);
    // Only the Help icon uses this full 16 x 16 box.
    const QRectF box(0, 0, kBtnIconSize, kBtnIconSize);
    switch (static_cast<BtnIcon>(icon)) {
    case BtnIcon::Run: {
        QPainterPath tri;
        tri.moveTo(4, 2.5);
        tri.lineTo(13.5, 8);
        tri.lineTo(4, 13.5);
        tri.closeSubpath();
        p.setPen(QPen(QColor(26, 110, 40), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(52, 168, 72));
        p.drawPath(tri);
        break;
    }
    // A curved shaft stroked in blue, with a filled triangular head at its left end.
    case BtnIcon::Undo: {
        p.setPen(QPen(QColor(40, 80, 150), 2, Qt::SolidLine, Qt::RoundCap));
        QPainterPath arc;
        arc.moveTo(4, 6);
        arc.cubicTo(9, 2, 15, 5, 13, 10.5);
        arc.lineTo(9, 13.5);
        p.drawPath(arc);
        QPainterPath head;
        head.moveTo(1.5, 6);
        head.lineTo(6.5, 2);
        head.lineTo(6.5, 9.5);
        head.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 80, 150));
        p.drawPath(head);
        break;
    }
    // A filled upward arrow over a dark rounded bar.
    case BtnIcon::Upload: {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 110, 190));
        QPainterPath arrow;
        arrow.moveTo(8, 1.5);
        arrow.lineTo(14, 8);
        arrow.lineTo(10.5, 8);
        arrow.lineTo(10.5, 12);
        arrow.lineTo(5.5, 12);
        arrow.lineTo(5.5, 8);
        arrow.lineTo(2, 8);
        arrow.closeSubpath();
        p.drawPath(arrow);
        p.setBrush(QColor(70, 70, 80));
        p.drawRoundedRect(QRectF(2, 13, 12, 2), 1, 1);
        break;
    }
    case BtnIcon::Stop:
        p.setPen(QPen(QColor(140, 20, 20), 1));
        p.setBrush(QColor(214, 48, 40));
        p.drawRoundedRect(QRectF(3.5, 3.5, 9, 9), 1.5, 1.5);
        break;
    // A small tab rectangle behind a larger body, both drawn with the same pen and brush so they
    // read as one folder.
    case BtnIcon::Open:
        p.setPen(QPen(QColor(170, 120, 20), 1));
        p.setBrush(QColor(246, 198, 80));
        p.drawRoundedRect(QRectF(1.5, 3.5, 6, 3), 1, 1);
        p.drawRoundedRect(QRectF(1.5, 5.5, 13, 8), 1, 1);
        break;
    // A blue square with a light label across its top and a dark block near its bottom.
    case BtnIcon::Save:
        p.setPen(QPen(QColor(30, 60, 120), 1));
        p.setBrush(QColor(64, 112, 196));
        p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 1.5, 1.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(236, 240, 248));
        p.drawRect(QRectF(5, 3, 6, 4));
        p.setBrush(QColor(30, 60, 120));
        p.drawRect(QRectF(5, 9.5, 6, 3));
        break;
    case BtnIcon::Gear: DrawGear(p, QPointF(8, 8), 6.5, QColor(78, 84, 96)); break;
    case BtnIcon::ZoomIn: DrawMagnifier(p, 6.5, 6.5, 4.2, QColor(50, 60, 80), 1); break;
    case BtnIcon::ZoomOut: DrawMagnifier(p, 6.5, 6.5, 4.2, QColor(50, 60, 80), -1); break;
    case BtnIcon::Ok: DrawTick(p, QRectF(3, 4, 10, 8), QColor(30, 140, 50), 2.2); break;
    case BtnIcon::Cancel: DrawCross(p, QRectF(4, 4, 8, 8), QColor(200, 40, 36), 2.2); break;
    case BtnIcon::Help: {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(48, 110, 200));
        p.drawEllipse(box.adjusted(1, 1, -1, -1));
        p.setPen(Qt::white);
        // A bold 11-pixel question mark, centred in the 16 x 16 box over the filled circle.
        QFont f = MakeFont("Arial", 11, 700);
        p.setFont(f);
        p.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case BtnIcon::None: break;
    }
    p.restore();
}

// Small icons of pSetBtnSmallIcon, 10 x 10, in the ink of the button's look.
void DrawSmallIcon(QPainter& p, int type, QPoint at, const QColor& ink)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(at);
    // box is the 10 x 10 cell inset by one pixel on each side, and c is the cell's centre line.
    const QRectF box(1, 1, kBtnSmallIconSize - 2, kBtnSmallIconSize - 2);
    const qreal c = kBtnSmallIconSize / 2.0;
    // Strokes an open two-segment path, neither closed nor filled, from a through b to d.
    auto chevron = [&](QPointF a, QPointF b, QPointF d) {
        QPainterPath path;
        path.moveTo(a);
        path.lineTo(b);
        path.lineTo(d);
        p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    };
    switch (static_cast<BtnSmallIcon>(type)) {
    case BtnSmallIcon::ArrowRight: chevron({3, 1.5}, {7, c}, {3, 8.5}); break;
    case BtnSmallIcon::ArrowLeft: chevron({7, 1.5}, {3, c}, {7, 8.5}); break;
    case BtnSmallIcon::ArrowUp: chevron({1.5, 7}, {c, 3}, {8.5, 7}); break;
    case BtnSmallIcon::ArrowDown: chevron({1.5, 3}, {c, 7}, {8.5, 3}); break;
    // Plus and Minus share the horizontal bar. Only Plus, compared by its int value, adds the
    // vertical one.
    case BtnSmallIcon::Plus:
    case BtnSmallIcon::Minus:
        p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(1.5, c), QPointF(8.5, c));
        if (type == static_cast<int>(BtnSmallIcon::Plus)) p.drawLine(QPointF(c, 1.5), QPointF(c, 8.5));
        break;
    case BtnSmallIcon::Cross: DrawCross(p, box.adjusted(1, 1, -1, -1), ink, 1.8); break;
    case BtnSmallIcon::Tick: DrawTick(p, box, ink, 1.8); break;
    case BtnSmallIcon::Dot:
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(QPointF(c, c), 3, 3);
        break;
    case BtnSmallIcon::Square:
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRect(box.adjusted(1, 1, -1, -1));
        break;
    case BtnSmallIcon::Play: {
        QPainterPath tri;
        tri.moveTo(2, 1);
        tri.lineTo(9, c);
        tri.lineTo(2, 9);
        tri.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPath(tri);
        break;
    }
    case BtnSmallIcon::Refresh: {
        p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
        // Qt arc angles are in sixteenths of a degree. This arc starts at 60° and sweeps 280°
        // counterclockwise, ending at 340°, which leaves an 80° gap on the upper right where the
        // head is drawn.
        p.drawArc(box.adjusted(0.5, 0.5, -0.5, -0.5), 60 * 16, 280 * 16);
        QPainterPath head;
        head.moveTo(6, 0);
        head.lineTo(9.5, 2.2);
        head.lineTo(6, 4.6);
        head.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPath(head);
        break;
    }
    }
    p.restore();
}

// Check images, 14 x 15: 1 a bullet, 2 an empty box, 3 a ticked box.
void DrawCheck(QPainter& p, int state, QPoint at)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(at);
    const QRectF box(1.5, 2.5, 11, 11);
    if (state == 1) {
        p.setPen(QPen(QColor(100, 108, 124), 1));
        p.setBrush(Qt::white);
        p.drawEllipse(box);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 96, 180));
        p.drawEllipse(box.center(), 2.6, 2.6);
    } else {
        p.setPen(QPen(QColor(100, 108, 124), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(box, 2, 2);
        if (state == 3) DrawTick(p, box.adjusted(2, 2.5, -2, -2.5), QColor(30, 130, 50), 1.9);
    }
    p.restore();
}

// Keypad cell art: row 0 preferences (gear), 1 zoom in, 2 zoom out; art set 2 draws a close cross.
void DrawKeypadCell(QPainter& p, const QRect& r, int artSet, int row, BtnLook look)
{
    // The face comes first, then the glyph on top. A pressed cell shifts its glyph down one pixel
    // through sink.
    DrawFace(p, r, artSet, look);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const int sink = look == BtnLook::Pressed ? 1 : 0;
    const QPointF centre(r.left() + r.width() / 2.0, r.top() + r.height() / 2.0 + sink);
    QColor ink = artSet == 1 ? QColor(24, 80, 28) : QColor(62, 70, 88);
    if (look == BtnLook::Hovered && artSet == 0) ink = QColor(36, 92, 176);
    // Art set 2 draws the cross whatever the row is. In the other sets row 0 is the gear, row 1
    // the zoom-in magnifier, and row 2 or any later row the zoom-out one.
    if (artSet == 2) {
        ink = look == BtnLook::Normal ? QColor(80, 84, 96) : QColor(255, 255, 255);
        DrawCross(p, QRectF(centre.x() - 3.5, centre.y() - 3.5, 7, 7), ink, 1.8);
    } else if (row == 0) {
        DrawGear(p, centre, 6.2, ink);
    } else {
        // The lens is placed from the cell's top-left corner at half-pixel offsets, not from its
        // centre, leaving room for the handle to its lower right.
        DrawMagnifier(p, r.left() + 9.5, r.top() + 7.5 + sink, 4.8, ink, row == 1 ? 1 : -1);
    }
    p.restore();
}

// Large system text is decided once per run, by how wide a bold mono sample comes out.
bool LargeSystemText()
{
    // The function-local static is computed on the first call only, so a later change of system
    // fonts does not change the result for the rest of the run.
    static const bool large =
        QFontMetrics(MakeFont("Courier New", 12, 700)).horizontalAdvance(QStringLiteral("Abcdefghij")) > 74;
    return large;
}

// Captions are bold, except that large system text switches them to regular weight.
QFont CaptionFont(int pixelHeight) { return MakeFont("Arial", pixelHeight, LargeSystemText() ? 400 : 700); }

}  // namespace

// Mouse tracking lets moves without a pressed button reach mouseMoveEvent, so hover works. The
// group starts at 0 x 0 and the hover timer is given its interval but not started, until
// pSetBtnGrpProps lays the group out.
ctlButtonGroup::ctlButtonGroup(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    hoverTimer_.setInterval(kBtnGrpHoverMs);
    connect(&hoverTimer_, &QTimer::timeout, this, &ctlButtonGroup::tmrHover_Timer);
    resize(0, 0);
}

int ctlButtonGroup::pSetBtnGrpProps(ButtonGroupSetup setup)
{
    // When the rules refuse the setup, nothing on the widget changes. On success the hover timer
    // stops because the layout it tracked has been replaced.
    const ButtonGroupRules::HandOver done = rules_.SetProps(setup);
    if (!done.applied) return 0;
    hoverTimer_.stop();
    resize(rules_.width(), rules_.height());
    if (done.move) move(done.x, done.y);
    update();
    return 1;
}

int ctlButtonGroup::pSetBtnIcon(int button, int icon, int distance, int top, BtnIconAlign align)
{
    return rules_.SetBtnIcon(button, icon, distance, top, align);
}

int ctlButtonGroup::pSetBtnSmallIcon(int button, int type, int x, int y, int captionShift)
{
    return rules_.SetBtnSmallIcon(button, type, x, y, captionShift);
}

int ctlButtonGroup::pSetEnableState(int button, bool enabled, Redraw redraw)
{
    const int done = rules_.SetEnableState(button, enabled);
    if (done && redraw == Redraw::Now) update();
    // The timer is checked even when nothing changed. A disabled button is never hovered, so
    // disabling one can end the rules' need for hover polling.
    if (!rules_.HoverTimerWanted()) hoverTimer_.stop();
    return done;
}

int ctlButtonGroup::pSetCheckState(int button, int state, Redraw redraw)
{
    const int done = rules_.SetCheckState(button, state);
    if (done && redraw == Redraw::Now) update();
    return done;
}

int ctlButtonGroup::pSetBtnTextColor(int button, std::uint32_t colour, Redraw redraw)
{
    const int done = rules_.SetBtnTextColor(button, colour);
    if (done && redraw == Redraw::Now) update();
    return done;
}

void ctlButtonGroup::pSetPos(int x, int y) { move(x, y); }

void ctlButtonGroup::pSetReturnFocusWnd(QWidget* window) { returnFocus_ = window; }

void ctlButtonGroup::uCornerColor(std::uint32_t colour)
{
    // Always repaints, because the corner pixels are drawn last on every paint.
    rules_.SetCornerColor(colour);
    update();
}

// Every mouse and timer step ends here. The timer is started only when inactive because
// QTimer::start restarts a running timer, so calling it on each mouse move would delay every tick.
void ctlButtonGroup::Apply(const BtnMouseStep& step)
{
    if (step.redraw) update();
    if (rules_.HoverTimerWanted()) {
        if (!hoverTimer_.isActive()) hoverTimer_.start();
    } else {
        hoverTimer_.stop();
    }
}

void ctlButtonGroup::tmrHover_Timer()
{
    // The polled cursor position may lie outside the widget, for example with negative
    // coordinates. It goes to the rules as it is.
    const QPoint at = mapFromGlobal(QCursor::pos());
    Apply(rules_.TimerTick(at.x(), at.y()));
}

void ctlButtonGroup::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    Apply(rules_.MousePress(at.x(), at.y()));
    event->accept();
}

void ctlButtonGroup::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    Apply(rules_.MouseMove(at.x(), at.y()));
    event->accept();
}

void ctlButtonGroup::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // The step holds both the repaint and timer effect and the clicked button's index. A negative
    // index means no click.
    const BtnMouseStep step = rules_.MouseRelease(at.x(), at.y());
    Apply(step);
    event->accept();
    // Last: a listener may close the window that holds this group.
    if (step.click >= 0) emit BtnClick(step.click);
}

void ctlButtonGroup::leaveEvent(QEvent* event)
{
    Apply(rules_.MouseLeave());
    QWidget::leaveEvent(event);
}

void ctlButtonGroup::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The group has Qt::NoFocus, but focus can still be given to it directly. It is passed on
    // unless no return window is set, the window has been deleted (the QPointer is then null), or
    // the window is this group.
    if (returnFocus_ && returnFocus_ != this) returnFocus_->setFocus(Qt::OtherFocusReason);
}

void ctlButtonGroup::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // A colour of 0 means "none" here and in the border and corner checks below, so pure black
    // cannot be chosen for these.
    if (rules_.backColor() != 0) p.fillRect(rect(), Rgb(rules_.backColor()));

    for (int i = 0; i < rules_.count(); ++i) {
        const ButtonRecord& b = rules_.button(i);
        if (b.hidden) continue;
        const QRect r(b.x, b.y, b.width, b.height);
        const BtnLook look = rules_.LookOf(i);
        if (rules_.keypad()) {
            // In a keypad the button index doubles as the row that picks the glyph.
            DrawKeypadCell(p, r, rules_.artSet(), i, look);
        } else {
            DrawFace(p, r, rules_.artSet(), look);
            // The content of a pressed button sinks one pixel, to match its face.
            const int sink = look == BtnLook::Pressed ? 1 : 0;
            if (b.check != 0) DrawCheck(p, b.check, QPoint(b.x + kBtnCheckLeft, b.y + kBtnCheckTop + sink));
            if (b.icon != 0) DrawIcon(p, b.icon, QPoint(b.x + b.iconLeft, b.y + b.iconTop + sink));
            // An icon of 0 means none, but small-icon type 0 is a real type, so "none" is any
            // negative type.
            if (b.smallIcon >= 0) {
                const QColor ink = look == BtnLook::Normal ? QColor(70, 76, 90) : QColor(36, 92, 176);
                DrawSmallIcon(p, b.smallIcon, QPoint(b.x + b.smallIconX, b.y + b.smallIconY + sink), ink);
            }

            const BtnClassLook cls = rules_.ClassLookOf(i);
            const QFont font = CaptionFont(cls.fontHeight);
            const QFontMetrics fm(font);
            // A disabled button uses the fixed disabled colour even when it has a text colour of
            // its own.
            QColor ink = Rgb(b.ownTextColor ? b.textColor : kBtnTextColor);
            if (b.disabled) ink = Rgb(kBtnDisabledTextColor);
            p.save();
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setRenderHint(QPainter::TextAntialiasing, true);
            // The clip keeps icons and captions inside the face's outline.
            p.setClipRect(r.adjusted(1, 1, -1, -1));
            p.setFont(font);
            p.setPen(ink);
            // Over-long captions end in an ellipsis inside their button rather than spilling out.
            const int cx = rules_.CaptionX(i);
            // room is twice the distance from the caption centre to the nearer side, less 4, so
            // that centred text fits on both sides. For a button at x 10 and width 80 with cx 50
            // it is 76, and with cx 30 it is 36. A centre outside the button gives 0.
            const int room = std::max(0, 2 * std::min(cx - b.x, b.x + b.width - cx) - 4);
            auto line = [&](const std::string& text, int baseline) {
                const QString shown = fm.elidedText(QString::fromStdString(text), Qt::ElideRight, room);
                const int w = fm.horizontalAdvance(shown);
                // The elided text is centred on cx. The baseline is measured from the button's
                // top, plus the press sink.
                p.drawText(QPoint(cx - w / 2, b.y + baseline + sink), shown);
            };
            line(b.caption1, cls.baseline);
            if (b.twoLine) line(b.caption2, cls.baseline2);
            p.restore();
        }
        // Drawn after the face and caption, with antialiasing off, on the rectangle grown up and
        // to the left, so the line frames the face rather than covering its top and left edges.
        if (rules_.borderColor() != 0) {
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(Rgb(rules_.borderColor()));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(-1, -1, 0, 0));
        }
    }

    // The four corner pixels are drawn last, over anything the buttons put there.
    if (rules_.cornerColor() != 0 && width() > 0 && height() > 0) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Rgb(rules_.cornerColor()));
        const int r = width() - 1;
        const int btm = height() - 1;
        p.drawPoint(0, 0);
        p.drawPoint(r, 0);
        p.drawPoint(0, btm);
        p.drawPoint(r, btm);
    }
}

}  // namespace pennix
