/*
 * Draws a G-code toolpath into an RGB32 image, in time-limited slices, and shows it in a widget.
 * GCodeLayerPainter::Begin fixes the fit, pen width and image size, clears the image and draws the
 * grid; each Step then draws moves from where the last one stopped, carrying the last position
 * across calls. ctlGCodePicture runs Step in kSliceMs slices from a zero-interval timer. Until a
 * layer is finished, the widget keeps showing the last finished image, shifted by any pan change,
 * and it draws the current-move marker on top at paint time. GCodeRenderPicture runs the same path
 * in one go.
 */
#include "gcode/ctlGCodePicture.h"

#include "gcode/modGCode.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace pennix {
namespace {

const QColor kBackground(64, 64, 64);
const QColor kMinor(80, 80, 80);
const QColor kMajor(128, 128, 128);
const QColor kAxisX(255, 0, 0);
const QColor kAxisV(0, 255, 0);
const QColor kMarker(255, 255, 0);
// Held as QRgb rather than QColor because ThinLine writes these values straight into the image's
// 32-bit pixels.
constexpr QRgb kOrange = 0xFFFF8000u;
constexpr QRgb kBlue = 0xFF0000FFu;
// Past these an arc is flattened into clipped segments: the painter's integer box would overflow.
constexpr double kArcDirectLimit = 100000.0;
// The clock is read only once per this many moves, so a slice can run past its budget by up to 255
// moves.
constexpr std::size_t kMovesPerClockCheck = 256;

// In the side view, Z takes the place of Y as the vertical coordinate.
GCodePoint MovePoint(const GCodeMove& m, bool side)
{
    return {m.x, side ? m.z : m.y};
}

}  // namespace

// ---- the layer ----

void GCodeLayerPainter::Begin(const GCodeResult& result, const GCodeViewState& view)
{
    view_ = view;
    fit_ = GCodeFitView(result, view);
    penWidth_ = GCodeToolPenWidth(fit_, view);
    // Each side is at least one pixel, so the image is never null even when the widget has no size
    // yet.
    const QSize size(std::max(view.pictureWidth, 1), std::max(view.pictureHeight, 1));
    if (image_.size() != size) image_ = QImage(size, QImage::Format_RGB32);
    image_.fill(kBackground);
    next_ = 0;
    // Nothing to draw leaves the painter finished at once, and the first move is read only when
    // fit_.draw is set. The pen starts at the first move, so that move draws a single point.
    done_ = !fit_.draw;
    if (!done_) {
        const GCodePoint first = MovePoint(result.moves.front(), false);
        posX_ = first.x;
        posY_ = first.y;
        posZ_ = result.moves.front().z;
        PaintGrid();
    }
}

void GCodeLayerPainter::PaintGrid()
{
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing, false);
    const auto lines = GCodeGridLines(fit_);
    const double w = image_.width(), h = image_.height();
    for (const GCodeGridLine& line : lines) {
        GCodePoint a = line.a, b = line.b;
        // The clip box is 4 pixels larger than the image, so a line lying just outside still draws
        // its edge pixels. Kinds 0 and 1 are minor and major lines, 2 is the X axis and anything
        // higher is the other axis; both axes are 2 pixels wide.
        if (!GCodeClipSegment(a, b, -4, -4, w + 4, h + 4)) continue;
        const QColor colour = line.kind == 0 ? kMinor : line.kind == 1 ? kMajor : line.kind == 2 ? kAxisX : kAxisV;
        p.setPen(QPen(colour, line.kind >= 2 ? 2 : 1));
        p.drawLine(QLineF(a.x, a.y, b.x, b.y));
    }
}

void GCodeLayerPainter::ThinLine(GCodePoint a, GCodePoint b, QRgb colour)
{
    const int w = image_.width(), h = image_.height();
    // Clipping to the last pixel row and column, then rounding, keeps every index inside the
    // image, so the direct pixel writes below need no bounds check.
    if (!GCodeClipSegment(a, b, 0, 0, w - 1, h - 1)) return;
    int x0 = static_cast<int>(std::lround(a.x)), y0 = static_cast<int>(std::lround(a.y));
    const int x1 = static_cast<int>(std::lround(b.x)), y1 = static_cast<int>(std::lround(b.y));
    uchar* bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // Bresenham's error term. From (0,0) to (3,1), with dx=3, dy=-1 and err=2, the pixels written
    // are (0,0), (1,0), (2,1) and (3,1).
    int err = dx + dy;
    for (;;) {
        reinterpret_cast<QRgb*>(bits + y0 * stride)[x0] = colour;
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void GCodeLayerPainter::WideLine(QPainter& p, GCodePoint a, GCodePoint b)
{
    // The margin of pen width plus 2 lets a segment just outside the image still paint its round
    // cap inside it, and it keeps the painter's coordinates small.
    const double band = penWidth_ + 2;
    if (!GCodeClipSegment(a, b, -band, -band, image_.width() + band, image_.height() + band)) return;
    p.drawLine(QLineF(a.x, a.y, b.x, b.y));
}

void GCodeLayerPainter::Arc(QPainter& p, const GCodeArcPixels& arc, GCodePoint from, GCodePoint to, bool thin,
                            QRgb colour)
{
    const auto line = [&](GCodePoint a, GCodePoint b) {
        if (thin)
            ThinLine(a, b, colour);
        else
            WideLine(p, a, b);
    };
    if (arc.line) {
        line(from, to);
        return;
    }
    // Chords about 3 pixels long. A 90° arc of radius 100 pixels spans about 157 pixels, so it
    // gets 53 pieces, with the count clamped to 1..4096.
    if (thin && arc.radius < kArcDirectLimit) {
        // Short chords through the pixel routine: far cheaper than the painter's arc for the many
        // small arcs of a long program, and within a fraction of a pixel of the circle.
        const double startRad = arc.startDeg * std::numbers::pi / 180.0;
        const double spanRad = arc.spanDeg * std::numbers::pi / 180.0;
        const int pieces = static_cast<int>(std::clamp(std::ceil(std::fabs(spanRad) * arc.radius / 3.0), 1.0, 4096.0));
        // Each point comes from rotating the unit vector by one fixed step, so there are no
        // per-point trigonometry calls. The y term is subtracted because image y grows downward.
        const double step = spanRad / pieces, c = std::cos(step), s = std::sin(step);
        double ux = std::cos(startRad), uy = std::sin(startRad);
        GCodePoint prev{arc.centre.x + arc.radius * ux, arc.centre.y - arc.radius * uy};
        for (int k = 1; k <= pieces; ++k) {
            const double nx = ux * c - uy * s;
            uy = ux * s + uy * c;
            ux = nx;
            const GCodePoint next{arc.centre.x + arc.radius * ux, arc.centre.y - arc.radius * uy};
            ThinLine(prev, next, colour);
            prev = next;
        }
        return;
    }
    // QPainter arcs take angles in sixteenths of a degree. A span that rounds to 0 would draw
    // nothing, so that case is drawn as a line.
    const int start16 = static_cast<int>(std::lround(arc.startDeg * 16));
    const int span16 = static_cast<int>(std::lround(arc.spanDeg * 16));
    if (arc.radius < kArcDirectLimit && std::fabs(arc.centre.x) < kArcDirectLimit &&
        std::fabs(arc.centre.y) < kArcDirectLimit) {
        if (span16 == 0) {
            line(from, to);
            return;
        }
        p.setPen(QPen(QColor::fromRgb(colour), thin ? 1 : penWidth_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawArc(QRectF(arc.centre.x - arc.radius, arc.centre.y - arc.radius, 2 * arc.radius, 2 * arc.radius), start16,
                  span16);
        // drawArc replaced the painter's pen, so the wide blue pen that Step's later WideLine
        // calls rely on is put back.
        if (!thin) p.setPen(QPen(QColor::fromRgb(kBlue), penWidth_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        return;
    }
    // A circle far larger than the picture: straight pieces, each clipped like any line.
    const double startRad = arc.startDeg * std::numbers::pi / 180.0;
    const double spanRad = arc.spanDeg * std::numbers::pi / 180.0;
    // Here each angle is computed directly rather than by rotation. The radius is capped at 1e6 in
    // the count, so pieces stay between 2 and 2048.
    const double pieces = std::clamp(std::ceil(std::fabs(spanRad) * std::min(arc.radius, 1e6) / 4.0), 2.0, 2048.0);
    GCodePoint prev{arc.centre.x + arc.radius * std::cos(startRad), arc.centre.y - arc.radius * std::sin(startRad)};
    for (int k = 1; k <= static_cast<int>(pieces); ++k) {
        const double a = startRad + spanRad * k / pieces;
        const GCodePoint next{arc.centre.x + arc.radius * std::cos(a), arc.centre.y - arc.radius * std::sin(a)};
        line(prev, next);
        prev = next;
    }
}

bool GCodeLayerPainter::Step(const GCodeResult& result, int budgetMs)
{
    // A negative budgetMs draws every remaining move in one call. With a budget of 0, drawing
    // stops at the first clock check, after 256 moves.
    if (done_) return true;
    QElapsedTimer clock;
    clock.start();
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    const bool wideTool = penWidth_ > 1;
    if (wideTool) p.setPen(QPen(QColor::fromRgb(kBlue), penWidth_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const bool side = view_.sideView;
    const std::size_t count = result.moves.size();
    double prevX = posX_, prevY = posY_;
    // The side view draws from (X, Z); its arcs still need the XY start.
    double prevZ = posZ_;
    while (next_ < count) {
        const GCodeMove& m = result.moves[next_];
        // Moves that GCodeOrangePen marks are always drawn one pixel wide, even when the tool pen
        // is wide.
        const bool thin = GCodeOrangePen(m) || !wideTool;
        const QRgb colour = GCodeOrangePen(m) ? kOrange : kBlue;
        const GCodePoint from = GCodeToPixel(fit_, prevX, side ? prevZ : prevY);
        const GCodePoint to = GCodeToPixel(fit_, m.x, side ? m.z : m.y);
        if (m.type == kMoveRapid || m.type == kMoveLinear) {
            if (thin)
                ThinLine(from, to, colour);
            else
                WideLine(p, from, to);
        } else if (m.type == kMoveArcCw || m.type == kMoveArcCcw) {
            // The side view draws an arc as a horizontal span from lo to hi at the arc's Z. The
            // span is found from the arc's XY start, which is why prevY is kept in this view too.
            if (side) {
                double lo = 0, hi = 0;
                GCodeArcSideSpan(prevX, prevY, m, lo, hi);
                const GCodePoint a = GCodeToPixel(fit_, lo, m.z), b = GCodeToPixel(fit_, hi, m.z);
                if (thin)
                    ThinLine(a, b, colour);
                else
                    WideLine(p, a, b);
            } else {
                Arc(p, GCodeArcGeometry(fit_, prevX, prevY, m), from, to, thin, colour);
            }
        }
        // Moves of any other type draw nothing but still move the position.
        prevX = m.x;
        prevY = m.y;
        prevZ = m.z;
        ++next_;
        if (budgetMs >= 0 && next_ % kMovesPerClockCheck == 0 && clock.elapsed() >= budgetMs) break;
    }
    posX_ = prevX;
    posY_ = prevY;
    posZ_ = prevZ;
    done_ = next_ >= count;
    return done_;
}

namespace {

void DrawMarker(QPainter& p, const GCodeResult& result, const GCodeViewState& view, std::int64_t currentMove)
{
    const GCodeFit fit = GCodeFitView(result, view);
    if (!fit.draw) return;
    // An out-of-range index is clamped: -5 marks the first move and anything past the end marks
    // the last.
    const auto index = static_cast<std::size_t>(std::clamp<std::int64_t>(
        currentMove, 0, static_cast<std::int64_t>(result.moves.size()) - 1));
    const GCodeMove& m = result.moves[index];
    const GCodePoint at = GCodeToPixel(fit, m.x, view.sideView ? m.z : m.y);
    const double r = std::max(GCodeMarkerRadius(fit, view), 1.0);
    const double w = view.pictureWidth, h = view.pictureHeight;
    // The side marker is a rectangle rising kGCodeSideMarkerHeight above the point, so the test
    // allows that much extra below the bottom edge.
    if (!(at.x > -r - 2 && at.x < w + r + 2 && at.y > -r - 2 && at.y < h + kGCodeSideMarkerHeight + 2)) return;
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(kMarker, 1));
    p.setBrush(kMarker);
    if (view.sideView)
        p.drawRect(QRectF(at.x - r, at.y - kGCodeSideMarkerHeight, 2 * r, kGCodeSideMarkerHeight));
    else
        p.drawEllipse(QPointF(at.x, at.y), r, r);
}

}  // namespace

// A full synchronous render with the marker added, independent of any widget state.
QImage GCodeRenderPicture(const GCodeResult& result, const GCodeViewState& view, std::int64_t currentMove)
{
    GCodeLayerPainter layer;
    layer.Begin(result, view);
    layer.Step(result, -1);
    QImage out = layer.image();
    QPainter p(&out);
    DrawMarker(p, result, view, currentMove);
    return out;
}

// ---- the control ----

ctlGCodePicture::ctlGCodePicture(QWidget* parent) : QWidget(parent)
{
    setObjectName("pctToolpath");
    // Compose fills every pixel, so Qt need not clear the widget before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A zero interval fires whenever the event loop is idle, so drawing slices take turns with
    // input and repaints.
    slicer_.setInterval(0);
    connect(&slicer_, &QTimer::timeout, this, &ctlGCodePicture::Slice);
}

// Only stores the view, with the widget's own size in place of the caller's; no new layer is
// started here.
void ctlGCodePicture::setView(const GCodeViewState& view)
{
    GCodeViewState v = view;
    v.pictureWidth = width();
    v.pictureHeight = height();
    view_ = v;
}

// The marker is drawn at paint time over the cached image, so a repaint is enough and no new layer
// is needed.
void ctlGCodePicture::setCurrentMove(std::int64_t index)
{
    currentMove_ = index;
    update();
}

void ctlGCodePicture::pRequestLayer()
{
    view_.pictureWidth = width();
    view_.pictureHeight = height();
    if (!result_) return;
    painter_.Begin(*result_, view_);
    // Until the new layer finishes, Compose treats the shown image as stale and may shift it by
    // the pan change.
    shownCurrent_ = false;
    if (painter_.done())
        Slice();
    else
        slicer_.start();
    update();
}

void ctlGCodePicture::pFinishLayer()
{
    if (!result_ || shownCurrent_) return;
    // Draws all remaining moves now; the Slice that follows then finds the painter finished and
    // publishes the image.
    painter_.Step(*result_, -1);
    Slice();
}

void ctlGCodePicture::Slice()
{
    // A slice publishes only when the layer is complete, so a half-drawn image is never shown.
    if (!result_ || !painter_.Step(*result_, kSliceMs)) return;
    slicer_.stop();
    shown_ = painter_.image();
    shownView_ = painter_.view();
    shownCurrent_ = true;
    ++layersDone_;
    update();
}

GCodeFit ctlGCodePicture::fit() const
{
    // Uses the current view, not the one the shown image was drawn with.
    if (!result_) return {};
    return GCodeFitView(*result_, view_);
}

bool ctlGCodePicture::markerPixel(GCodePoint& at) const
{
    const GCodeFit f = fit();
    if (!f.draw) return false;
    const auto index = static_cast<std::size_t>(
        std::clamp<std::int64_t>(currentMove_, 0, static_cast<std::int64_t>(result_->moves.size()) - 1));
    const GCodeMove& m = result_->moves[index];
    at = GCodeToPixel(f, m.x, view_.sideView ? m.z : m.y);
    return true;
}

void ctlGCodePicture::Compose(QPainter& p) const
{
    p.fillRect(QRect(QPoint(0, 0), size()), kBackground);
    if (!shown_.isNull()) {
        QPoint shift(0, 0);
        GCodeViewState panless = shownView_;
        panless.panX = view_.panX;
        panless.panY = view_.panY;
        // The old image is reused only when pan alone has changed. Drawn at panX 10 and now at 25,
        // it is drawn 15 pixels to the right until the new layer arrives.
        if (!shownCurrent_ && panless == view_) shift = QPoint(view_.panX - shownView_.panX, view_.panY - shownView_.panY);
        p.drawImage(shift, shown_);
    }
    if (result_) DrawMarker(p, *result_, view_, currentMove_);
}

QImage ctlGCodePicture::picture() const
{
    // At least 1x1, so a widget with no size still gives a valid image.
    QImage out(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter p(&out);
    Compose(p);
    return out;
}

void ctlGCodePicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Compose(p);
}

void ctlGCodePicture::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new size needs a new layer, since the image and the fit both depend on it.
    pRequestLayer();
}

void ctlGCodePicture::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    // Global positions keep the drag offset correct even if the widget itself moves.
    pressGlobal_ = event->globalPosition().toPoint();
    dragging_ = true;
}

void ctlGCodePicture::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
    const QPoint d = event->globalPosition().toPoint() - pressGlobal_;
    // Reports the total offset from the press point, not the step since the last move event.
    emit PanDrag(d.x(), d.y());
}

}  // namespace pennix
