#pragma once
// The terminal's text: one byte store of cleaned text (TAB, CR as the line end, printable ASCII)
// with a colour per line, a line-start index, the view's first line and size, and a mouse
// selection. The window measures its font and paints what VisibleRuns() gives; everything a test
// would check (cleaning, colours, scrolling, hit-testing, copying, the cap) lives here.
//
// Colours (TermColour): 1 white, 2 yellow, 3 green, 4 red; a line takes the colour of the add that
// brought its line end, an unfinished last line that of the line before it (white when none).
//
// The store is capped: once it passes its cap it drops its oldest whole lines down to about three
// quarters of the cap (a single longer line loses its oldest bytes), and the line count, the first
// visible line and the selection move with it. Drawing and hit-testing look only at the lines in
// view, so their cost does not grow with the store.

#include "run/TermCodes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pennix {

enum class TermScroll { Keep, ToEnd };
enum class TermMouseButton { Left, Right, Middle };
enum class TermShift { None, Held };

// RGB of a colour (0xRRGGBB); a value outside the four is white.
std::uint32_t TermColourRgb(TermColour colour);
inline constexpr std::uint32_t kTermBackground = 0x0F0F0F;
inline constexpr std::uint32_t kTermSelectionBack = 0x0000FF;
inline constexpr std::uint32_t kTermSelectionText = 0xFFFFFF;

// One piece of a visible line in one look: `row` counts from the view's top, `column` from the
// line's start.
struct TermDrawRun {
    int row = 0;
    int column = 0;
    std::string text;
    TermColour colour = TermColour::White;
    bool selected = false;
};

class clsTermText {
public:
    static constexpr std::size_t kCapBytes = std::size_t{8} << 20;
    static constexpr int kRunMax = 128;  // characters drawn of one line
    static constexpr int kDefaultFontHeight = 13;
    // The text area inside the client: its corner, and where the text starts within it.
    static constexpr int kAreaLeft = 3;
    static constexpr int kAreaTop = 21;
    static constexpr int kTextLeft = kAreaLeft + 4;
    static constexpr int kTextTop = kAreaTop + 2;

    explicit clsTermText(std::size_t capBytes = kCapBytes);

    // Appends `Text` in `ColorCode`: CR LF becomes CR, LF becomes CR (a LF right after a CR, also
    // across adds, is dropped), TAB and 32..126 are kept, everything else (bytes of 128 and more,
    // NUL, ESC) is dropped. Returns the new text length, 0 when nothing was kept.
    std::int64_t pAddText(std::string_view Text, TermColour ColorCode, TermScroll Scroll);
    // Empties the store and the selection; the view goes to line 0.
    void pClear();

    // The selection, or everything, as clipboard text (each CR as CR LF). "" when the store is
    // empty; Copy also "" without a selection. Copy All does not need a selection.
    std::string pClipboardCopy() const;
    std::string pClipboardCopyAll() const;

    // Client size in pixels (negative counts as 0).
    void pFormResize(int Width, int Height);
    // The zoomed font height (kept for the window's font; clamped to 1..400).
    void pSetFontHeight(int FontHeight);
    int fontHeight() const noexcept { return fontHeight_; }
    // The measured extent of "0": a width below 2 counts as 2, a height below 4 as 4.
    void pSetCharCell(int CharWidth, int LineHeight);
    int charWidth() const noexcept { return charWidth_; }
    int lineHeight() const noexcept { return lineHeight_; }

    void pGetViewColsAndLines(int& oCols, int& oLines) const;
    // Line count in LineCnt; ColumnCnt is always 0 (there is no horizontal scrolling).
    void pGetColAndLineCnts(std::int64_t& ColumnCnt, std::int64_t& LineCnt) const;
    // First visible line, line count and lines in view.
    void pGetScrollValues(std::int64_t& ViewLineStart, std::int64_t& TextLineCnt, int& LinesInView) const;
    // The end of the vertical scroll range: line count - lines in view + 4 when the lines in view
    // are fewer than line count + 2, otherwise 0.
    std::int64_t scrollMax() const;
    // The first visible line becomes Value rounded, clamped into 0..scrollMax(); NaN counts as 0.
    void pScrollEvent(double Value);
    // One line down (Direction <= 0) or up, within the range.
    void pMouseScrollWheel(int Direction);

    // Selecting. Each returns whether the look changed. Right-button presses do nothing.
    bool pMouseDown(TermMouseButton Button, TermShift Shift, int X, int Y);
    bool pMouseMove(int X, int Y);
    bool pMouseUp(int X, int Y);

    // The byte position under client pixel (X, Y): the end of a short line, the end of the text
    // below the last line; positions outside the area are clamped.
    std::int64_t pHitTest(int X, int Y) const;
    // The view cell (row from the view's top, column) of byte position `pos`; false when that line
    // is not in view or the position is outside the text.
    bool CellOf(std::int64_t pos, int& row, int& column) const;
    // The pieces to paint for the lines in view.
    std::vector<TermDrawRun> VisibleRuns() const;

    // ---- queries ----
    std::int64_t textLength() const noexcept { return static_cast<std::int64_t>(text_.size() - head_); }
    std::int64_t lineCount() const noexcept { return static_cast<std::int64_t>(lineColour_.size()); }
    std::int64_t firstVisibleLine() const noexcept { return firstLine_; }
    std::string_view text() const noexcept { return std::string_view(text_).substr(head_); }
    // Line `line` without its line end; "" out of range (the unfinished last line is lineCount()).
    std::string_view LineText(std::int64_t line) const;
    // Colour of a line as drawn (see above); white out of range.
    TermColour LineColour(std::int64_t line) const;
    std::int64_t selectionStart() const noexcept { return selStart_; }
    std::int64_t selectionEnd() const noexcept { return selEnd_; }
    std::int64_t selectionLength() const noexcept { return selLength_; }
    bool selecting() const noexcept { return selecting_; }
    // Bytes dropped by the cap since the last clear.
    std::uint64_t droppedBytes() const noexcept { return dropped_; }

private:
    bool AppendPlainLines(std::string_view text, std::uint8_t colour);
    void Trim();
    void ScrollToEnd();
    bool SelectTo(std::int64_t pos);
    std::int64_t LineEnd(std::int64_t line) const;  // position of its CR, or the text end
    std::string CopyRange(std::int64_t from, std::int64_t to) const;

    std::size_t cap_;
    // Line starts are kept as offsets into text_; the text itself starts at head_. Dropped lines
    // only move head_, and the buffer is compacted once the dropped part outgrows the kept one,
    // so the cap costs little per byte.
    std::int64_t Start(std::int64_t line) const { return lineStarts_[static_cast<std::size_t>(line)] - static_cast<std::int64_t>(head_); }
    std::string text_;
    std::size_t head_ = 0;
    std::vector<std::int64_t> lineStarts_{0};  // one more than the line count: the last line's start
    std::vector<std::uint8_t> lineColour_;     // one per finished line
    bool lastRawCR_ = false;
    std::uint64_t dropped_ = 0;

    int width_ = 0;
    int height_ = 0;
    int fontHeight_ = kDefaultFontHeight;
    int charWidth_ = 7;
    int lineHeight_ = 15;
    std::int64_t firstLine_ = 0;

    bool selecting_ = false;
    std::int64_t anchor_ = 0;
    std::int64_t selStart_ = 0;
    std::int64_t selEnd_ = 0;
    std::int64_t selLength_ = 0;
};

}  // namespace pennix
