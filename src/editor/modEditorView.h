#pragma once
// The editor view's arithmetic: zoom steps, the layout of the surface from the measured "0",
// line/column <-> pixel mapping, the drawn scroll bars' records (hit tests, steps, dragging,
// hover states) and the error-line highlight. No drawing happens here; the surface widget
// measures its fonts, asks these for places and paints.
//
// All coordinates are pixels relative to the surface (the main window's client area). Values out
// of range are clamped as each function says; nothing divides by zero and no size goes negative.

#include "editor/clsEditorBox.h"

#include <array>
#include <cstdint>
#include <string>

namespace pennix {

// ---- zoom ----

inline constexpr int kZoomStepMin = -5;
inline constexpr int kZoomStepMax = 7;
inline constexpr int kZoomBaseFontHeight = 14;

// The step clamped to kZoomStepMin .. kZoomStepMax.
int ZoomClamp(int step) noexcept;
// Font height of a step (clamped first): 9, 10, 11, 12, 13, 14, 16, 18, 21, 24, 28, 35, 42.
int ZoomFontHeight(int step) noexcept;
// "62%", "69%", "77%", "85%", "92%", "100%", "115%", "125%", "150%", "175%", "200%", "250%", "300%".
std::string ZoomLabel(int step);

// Rounds to the nearest integer, halves to the even neighbour (24.5 -> 24, 4.5 -> 4, 17.5 -> 18).
int RoundHalfEven(double value) noexcept;

// ---- layout ----

inline constexpr int kRulerTop = 40;
inline constexpr int kRulerHeight = 8;
inline constexpr int kTextTop = 48;
inline constexpr int kScrollBarThickness = 17;
inline constexpr int kStatusBarHeight = 16;
inline constexpr int kTextMarginLeft = 4;
inline constexpr int kTextMarginTop = 2;
inline constexpr int kSurfaceMinHeight = 50;

// Gutter font height for a text font height: height - 3, or 7 below 10.
int GutterFontHeight(int fontHeight) noexcept;
// Half the gutter font height, halves to even (4 for 9, 6 for 11).
int GutterPad(int gutterFontHeight) noexcept;
// Digits the line numbers are written with: those of the line count, never fewer than 4.
int GutterDigits(std::int32_t lineCount) noexcept;
// "0001"-style text of `number` with `digits` digits (more when the number needs them).
std::string GutterNumber(std::int64_t number, int digits);

struct ViewRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool contains(int px, int py) const noexcept { return px >= x && py >= y && px < x + width && py < y + height; }
};

// What a layout starts from: the surface size, the measurements of the fonts in use and the
// active document's longest line.
struct LayoutInput {
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    int charWidth = 0;        // width of "0" in the text font; 0 means 8
    int lineHeight = 0;       // height of "0" in the text font; 0 means 12
    int gutterTextWidth = 0;  // width of GutterDigits zeros in the gutter font
    int gutterPad = 0;        // GutterPad of the gutter font height
    std::int32_t longestLine = 0;
};

struct ViewLayout {
    int charWidth = 8;
    int lineHeight = 12;
    int gutterWidth = 0;
    int gutterPad = 0;
    ViewRect text;  // the text area
    ViewRect gutter;
    ViewRect ruler;
    ViewRect status;
    ViewRect vbar;
    ViewRect hbar;  // empty (width and height 0) when the horizontal bar is not shown
    bool hbarShown = false;
    std::int32_t linesInView = 1;
    std::int32_t columnsInView = 1;
};

// Lays the surface out. Sizes that would go negative are 0; lines and columns in view are at
// least 1. The horizontal bar is shown when the longest line is not shorter than the columns in
// view.
ViewLayout LayOutView(const LayoutInput& in) noexcept;

// x of the left edge of a column on screen (the ruler ticks and markers use firstColumn 0).
int ColumnX(const ViewLayout& layout, std::int32_t column, std::int32_t firstColumn) noexcept;
// y of the top of a line's row as drawn (text top + 2 + rows below the first visible line).
int LineTopY(const ViewLayout& layout, std::int32_t line, std::int32_t firstLine) noexcept;
// The caret's top-left pixel: left + 4 + (column - first column) x width, top + 4 + (line - first
// line) x height.
struct PixelPoint {
    int x = 0;
    int y = 0;
};
PixelPoint CaretPixel(const ViewLayout& layout, std::int32_t line, std::int32_t column, const ViewPlace& place) noexcept;
// The line and column under a pixel in the text area, clamped to >= 0 (not to the document).
struct LineColumn {
    std::int32_t line = 0;
    std::int32_t column = 0;
};
LineColumn PixelToLineColumn(const ViewLayout& layout, int x, int y, const ViewPlace& place) noexcept;
// What the mouse at a surface pixel points at, for the document's mouse calls: rows counted from
// the first visible line (rounding towards minus infinity above the text, so the line may be
// negative or past the last: the document clamps it); a pixel left of the text means column 0,
// one inside it the nearer character edge (`column`) and the cell it lies in (`cellColumn`).
TextPoint HitTestText(const ViewLayout& layout, const ViewPlace& place, int x, int y) noexcept;
// The top-left pixel of a line's and column's cell (what the document's pCaretPixel reports).
PixelPoint CellPixel(const ViewLayout& layout, std::int32_t line, std::int32_t column, const ViewPlace& place) noexcept;

// Clamps a scroll place to the document: first line 0 .. max(0, line count + 2 - lines in view),
// first column 0 .. max(0, longest line + 2 - columns in view); takes linesInView from the layout.
ViewPlace ClampPlace(ViewPlace place, const ViewLayout& layout, const ContentExtents& extents) noexcept;

// After an edit or a caret move: keeps the caret's line and column in view with the view's own
// margins (a caret at or below first line + lines in view - 2 brings it to lines in view - 3
// from the top; one above the view makes it the first). Returns the new place (clamped).
ViewPlace KeepCaretVisible(ViewPlace place, const ViewLayout& layout, const ContentExtents& extents,
                           std::int32_t caretLine, std::int32_t caretColumn) noexcept;

// After a key. First the key's own rule: Right judges the caret column from before the move (one
// beyond first column + columns in view - 2 brings it to columns in view - 2 from the left edge;
// one left of the view makes it the first column); Up keeps the caret line from going above the
// first visible line, Down from going below the last (first + lines in view - 1); a page key
// scrolls by the lines the caret moved (key.lineBefore to the caret line); Left never scrolls; any key after which the line count or the longest line changed (`extentsChanged`)
// and the caret line is at or below first + lines in view - 2 brings it to lines in view - 3
// from the top. Then, when the caret is still outside the lines and columns in view, just enough
// scrolling shows it: a line above becomes the first, a line below the last, a column left of the
// view the first, one right of it columns in view - 2 from the left edge. Returns the new place
// (clamped).
ViewPlace ScrollAfterKey(ViewPlace place, const ViewLayout& layout, const ContentExtents& extents,
                         const KeyRecord& key, bool extentsChanged, std::int32_t caretLine,
                         std::int32_t caretColumn) noexcept;

// ---- scroll bars ----

enum class ScrollBarPart { None = -1, StartArrow = 0, TrackBefore = 1, Thumb = 2, TrackAfter = 3, EndArrow = 4 };
inline constexpr int kScrollArrowLength = 18;
inline constexpr int kScrollThumbMin = 20;
inline constexpr int kScrollThumbCap = 8;

// One drawn scroll bar. Positions are along the bar's axis, 0 at its start.
struct ScrollBarRecord {
    int style = 1;  // 1 "Bubble", 2 "Flat" ([Editor] ScrollStyle 0 and 1)
    int width = 0;
    int height = 0;
    double minimum = 0;
    double maximum = 0;
    double value = 0;
    double proportion = 1.0;
    int smallStep = 1;
    int largeStep = 10;
    int thumbLength = kScrollThumbMin;
    int travel = 0;  // 0 when the bar is too short for the thumb to move
    double valuePerPixel = 1.0;
    int thumbOffset = 0;
    std::array<int, 5> partStates{};  // 0 normal, 1 hover, 2 pressed
    bool pressing = false;
    bool dragging = false;
    bool hovering = false;
    bool entered = false;
    int pressPos = 0;
    int thumbOffsetAtPress = 0;
    ScrollBarPart pressedPart = ScrollBarPart::None;

    bool vertical() const noexcept { return height >= width; }
    int length() const noexcept { return vertical() ? height : width; }

    // Takes a new content: value, content size and size in view (the vertical bar: first visible
    // line, line count + 2, lines in view). Maximum = content - in view (0 when negative),
    // proportion = in view / content (at most 1). KeepThumb::Offset keeps the thumb's offset and
    // recomputes the value from it (after a resize or zoom); KeepThumb::Value places the thumb
    // from the value. The value and the offset end clamped.
    enum class KeepThumb { Value, Offset };
    void SetContent(double newValue, double contentSize, double inView, KeepThumb keep);
    // A new size; recomputes the thumb and keeps the offset within the travel.
    void SetSize(int newWidth, int newHeight);
    // Sets the value (clamped) and places the thumb from it.
    void SetValue(double newValue);

    // Start of each part along the bar and its length.
    int PartStart(ScrollBarPart part) const noexcept;
    int PartLength(ScrollBarPart part) const noexcept;
    ScrollBarPart HitTest(int pos) const noexcept;

    // Mouse handling. Each returns true when the value changed (the view then scrolls to it).
    bool Press(int pos);
    bool Move(int pos);
    bool Release(int pos);
    bool DoubleClick(int pos);
    // The pointer left the bar's window: clears the part states unless pressing. Returns true
    // when something was cleared (the bar is then redrawn).
    bool Leave();

    // The value taken to the nearest integer, as the view scrolls to it.
    std::int32_t ScrollValue() const noexcept;

private:
    void Recompute();
    void PlaceThumbFromValue();
    void ValueFromThumb();
    bool Step(ScrollBarPart part);
    void HoverPart(ScrollBarPart part);
};

// ---- error line ----

struct ErrorLinePos {
    int leftX = 0;
    int rightX = 0;
    int bottomY = 0;
};

enum class ErrorFlag { Clear, Set };

// Marks a line (number counted from 1; 0 or less means 1, beyond the last line means the last):
// the caret goes to the line's start, the document's error mark is set (ErrorFlag::Set) or
// cleared, and when the document has more lines than fit the view scrolls so that the line is the
// third visible one. Returns the zero-based line marked.
std::int32_t pHighlightLine(clsEditorBox& doc, ViewPlace& place, const ViewLayout& layout, std::int32_t lineNumber,
                            ErrorFlag flag);
// Where the document's error mark is drawn at the current scroll place, so pop-ups follow the view:
// left x = text left + 4, right x = left x + width x the line's length, bottom y = text top + 2 +
// line height x (rows below the first visible + 1). All 0 without a mark.
ErrorLinePos pGetErrorLinePos(const clsEditorBox& doc, const ViewLayout& layout, const ViewPlace& place) noexcept;

// ---- colours ----

// A colour as 0xRRGGBB.
using ViewRgb = std::uint32_t;

// A colour moved `amount` towards the middle in value (each channel shifted alike, so a dark
// colour lightens and a light one darkens), clamped to 0..255.
ViewRgb ShiftTowardsMiddle(ViewRgb color, int amount) noexcept;

}  // namespace pennix
