// The toolpath picture as painted: pixels of known moves read at the positions the view arithmetic
// computes for them.
#include "gcode/ctlGCodePicture.h"
#include "gcode/modGCode.h"
#include "gcode/modGCodeView.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

namespace pennix {
namespace {

constexpr QRgb kBlue = 0xFF0000FFu;
constexpr QRgb kOrange = 0xFFFF8000u;
constexpr QRgb kYellow = 0xFFFFFF00u;
constexpr QRgb kBackground = 0xFF404040u;

GCodeResult Parse(std::string_view text)
{
    GCodeResult r;
    GCodeParse(text, r);
    return r;
}

GCodeViewState View(int tool = 0, bool side = false, int w = 400, int h = 300)
{
    GCodeViewState v;
    v.pictureWidth = w;
    v.pictureHeight = h;
    v.toolIndex = tool;
    v.sideView = side;
    return v;
}

// The pixel at program point (x, v), moved by (dx, dy) pixels.
QRgb At(const QImage& image, const GCodeFit& fit, double x, double v, int dx = 0, int dy = 0)
{
    const GCodePoint p = GCodeToPixel(fit, x, v);
    const int px = static_cast<int>(std::lround(p.x)) + dx, py = static_cast<int>(std::lround(p.y)) + dy;
    if (px < 0 || py < 0 || px >= image.width() || py >= image.height()) return 0;
    return image.pixel(px, py) | 0xFF000000u;
}

int CountColour(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) | 0xFF000000u) == colour;
    return n;
}

// Away from the zero axes, so the grid's red and green lines never sit under a checked pixel.
constexpr const char* kTopProgram =
    "G1 X1 Y1 F10\nG1 X5 Y1\nG1 X5 Y3 F21\n"   // blue along Y 1, then orange up X 5
    "G0 X1 Y4 F10\nG2 X3 Y4 I1 J0\n"           // a clockwise half circle about (2, 4)
    "G0 X1 Y7\nG3 X3 Y7 I1 J0\n";              // a counter-clockwise one about (2, 7)

TEST(GCodePicture, PensAndArcsEachOnTheirOwnSide)
{
    const GCodeResult r = Parse(kTopProgram);
    const GCodeViewState view = View();
    const GCodeFit fit = GCodeFitView(r, view);
    ASSERT_TRUE(fit.draw);
    ASSERT_DOUBLE_EQ(fit.scale, 35);  // min(310 / 4, 210 / 6)
    const QImage image = GCodeRenderPicture(r, view, 0);
    ASSERT_EQ(image.size(), QSize(400, 300));
    EXPECT_EQ(At(image, fit, 3, 1), kBlue);    // F 10: the tool pen
    EXPECT_EQ(At(image, fit, 5, 2), kOrange);  // F 21: the thin orange pen
    EXPECT_EQ(At(image, fit, 2, 5), kBlue);    // clockwise: over its chord
    EXPECT_NE(At(image, fit, 2, 3), kBlue);
    EXPECT_EQ(At(image, fit, 2, 6), kBlue);    // counter-clockwise: under its chord
    EXPECT_NE(At(image, fit, 2, 8), kBlue);
    // The 1-pixel pen is one pixel wide.
    EXPECT_NE(At(image, fit, 3, 1, 0, 2), kBlue);
    EXPECT_NE(At(image, fit, 3, 1, 0, -2), kBlue);
}

TEST(GCodePicture, ToolWidthAndMarker)
{
    const GCodeResult r = Parse(kTopProgram);
    const GCodeViewState view = View(5);  // "1/4 in": 0.25 x 35 = 8.75 pixels
    const GCodeFit fit = GCodeFitView(r, view);
    const QImage image = GCodeRenderPicture(r, view, 1);
    for (int dy : {-3, 0, 3}) EXPECT_EQ(At(image, fit, 3, 1, 0, dy), kBlue) << dy;
    for (int dy : {-7, 7}) EXPECT_NE(At(image, fit, 3, 1, 0, dy), kBlue) << dy;
    // The orange pen stays thin whatever the tool.
    EXPECT_NE(At(image, fit, 5, 2, 3, 0), kOrange);
    // The marker at move 1 (5, 1): radius 4.375, yellow outline and fill.
    for (int d : {-3, 0, 3}) EXPECT_EQ(At(image, fit, 5, 1, d, 0), kYellow) << d;
    EXPECT_NE(At(image, fit, 5, 1, 0, 7), kYellow);
}

TEST(GCodePicture, SideViewDrawsXAgainstZWithArcSpansAndATallMarker)
{
    const GCodeResult r = Parse(
        "G0 X6 Y1 Z0 F10\nG1 X1 Y1 Z0\nG1 X3 Y1 Z-1\n"
        "G0 X4 Y2 Z-2\nG2 X4 Y0 Z-2 I0 J-1\n");  // clockwise from the top through the rightmost point
    const GCodeViewState view = View(5, true);
    const GCodeFit fit = GCodeFitView(r, view);
    ASSERT_DOUBLE_EQ(fit.scale, 62);  // min(310 / 5, 210 / 2)
    const QImage image = GCodeRenderPicture(r, view, 4);
    EXPECT_EQ(At(image, fit, 2, -0.5), kBlue);  // 1-pixel pen in the side view
    EXPECT_NE(At(image, fit, 2, -0.5, 0, 3), kBlue);
    // The arc as a line at Z -2 from X 4 out to the circle's rightmost point, 5.
    EXPECT_EQ(At(image, fit, 4.5, -2), kBlue);
    EXPECT_EQ(At(image, fit, 4.95, -2), kBlue);
    EXPECT_NE(At(image, fit, 5.2, -2), kBlue);
    // The marker: a rectangle of half-width 0.25 x 62 / 2 reaching 50 pixels up from (4, -2).
    EXPECT_EQ(At(image, fit, 4, -2, 0, -25), kYellow);
    EXPECT_EQ(At(image, fit, 4, -2, 6, -45), kYellow);
    EXPECT_NE(At(image, fit, 4, -2, 10, -25), kYellow);
    EXPECT_NE(At(image, fit, 4, -2, 0, -55), kYellow);
}

TEST(GCodePicture, NothingToDrawAndExtremeRangesStaySafe)
{
    // No moves, or a picture of 90 pixels: only the background.
    for (const auto& [program, view] : {std::pair{"(nothing)\n", View()}, std::pair{"G1 X1 Y1\nG1 X2 Y3\n", View(0, false, 90, 300)}}) {
        const QImage image = GCodeRenderPicture(Parse(program), view, 0);
        EXPECT_EQ(CountColour(image, kBackground), image.width() * image.height()) << program;
    }
    // One point and a straight slot still draw.
    EXPECT_GT(CountColour(GCodeRenderPicture(Parse("G1 X2 Y2 F10\n"), View(), 0), kYellow), 0);
    EXPECT_GT(CountColour(GCodeRenderPicture(Parse("G1 X2 Y2 F10\nG1 X6 Y2\n"), View(), 0), kBlue), 100);
    // A scale near 10^8 with the widest tool, and extents of 10^9 with an arc of that radius.
    // (The marker's radius, capped at the diagonal, then covers the whole picture.)
    const QImage tiny = GCodeRenderPicture(
        Parse("G1 X1 Y1 F10\nG1 X1.000001 Y1.000001\nG2 X1 Y1 I-0.0000005 J0.0000005\n"), View(5), 1);
    EXPECT_EQ(CountColour(tiny, kYellow), 400 * 300);
    const QImage huge = GCodeRenderPicture(
        Parse("G1 X-999999999 Y-999999999 F10\nG1 X999999999 Y999999999\nG3 X-999999999 Y999999999 "
              "I-999999999 J0\n"),
        View(5), 2);
    EXPECT_GT(CountColour(huge, kBlue), 100);
}

}  // namespace
}  // namespace pennix
