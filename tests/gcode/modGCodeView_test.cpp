// The toolpath viewer's arithmetic and the report texts, on parsed programs.
#include "gcode/modGCode.h"
#include "gcode/modGCodeReport.h"
#include "gcode/modGCodeView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace pennix {
namespace {

// Each call parses into a fresh result, so no case sees moves left over from another program.
GCodeResult Parse(std::string_view text)
{
    GCodeResult r;
    GCodeParse(text, r);
    return r;
}

// 394 x 172 is the picture size every expected number below is worked for; the other view fields
// are left as they are.
GCodeViewState View(int w = 394, int h = 172)
{
    GCodeViewState v;
    v.pictureWidth = w;
    v.pictureHeight = h;
    return v;
}

// Fit and origin are checked against worked numbers; then, for unzoomed views that draw, every
// move is mapped to pixels and must land inside the picture.
TEST(GCodeView, FitAndOriginKeepEveryProgramInThePicture)
{
    struct Case {
        const char* name;
        const char* program;
        GCodeViewState view;
        bool draw;
        double scale, originX, originY;
    };
    GCodeViewState side = View();
    side.sideView = true;
    GCodeViewState zoomedPanned = View();
    zoomedPanned.zoomLevel = 1;
    zoomedPanned.panX = 30;
    zoomedPanned.panY = -10;
    // The space to fit into is the picture less 90 pixels each way: 304 x 82. For "wide" that
    // gives min(304 / 10, 82 / 1) = 30.4, and origin X (394 − 10 × 30.4) / 2 = 45. For "tall" it
    // gives min(304 / 1, 82 / 8) = 10.25; the X centre 0.5 lands on 197, so origin X is 197 − 0.5
    // × 10.25 = 191.875. A single point is given ranges 4 and 2, so 82 / 2 = 41. With a 90-pixel
    // width nothing fits, and draw is false with zeros.
    const Case cases[] = {
        // 394 x 172: 304 x 82 to fit into; the smaller ratio wins.
        {"wide", "G1 X0 Y0\nG1 X10 Y1\n", View(), true, 30.4, 45, 101},
        {"tall", "G1 X0 Y0\nG1 X1 Y8\n", View(), true, 10.25, 191.875, 127},
        {"one point: ranges 4 and 2", "G1 X5 Y5\n", View(), true, 41, -8, 291},
        {"a line along X: Y range 2", "G1 X0 Y3\nG1 X10 Y3\n", View(), true, 30.4, 45, 177},
        {"no moves", "(nothing)\n", View(), false, 41, 197, 86},
        {"too small a picture", "G1 X0 Y0\nG1 X10 Y1\n", View(90, 400), false, 0, 0, 0},
        {"side view fits Z, not Y", "G1 X0 Y100 Z0\nG1 X10 Y120 Z-2\n", side, true, 30.4, 45, 55},
        {"zoom 1.25 and pan", "G1 X0 Y0\nG1 X10 Y1\n", zoomedPanned, true, 38, 37, 95},
        {"huge extents", "G1 X-999999999 Y-999999999\nG1 X999999999 Y999999999\n", View(), true, 4.1e-8, 197, 86},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GCodeFit fit = GCodeFitView(Parse(c.program), c.view);
        EXPECT_EQ(fit.draw, c.draw);
        // The scale is compared relatively, because it runs from 4.1e-8 to 41.
        EXPECT_NEAR(fit.scale, c.scale, c.scale * 1e-6);
        EXPECT_NEAR(fit.originX, c.originX, 1e-6);
        EXPECT_NEAR(fit.originY, c.originY, 1e-6);
        // Zoom may carry moves past the edges, so only unzoomed views are held to the bounds.
        if (!fit.draw || c.view.zoomLevel != 0) continue;
        // Every move lies inside the picture.
        const GCodeResult r = Parse(c.program);
        for (const GCodeMove& m : r.moves) {
            // In the side view Z takes the place of Y as the vertical coordinate.
            const GCodePoint p = GCodeToPixel(fit, m.x, c.view.sideView ? m.z : m.y);
            // One pixel of slack allows for rounding, and the pan shifts the allowed window by its
            // own offset.
            EXPECT_GE(p.x, -1.0 + c.view.panX);
            EXPECT_LE(p.x, c.view.pictureWidth + 1.0 + c.view.panX);
            EXPECT_GE(p.y, -1.0 + c.view.panY);
            EXPECT_LE(p.y, c.view.pictureHeight + 1.0 + c.view.panY);
        }
    }
    // A tiny range at large coordinates: a scale near 10^8 stays finite.
    const GCodeFit tiny = GCodeFitView(Parse("G1 X1 Y1\nG1 X1.000001 Y1.000001\n"), View());
    EXPECT_TRUE(tiny.draw);
    EXPECT_GT(tiny.scale, 1e7);
    EXPECT_TRUE(std::isfinite(tiny.originX) && std::isfinite(tiny.originY));
}

TEST(GCodeView, ZoomWrapsAndToolsPensMarker)
{
    // Five steps up reach factor 3; the sixth wraps round to level 3, whose factor is 2. Six steps
    // down end at level −3, factor 0.333.
    int level = 0;
    for (int k = 0; k < 5; ++k) level = GCodeZoomStep(level, 1);
    EXPECT_DOUBLE_EQ(GCodeZoomFactor(level), 3.0);
    level = GCodeZoomStep(level, 1);
    EXPECT_EQ(level, 3);
    EXPECT_DOUBLE_EQ(GCodeZoomFactor(level), 2.0);
    level = 0;
    for (int k = 0; k < 6; ++k) level = GCodeZoomStep(level, -1);
    EXPECT_EQ(level, -3);
    EXPECT_DOUBLE_EQ(GCodeZoomFactor(level), 0.333);

    // At 40 pixels per unit, "1/4 in" gives a pen of 0.25 × 40 = 10 and a marker radius of half
    // that, 5. Tool 3 gives a pen of 5. A tool with no diameter draws a 1-pixel pen, with a marker
    // of 0.125 × 40 / 2 = 2.5. The side view keeps the tool's marker but draws with 1 pixel.
    GCodeFit fit;
    fit.scale = 40;
    struct Case {
        int tool;
        bool side;
        double pen, marker;
    };
    const Case cases[] = {
        {5, false, 10, 5},   // "1/4 in" at 40 pixels per unit
        {0, false, 1, 2.5},  // no diameter: 1-pixel pen, the marker of 0.125
        {5, true, 1, 5},     // the side view draws with 1 pixel
        {3, false, 5, 2.5},
    };
    for (const Case& c : cases) {
        GCodeViewState v = View();
        v.toolIndex = c.tool;
        v.sideView = c.side;
        EXPECT_DOUBLE_EQ(GCodeToolPenWidth(fit, v), c.pen) << c.tool;
        EXPECT_DOUBLE_EQ(GCodeMarkerRadius(fit, v), c.marker) << c.tool;
    }
    // Capped at the picture's diagonal.
    fit.scale = 1e8;
    GCodeViewState big = View();
    big.toolIndex = 5;
    EXPECT_NEAR(GCodeToolPenWidth(fit, big), std::hypot(394.0, 172.0), 1e-9);
    EXPECT_NEAR(GCodeMarkerRadius(fit, big), std::hypot(394.0, 172.0), 1e-9);

    // F 21 takes the orange pen and F 20 does not, so the threshold lies strictly above 20.
    GCodeMove m;
    m.f = 21;
    EXPECT_TRUE(GCodeOrangePen(m));
    m.f = 20;
    EXPECT_FALSE(GCodeOrangePen(m));
    EXPECT_STREQ(GCodeToolText(5), "1/4 in");
    EXPECT_STREQ(GCodeToolText(9), "1 pixel");
}

TEST(GCodeView, TonesBlockTextAndSideSpans)
{
    // The tone comes from the direction of the step. When x does not fall, a falling y gives 520
    // and anything else gives 580, including no move at all. When x falls, a falling y gives 440
    // and a level y gives 480.
    struct Tone {
        GCodePoint last, now;
        int hz;
    };
    const Tone tones[] = {
        {{10, 10}, {20, 5}, 520},  {{10, 10}, {10, 5}, 520},  {{10, 10}, {20, 15}, 580},
        {{10, 10}, {10, 10}, 580}, {{10, 10}, {5, 5}, 440},   {{10, 10}, {5, 10}, 480},
    };
    for (const Tone& t : tones) EXPECT_EQ(GCodeToneFor(t.last, t.now), t.hz);

    struct Block {
        GCodeMove move;
        const char* text;
    };
    const Block blocks[] = {
        {{kMoveLinear, 1.25f, -0.5f, 0, 0, 0, 10}, "G01 X+1.250 Y-0.500 Z 0.000 "},
        {{kMoveRapid, 0, 0, 5, 0, 0, 0}, "G00 X 0.000 Y 0.000 Z+5.000 "},
        {{kMoveArcCw, 4, 4, -1, 4, 0, 100}, "G02 X+4.000 Y+4.000 Z-1.000 I+4.000 J 0.000 "},
        {{kMoveArcCcw, -2, 0, 0, 0, -1.5f, 100}, "G03 X-2.000 Y 0.000 Z 0.000 I 0.000 J-1.500 "},
        {{kMoveNone, 1, 2, 3, 0, 0, 0}, "X+1.000 Y+2.000 Z+3.000 "},
        {{kMoveLinear, -0.0001f, 0, 0, 0, 0, 0}, "G01 X 0.000 Y 0.000 Z 0.000 "},
    };
    for (const Block& b : blocks) EXPECT_EQ(GCodeBlockText(b.move), b.text);

    // The X range an arc sweeps, widened where it passes the circle's leftmost or rightmost point.
    struct Span {
        double fromX, fromY;
        GCodeMove move;
        double lo, hi;
    };
    const Span spans[] = {
        {0, 1, {kMoveArcCcw, 0, -1, 0, 0, -1}, -1, 0},  // left half
        {0, 1, {kMoveArcCw, 0, -1, 0, 0, -1}, 0, 1},    // right half
        {0.6f, 0.8f, {kMoveArcCcw, -0.6f, 0.8f, 0, -0.6f, -0.8f}, -0.6, 0.6},  // over the top only
        {0, 0, {kMoveArcCw, 2, 0, 0, 0, 0}, 0, 2},      // radius 0: start to end
    };
    for (const Span& s : spans) {
        double lo = 0, hi = 0;
        GCodeArcSideSpan(s.fromX, s.fromY, s.move, lo, hi);
        EXPECT_NEAR(lo, s.lo, 1e-6);
        EXPECT_NEAR(hi, s.hi, 1e-6);
    }
}

TEST(GCodeView, ArcsTurnTheirOwnWayOnScreen)
{
    // At 50 pixels per unit a radius of 1 is 50 pixels. The start (0, 0) lies at 180° from the
    // centre (1, 0), and the sign of the span gives the turning direction.
    GCodeFit fit;
    fit.draw = true;
    fit.scale = 50;
    fit.originX = 100;
    fit.originY = 100;
    // A half circle from (0, 0) to (2, 0) about (1, 0): clockwise passes above, counter-clockwise below.
    const GCodeArcPixels cw = GCodeArcGeometry(fit, 0, 0, {kMoveArcCw, 2, 0, 0, 1, 0});
    EXPECT_FALSE(cw.line);
    EXPECT_NEAR(cw.radius, 50, 1e-9);
    EXPECT_NEAR(cw.startDeg, 180, 1e-9);
    EXPECT_NEAR(cw.spanDeg, -180, 1e-9);
    const GCodeArcPixels ccw = GCodeArcGeometry(fit, 0, 0, {kMoveArcCcw, 2, 0, 0, 1, 0});
    EXPECT_NEAR(ccw.spanDeg, 180, 1e-9);
    // A quarter: from (1, 0) about (0, 0) to (0, 1); clockwise goes the long way round.
    EXPECT_NEAR(GCodeArcGeometry(fit, 1, 0, {kMoveArcCcw, 0, 1, 0, -1, 0}).spanDeg, 90, 1e-9);
    EXPECT_NEAR(GCodeArcGeometry(fit, 1, 0, {kMoveArcCw, 0, 1, 0, -1, 0}).spanDeg, -270, 1e-9);
    // An end point off the circle: the arc stops at the end point's angle.
    EXPECT_NEAR(GCodeArcGeometry(fit, 1, 0, {kMoveArcCcw, 0, 3, 0, -1, 0}).spanDeg, 90, 1e-9);
    // Radius 0 and a start and end on one pixel draw lines.
    EXPECT_TRUE(GCodeArcGeometry(fit, 0, 0, {kMoveArcCw, 2, 0, 0, 0, 0}).line);
    EXPECT_TRUE(GCodeArcGeometry(fit, 0, 0, {kMoveArcCw, 0.001f, 0, 0, 1, 0}).line);
}

TEST(GCodeView, ClippingAndGridStayBounded)
{
    // Each segment is clipped to 0..10 on both axes. Crossing segments are cut at the edges; the
    // ±1e12 diagonal is cut to the corners. A segment wholly left of the box, or one with an
    // infinite or NaN end, is rejected.
    struct Clip {
        GCodePoint a, b;
        bool inside;
        GCodePoint ca, cb;
    };
    const double inf = INFINITY;
    const Clip clips[] = {
        {{1, 1}, {5, 5}, true, {1, 1}, {5, 5}},
        {{-10, 5}, {20, 5}, true, {0, 5}, {10, 5}},
        {{-1e12, -1e12}, {1e12, 1e12}, true, {0, 0}, {10, 10}},
        {{-5, -5}, {-1, 20}, false, {}, {}},
        {{inf, 0}, {5, 5}, false, {}, {}},
        {{NAN, 0}, {5, 5}, false, {}, {}},
    };
    for (const Clip& c : clips) {
        GCodePoint a = c.a, b = c.b;
        // ASSERT stops the case on a wrong verdict, so clipped coordinates are never read for a
        // segment that should be rejected.
        ASSERT_EQ(GCodeClipSegment(a, b, 0, 0, 10, 10), c.inside);
        if (!c.inside) continue;
        EXPECT_NEAR(a.x, c.ca.x, 1e-3);
        EXPECT_NEAR(a.y, c.ca.y, 1e-3);
        EXPECT_NEAR(b.x, c.cb.x, 1e-3);
        EXPECT_NEAR(b.y, c.cb.y, 1e-3);
    }

    // Grid lines of a 0..10 x 0..1 part: majors at every unit, at the fitted pixels.
    const GCodeFit fit = GCodeFitView(Parse("G1 X0 Y0\nG1 X10 Y1\n"), View());
    const auto lines = GCodeGridLines(fit);
    int majorsX = 0;
    for (const GCodeGridLine& l : lines)
        if (l.kind == 1 && l.a.x == l.b.x) {
            ++majorsX;
            // Mapping each vertical major line back to program units must give a whole number.
            const double units = (l.a.x - fit.originX) / fit.scale;
            EXPECT_NEAR(units, std::round(units), 1e-9);
        }
    // X 0 is not counted here, because the axis line there has a kind of 2 or more.
    EXPECT_EQ(majorsX, 11 + 1);  // 1..11 on the right (11 is past 10.5), -1 on the left
    int axes = 0;
    for (const GCodeGridLine& l : lines) axes += l.kind >= 2;
    EXPECT_EQ(axes, 2);
    // Huge extents: at most 50 lines per side and step on each axis, plus the two axes.
    const auto huge = GCodeGridLines(GCodeFitView(Parse("G1 X-999999999 Y-999999999\nG1 X999999999 Y999999999\n"), View()));
    EXPECT_EQ(huge.size(), 2u * 2 * 2 * 50 + 2);
    // With no moves the fit does not draw, so there are no lines, even though it still carries a
    // scale of 41.
    EXPECT_TRUE(GCodeGridLines(GCodeFitView(Parse(""), View())).empty());
}

// Apply returns whether a redraw is due. Fwd at the last move, and Rev at the first, return true
// but leave the move unchanged.
TEST(GCodeView, SteppingAndPlay)
{
    using C = GCodeStepper::Command;
    GCodeStepper s;
    EXPECT_TRUE(s.Apply(C::End, 10));
    EXPECT_EQ(s.currentMove, 9);
    EXPECT_TRUE(s.Apply(C::Fwd, 10));  // redraws, changes nothing
    EXPECT_EQ(s.currentMove, 9);
    EXPECT_TRUE(s.Apply(C::Start, 10));
    EXPECT_TRUE(s.Apply(C::Rev, 10));
    EXPECT_EQ(s.currentMove, 0);

    s.Apply(C::Play, 10);
    int ticks = 0;
    // The cap of 100 keeps a play that never stops from hanging the test; from move 0 of 10, play
    // should take exactly nine ticks.
    while (s.playing && ticks < 100) {
        EXPECT_TRUE(s.Tick(10));
        ++ticks;
    }
    EXPECT_EQ(ticks, 9);
    EXPECT_EQ(s.currentMove, 9);
    // Play at the last move: the first tick stops it without a step.
    s.Apply(C::Play, 10);
    EXPECT_TRUE(s.playing);
    EXPECT_FALSE(s.Tick(10));
    EXPECT_FALSE(s.playing);
    // A button stops playing.
    s.Apply(C::Start, 10);
    s.Apply(C::Play, 10);
    s.Tick(10);
    // Tick moved to 1, and Fwd moves to 2 and also ends playing.
    s.Apply(C::Fwd, 10);
    EXPECT_FALSE(s.playing);
    EXPECT_EQ(s.currentMove, 2);
    // No moves: nothing happens; a shorter parse clamps the move.
    GCodeStepper none;
    EXPECT_FALSE(none.Apply(C::Play, 0));
    EXPECT_FALSE(none.playing);
    EXPECT_FALSE(none.Apply(C::End, 0));
    EXPECT_FALSE(none.Tick(0));
    s.currentMove = 9;
    // Clamp keeps the move on the last index of the new count, 4 − 1 = 3, and on 0 when there are
    // no moves.
    s.Clamp(4);
    EXPECT_EQ(s.currentMove, 3);
    s.Clamp(0);
    EXPECT_EQ(s.currentMove, 0);
}

TEST(GCodeReportTexts, SummaryAndCodeList)
{
    const GCodeResult example =
        Parse("G0 X0 Y0 Z1 F100\nG1 X10 Y5 Z-1 F20\nG54.1 G1 X10\nM3 M30\n");
    // The text before "Path Length=" is compared exactly. Extents use four decimals and feeds
    // three, and the summary has no trailing newline.
    const std::string summary = GCodeSummaryText(example);
    EXPECT_EQ(summary.substr(0, summary.find("Path Length=")),
              "Xmin=0.0000 Xmax=10.0000   Ymin=0.0000 Ymax=5.0000   Zmin=-1.0000 Zmax=1.0000\r\n"
              "Feedmin=20.000 Feedmax=100.000   ");
    EXPECT_NE(summary.find("  Path Time(min)="), std::string::npos);
    EXPECT_NE(summary.find("\r\nSpeeds: None\r\nFeeds:  100.0  20.0\r\nG-Codes: G00 G01\r\nM-Codes: M3 M30"),
              std::string::npos);
    EXPECT_NE(summary.back(), '\n');
    // The code column is the longest code plus two spaces ("G54.1" gives 7). The description
    // column is the longest description plus four spaces.
    EXPECT_EQ(GCodeCodeListText(example, kGCodeListUsed),
              "G00    Rapid Move                    Calls:1\r\n"
              "G01    Linear Feed Move              Calls:2\r\n"
              "G54.1  Additional Fixture Offsets    Calls:1\r\n");

    const GCodeResult nothing = Parse("");
    // With no moves the minimums and maximums keep their starting values of 10000 and −10000, so
    // each minimum prints above its maximum.
    EXPECT_EQ(GCodeSummaryText(nothing),
              "Xmin=10000.0000 Xmax=-10000.0000   Ymin=10000.0000 Ymax=-10000.0000   Zmin=10000.0000 "
              "Zmax=-10000.0000\r\nFeedmin=10000.000 Feedmax=-10000.000   Path Length=0.000  Path Time(min)=0.00\r\n"
              "Speeds: None\r\nFeeds: None\r\nG-Codes:\r\nM-Codes:");
    EXPECT_EQ(GCodeCodeListText(nothing, kGCodeListUsed), "");

    // The S word on the second line still counts as a speed. 500 prints as "0500", and the feed
    // prints as 12.3457.
    const GCodeResult speeds = Parse("G1 X1 S500 F12.34567\nS12000 G90\n");
    const std::string s2 = GCodeSummaryText(speeds);
    EXPECT_NE(s2.find("Speeds:  0500  12000\r\nFeeds:  12.3457\r\nG-Codes: G01 G90\r\n"), std::string::npos) << s2;
    EXPECT_EQ(GCodeCodeListText(speeds, kGCodeListUsed),
              "G01  Linear Feed Move          Calls:1\r\n"
              "G90  Absolute Position Mode    Calls:1\r\n");

    // Option 1: all 73 rows, seven-character code texts, counts 0 for codes not in the program.
    const std::string all = GCodeCodeListText(speeds, kGCodeListAll);
    int rows = 0;
    for (std::size_t at = 0; (at = all.find("\r\n", at)) != std::string::npos; at += 2) ++rows;
    EXPECT_EQ(rows, 73);
    EXPECT_EQ(all.find("G00    Rapid Move"), 0u);
    EXPECT_NE(all.find("\r\nG54.1  Additional Fixture Offsets"), std::string::npos);
    EXPECT_NE(all.find("Calls:0\r\n"), std::string::npos);
}

TEST(GCodeReportTexts, FirstErrorsAndTheThirtyThird)
{
    std::string program = "G0 X0\nG1 X0\nG01 X1 X2\n";
    for (int k = 0; k < 40; ++k) program += "G1 X1 X2\n";
    const GCodeResult r = Parse(program);
    EXPECT_EQ(r.errors.GCodeErrorCount(), 32);
    const GCodeError* first = r.errors.GCodeErrorGet(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->line, 3);
    EXPECT_EQ(first->text, "X2  Duplicated word in line");
    EXPECT_EQ(r.errors.GCodeErrorGet(32), nullptr);
}

// Random and mutated programs: the texts stay printable and bounded, the view arithmetic finite.
TEST(GCodeReportTexts, RandomProgramsGiveFiniteBoundedPrintableResults)
{
    // A xorshift generator with a fixed seed makes every run produce the same programs. sizeof − 1
    // leaves out the string's terminating NUL.
    const char alphabet[] = "GXYZIJFSM+-.e 0123456789\n";
    std::uint64_t state = 0x2545F4914F6CDD1Dull;
    const auto next = [&](std::uint64_t bound) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state % bound;
    };
    GCodeResult r;
    std::string text;
    // The same result is parsed into every round, so state left from an earlier program would show
    // up in the checks.
    for (int round = 0; round < 3000; ++round) {
        text.assign(next(120), ' ');
        for (char& c : text) c = alphabet[next(sizeof alphabet - 1)];
        GCodeParse(text, r);
        for (const std::string& t : {GCodeSummaryText(r), GCodeCodeListText(r, 0), GCodeCodeListText(r, 1)}) {
            ASSERT_LT(t.size(), 20000u) << text;
            for (char c : t) ASSERT_TRUE(c == '\r' || c == '\n' || (c >= 32 && c < 127)) << text;
        }
        for (bool side : {false, true}) {
            GCodeViewState v = View();
            v.sideView = side;
            // Zoom levels run from −5 to 5, and tool indexes from 0 to 5.
            v.zoomLevel = static_cast<int>(next(11)) - 5;
            v.toolIndex = static_cast<int>(next(6));
            const GCodeFit fit = GCodeFitView(r, v);
            ASSERT_TRUE(std::isfinite(fit.scale) && std::isfinite(fit.originX) && std::isfinite(fit.originY)) << text;
            // 402 is the most lines the grid can produce, as the huge-extents case works out.
            ASSERT_LE(GCodeGridLines(fit).size(), 402u);
            ASSERT_LE(GCodeToolPenWidth(fit, v), std::hypot(394.0, 172.0));
            for (const GCodeMove& m : r.moves) {
                const std::string b = GCodeBlockText(m);
                ASSERT_LT(b.size(), 300u);
            }
        }
    }
}

}  // namespace
}  // namespace pennix
