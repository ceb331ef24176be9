/*
 * Tests the view helpers that need no window: zoom step heights and labels, gutter digit counts
 * and sizes, and the layout computed from a surface size and a measured character. It also covers
 * pixel to line-and-column mapping, the scroll bar record's geometry, hit tests and pointer
 * handling, and error-line highlighting on a document with its scroll place. Each test builds its
 * own inputs, with no shared state.
 */
#include "editor/modEditorView.h"

#include <gtest/gtest.h>

using namespace pennix;

TEST(ZoomSteps, HeightsAndLabelsOfEveryStepAndClampingPastTheEnds)
{
    // Steps -5 to 7 each have their own height and label; 8 repeats step 7 and -9 repeats step -5,
    // so steps past either end are clamped.
    const struct {
        int step;
        int height;
        const char* label;
    } table[] = {{-5, 9, "62%"},   {-4, 10, "69%"},  {-3, 11, "77%"},  {-2, 12, "85%"},  {-1, 13, "92%"},
                 {0, 14, "100%"},  {1, 16, "115%"},  {2, 18, "125%"},  {3, 21, "150%"},  {4, 24, "175%"},
                 {5, 28, "200%"},  {6, 35, "250%"},  {7, 42, "300%"},  {8, 42, "300%"},  {-9, 9, "62%"}};
    for (const auto& row : table) {
        EXPECT_EQ(ZoomFontHeight(row.step), row.height) << row.step;
        EXPECT_EQ(ZoomLabel(row.step), row.label) << row.step;
    }
    // Halves round to the even neighbour: 24.5 to 24, 17.5 to 18 and 4.5 to 4.
    EXPECT_EQ(RoundHalfEven(24.5), 24);
    EXPECT_EQ(RoundHalfEven(17.5), 18);
    EXPECT_EQ(RoundHalfEven(4.5), 4);
}

TEST(Gutter, DigitsFollowTheLineCountWithAtLeastFour)
{
    // Four digits cover up to 9999; 10000 needs five.
    EXPECT_EQ(GutterDigits(1), 4);
    EXPECT_EQ(GutterDigits(9999), 4);
    EXPECT_EQ(GutterDigits(10000), 5);
    EXPECT_EQ(GutterDigits(123456), 6);
    // Numbers are zero-padded to the digit count.
    EXPECT_EQ(GutterNumber(1, 4), "0001");
    EXPECT_EQ(GutterNumber(123456, 6), "123456");
    EXPECT_EQ(GutterFontHeight(9), 7);
    EXPECT_EQ(GutterFontHeight(14), 11);
    EXPECT_EQ(GutterPad(9), 4);
    EXPECT_EQ(GutterPad(11), 6);
}

TEST(Layout, GeometryFromTheMeasuredCharacterAndTheHorizontalBar)
{
    // An 800 by 600 surface with an 8 by 16 character; the last field is the longest line, 10
    // columns.
    LayoutInput in{800, 600, 8, 16, 24, 6, 10};
    ViewLayout l = LayOutView(in);
    EXPECT_EQ(l.gutterWidth, 36);
    EXPECT_EQ(l.text.x, 39);
    EXPECT_EQ(l.text.y, 48);
    // The text area starts at x 39 and stops 21 pixels short of the right edge, 740 pixels wide.
    EXPECT_EQ(l.text.width, 800 - 39 - 21);
    // 740 / 8 = 92, less one gives 91 columns.
    EXPECT_EQ(l.columnsInView, 740 / 8 - 1);
    EXPECT_FALSE(l.hbarShown);
    EXPECT_EQ(l.text.height, 600 - 48 - 20);
    // Height 532, so (532 - 3) / 16 + 1 = 34 lines.
    EXPECT_EQ(l.linesInView, (532 - 3) / 16 + 1);
    EXPECT_EQ(l.vbar.x, 39 + 740);
    EXPECT_EQ(l.status.y, 580);
    EXPECT_EQ(l.gutter.height, l.text.height + 18);

    // A line as long as the columns in view brings the bar, and the text area loses 17 pixels.
    in.longestLine = l.columnsInView;
    const ViewLayout withBar = LayOutView(in);
    EXPECT_TRUE(withBar.hbarShown);
    EXPECT_EQ(withBar.text.height, l.text.height - 17);
    EXPECT_EQ(withBar.hbar.y, 48 + withBar.text.height);

    // Measurements of 0 fall back to 8 x 12; a tiny surface gives no negative size.
    const ViewLayout tiny = LayOutView({10, 10, 0, 0, 0, 0, 0});
    EXPECT_EQ(tiny.charWidth, 8);
    EXPECT_EQ(tiny.lineHeight, 12);
    EXPECT_EQ(tiny.text.width, 0);
    EXPECT_EQ(tiny.text.height, 0);
    EXPECT_EQ(tiny.linesInView, 1);
    EXPECT_EQ(tiny.columnsInView, 1);
}

TEST(Layout, PixelMappingRoundTrips)
{
    const ViewLayout l = LayOutView({800, 600, 8, 16, 24, 6, 10});
    const ViewPlace place{10, 3, l.linesInView};
    const PixelPoint caret = CaretPixel(l, 12, 5, place);
    EXPECT_EQ(caret.x, l.text.x + 4 + 2 * 8);
    EXPECT_EQ(caret.y, l.text.y + 4 + 2 * 16);
    const LineColumn lc = PixelToLineColumn(l, caret.x + 1, LineTopY(l, 12, 10) + 3, place);
    EXPECT_EQ(lc.line, 12);
    EXPECT_EQ(lc.column, 5);
}

namespace {

// Builds a 17-pixel-wide vertical bar whose content is the line count plus 2, so 98 lines give a
// content of 100.
ScrollBarRecord VerticalBar(int height, double lines, double inView, double value)
{
    ScrollBarRecord bar;
    bar.SetSize(17, height);
    bar.SetContent(value, lines + 2, inView, ScrollBarRecord::KeepThumb::Value);
    return bar;
}

}  // namespace

TEST(ScrollBar, ThumbSizeTravelAndValueMapping)
{
    // The arrows take 18 pixels each, leaving 200 for the track. 50 in view of 100 gives a
    // 100-pixel thumb and 100 of travel, a maximum of 100 - 50 = 50, and 50 / 100 = 0.5 value per
    // pixel.
    ScrollBarRecord bar = VerticalBar(236, 98, 50, 0);  // content 100, inner 200
    EXPECT_DOUBLE_EQ(bar.maximum, 50);
    EXPECT_EQ(bar.thumbLength, 100);
    EXPECT_EQ(bar.travel, 100);
    EXPECT_DOUBLE_EQ(bar.valuePerPixel, 0.5);
    bar.SetValue(50);
    EXPECT_EQ(bar.thumbOffset, 100);
    bar.SetValue(500);  // out of range: clamped
    EXPECT_DOUBLE_EQ(bar.value, 50);
    EXPECT_EQ(bar.thumbOffset, 100);

    // Short content: thumb at least 20, maximum 0, value per pixel 1.
    const ScrollBarRecord small = VerticalBar(236, 1, 50, 0);
    EXPECT_DOUBLE_EQ(small.maximum, 0);
    EXPECT_EQ(small.thumbLength, 200);
    EXPECT_EQ(small.travel, 0);
    EXPECT_DOUBLE_EQ(small.valuePerPixel, 1.0);

    // A bar too short for its thumb has no travel and the thumb stays at 0.
    ScrollBarRecord tiny = VerticalBar(40, 10000, 5, 9000);
    EXPECT_EQ(tiny.travel, 0);
    EXPECT_EQ(tiny.thumbOffset, 0);
    EXPECT_GE(tiny.thumbLength, 20);
}

TEST(ScrollBar, OffsetKeptOverAResizeIsClampedToTheNewTravel)
{
    ScrollBarRecord bar = VerticalBar(536, 1000, 50, 1000);
    ASSERT_EQ(bar.thumbOffset, bar.travel);
    bar.SetSize(17, 136);
    // KeepThumb::Offset keeps the thumb's pixel offset across the resize, clamped to the smaller
    // travel; at the end of travel, the value is the maximum.
    bar.SetContent(0, 1002, 50, ScrollBarRecord::KeepThumb::Offset);
    EXPECT_LE(bar.thumbOffset, bar.travel);
    EXPECT_DOUBLE_EQ(bar.value, bar.maximum);
}

TEST(ScrollBar, HitTestsStepsDragAndHoverStates)
{
    // Value 10 at 0.5 per pixel is offset 20, so the thumb spans pixels 18 + 20 = 38 to 137.
    ScrollBarRecord bar = VerticalBar(236, 98, 50, 10);  // thumb offset 20, length 100
    ASSERT_EQ(bar.thumbOffset, 20);
    const struct {
        int pos;
        ScrollBarPart part;
    } hits[] = {{-1, ScrollBarPart::None},         {0, ScrollBarPart::StartArrow}, {17, ScrollBarPart::StartArrow},
                {18, ScrollBarPart::TrackBefore},  {37, ScrollBarPart::TrackBefore}, {38, ScrollBarPart::Thumb},
                {137, ScrollBarPart::Thumb},       {138, ScrollBarPart::TrackAfter}, {217, ScrollBarPart::TrackAfter},
                {218, ScrollBarPart::EndArrow},    {235, ScrollBarPart::EndArrow}, {236, ScrollBarPart::None}};
    for (const auto& h : hits) EXPECT_EQ(bar.HitTest(h.pos), h.part) << h.pos;

    // partStates[0] is the start arrow: 2 while pressed, then 1 while hovered after the release.
    EXPECT_TRUE(bar.Press(5));  // start arrow: small step back
    EXPECT_DOUBLE_EQ(bar.value, 9);
    EXPECT_EQ(bar.partStates[0], 2);
    bar.Release(5);
    EXPECT_EQ(bar.partStates[0], 1);
    // A track press moves the value by 10 (9 to 19), while an arrow moves it by 1.
    EXPECT_TRUE(bar.Press(200));  // track after: large step on
    EXPECT_DOUBLE_EQ(bar.value, 19);
    bar.Release(200);
    EXPECT_TRUE(bar.DoubleClick(230));  // end arrow
    EXPECT_DOUBLE_EQ(bar.value, 20);

    // Drag the thumb 30 pixels on, then far past the end: the offset stops at the travel.
    const int thumbAt = bar.PartStart(ScrollBarPart::Thumb) + 5;
    // Pressing the thumb leaves the value alone, so it returns false, but it begins a drag.
    EXPECT_FALSE(bar.Press(thumbAt));
    EXPECT_TRUE(bar.dragging);
    EXPECT_TRUE(bar.Move(thumbAt + 30));
    // Offset 40 for value 20, plus 30 pixels, gives 70 and value 35.
    EXPECT_EQ(bar.thumbOffset, 70);
    EXPECT_DOUBLE_EQ(bar.value, 35);
    bar.Move(thumbAt + 1000);
    EXPECT_EQ(bar.thumbOffset, bar.travel);
    EXPECT_DOUBLE_EQ(bar.value, 50);
    bar.Release(thumbAt + 1000);
    EXPECT_FALSE(bar.dragging);

    // Hover marks the part under the pointer; leaving clears it.
    bar.Move(5);
    EXPECT_EQ(bar.partStates[0], 1);
    EXPECT_TRUE(bar.Leave());
    EXPECT_EQ(bar.partStates[0], 0);
    EXPECT_FALSE(bar.hovering);
}

TEST(ErrorLine, MarksClampsAndScrollsSoTheLineIsThird)
{
    clsEditorBox doc;
    doc.pInit(0, "", "t.py", EditorConfig{});
    std::string text;
    for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\r";
    text += "last line";
    doc.pInsertText(text);
    const ViewLayout l = LayOutView({800, 600, 8, 16, 24, 6, 10});
    ViewPlace place;

    EXPECT_EQ(pHighlightLine(doc, place, l, 50, ErrorFlag::Set), 49);
    EXPECT_EQ(doc.pGetCaretLine(), 49);
    EXPECT_EQ(doc.pGetCaretColumn(), 0);
    EXPECT_EQ(place.firstVisibleLine, 47);
    ErrorLinePos pos = pGetErrorLinePos(doc, l, place);
    EXPECT_EQ(pos.leftX, l.text.x + 4);
    EXPECT_EQ(pos.rightX, pos.leftX + 8 * 7);  // "line 49"
    // The third row: 16 * 3 below the text top, plus 2.
    EXPECT_EQ(pos.bottomY, l.text.y + 2 + 16 * 3);

    // 0 or less means line 1; beyond the last line means the last.
    EXPECT_EQ(pHighlightLine(doc, place, l, -4, ErrorFlag::Set), 0);
    EXPECT_EQ(place.firstVisibleLine, 0);
    EXPECT_EQ(pHighlightLine(doc, place, l, 5000, ErrorFlag::Set), 100);
    EXPECT_EQ(doc.pGetErrorLine(), 100);
    EXPECT_EQ(doc.pGetCaretLine(), 100);

    // Clearing leaves no error line (-1), and its position then reads 0.
    pHighlightLine(doc, place, l, 3, ErrorFlag::Clear);
    EXPECT_EQ(doc.pGetErrorLine(), -1);
    pos = pGetErrorLinePos(doc, l, place);
    EXPECT_EQ(pos.rightX, 0);
}
