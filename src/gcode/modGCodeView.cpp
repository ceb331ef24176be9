/*
 * Computes what the toolpath viewer draws from a parse result, without drawing anything itself:
 * how the extents fit the picture, grid lines, pen and marker sizes, arc angles, a tone per step,
 * a block's text, and move stepping. GCodeFitView runs first. The GCodeFit it returns feeds the
 * grid, the pen and marker sizes and the arc geometry, which all reach pixels through
 * GCodeToPixel. The zoom level and the tool index come in a GCodeViewState and are looked up in
 * the two tables here. GCodeStepper holds the current move and the play flag between calls, and
 * every call takes the current move count.
 */
#include "gcode/modGCodeView.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>

namespace pennix {
namespace {

constexpr std::array<double, 11> kZoomFactors = {0.15, 0.2, 0.333, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 2.5, 3.0};

// One tool row pairs its menu text with a diameter in program units. A diameter of 0 means the
// one-pixel pen.
struct Tool {
    const char* text;
    double diameter;
};
constexpr std::array<Tool, kGCodeToolCount> kTools = {{
    {"1 pixel", 0.0}, {"1/16 in", 0.0625}, {"1/10 in", 0.1}, {"1/8 in", 0.125}, {"3/16 in", 0.1875}, {"1/4 in", 0.25},
}};

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// An axis as the fit uses it: an axis no word set counts as 0..0, a zero range as `empty`.
void AxisExtents(float lo, float hi, double empty, double& outLo, double& outHi, double& range) noexcept
{
    // The result's unset values (10000 and -10000) and NaN fail lo <= hi, so those axes fall back
    // to 0..0.
    outLo = lo;
    outHi = hi;
    if (!(outLo <= outHi)) outLo = outHi = 0;
    range = outHi - outLo;
    // A flat or unset axis gets the fixed range instead, so the scale computed from it stays
    // finite.
    if (!(range > 0) || !std::isfinite(range)) range = empty;
}

// Negative sizes count as 0, so the cap taken from this is never negative.
double Diagonal(int w, int h) noexcept
{
    return std::hypot(static_cast<double>(std::max(w, 0)), static_cast<double>(std::max(h, 0)));
}

// Angle reduced into (0, 2 pi]; 0 becomes a full turn.
double TurnOpen(double a) noexcept
{
    // fmod keeps the sign of a, so a negative remainder is lifted by one turn. A result of exactly
    // 0 becomes a full turn, so an arc whose end meets its start draws a whole circle.
    a = std::fmod(a, kTwoPi);
    if (a <= 0) a += kTwoPi;
    return a;
}

double Radius(const GCodeMove& m) noexcept
{
    const double i = m.i, j = m.j;
    // When one offset is zero the radius is exactly the other one's magnitude, without hypot's
    // rounding.
    if (j == 0) return std::fabs(i);
    if (i == 0) return std::fabs(j);
    return std::hypot(i, j);
}

void AppendAxis(std::string& out, char letter, float value)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::fixed, 3);
    std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
    out.push_back(letter);
    // Zero of either sign prints as " 0.000" with a space where the sign goes, so the columns line
    // up with "+1.000" and "-1.000".
    if (s == "-0.000" || s == "0.000") {
        out.append(" 0.000");
    } else {
        if (s.front() != '-') out.push_back('+');
        out.append(s);
    }
    out.push_back(' ');
}

}  // namespace

double GCodeZoomFactor(int level) noexcept
{
    // Any level outside the range is first clamped to its nearest end.
    level = std::clamp(level, kGCodeZoomMin, kGCodeZoomMax);
    return kZoomFactors[static_cast<std::size_t>(level - kGCodeZoomMin)];
}

int GCodeZoomStep(int level, int step) noexcept
{
    // Only the sign of step counts, so a level moves by at most one per call.
    level += step > 0 ? 1 : (step < 0 ? -1 : 0);
    if (level > kGCodeZoomMax) return 3;
    if (level < kGCodeZoomMin) return -3;
    return level;
}

const char* GCodeToolText(int index) noexcept
{
    // An index outside the table falls back to row 0, the one-pixel pen. The same holds for the
    // diameter below.
    return kTools[static_cast<std::size_t>(index >= 0 && index < kGCodeToolCount ? index : 0)].text;
}

double GCodeToolDiameter(int index) noexcept
{
    return kTools[static_cast<std::size_t>(index >= 0 && index < kGCodeToolCount ? index : 0)].diameter;
}

GCodeFit GCodeFitView(const GCodeResult& result, const GCodeViewState& view) noexcept
{
    GCodeFit fit;
    AxisExtents(result.xMin, result.xMax, 4.0, fit.xMin, fit.xMax, fit.xRange);
    if (view.sideView)
        AxisExtents(result.zMin, result.zMax, 2.0, fit.vMin, fit.vMax, fit.vRange);
    else
        AxisExtents(result.yMin, result.yMax, 2.0, fit.vMin, fit.vMax, fit.vRange);
    // The margin is taken from the picture first and half of it is added back to each origin,
    // which centres the drawing inside the margin.
    const int w = view.pictureWidth - kGCodeFitMargin;
    const int h = view.pictureHeight - kGCodeFitMargin;
    // A picture no bigger than the margin returns the extents alone, without setting scale or
    // origin.
    if (w <= 0 || h <= 0) return fit;
    // The axis that fills its side first sets the scale. Example: x 0..4 and y 0..2 in a 400 by
    // 300 area give min(100, 150) = 100 pixels per unit, before zoom.
    fit.scale = std::min(w / fit.xRange, h / fit.vRange) * GCodeZoomFactor(view.zoomLevel);
    fit.originX = std::floor(w / 2.0) - fit.scale * (fit.xMin + fit.xMax) / 2 + kGCodeFitMargin / 2 + view.panX;
    // The centre's vertical term is added rather than subtracted because screen y runs opposite to
    // program y.
    fit.originY = std::floor(fit.scale * (fit.vMin + fit.vMax) / 2 + std::floor(h / 2.0) + kGCodeFitMargin / 2 +
                             view.panY);
    // Drawing needs at least one move and a finite, positive fit. Extents alone never enable it.
    fit.draw = !result.moves.empty() && std::isfinite(fit.scale) && fit.scale > 0 && std::isfinite(fit.originX) &&
               std::isfinite(fit.originY);
    return fit;
}

bool GCodeClipSegment(GCodePoint& a, GCodePoint& b, double loX, double loY, double hiX, double hiY) noexcept
{
    // Any non-finite endpoint is rejected outright, so the parameter arithmetic below never sees
    // NaN.
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return false;
    const double dx = b.x - a.x, dy = b.y - a.y;
    // t0 and t1 bound the part of a + t(b - a) inside the box. Each side's pair (p, q) raises the
    // entry bound or lowers the exit bound, and the segment is rejected once they cross.
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - loX, hiX - a.x, a.y - loY, hiY - a.y};
    for (int k = 0; k < 4; ++k) {
        // A segment parallel to this side is kept only when it lies on the inner side of it.
        if (p[k] == 0) {
            if (q[k] < 0) return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
    }
    // Both new points are computed from the original start, so clipping a cannot move b's result.
    const GCodePoint start = a;
    if (t1 < 1) b = {start.x + t1 * dx, start.y + t1 * dy};
    if (t0 > 0) a = {start.x + t0 * dx, start.y + t0 * dy};
    return true;
}

std::vector<GCodeGridLine> GCodeGridLines(const GCodeFit& fit)
{
    std::vector<GCodeGridLine> out;
    if (!fit.draw) return out;
    // The margin is 5 percent of the x range and is used for both axes. A grid line may therefore
    // end a little past the drawing.
    const double m = 0.05 * fit.xRange;
    // Multiples of each step counting outward from 0, each side ending at its first one outside.
    const auto positions = [m](double lo, double hi, double step) {
        std::vector<double> at;
        for (int side : {1, -1})
            for (int k = 1; k <= kGCodeGridMaxPerSide; ++k) {
                const double v = side * k * step;
                at.push_back(v);
                // The first multiple past the margin is still pushed before the break. At most
                // kGCodeGridMaxPerSide lines go on each side.
                if (v < lo - m || v > hi + m) break;
            }
        return at;
    };
    constexpr double kSteps[2] = {0.1, 1.0};
    std::vector<double> xs[2], vs[2];
    // Starting at 0 makes every grid line span the origin as well as the extents.
    double xFirst = 0, xLast = 0, vFirst = 0, vLast = 0;
    for (int s = 0; s < 2; ++s) {
        xs[s] = positions(fit.xMin, fit.xMax, kSteps[s]);
        vs[s] = positions(fit.vMin, fit.vMax, kSteps[s]);
        for (double x : xs[s]) xFirst = std::min(xFirst, x), xLast = std::max(xLast, x);
        for (double v : vs[s]) vFirst = std::min(vFirst, v), vLast = std::max(vLast, v);
    }
    // Kinds 0 and 1 are the 0.1 and 1.0 grids. Kinds 2 and 3 are the vertical and horizontal lines
    // through 0.
    const auto add = [&](GCodePoint a, GCodePoint b, int kind) {
        // A band of a few pixels around any picture a grid line can reach; drawn lines are 1 or 2 wide.
        constexpr double kBand = 1e6;
        // Clipping to a box of a million pixels keeps endpoints within sizes a drawing call can
        // take, even when zoom and pan push them very far away.
        if (GCodeClipSegment(a, b, -kBand, -kBand, kBand, kBand)) out.push_back({a, b, kind});
    };
    for (int s = 0; s < 2; ++s) {
        for (double x : xs[s]) add(GCodeToPixel(fit, x, vFirst), GCodeToPixel(fit, x, vLast), s);
        for (double v : vs[s]) add(GCodeToPixel(fit, xFirst, v), GCodeToPixel(fit, xLast, v), s);
    }
    add(GCodeToPixel(fit, 0, vFirst), GCodeToPixel(fit, 0, vLast), 2);
    add(GCodeToPixel(fit, xFirst, 0), GCodeToPixel(fit, xLast, 0), 3);
    return out;
}

double GCodeToolPenWidth(const GCodeFit& fit, const GCodeViewState& view) noexcept
{
    const double d = GCodeToolDiameter(view.toolIndex);
    // The one-pixel tool and the side view always draw one pixel wide.
    if (d == 0 || view.sideView) return 1;
    const double w = d * fit.scale;
    // Widths below 1, or NaN, draw at 1 pixel. A 1/4 in tool at scale 100 gives 25 pixels.
    if (!(w >= 1)) return 1;
    // The cap at the picture's diagonal stops a huge zoom from asking for a pen wider than any
    // picture.
    return std::min(w, std::max(1.0, Diagonal(view.pictureWidth, view.pictureHeight)));
}

double GCodeMarkerRadius(const GCodeFit& fit, const GCodeViewState& view) noexcept
{
    double d = GCodeToolDiameter(view.toolIndex);
    // The one-pixel tool still marks its position with a 1/8 in circle.
    if (d == 0) d = 0.125;
    const double r = d * fit.scale / 2;
    // A negative or NaN radius gives 0, and the radius is capped at the picture's diagonal.
    if (!(r >= 0)) return 0;
    return std::min(r, Diagonal(view.pictureWidth, view.pictureHeight));
}

GCodeArcPixels GCodeArcGeometry(const GCodeFit& fit, double fromX, double fromY, const GCodeMove& m) noexcept
{
    GCodeArcPixels arc;
    const double cx = fromX + m.i, cy = fromY + m.j;
    const double r = Radius(m);
    const GCodePoint s = GCodeToPixel(fit, fromX, fromY);
    const GCodePoint e = GCodeToPixel(fit, m.x, m.y);
    arc.centre = GCodeToPixel(fit, cx, cy);
    arc.radius = r * fit.scale;
    // Start and end count as the same pixel only when they are closer than one pixel and also
    // round to the same pixel.
    const bool samePixel = std::fabs(s.x - e.x) < 1 && std::fabs(s.y - e.y) < 1 &&
                           std::floor(s.x + 0.5) == std::floor(e.x + 0.5) && std::floor(s.y + 0.5) == std::floor(e.y + 0.5);
    // A zero radius, a scale that breaks the radius, or ends on one pixel all draw a straight
    // segment instead of an arc.
    if (!(r > 0) || !(arc.radius > 0) || !std::isfinite(arc.radius) || samePixel) {
        arc.line = true;
        return arc;
    }
    // Program Y grows upward and screen y downward; angles taken in program orientation are the
    // screen's counter-clockwise angles.
    const double a0 = std::atan2(fromY - cy, fromX - cx);
    const double a1 = std::atan2(static_cast<double>(m.y) - cy, static_cast<double>(m.x) - cx);
    // Clockwise spans are negative. Example: from 0 to 90 degrees, counter-clockwise gives +90 and
    // clockwise gives -270.
    const double span = m.type == kMoveArcCw ? -TurnOpen(a0 - a1) : TurnOpen(a1 - a0);
    arc.startDeg = a0 * 180.0 / std::numbers::pi;
    arc.spanDeg = span * 180.0 / std::numbers::pi;
    return arc;
}

void GCodeArcSideSpan(double fromX, double fromY, const GCodeMove& m, double& xLo, double& xHi) noexcept
{
    // The endpoints give the starting span. The arc can only widen it at its leftmost and
    // rightmost points.
    xLo = std::min<double>(fromX, m.x);
    xHi = std::max<double>(fromX, m.x);
    const double r = Radius(m);
    if (!(r > 0)) return;
    const double cx = fromX + m.i, cy = fromY + m.j;
    const double a0 = std::atan2(fromY - cy, fromX - cx);
    const double a1 = std::atan2(static_cast<double>(m.y) - cy, static_cast<double>(m.x) - cx);
    const bool cw = m.type == kMoveArcCw;
    const double span = cw ? TurnOpen(a0 - a1) : TurnOpen(a1 - a0);
    const auto passes = [&](double angle) {
        // The angle is measured along the arc's direction from the start. Adding two turns before
        // fmod keeps the result positive for any pair of atan2 angles.
        const double along = cw ? std::fmod(a0 - angle + 2 * kTwoPi, kTwoPi) : std::fmod(angle - a0 + 2 * kTwoPi, kTwoPi);
        return along <= span;
    };
    // Angle 0 is the point furthest right on the circle and angle pi the point furthest left.
    if (passes(0)) xHi = std::max(xHi, cx + r);
    if (passes(std::numbers::pi)) xLo = std::min(xLo, cx - r);
}

int GCodeToneFor(const GCodePoint& last, const GCodePoint& now) noexcept
{
    // up means upward on the screen, where y shrinks. Equal y counts as down, and equal x counts
    // with rightward moves.
    const bool up = now.y < last.y;
    if (now.x >= last.x) return up ? 520 : 580;
    return up ? 440 : 480;
}

std::string GCodeBlockText(const GCodeMove& m)
{
    std::string out;
    out.reserve(64);
    // kMoveNone gets no code, so its text starts with the X word.
    switch (m.type) {
    case kMoveRapid: out.append("G00 "); break;
    case kMoveLinear: out.append("G01 "); break;
    case kMoveArcCw: out.append("G02 "); break;
    case kMoveArcCcw: out.append("G03 "); break;
    default: break;
    }
    // Every axis word ends with a space, so the text ends with one too.
    AppendAxis(out, 'X', m.x);
    AppendAxis(out, 'Y', m.y);
    AppendAxis(out, 'Z', m.z);
    if (m.type == kMoveArcCw || m.type == kMoveArcCcw) {
        AppendAxis(out, 'I', m.i);
        AppendAxis(out, 'J', m.j);
    }
    return out;
}

bool GCodeStepper::Apply(Command command, std::int64_t moveCount) noexcept
{
    // With no moves, position and play are both reset, and no command changes anything.
    if (moveCount <= 0) {
        currentMove = 0;
        playing = false;
        return false;
    }
    // A current move left over from a longer parse is pulled back inside the new count before any
    // command applies.
    Clamp(moveCount);
    const std::int64_t last = moveCount - 1;
    switch (command) {
    // Play and Stop only set the flag and return false because the position is unchanged.
    case Command::Play: playing = true; return false;
    case Command::Stop: playing = false; return false;
    case Command::Start: currentMove = 0; break;
    case Command::Rev: if (currentMove > 0) --currentMove; break;
    case Command::Fwd: if (currentMove < last) ++currentMove; break;
    case Command::End: currentMove = last; break;
    }
    // Any positioning command stops playback. The return is true even when Rev or Fwd is already
    // at an end.
    playing = false;
    return true;
}

bool GCodeStepper::Tick(std::int64_t moveCount) noexcept
{
    if (!playing || moveCount <= 0) {
        playing = false;
        return false;
    }
    Clamp(moveCount);
    const std::int64_t last = moveCount - 1;
    // Playback stops at the last move. The tick that reaches it returns true and clears the flag,
    // and the next tick returns false.
    if (currentMove >= last) {
        playing = false;
        return false;
    }
    ++currentMove;
    if (currentMove >= last) playing = false;
    return true;
}

void GCodeStepper::Clamp(std::int64_t moveCount) noexcept
{
    // A negative position goes to 0, and one past the end goes to the last move.
    if (moveCount <= 0 || currentMove < 0) currentMove = 0;
    else if (currentMove > moveCount - 1) currentMove = moveCount - 1;
}

}  // namespace pennix
