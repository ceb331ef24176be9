/*
 * Computes the editor window's geometry and scroll state from plain numbers. Zoom steps map to
 * font heights, the gutter is sized from the line count, and LayOutView splits the surface into
 * text, gutter, ruler, scroll bars and status bar. Pixel and text positions convert through that
 * layout and a ViewPlace holding the first visible line and column. ClampPlace, KeepCaretVisible
 * and ScrollAfterKey return an adjusted copy of the place, and each finishes with ClampPlace's
 * limit of two lines or columns past the content. ScrollBarRecord keeps each bar's value, thumb
 * geometry and hover or press state, and Recompute must run after any size or range change before
 * the thumb is placed.
 */
#include "editor/modEditorView.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace pennix {

namespace {

// Both tables are indexed by ZoomClamp(step) - kZoomStepMin, so each needs one entry per step.
constexpr int kZoomHeights[] = {9, 10, 11, 12, 13, 14, 16, 18, 21, 24, 28, 35, 42};
constexpr const char* kZoomLabels[] = {"62%",  "69%",  "77%",  "85%",  "92%",  "100%", "115%",
                                       "125%", "150%", "175%", "200%", "250%", "300%"};

int NonNegative(int v) noexcept { return v < 0 ? 0 : v; }

}  // namespace

int RoundHalfEven(double value) noexcept
{
    // Non-finite input gives 0, and the clamp keeps the value inside int range before the cast. So
    // 2.5 rounds to 2 and 3.5 rounds to 4.
    if (!std::isfinite(value)) return 0;
    value = std::clamp(value, -2.0e9, 2.0e9);
    return static_cast<int>(std::nearbyint(value));  // the default rounding mode is to nearest even
}

int ZoomClamp(int step) noexcept { return std::clamp(step, kZoomStepMin, kZoomStepMax); }

int ZoomFontHeight(int step) noexcept { return kZoomHeights[ZoomClamp(step) - kZoomStepMin]; }

std::string ZoomLabel(int step) { return kZoomLabels[ZoomClamp(step) - kZoomStepMin]; }

// Fonts under 10 pixels get a 7-pixel gutter font, and a 14-pixel font gets 11.
int GutterFontHeight(int fontHeight) noexcept { return fontHeight < 10 ? 7 : fontHeight - 3; }

// Half the gutter font height, with ties going to even: 11 gives 6 and 9 gives 4.
int GutterPad(int gutterFontHeight) noexcept { return RoundHalfEven(gutterFontHeight / 2.0); }

int GutterDigits(std::int32_t lineCount) noexcept
{
    int digits = 1;
    // Counts decimal digits in 64 bits. Any count under 10000, and any negative count, gives the
    // minimum of 4, while 12345 gives 5.
    for (std::int64_t n = lineCount; n >= 10; n /= 10) ++digits;
    return std::max(4, digits);
}

std::string GutterNumber(std::int64_t number, int digits)
{
    std::string text = std::to_string(number < 0 ? 0 : number);
    // Zero-pads to at least the given number of digits and never truncates. 42 with 4 digits gives
    // "0042", and 123456 stays whole.
    if (static_cast<int>(text.size()) < digits) text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
    return text;
}

ViewLayout LayOutView(const LayoutInput& in) noexcept
{
    ViewLayout l;
    // Non-positive measures fall back to 8 by 12, so the divisions below never divide by zero.
    l.charWidth = in.charWidth > 0 ? in.charWidth : 8;
    l.lineHeight = in.lineHeight > 0 ? in.lineHeight : 12;
    l.gutterPad = NonNegative(in.gutterPad);
    l.gutterWidth = NonNegative(in.gutterTextWidth) + 2 * l.gutterPad;
    const int w = NonNegative(in.surfaceWidth);
    const int h = NonNegative(in.surfaceHeight);

    l.text.x = 3 + l.gutterWidth;
    l.text.y = kTextTop;
    l.text.width = NonNegative(w - l.text.x - 21);
    // One column fewer than fits, and at least 1. An 800-pixel surface with a 44-pixel gutter
    // gives text.x 47 and width 800 - 47 - 21 = 732, which is 90 columns of 8-pixel characters.
    l.columnsInView = std::max(1, l.text.width / l.charWidth - 1);
    // The bar is decided before the height because a shown horizontal bar takes
    // kScrollBarThickness from the text height, and so from linesInView.
    l.hbarShown = in.longestLine >= l.columnsInView;
    const int bottomReserve = 4 + kStatusBarHeight + (l.hbarShown ? kScrollBarThickness : 0);
    l.text.height = NonNegative(h - kTextTop - bottomReserve);
    // A partly visible last row counts: a 243-pixel height with 12-pixel lines gives 240 / 12 + 1
    // = 21 rows.
    l.linesInView = std::max(1, (l.text.height - 3) / l.lineHeight + 1);

    l.ruler = {0, kRulerTop, w, kRulerHeight};
    l.vbar = {l.text.x + l.text.width, kTextTop, kScrollBarThickness, l.text.height};
    if (l.hbarShown) l.hbar = {l.text.x, kTextTop + l.text.height, l.text.width, kScrollBarThickness};
    l.status = {3, h - 20, NonNegative(w - 6), kStatusBarHeight};
    l.gutter = {3, kTextTop, l.gutterWidth, l.text.height + 18};
    return l;
}

int ColumnX(const ViewLayout& layout, std::int32_t column, std::int32_t firstColumn) noexcept
{
    return layout.text.x + kTextMarginLeft + static_cast<int>(column - firstColumn) * layout.charWidth;
}

int LineTopY(const ViewLayout& layout, std::int32_t line, std::int32_t firstLine) noexcept
{
    return layout.text.y + kTextMarginTop + static_cast<int>(line - firstLine) * layout.lineHeight;
}

PixelPoint CaretPixel(const ViewLayout& layout, std::int32_t line, std::int32_t column, const ViewPlace& place) noexcept
{
    // The caret's y is the text area's top plus 4 pixels plus whole rows, rather than LineTopY's
    // kTextMarginTop offset.
    return {ColumnX(layout, column, place.firstVisibleColumn),
            layout.text.y + 4 + static_cast<int>(line - place.firstVisibleLine) * layout.lineHeight};
}

LineColumn PixelToLineColumn(const ViewLayout& layout, int x, int y, const ViewPlace& place) noexcept
{
    const int dx = x - layout.text.x - kTextMarginLeft;
    const int dy = y - layout.text.y - kTextMarginTop;
    LineColumn lc;
    // Round to the nearer character edge for the column, as a click between two characters means.
    lc.column = std::max(0, place.firstVisibleColumn + (dx + layout.charWidth / 2) / layout.charWidth);
    // A point above the first row maps one line up, and the max keeps the result at 0 or more.
    lc.line = std::max(0, place.firstVisibleLine + (dy < 0 ? -1 : dy / layout.lineHeight));
    return lc;
}

TextPoint HitTestText(const ViewLayout& layout, const ViewPlace& place, int x, int y) noexcept
{
    // Differences are taken in 64 bits and narrowed with a clamp, so extreme coordinates or scroll
    // places cannot overflow int32.
    const std::int64_t dx = std::int64_t{x} - layout.text.x - kTextMarginLeft;
    const std::int64_t dy = std::int64_t{y} - layout.text.y - kTextMarginTop;
    const std::int64_t cw = std::max(1, layout.charWidth);
    const std::int64_t lh = std::max(1, layout.lineHeight);
    auto narrow = [](std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
    TextPoint at;
    // Rounds toward minus infinity for points above the text, so a dy of -1 gives row -1, not 0.
    const std::int64_t rows = dy >= 0 ? dy / lh : -((-dy + lh - 1) / lh);
    at.line = narrow(place.firstVisibleLine + rows);
    // column snaps to the nearer character edge, for placing the caret, while cellColumn is the
    // cell under the point. With 8-pixel characters and dx 13, column is first + 2 and cellColumn
    // is first + 1. A point left of the margin gives column 0 for both.
    at.column = dx < 0 ? 0 : narrow(place.firstVisibleColumn + (dx + cw / 2) / cw);
    at.cellColumn = dx < 0 ? 0 : narrow(place.firstVisibleColumn + dx / cw);
    at.surfaceX = x;
    at.surfaceY = y;
    return at;
}

PixelPoint CellPixel(const ViewLayout& layout, std::int32_t line, std::int32_t column, const ViewPlace& place) noexcept
{
    return {ColumnX(layout, column, place.firstVisibleColumn), LineTopY(layout, line, place.firstVisibleLine)};
}

ViewPlace ClampPlace(ViewPlace place, const ViewLayout& layout, const ContentExtents& extents) noexcept
{
    place.linesInView = layout.linesInView;
    // The view may scroll two lines or columns past the content: 100 lines in a 40-line view allow
    // a first line of up to 62.
    const std::int32_t maxLine = std::max<std::int32_t>(0, extents.lineCount + 2 - layout.linesInView);
    const std::int32_t maxColumn = std::max<std::int32_t>(0, extents.longestLine + 2 - layout.columnsInView);
    place.firstVisibleLine = std::clamp(place.firstVisibleLine, 0, maxLine);
    place.firstVisibleColumn = std::clamp(place.firstVisibleColumn, 0, maxColumn);
    return place;
}

ViewPlace KeepCaretVisible(ViewPlace place, const ViewLayout& layout, const ContentExtents& extents,
                           std::int32_t caretLine, std::int32_t caretColumn) noexcept
{
    const std::int32_t inView = layout.linesInView;
    if (caretLine < place.firstVisibleLine) {
        place.firstVisibleLine = caretLine;
    } else if (caretLine >= place.firstVisibleLine + inView - 2 && extents.lineCount > inView - 2) {
        place.firstVisibleLine = caretLine - inView + 3;
    }
    const std::int32_t cols = layout.columnsInView;
    // Scrolling left leaves up to two columns before the caret, and scrolling right puts the caret
    // three columns short of the right edge.
    if (caretColumn < place.firstVisibleColumn) place.firstVisibleColumn = std::max(0, caretColumn - 2);
    else if (caretColumn >= place.firstVisibleColumn + cols) place.firstVisibleColumn = caretColumn - cols + 3;
    return ClampPlace(place, layout, extents);
}

ViewPlace ScrollAfterKey(ViewPlace place, const ViewLayout& layout, const ContentExtents& extents,
                         const KeyRecord& key, bool extentsChanged, std::int32_t caretLine,
                         std::int32_t caretColumn) noexcept
{
    const std::int32_t lines = layout.linesInView;
    const std::int32_t cols = layout.columnsInView;
    switch (key.kind) {
    case CaretKey::Right:
        // Works from the caret's column before the key. That column is brought back to the view's
        // second-last column, or to its first column if it lay left of the view.
        if (key.columnBefore > place.firstVisibleColumn + cols - 2) place.firstVisibleColumn = key.columnBefore + 2 - cols;
        else if (key.columnBefore < place.firstVisibleColumn) place.firstVisibleColumn = key.columnBefore;
        break;
    case CaretKey::Up:
        if (caretLine < place.firstVisibleLine) place.firstVisibleLine = caretLine;
        break;
    case CaretKey::Down:
        if (caretLine > place.firstVisibleLine + lines - 1) place.firstVisibleLine = caretLine - lines + 1;
        break;
    case CaretKey::Page:
        // The view turns with the caret, so the caret keeps its row on the screen.
        place.firstVisibleLine += caretLine - key.lineBefore;
        break;
    case CaretKey::Left:
    case CaretKey::Other: break;
    }
    // After the content's extents change, a caret in the last two rows scrolls the view the same
    // way KeepCaretVisible does.
    if (extentsChanged && caretLine >= place.firstVisibleLine + lines - 2) place.firstVisibleLine = caretLine - lines + 3;
    place = ClampPlace(place, layout, extents);

    // Whatever the rule did, a key never leaves the caret where the user cannot see it.
    if (caretLine < place.firstVisibleLine) place.firstVisibleLine = caretLine;
    else if (caretLine > place.firstVisibleLine + lines - 1) place.firstVisibleLine = caretLine - lines + 1;
    if (caretColumn < place.firstVisibleColumn) place.firstVisibleColumn = caretColumn;
    else if (caretColumn > place.firstVisibleColumn + cols - 1)
        place.firstVisibleColumn = std::min(caretColumn, caretColumn + 2 - cols);  // a 1-column view has no margin
    return ClampPlace(place, layout, extents);
}

// ---- scroll bars ----

void ScrollBarRecord::Recompute()
{
    // The thumb takes the proportion of the track between the arrows, at least kScrollThumbMin,
    // and travel is what remains. Take a 200-pixel track, proportion 0.25 and range 600: if 50
    // meets the minimum, the thumb is 50, travel is 150, and each pixel is 4 units.
    const int len = length();
    const int inner = len - 2 * kScrollArrowLength;
    thumbLength = std::max(kScrollThumbMin, static_cast<int>(proportion * std::max(0, inner)));
    travel = std::max(0, inner - thumbLength);
    const double range = maximum - minimum;
    // A zero range or zero travel uses 1, so later divisions by valuePerPixel stay defined.
    valuePerPixel = (range <= 0 || travel <= 0) ? 1.0 : range / travel;
    thumbOffset = std::clamp(thumbOffset, 0, travel);
}

void ScrollBarRecord::PlaceThumbFromValue()
{
    if (travel <= 0 || maximum <= minimum) {
        thumbOffset = 0;
        return;
    }
    // The value maps to a pixel offset, rounded half to even and kept within travel.
    thumbOffset = std::clamp(RoundHalfEven((value - minimum) / valuePerPixel), 0, travel);
}

void ScrollBarRecord::ValueFromThumb()
{
    if (travel <= 0 || maximum <= minimum) value = minimum;
    else value = std::clamp(minimum + valuePerPixel * thumbOffset, minimum, maximum);
}

void ScrollBarRecord::SetContent(double newValue, double contentSize, double inView, KeepThumb keep)
{
    minimum = 0;
    // The maximum is the content not in view: 1000 lines with 40 in view give a range of 0..960
    // and a proportion of 0.04.
    maximum = std::max(0.0, contentSize - inView);
    proportion = contentSize > 0 ? std::min(1.0, inView / contentSize) : 1.0;
    Recompute();
    // Offset keeps the thumb's pixel place and derives the value from it. Otherwise the value is
    // clamped into the new range and the thumb follows it.
    if (keep == KeepThumb::Offset) {
        ValueFromThumb();
    } else {
        value = std::clamp(newValue, minimum, maximum);
        PlaceThumbFromValue();
    }
}

void ScrollBarRecord::SetSize(int newWidth, int newHeight)
{
    width = std::max(0, newWidth);
    height = std::max(0, newHeight);
    Recompute();
}

void ScrollBarRecord::SetValue(double newValue)
{
    value = std::clamp(newValue, minimum, maximum);
    PlaceThumbFromValue();
}

int ScrollBarRecord::PartStart(ScrollBarPart part) const noexcept
{
    switch (part) {
    case ScrollBarPart::StartArrow: return 0;
    case ScrollBarPart::TrackBefore: return kScrollArrowLength;
    case ScrollBarPart::Thumb: return kScrollArrowLength + thumbOffset;
    case ScrollBarPart::TrackAfter: return kScrollArrowLength + thumbOffset + thumbLength;
    // The end arrow starts kScrollArrowLength from the end; on a bar shorter than an arrow it
    // starts at 0.
    case ScrollBarPart::EndArrow: return std::max(0, length() - kScrollArrowLength);
    case ScrollBarPart::None: break;
    }
    return 0;
}

int ScrollBarRecord::PartLength(ScrollBarPart part) const noexcept
{
    switch (part) {
    case ScrollBarPart::StartArrow:
    case ScrollBarPart::EndArrow: return std::min(kScrollArrowLength, length());
    case ScrollBarPart::TrackBefore: return thumbOffset;
    case ScrollBarPart::Thumb: return thumbLength;
    case ScrollBarPart::TrackAfter:
        // The track after the thumb runs up to the end arrow, and the max keeps it non-negative
        // when the thumb reaches into the arrow.
        return std::max(0, length() - kScrollArrowLength - PartStart(ScrollBarPart::TrackAfter));
    case ScrollBarPart::None: break;
    }
    return 0;
}

ScrollBarPart ScrollBarRecord::HitTest(int pos) const noexcept
{
    if (pos < 0 || pos >= length()) return ScrollBarPart::None;
    // Arrows are tested before the thumb and the track, so they win wherever parts overlap on a
    // short bar.
    if (pos < kScrollArrowLength) return ScrollBarPart::StartArrow;
    if (pos >= length() - kScrollArrowLength) return ScrollBarPart::EndArrow;
    if (pos < PartStart(ScrollBarPart::Thumb)) return ScrollBarPart::TrackBefore;
    if (pos < PartStart(ScrollBarPart::TrackAfter)) return ScrollBarPart::Thumb;
    return ScrollBarPart::TrackAfter;
}

bool ScrollBarRecord::Step(ScrollBarPart part)
{
    const double before = value;
    switch (part) {
    case ScrollBarPart::StartArrow: SetValue(value - smallStep); break;
    case ScrollBarPart::TrackBefore: SetValue(value - largeStep); break;
    case ScrollBarPart::TrackAfter: SetValue(value + largeStep); break;
    case ScrollBarPart::EndArrow: SetValue(value + smallStep); break;
    default: break;
    }
    // False when the value was already at its limit, or when the part does not step (Thumb or
    // None).
    return value != before;
}

void ScrollBarRecord::HoverPart(ScrollBarPart part)
{
    for (std::size_t i = 0; i < partStates.size(); ++i) partStates[i] = 0;
    // partStates is indexed by the part's enum value: 0 means normal, 1 hovered, and 2 pressed, as
    // Press sets it.
    if (part != ScrollBarPart::None) partStates[static_cast<std::size_t>(part)] = 1;
}

bool ScrollBarRecord::Press(int pos)
{
    const ScrollBarPart part = HitTest(pos);
    if (part == ScrollBarPart::None) return false;
    pressing = true;
    pressPos = pos;
    // The press position and thumb offset are saved so that Move can drag by the pointer's
    // distance from the press.
    thumbOffsetAtPress = thumbOffset;
    pressedPart = part;
    HoverPart(ScrollBarPart::None);
    partStates[static_cast<std::size_t>(part)] = 2;
    if (part == ScrollBarPart::Thumb) {
        dragging = true;
        // A thumb press only starts the drag; the value changes in Move.
        return false;
    }
    return Step(part);
}

bool ScrollBarRecord::Move(int pos)
{
    hovering = true;
    entered = true;
    if (pressing && dragging) {
        const double before = value;
        // Pressing at 100 with the thumb at 30 and then moving to 112 puts the thumb at 42,
        // clamped to 0..travel.
        thumbOffset = std::clamp(pos - pressPos + thumbOffsetAtPress, 0, travel);
        ValueFromThumb();
        return value != before;
    }
    // Hover marks follow the pointer only while no button is held, so the pressed part stays
    // marked.
    if (!pressing) HoverPart(HitTest(pos));
    return false;
}

bool ScrollBarRecord::Release(int pos)
{
    pressing = false;
    dragging = false;
    pressedPart = ScrollBarPart::None;
    // Release always returns false; a drag's value changes were already reported by Move.
    HoverPart(HitTest(pos));
    return false;
}

// A double click steps once more; on the thumb it does nothing.
bool ScrollBarRecord::DoubleClick(int pos) { return Step(HitTest(pos)); }

bool ScrollBarRecord::Leave()
{
    // While a button is held, leaving the bar changes no state, so the press and drag carry on.
    if (pressing) return false;
    // Reports whether any hover or part mark was cleared, that is, whether leaving changed
    // anything.
    const bool had = hovering || std::any_of(partStates.begin(), partStates.end(), [](int s) { return s != 0; });
    HoverPart(ScrollBarPart::None);
    hovering = false;
    entered = false;
    return had;
}

std::int32_t ScrollBarRecord::ScrollValue() const noexcept { return RoundHalfEven(value); }

// ---- error line ----

std::int32_t pHighlightLine(clsEditorBox& doc, ViewPlace& place, const ViewLayout& layout, std::int32_t lineNumber,
                            ErrorFlag flag)
{
    const ContentExtents extents = doc.pGetContentExtents();
    // lineNumber is 1-based and clamped: 0 gives the first line, and 500 in a 120-line document
    // gives index 119.
    const std::int32_t index = std::clamp(lineNumber - 1, 0, std::max(0, extents.lineCount - 1));
    // The batch object lives until the return, so it spans the selection, caret and error-mark
    // changes.
    const clsEditorBox::ChangeBatch batch(doc);
    doc.pClearSelection();
    doc.pSetCaretPtr(doc.pGetPosFromLineCol(index, 0));
    // Only a document longer than the view scrolls, putting the line two rows below the top; the
    // column always goes back to 0.
    if (extents.lineCount > layout.linesInView) place.firstVisibleLine = std::max(0, index - 2);
    place.firstVisibleColumn = 0;
    place = ClampPlace(place, layout, extents);
    // ErrorFlag::Set marks the line, and any other flag clears the mark with -1. The 0-based index
    // is returned either way.
    doc.pSetErrorMark(flag == ErrorFlag::Set ? index : -1);
    return index;
}

ErrorLinePos pGetErrorLinePos(const clsEditorBox& doc, const ViewLayout& layout, const ViewPlace& place) noexcept
{
    const std::int32_t line = doc.pGetErrorLine();
    // With no error line, a default ErrorLinePos is returned.
    if (line < 0) return {};
    ErrorLinePos pos;
    pos.leftX = layout.text.x + kTextMarginLeft;
    // The underline spans the line's length in character widths from the text margin, and its y is
    // the top of the next line, which is the bottom of the error line.
    pos.rightX = pos.leftX + layout.charWidth * std::max(0, doc.pGetLineLength(line));
    pos.bottomY = LineTopY(layout, line + 1, place.firstVisibleLine);
    return pos;
}

// ---- colours ----

ViewRgb ShiftTowardsMiddle(ViewRgb color, int amount) noexcept
{
    const int r = (color >> 16) & 0xFF;
    const int g = (color >> 8) & 0xFF;
    const int b = color & 0xFF;
    const int value = std::max({r, g, b});
    // The brightest channel picks the direction: dark colours lighten and light ones darken, by
    // the same amount on every channel. 0x202020 with 40 gives 0x484848.
    const int delta = value < 128 ? amount : -amount;
    auto shift = [delta](int c) { return static_cast<ViewRgb>(std::clamp(c + delta, 0, 255)); };
    return (shift(r) << 16) | (shift(g) << 8) | shift(b);
}

}  // namespace pennix
