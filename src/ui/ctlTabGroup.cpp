/*
 * Wraps TabStripRules in a Qt widget. Each public p* operation hands its arguments to the rules
 * and passes the result through Done, which repaints and stops the hover timer when something
 * changed. Mouse, leave and timer events become rule steps, and Apply uses their TabMouseStep to
 * repaint and to start or stop the hover timer. paintEvent reads only the layout the rules keep
 * (free area, tab area, right area and tab boxes) and draws each box with the helpers in the
 * anonymous namespace. The rules hold every fact about the tabs; the widget keeps only the font,
 * the timer and the window that takes focus back.
 */
#include "ui/ctlTabGroup.h"

#include "platform/Fonts.h"

#include <QCursor>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace pennix {

namespace {

// Unpacks a 0xRRGGBB value, so 0x4C72AC gives (76, 114, 172); any bits above the low 24 are
// ignored.
QColor Rgb(std::uint32_t c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

struct TabColours {
    QColor top;
    QColor bottom;
    QColor outline;
};

// One colour set per look for the raised tab (blues) and one for the others (greys); any look
// other than Hovered or Pressed falls to the default row.
TabColours ColoursFor(bool raised, TabLook look)
{
    if (raised) {
        switch (look) {
        case TabLook::Hovered: return {QColor(90, 130, 190), QColor(58, 94, 148), QColor(30, 48, 80)};
        case TabLook::Pressed: return {QColor(40, 68, 114), QColor(52, 84, 134), QColor(24, 38, 66)};
        default: return {QColor(76, 114, 172), QColor(46, 78, 130), QColor(30, 46, 76)};
        }
    }
    switch (look) {
    case TabLook::Hovered: return {QColor(136, 136, 142), QColor(110, 110, 118), QColor(72, 72, 78)};
    case TabLook::Pressed: return {QColor(82, 82, 88), QColor(76, 76, 82), QColor(60, 60, 66)};
    default: return {QColor(118, 118, 124), QColor(94, 94, 100), QColor(72, 72, 78)};
    }
}

// A tab face: rounded top corners, square foot.
void DrawTabFace(QPainter& p, const QRect& r, bool raised, TabLook look)
{
    const TabColours c = ColoursFor(raised, look);
    // Half-pixel insets put the 1-pixel pen on pixel centres; the bottom moves out by half a pixel
    // rather than in.
    const QRectF box = QRectF(r).adjusted(0.5, 0.5, -0.5, 0.5);
    // The radius is 4 unless the tab is narrower than 8, then half its width, so the two top
    // corners never overlap.
    const qreal radius = std::min<qreal>(4, box.width() / 2);
    QPainterPath shape;
    // The path runs from the bottom-left corner over the top to the bottom-right and is never
    // closed, so the pen draws the sides and top only while the brush still fills the whole shape.
    shape.moveTo(box.left(), box.bottom());
    shape.lineTo(box.left(), box.top() + radius);
    shape.quadTo(box.left(), box.top(), box.left() + radius, box.top());
    shape.lineTo(box.right() - radius, box.top());
    shape.quadTo(box.right(), box.top(), box.right(), box.top() + radius);
    shape.lineTo(box.right(), box.bottom());
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, c.top);
    fill.setColorAt(1, c.bottom);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(c.outline, 1));
    p.setBrush(fill);
    p.drawPath(shape);
    p.setBrush(Qt::NoBrush);
    // The highlight sits one pixel below the top edge, between the corners; it is skipped on a
    // pressed tab and on a tab too narrow to fit it, which with radius 4 means 10 pixels wide or
    // less.
    if (look != TabLook::Pressed && box.width() > 2 * radius + 2) {
        p.setPen(QPen(QColor(255, 255, 255, raised ? 90 : 55), 1));
        p.drawLine(QPointF(box.left() + radius, box.top() + 1), QPointF(box.right() - radius, box.top() + 1));
    }
}

// The needs-saving mark: an amber dot when the document has unsaved edits, else a faint page.
void DrawMark(QPainter& p, QPoint at, bool needToSave, bool raised)
{
    // save and restore enclose the translate, so the caller's origin and hints return afterwards;
    // every coordinate below is relative to `at`.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(at);
    if (needToSave) {
        p.setPen(QPen(QColor(150, 86, 0), 1));
        p.setBrush(QColor(255, 178, 36));
        // A 9-pixel dot with a small light highlight in its upper left.
        p.drawEllipse(QRectF(1, 1, 9, 9));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 236, 180));
        p.drawEllipse(QRectF(3, 2.6, 3, 2.4));
    } else {
        const QColor ink(255, 255, 255, raised ? 120 : 70);
        p.setPen(QPen(ink, 1));
        QPainterPath page;
        // A page with its top-right corner cut off, plus two short text lines inside it.
        page.moveTo(2.5, 0.5);
        page.lineTo(6.5, 0.5);
        page.lineTo(8.5, 2.5);
        page.lineTo(8.5, 10.5);
        page.lineTo(2.5, 10.5);
        page.closeSubpath();
        p.drawPath(page);
        p.drawLine(QPointF(4, 5.5), QPointF(7, 5.5));
        p.drawLine(QPointF(4, 7.5), QPointF(7, 7.5));
    }
    p.restore();
}

// The menu disc: a small round button with a down chevron.
void DrawDisc(QPainter& p, QPoint at, TabDiscLook look)
{
    QColor fill, ink, ring;
    switch (look) {
    case TabDiscLook::Hovered: fill = QColor(255, 255, 255); ink = QColor(28, 92, 204); ring = QColor(255, 200, 70); break;
    case TabDiscLook::Pressed: fill = QColor(168, 188, 222); ink = QColor(18, 40, 92); ring = QColor(24, 40, 70); break;
    case TabDiscLook::Dim: fill = QColor(146, 146, 152); ink = QColor(92, 92, 98); ring = QColor(84, 84, 90); break;
    default: fill = QColor(226, 232, 242); ink = QColor(40, 70, 124); ring = QColor(30, 46, 76); break;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(at);
    p.setPen(QPen(ring, 1));
    p.setBrush(fill);
    // The circle is inset by half a pixel so its outline fits inside the kTabDiscSize square; the
    // chevron's coordinates below are fixed and do not scale with that size.
    p.drawEllipse(QRectF(0.5, 0.5, kTabDiscSize - 1, kTabDiscSize - 1));
    QPainterPath chevron;
    chevron.moveTo(3, 4.5);
    chevron.lineTo(5.5, 7);
    chevron.lineTo(8, 4.5);
    p.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(chevron);
    p.restore();
}

}  // namespace

ctlTabGroup::ctlTabGroup(QWidget* parent)
    : QWidget(parent), font_(MakeFont("Arial", 12, 700))
{
    // Mouse tracking delivers moves with no button held, which hover needs.
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    // Captions are measured with the font that draws them, so none overruns its tab.
    rules_.SetMeasure([metrics = QFontMetrics(font_)](const std::string& text) {
        return metrics.horizontalAdvance(QString::fromStdString(text));
    });
    // The timer is only configured here; Apply starts it when the rules want it.
    hoverTimer_.setInterval(kTabHoverMs);
    connect(&hoverTimer_, &QTimer::timeout, this, &ctlTabGroup::tmrHover_Timer);
}

// Shared tail of the tab operations. A nonzero result repaints and stops the timer unless the
// rules still want it; a zero result (index outside 0..14) changes nothing here. Done never starts
// the timer.
int ctlTabGroup::Done(int result)
{
    if (result) {
        if (!rules_.HoverTimerWanted()) hoverTimer_.stop();
        update();
    }
    return result;
}

int ctlTabGroup::pTabAdd(int index, const QString& text, TabRaise raise)
{
    return Done(rules_.TabAdd(index, text.toStdString(), raise));
}

int ctlTabGroup::pTabTextSet(int index, const QString& text, TabRaise raise)
{
    return Done(rules_.TabTextSet(index, text.toStdString(), raise));
}

int ctlTabGroup::pTabDelete(int index) { return Done(rules_.TabDelete(index)); }
int ctlTabGroup::pSetTabRaised(int index) { return Done(rules_.SetTabRaised(index)); }
int ctlTabGroup::pSetTabNeedToSave(int index, bool needToSave) { return Done(rules_.SetTabNeedToSave(index, needToSave)); }
int ctlTabGroup::pTabMoveLeft(int index) { return Done(rules_.TabMoveLeft(index)); }
int ctlTabGroup::pTabMoveRight(int index) { return Done(rules_.TabMoveRight(index)); }

void ctlTabGroup::pSetProps(int freeLeft)
{
    // Returns nothing, so it repaints directly instead of going through Done.
    rules_.SetProps(freeLeft);
    update();
}

void ctlTabGroup::pSetPosAndSize(int left, int top, int width, int height)
{
    // No window gets an empty size.
    setGeometry(left, top, std::max(1, width), std::max(1, height));
    // The rules get the size the widget actually took, not the arguments, so a 0 or negative width
    // reaches them as 1.
    rules_.SetSize(this->width(), this->height());
    update();
}

void ctlTabGroup::pRedraw() { update(); }

void ctlTabGroup::pSetReturnFocusWnd(QWidget* window) { returnFocus_ = window; }

int ctlTabGroup::pFileTabTask(TabTask task, int index, const QString& text)
{
    return Done(rules_.FileTabTask(task, index, text.toStdString()));
}

// Repaints only when the step asks. The timer is started only when it is not already running, so
// each mouse move does not restart its interval.
void ctlTabGroup::Apply(const TabMouseStep& step)
{
    if (step.redraw) update();
    if (rules_.HoverTimerWanted()) {
        if (!hoverTimer_.isActive()) hoverTimer_.start();
    } else {
        hoverTimer_.stop();
    }
}

void ctlTabGroup::tmrHover_Timer()
{
    // A timer tick has no event position, so the cursor's screen position is mapped into strip
    // coordinates.
    const QPoint at = mapFromGlobal(QCursor::pos());
    Apply(rules_.TimerTick(at.x(), at.y()));
}

namespace {

// Any button other than right or left counts as Middle.
TabMouseButton ButtonOf(const QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) return TabMouseButton::Right;
    if (event->button() == Qt::LeftButton) return TabMouseButton::Left;
    return TabMouseButton::Middle;
}

}  // namespace

void ctlTabGroup::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const TabMouseStep step = rules_.MousePress(at.x(), at.y(), ButtonOf(event));
    Apply(step);
    event->accept();
    // With no tab hit no signal is sent, so TabMenuClick never comes without a TabClick before it.
    if (step.tabClick < 0) return;
    // A listener may delete the strip (the main window closing), so stop touching it once it is gone.
    QPointer<ctlTabGroup> self(this);
    emit TabClick(step.tabClick);
    if (self && step.tabMenuClick >= 0) emit TabMenuClick(step.tabMenuClick);
}

void ctlTabGroup::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    Apply(rules_.MouseMove(at.x(), at.y()));
    event->accept();
}

void ctlTabGroup::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const TabMouseStep step = rules_.MouseRelease(at.x(), at.y(), ButtonOf(event));
    Apply(step);
    event->accept();
    // rightClickTab is -1 when the release falls outside every tab.
    if (step.rightClick) emit TabRightClick(step.rightClickTab);
}

void ctlTabGroup::leaveEvent(QEvent* event)
{
    Apply(rules_.MouseLeave());
    QWidget::leaveEvent(event);
}

void ctlTabGroup::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Focus moves straight on to the return window, so the strip holds it only briefly; nothing is
    // passed when no window is set or when it is the strip itself.
    if (returnFocus_ && returnFocus_ != this) returnFocus_->setFocus(Qt::OtherFocusReason);
}

void ctlTabGroup::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The size is passed only when it differs, because pSetPosAndSize has already given it to the
    // rules before this event arrives.
    if (rules_.width() != width() || rules_.height() != height()) rules_.SetSize(width(), height());
}

void ctlTabGroup::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int h = height();
    const int left = rules_.freeLeft();
    const int area = rules_.tabAreaWidth();
    // Three bands from left to right: the free area from 0 to freeLeft, the tab area, then the
    // right area, each filled only when wider than zero.
    if (left > 0) p.fillRect(0, 0, left, h, Rgb(kTabFreeLeftColor));
    if (area > 0) p.fillRect(left, 0, area, h, Rgb(kTabAreaColor));
    if (rules_.rightAreaWidth() > 0) p.fillRect(left + area, 0, rules_.rightAreaWidth(), h, Rgb(kTabRightAreaColor));

    // These metrics come from the same font as the measure lambda, so elision agrees with the
    // widths the rules computed.
    const QFontMetrics fm(font_);
    p.setFont(font_);
    for (const TabBox& box : rules_.boxes()) {
        const TabRecord& tab = rules_.tab(box.index);
        const QRect r(box.x, box.y, box.width, box.height);
        p.save();
        // Clipping to the box keeps face, mark, disc and caption from spilling onto a neighbouring
        // tab.
        p.setClipRect(r);
        DrawTabFace(p, r, box.raised, rules_.LookOf(box.index));
        if (box.hasMark) DrawMark(p, QPoint(box.markX, box.markY), tab.needToSave, box.raised);
        if (box.hasDisc) DrawDisc(p, QPoint(box.discX, box.discY), rules_.DiscLookOf(box.index));
        QString caption = QString::fromStdString(tab.text);
        // The middle goes first: names of one project often differ only at the end.
        if (tab.textWidth > box.captionRoom) caption = fm.elidedText(caption, Qt::ElideMiddle, box.captionRoom);
        if (!caption.isEmpty()) {
            p.setRenderHint(QPainter::TextAntialiasing, true);
            p.setPen(Rgb(box.raised ? kTabRaisedTextColor : kTabTextColor));
            // captionX is the caption's centre; a caption 40 pixels wide centred at 60 starts at x
            // = 40.
            p.drawText(QPoint(box.captionX - fm.horizontalAdvance(caption) / 2, box.baseline), caption);
        }
        p.restore();
    }
}

}  // namespace pennix
