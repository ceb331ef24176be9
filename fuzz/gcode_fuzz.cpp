// The G-code parse on any bytes: every length, time and total finite and not negative, the totals
// the sums of the moves (within rounding), at most 32 errors, each on a line of the text with a
// printable text. Then what the viewer makes of the result, in a view chosen from the input's last
// bytes: the summary and code lists printable and bounded, the fit, grid, pens, points, arcs and
// block texts finite and bounded, the current move inside the moves.

#include "FuzzCheck.h"
#include "gcode/modGCode.h"
#include "gcode/modGCodeReport.h"
#include "gcode/modGCodeView.h"

#include <algorithm>
#include <string>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Lines as the parse counts them: CR, a lone LF, and an unended last line.
std::int32_t LineCount(std::string_view text)
{
    std::int32_t lines = 0;
    bool open = false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\r' || (text[k] == '\n' && (k == 0 || text[k - 1] != '\r'))) {
            ++lines;
            open = false;
        } else if (text[k] != '\n') {
            open = true;
        }
    }
    return lines + (open ? 1 : 0);
}

bool Printable(const std::string& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == '\r' || c == '\n' || (c >= 32 && c <= 126); });
}

bool Finite(pennix::GCodePoint p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The input's last bytes choose the view, so the fuzzer explores views as it explores programs.
pennix::GCodeViewState ViewFrom(std::string_view text)
{
    const auto at = [&](std::size_t k) {
        return k < text.size() ? static_cast<unsigned char>(text[text.size() - 1 - k]) : 0u;
    };
    pennix::GCodeViewState v;
    v.pictureWidth = 1 + static_cast<int>((at(0) | at(1) << 8) % 1600);
    v.pictureHeight = 1 + static_cast<int>((at(2) | at(3) << 8) % 1000);
    v.zoomLevel = static_cast<int>(at(4) % 11) - 5;
    v.sideView = (at(5) & 1) != 0;
    v.toolIndex = static_cast<int>(at(6) % 6);
    v.panX = static_cast<int>(at(7)) * 8 - 1024;
    v.panY = static_cast<int>(at(8)) * 8 - 1024;
    return v;
}

void CheckViewer(std::string_view text, const pennix::GCodeResult& r)
{
    using namespace pennix;
    for (const std::string& t : {GCodeSummaryText(r), GCodeCodeListText(r, 0), GCodeCodeListText(r, 1)}) {
        FUZZ_CHECK(t.size() < 20000);
        FUZZ_CHECK(Printable(t));
    }
    const GCodeViewState v = ViewFrom(text);
    const GCodeFit fit = GCodeFitView(r, v);
    FUZZ_CHECK(std::isfinite(fit.scale) && fit.scale >= 0);
    FUZZ_CHECK(std::isfinite(fit.originX) && std::isfinite(fit.originY));
    const std::vector<GCodeGridLine> grid = GCodeGridLines(fit);
    FUZZ_CHECK(grid.size() <= 4 * 2 * kGCodeGridMaxPerSide + 2);
    for (const GCodeGridLine& g : grid) FUZZ_CHECK(Finite(g.a) && Finite(g.b));
    const double diagonal = std::hypot(v.pictureWidth, v.pictureHeight);
    for (const double size : {GCodeToolPenWidth(fit, v), GCodeMarkerRadius(fit, v)})
        FUZZ_CHECK(std::isfinite(size) && size >= 0 && size <= diagonal);

    // Points of every move clipped to a band around the picture, as the picture clips them.
    const double lo = -diagonal, hiX = v.pictureWidth + diagonal, hiY = v.pictureHeight + diagonal;
    double prevX = r.moves.empty() ? 0 : r.moves.front().x;
    double prevY = r.moves.empty() ? 0 : r.moves.front().y;
    std::size_t k = 0;
    for (const GCodeMove& m : r.moves) {
        if (++k > 4096) break;  // enough to cover every kind of record; keeps each run fast
        GCodePoint a = GCodeToPixel(fit, prevX, v.sideView ? m.z : prevY);
        GCodePoint b = GCodeToPixel(fit, m.x, v.sideView ? m.z : m.y);
        // A clipped point is off the band by no more than the rounding of the unclipped coordinates.
        const double slack = 1e-6 + 1e-12 * std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)});
        if (GCodeClipSegment(a, b, lo, lo, hiX, hiY)) {
            FUZZ_CHECK(Finite(a) && Finite(b));
            for (const GCodePoint p : {a, b})
                FUZZ_CHECK(p.x >= lo - slack && p.x <= hiX + slack && p.y >= lo - slack && p.y <= hiY + slack);
        }
        if (m.type == kMoveArcCw || m.type == kMoveArcCcw) {
            const GCodeArcPixels arc = GCodeArcGeometry(fit, prevX, prevY, m);
            if (!arc.line) {
                FUZZ_CHECK(Finite(arc.centre) && std::isfinite(arc.radius) && arc.radius >= 0);
                FUZZ_CHECK(std::isfinite(arc.startDeg) && std::isfinite(arc.spanDeg));
                FUZZ_CHECK(std::fabs(arc.spanDeg) <= 360 + 1e-9);
            }
            double xLo = 0, xHi = 0;
            GCodeArcSideSpan(prevX, prevY, m, xLo, xHi);
            FUZZ_CHECK(std::isfinite(xLo) && std::isfinite(xHi) && xLo <= xHi);
        }
        const std::string block = GCodeBlockText(m);
        FUZZ_CHECK(block.size() < 300 && Printable(block));
        prevX = m.x;
        prevY = m.y;
    }
    GCodeStepper stepper;
    stepper.currentMove = static_cast<std::int64_t>(text.size());
    const auto count = static_cast<std::int64_t>(r.moves.size());
    stepper.Clamp(count);
    FUZZ_CHECK(stepper.currentMove >= 0 && stepper.currentMove <= std::max<std::int64_t>(count - 1, 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static pennix::GCodeResult r;  // reused, as the session reuses its result
    pennix::GCodeParse(text, r);
    double length = 0;
    double seconds = 0;
    for (const pennix::GCodeMove& m : r.moves) {
        FUZZ_CHECK(std::isfinite(m.length) && m.length >= 0);
        FUZZ_CHECK(std::isfinite(m.time) && m.time >= 0);
        length += m.length;
        seconds += m.time;
    }
    FUZZ_CHECK(std::isfinite(r.pathLength) && r.pathLength >= 0);
    FUZZ_CHECK(std::isfinite(r.pathSeconds) && r.pathSeconds >= 0);
    FUZZ_CHECK(std::fabs(r.pathLength - length) <= 1e-6 * (1 + length));
    FUZZ_CHECK(std::fabs(r.pathSeconds - seconds) <= 1e-6 * (1 + seconds));
    const std::int32_t errors = r.errors.GCodeErrorCount();
    FUZZ_CHECK(errors >= 0 && errors <= 32);
    const std::int32_t lines = LineCount(text);
    for (std::int32_t k = 0; k < errors; ++k) {
        const pennix::GCodeError* e = r.errors.GCodeErrorGet(k);
        FUZZ_CHECK(e != nullptr);
        FUZZ_CHECK(e->line >= 1 && e->line <= lines);
        for (const char c : e->text) FUZZ_CHECK(c >= 32 && c <= 126);
    }
    CheckViewer(text, r);
    return 0;
}
