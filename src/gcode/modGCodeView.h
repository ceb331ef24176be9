// The toolpath viewer's arithmetic, apart from any drawing surface: fitting the moves into the
// picture, placing points, clipping segments before they become pixels, the grid, pens and marker,
// arcs in screen orientation, the tone after a step, the block text, zoom and stepping. Every
// coordinate stays in double until it has been clipped to a margin around the picture, so huge or
// tiny programs never overflow an integer.
#pragma once

#include "gcode/modGCode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pennix {

inline constexpr int kGCodeZoomMin = -5;
inline constexpr int kGCodeZoomMax = 5;
inline constexpr int kGCodeToolCount = 6;
inline constexpr int kGCodeGridMaxPerSide = 50;
inline constexpr int kGCodeFitMargin = 90;       // pixels kept free around the fitted program
inline constexpr int kGCodeSideMarkerHeight = 50;  // the side view's marker reaches this far up
inline constexpr double kGCodeOrangeFeedAbove = 20.0;

// Zoom factor of a level (levels outside -5..5 read as the nearest end).
double GCodeZoomFactor(int level) noexcept;
// One zoom step (+1 in, -1 out): past 5 the level becomes 3, below -5 it becomes -3.
int GCodeZoomStep(int level, int step) noexcept;

// The tool list: text and diameter in program units (indices outside 0..5 read as 0).
const char* GCodeToolText(int index) noexcept;
double GCodeToolDiameter(int index) noexcept;

// What a drawing depends on besides the moves.
struct GCodeViewState {
    int pictureWidth = 0;
    int pictureHeight = 0;
    int panX = 0;
    int panY = 0;
    int zoomLevel = 0;
    bool sideView = false;
    int toolIndex = 0;
    bool operator==(const GCodeViewState&) const = default;
};

// The fitted view of one drawing.
struct GCodeFit {
    bool draw = false;  // false: the picture shows only its background
    double scale = 0;   // pixels per unit
    double originX = 0, originY = 0;  // pixel of X = 0 and of V = 0 (V: Y, or Z in the side view)
    // The extents the fit used (an unused axis counts as 0..0; a zero range as 4 for X, 2 for V).
    double xMin = 0, xMax = 0, vMin = 0, vMax = 0;
    double xRange = 0, vRange = 0;
};

// scale = min((w - 90) / xRange, (h - 90) / vRange) x zoom; draw is set when there is a move and
// both picture sides exceed 90 pixels.
GCodeFit GCodeFitView(const GCodeResult& result, const GCodeViewState& view) noexcept;

struct GCodePoint {
    double x = 0;
    double y = 0;
};
inline GCodePoint GCodeToPixel(const GCodeFit& fit, double x, double v) noexcept
{
    return {fit.scale * x + fit.originX, -fit.scale * v + fit.originY};
}

// Clips the segment a-b to the rectangle [lo, hi] on both axes (Liang-Barsky). False when nothing
// of it lies inside; a and b are then left alone. Non-finite points are never inside.
bool GCodeClipSegment(GCodePoint& a, GCodePoint& b, double loX, double loY, double hiX, double hiY) noexcept;

// One grid line in pixels (already limited to a band around the picture).
struct GCodeGridLine {
    GCodePoint a, b;
    int kind = 0;  // 0 minor, 1 major, 2 the X = 0 axis (red), 3 the V = 0 axis (green)
};
// The grid of a fit: at most 50 lines per side and step on each axis, spanning from the first to the
// last line of the other axis; then the two zero axes. Empty when the fit draws nothing.
std::vector<GCodeGridLine> GCodeGridLines(const GCodeFit& fit);

// Pen widths and marker size in pixels, capped at the picture's diagonal.
double GCodeToolPenWidth(const GCodeFit& fit, const GCodeViewState& view) noexcept;
double GCodeMarkerRadius(const GCodeFit& fit, const GCodeViewState& view) noexcept;
// True for a move drawn with the thin orange pen (F above 20).
inline bool GCodeOrangePen(const GCodeMove& m) noexcept { return m.f > kGCodeOrangeFeedAbove; }

// An arc in pixels, angles as the screen shows them (counter-clockwise positive, degrees).
struct GCodeArcPixels {
    bool line = false;          // draw a straight line from start to end instead
    GCodePoint centre;
    double radius = 0;          // pixels
    double startDeg = 0;        // angle of the start point about the centre
    double spanDeg = 0;         // negative: clockwise (type 3); positive: counter-clockwise (type 4)
};
// The arc from `from` (the drawing position, program units) to move `m` about from + (I, J): type 3
// clockwise, type 4 counter-clockwise by its own span, stopping at the end point's angle. Radius 0
// or start and end on one pixel give a line.
GCodeArcPixels GCodeArcGeometry(const GCodeFit& fit, double fromX, double fromY, const GCodeMove& m) noexcept;
// The X range the arc sweeps in the XY plane (for the side view): start to end X, widened to the
// circle's leftmost and rightmost points when the arc passes them.
void GCodeArcSideSpan(double fromX, double fromY, const GCodeMove& m, double& xLo, double& xHi) noexcept;

// The tone after the marker moved from `last` to `now` (pixels): 520 right or stayed and up, 580
// right or stayed and down or level, 440 left and up, 480 left and down or level.
int GCodeToneFor(const GCodePoint& last, const GCodePoint& now) noexcept;

// "G01 X+1.250 Y-0.500 Z 0.000 " (arcs add I and J; a type-0 move has no G word).
std::string GCodeBlockText(const GCodeMove& m);

// Stepping through the moves (the play row and its 50 ms timer).
struct GCodeStepper {
    std::int64_t currentMove = 0;
    bool playing = false;

    enum class Command { Start, Rev, Play, Stop, Fwd, End };
    // Carries out a play-row button; every command but Play stops playing. With no moves nothing
    // changes. Returns whether the picture needs a redraw.
    bool Apply(Command command, std::int64_t moveCount) noexcept;
    // One play tick: one step forward; reaching (or standing at) the last move stops playing. Returns
    // whether the picture needs a redraw.
    bool Tick(std::int64_t moveCount) noexcept;
    // After a parse: the current move is kept but never beyond the last move.
    void Clamp(std::int64_t moveCount) noexcept;
};

}  // namespace pennix
