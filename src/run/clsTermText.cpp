/*
 * Keeps the terminal's cleaned text in one growing buffer, with a parallel index of line starts
 * and colours, and derives view geometry, scrolling, selection, copying and paint runs from it.
 * pAddText cleans each chunk, through a fast path for chunks of plain lines or else byte by byte,
 * then trims to the cap and may scroll to the end. Trim keeps the line starts, the first visible
 * line and the selection consistent after it drops bytes. Positions taken and handed out are
 * relative to the kept text, while lineStarts_ holds raw buffer offsets, so Start() subtracts
 * head_. View queries recompute the lines in view each time from the size given to pFormResize and
 * the cell given to pSetCharCell.
 */
#include "run/clsTermText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pennix {

// Colours map to fixed 0xRRGGBB values; White and any other value fall through to white.
std::uint32_t TermColourRgb(TermColour colour)
{
    switch (colour) {
    case TermColour::Yellow: return 0xFFFF00;
    case TermColour::Green: return 0x00FF00;
    case TermColour::Red: return 0xFF0000;
    case TermColour::White: break;
    }
    return 0xFFFFFF;
}

// A cap below 16 bytes is raised to 16, so Trim's three-quarter target is always positive (16
// gives 12).
clsTermText::clsTermText(std::size_t capBytes) : cap_(std::max<std::size_t>(capBytes, 16)) {}

namespace {

// Bytes kept as they are: TAB and the printable codes.
constexpr bool plainByte(unsigned char c)
{
    // DEL (127), CR, LF and every byte from 128 up count as not plain.
    return c == '\t' || (c >= 32 && c <= 126);
}

}  // namespace

// Accepts the chunk only if every byte is plain or LF. It returns false and leaves the store
// untouched for an empty chunk, for any other byte, or for a leading LF that completes a CR from
// the previous add, so that pAddText's byte loop can drop that LF.
bool clsTermText::AppendPlainLines(std::string_view text, std::uint8_t colour)
{
    // The common case, a child printing ordinary lines: nothing but plain bytes and LF. Such a chunk
    // is appended whole and its LFs found with memchr, which keeps up with the pipe.
    if (text.empty() || (lastRawCR_ && text.front() == '\n')) return false;
    // Bits are ORed over the whole chunk instead of stopping at the first bad byte, so the scan
    // has no branch per byte.
    unsigned bad = 0;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        bad |= static_cast<unsigned>(!(plainByte(c) || c == '\n'));
    }
    if (bad != 0) return false;
    // `from` marks where the chunk begins in the buffer, so the LF search covers only the new
    // bytes.
    const std::size_t from = text_.size();
    text_.append(text);
    // Each LF is overwritten in place with CR, the stored line end, and the byte after it becomes
    // a new line start in this colour. For example, "ab\ncd" added to an empty store gives
    // "ab\rcd", a start at 3 and one colour entry.
    char* const base = text_.data();
    const std::size_t end = text_.size();
    for (std::size_t at = from; at < end;) {
        void* hit = std::memchr(base + at, '\n', end - at);
        if (hit == nullptr) break;
        const auto p = static_cast<std::size_t>(static_cast<char*>(hit) - base);
        base[p] = '\r';
        lineStarts_.push_back(static_cast<std::int64_t>(p + 1));
        lineColour_.push_back(colour);
        at = p + 1;
    }
    // A chunk made only of plain bytes and LF cannot end in a raw CR, so the CR LF carry is
    // cleared.
    lastRawCR_ = false;
    return true;
}

// Returns textLength() after any trim, which can be less than before the add; returns 0 when this
// add kept nothing, even if the store holds text.
std::int64_t clsTermText::pAddText(std::string_view Text, TermColour ColorCode, TermScroll Scroll)
{
    const std::size_t before = text_.size();
    // The colour number is clamped into one byte to fit lineColour_.
    const auto colour = static_cast<std::uint8_t>(std::clamp(static_cast<int>(ColorCode), 0, 255));
    const char* data = Text.data();
    const std::size_t size = Text.size();
    // Both paths trim only once the text has passed the cap, and they scroll only when asked.
    if (AppendPlainLines(Text, colour)) {
        if (static_cast<std::size_t>(textLength()) > cap_) Trim();
        if (Scroll == TermScroll::ToEnd) ScrollToEnd();
        return textLength();
    }
    // Slow path: plain runs are copied whole; each other byte is handled on its own and dropped
    // unless it is a line end.
    std::size_t i = 0;
    while (i < size) {
        // Plain runs go in with one append: output is mostly plain text.
        std::size_t j = i;
        while (j < size && plainByte(static_cast<unsigned char>(data[j]))) ++j;
        if (j > i) {
            text_.append(data + i, j - i);
            lastRawCR_ = false;
            i = j;
            continue;
        }
        // A control byte; i has already moved past it.
        const auto c = static_cast<unsigned char>(data[i++]);
        // A LF right after a CR is the second half of CR LF and adds no line. lastRawCR_ carries
        // this across adds, so "a\r" then "\nb" stores "a\rb" with one line end.
        if (c == '\n' && lastRawCR_) {
            lastRawCR_ = false;  // the LF of a CR LF, possibly split across two reads
            continue;
        }
        // Any dropped byte, such as ESC, also clears the flag, so CR ESC LF gives two line ends.
        lastRawCR_ = c == '\r';
        // CR and a lone LF each become one CR and open a line in this add's colour.
        if (c == '\r' || c == '\n') {
            text_ += '\r';
            lineStarts_.push_back(static_cast<std::int64_t>(text_.size()));
            lineColour_.push_back(colour);
        }
    }
    // Nothing was stored (only dropped bytes, or just the LF of a split CR LF), so there is no
    // trim or scroll and 0 is returned.
    if (text_.size() == before) return 0;
    if (static_cast<std::size_t>(textLength()) > cap_) Trim();
    if (Scroll == TermScroll::ToEnd) ScrollToEnd();
    return textLength();
}

void clsTermText::Trim()
{
    // Trims down to three quarters of the cap, which leaves room before the next trim; a cap of 16
    // keeps at most 12 bytes.
    const auto target = static_cast<std::int64_t>(cap_ / 4 * 3);
    const auto end = static_cast<std::int64_t>(text_.size());
    // The first line start (as a buffer offset) that leaves at most `target` bytes.
    auto it = std::lower_bound(lineStarts_.begin(), lineStarts_.end(), end - target);
    // With cap 16 (target 12), four 5-byte lines give starts {0,5,10,15,20} and end 20. The first
    // start at or after 8 is 10, at index 2, so two lines and 10 bytes go and head_ becomes 10.
    std::int64_t dropLines = 0;
    std::int64_t newHead = 0;
    if (it != lineStarts_.end()) {
        dropLines = it - lineStarts_.begin();
        newHead = *it;
    } else {
        // One unfinished line longer than the target: keep its newest bytes.
        dropLines = static_cast<std::int64_t>(lineStarts_.size()) - 1;
        // Only the last start survives the erase, and it is moved up to newHead below, so the
        // unfinished line loses its oldest bytes.
        newHead = end - target;
    }
    const std::int64_t dropBytes = newHead - static_cast<std::int64_t>(head_);
    // When the new head is not past the current one, nothing is dropped and no state changes.
    if (dropBytes <= 0) return;
    lineStarts_.erase(lineStarts_.begin(), lineStarts_.begin() + dropLines);
    // In the found case this writes back the same value; in the long-line case it moves the last
    // line's start to the cut.
    lineStarts_.front() = newHead;
    // Colours are dropped in step with the starts, which keeps one more start than colours.
    lineColour_.erase(lineColour_.begin(), lineColour_.begin() + std::min<std::int64_t>(dropLines, lineCount()));
    head_ = static_cast<std::size_t>(newHead);
    dropped_ += static_cast<std::uint64_t>(dropBytes);
    // Compacts only once the dead prefix is larger than the live text. The erase, and the rebase
    // of every start, then run only now and then rather than on each trim.
    if (head_ > text_.size() - head_) {
        text_.erase(0, head_);
        for (std::int64_t& start : lineStarts_) start -= static_cast<std::int64_t>(head_);
        head_ = 0;
    }

    // The view and the selection move back by what was dropped, stopping at 0. A selection lying
    // wholly in the dropped bytes collapses to 0.
    firstLine_ = std::max<std::int64_t>(0, firstLine_ - dropLines);
    auto shift = [&](std::int64_t& p) { p = std::max<std::int64_t>(0, p - dropBytes); };
    shift(anchor_);
    shift(selStart_);
    shift(selEnd_);
    // selLength_ keeps its sign, which is negative when the selection was dragged backwards from
    // the anchor.
    selLength_ = selLength_ < 0 ? -(selEnd_ - selStart_) : selEnd_ - selStart_;
}

void clsTermText::ScrollToEnd()
{
    int cols = 0, lines = 0;
    pGetViewColsAndLines(cols, lines);
    // The view starts one screenful of lines before the line count, so the newest finished lines
    // and the unfinished one fill it.
    firstLine_ = std::max<std::int64_t>(0, lineCount() - lines);
}

void clsTermText::pClear()
{
    text_.clear();
    // shrink_to_fit gives back the memory of a long run.
    text_.shrink_to_fit();
    head_ = 0;
    // One start at 0 restores the rule of one more start than colours.
    lineStarts_.assign(1, 0);
    lineColour_.clear();
    lineColour_.shrink_to_fit();
    lastRawCR_ = false;
    dropped_ = 0;
    firstLine_ = 0;
    selecting_ = false;
    anchor_ = selStart_ = selEnd_ = selLength_ = 0;
}

std::string clsTermText::CopyRange(std::int64_t from, std::int64_t to) const
{
    // from and to are positions in the kept text; to is clamped to at least from, so a reversed
    // range copies nothing.
    from = std::clamp<std::int64_t>(from, 0, textLength());
    to = std::clamp<std::int64_t>(to, from, textLength());
    std::string out;
    out.reserve(static_cast<std::size_t>(to - from) + 16);
    for (std::int64_t i = from; i < to; ++i) {
        const char c = text_[head_ + static_cast<std::size_t>(i)];
        // Each stored CR goes out as CR LF for the clipboard.
        if (c == '\r')
            out += "\r\n";
        else
            out += c;
    }
    return out;
}

std::string clsTermText::pClipboardCopy() const
{
    // selStart_ and selEnd_ are already ordered by SelectTo, whichever way the drag went.
    if (textLength() == 0 || selLength_ == 0) return {};
    return CopyRange(selStart_, selEnd_);
}

std::string clsTermText::pClipboardCopyAll() const
{
    return CopyRange(0, textLength());
}

void clsTermText::pFormResize(int Width, int Height)
{
    width_ = std::max(0, Width);
    height_ = std::max(0, Height);
    // More lines in view shorten the scroll range; the view never stays beyond its end.
    firstLine_ = std::clamp<std::int64_t>(firstLine_, 0, std::max<std::int64_t>(0, scrollMax()));
}

void clsTermText::pSetFontHeight(int FontHeight)
{
    fontHeight_ = std::clamp(FontHeight, 1, 400);
}

void clsTermText::pSetCharCell(int CharWidth, int LineHeight)
{
    charWidth_ = std::max(2, CharWidth);
    lineHeight_ = std::max(4, LineHeight);
    // A new cell size changes the lines in view and scrollMax(), so the view is clamped again.
    firstLine_ = std::clamp<std::int64_t>(firstLine_, 0, std::max<std::int64_t>(0, scrollMax()));
}

void clsTermText::pGetViewColsAndLines(int& oCols, int& oLines) const
{
    // With width 100 and charWidth 7: (100-7)/7-1 = 12 columns. With height 200 and lineHeight 15:
    // (200-46)/15+1 = 11 lines. Each is at least 1.
    oCols = std::max(1, (width_ - 7) / charWidth_ - 1);
    oLines = std::max(1, (height_ - 46) / lineHeight_ + 1);
}

void clsTermText::pGetColAndLineCnts(std::int64_t& ColumnCnt, std::int64_t& LineCnt) const
{
    ColumnCnt = 0;
    LineCnt = lineCount();
}

void clsTermText::pGetScrollValues(std::int64_t& ViewLineStart, std::int64_t& TextLineCnt, int& LinesInView) const
{
    int cols = 0;
    ViewLineStart = firstLine_;
    TextLineCnt = lineCount();
    pGetViewColsAndLines(cols, LinesInView);
}

std::int64_t clsTermText::scrollMax() const
{
    int cols = 0, lines = 0;
    pGetViewColsAndLines(cols, lines);
    // With 11 lines in view, 100 lines give 100-11+4 = 93. 10 lines still give 3. 5 lines give 0,
    // because 11 is not below 7.
    return lines < lineCount() + 2 ? std::max<std::int64_t>(0, lineCount() - lines + 4) : 0;
}

void clsTermText::pScrollEvent(double Value)
{
    // +infinity goes to the range end; -infinity and NaN (for which Value > 0 is false) go to 0.
    if (!std::isfinite(Value)) Value = Value > 0 ? static_cast<double>(scrollMax()) : 0.0;
    const double clamped = std::clamp(Value, 0.0, static_cast<double>(scrollMax()));
    firstLine_ = static_cast<std::int64_t>(std::llround(clamped));
}

void clsTermText::pMouseScrollWheel(int Direction)
{
    const std::int64_t next = firstLine_ + (Direction <= 0 ? 1 : -1);
    // The upper bound is never below the current line, so a view already past scrollMax() stays
    // put going down instead of jumping back.
    firstLine_ = std::clamp<std::int64_t>(next, 0, std::max(firstLine_, scrollMax()));
}

std::int64_t clsTermText::LineEnd(std::int64_t line) const
{
    // A finished line ends at its CR, one before the next line's start; line lineCount(), the
    // unfinished one, ends at the text end. line must lie in 0..lineCount().
    if (line < lineCount()) return Start(line + 1) - 1;
    return textLength();
}

std::string_view clsTermText::LineText(std::int64_t line) const
{
    // Line lineCount() is allowed: it is the unfinished last line, possibly empty.
    if (line < 0 || line > lineCount()) return {};
    const std::int64_t from = Start(line);
    return text().substr(static_cast<std::size_t>(from), static_cast<std::size_t>(LineEnd(line) - from));
}

TermColour clsTermText::LineColour(std::int64_t line) const
{
    if (line >= 0 && line < lineCount()) return static_cast<TermColour>(lineColour_[static_cast<std::size_t>(line)]);
    // The unfinished last line takes the last finished line's colour; with no finished line the
    // result is white.
    if (line == lineCount() && line > 0) return static_cast<TermColour>(lineColour_.back());
    return TermColour::White;
}

std::int64_t clsTermText::pHitTest(int X, int Y) const
{
    // Clamped before subtracting: a pointer far outside the window must not overflow.
    const std::int64_t row = (std::max(Y, kTextTop) - kTextTop) / lineHeight_;
    // Rows count from kTextTop: with lineHeight 15, Y 60 gives row (60-23)/15 = 2.
    const std::int64_t line = firstLine_ + row;
    // Rows below the unfinished last line map to the text end.
    if (line > lineCount()) return textLength();
    // Columns count from kAreaLeft: with charWidth 7, X 30 gives (30-3)/7 = 3.
    const int column = (std::max(X, kAreaLeft) - kAreaLeft) / charWidth_;
    const std::int64_t from = Start(line);
    // Past the end of a short line, the position is that line's CR, or the text end on the last
    // line.
    return std::min(from + column, LineEnd(line));
}

bool clsTermText::SelectTo(std::int64_t pos)
{
    // The anchor stays fixed: start and end are ordered, and length is signed, negative when pos
    // is before the anchor.
    const std::int64_t start = std::min(anchor_, pos);
    const std::int64_t end = std::max(anchor_, pos);
    const std::int64_t length = pos - anchor_;
    // The result tells the caller whether to repaint.
    const bool changed = start != selStart_ || end != selEnd_ || length != selLength_;
    selStart_ = start;
    selEnd_ = end;
    selLength_ = length;
    return changed;
}

bool clsTermText::pMouseDown(TermMouseButton Button, TermShift Shift, int X, int Y)
{
    // Only the right button is refused; left and middle both select.
    if (Button == TermMouseButton::Right) return false;
    selecting_ = true;
    const std::int64_t pos = pHitTest(X, Y);
    // Shift extends from the anchor of the previous selection instead of starting a new one.
    if (Shift == TermShift::Held) return SelectTo(pos);
    // A plain click collapses the selection to the click and returns true even when nothing else
    // changed.
    anchor_ = pos;
    selStart_ = selEnd_ = pos;
    selLength_ = 0;
    return true;  // the caret moves to the click
}

bool clsTermText::pMouseMove(int X, int Y)
{
    // Moves only extend a drag that pMouseDown started.
    if (!selecting_) return false;
    return SelectTo(pHitTest(X, Y));
}

bool clsTermText::pMouseUp(int X, int Y)
{
    if (!selecting_) return false;
    const bool changed = SelectTo(pHitTest(X, Y));
    // The drag ends after the final extension.
    selecting_ = false;
    return changed;
}

bool clsTermText::CellOf(std::int64_t pos, int& row, int& column) const
{
    if (pos < 0 || pos > textLength()) return false;
    // upper_bound on the raw buffer offset finds the line that holds pos. A CR position belongs to
    // the line it ends, because the next start is one past it.
    const auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), pos + static_cast<std::int64_t>(head_));
    const std::int64_t line = (it - lineStarts_.begin()) - 1;
    int cols = 0, inView = 0;
    pGetViewColsAndLines(cols, inView);
    // The row just below the full lines in view also counts, matching the extra row VisibleRuns
    // draws.
    if (line < firstLine_ || line > firstLine_ + inView) return false;
    row = static_cast<int>(line - firstLine_);
    column = static_cast<int>(pos - Start(line));
    return true;
}

std::vector<TermDrawRun> clsTermText::VisibleRuns() const
{
    std::vector<TermDrawRun> runs;
    int cols = 0, inView = 0;
    pGetViewColsAndLines(cols, inView);
    // The loop is inclusive, so it covers one row past a full view and reaches line lineCount(),
    // the unfinished one, when that is in view.
    const std::int64_t last = std::min(firstLine_ + std::min<std::int64_t>(inView, lineCount()), lineCount());
    for (std::int64_t line = firstLine_; line <= last; ++line) {
        const int row = static_cast<int>(line - firstLine_);
        const std::int64_t from = Start(line);
        const std::string_view whole = LineText(line);
        // Only the first kRunMax characters of a line are drawn.
        const std::int64_t shown = std::min<std::int64_t>(static_cast<std::int64_t>(whole.size()), kRunMax);
        const TermColour colour = LineColour(line);
        // Split at the selection's edges; the line end itself shows as a selected blank.
        std::int64_t cuts[4] = {0, shown, shown, shown};
        if (selLength_ != 0) {
            // Selection edges become offsets in this line, clamped to the drawn part. A line
            // "hello" at 10 with selection 12..20 gives cuts {0,2,5,5}: "he" plain, "llo"
            // selected, and no third run.
            cuts[1] = std::clamp<std::int64_t>(selStart_ - from, 0, shown);
            cuts[2] = std::clamp<std::int64_t>(selEnd_ - from, 0, shown);
        }
        for (int part = 0; part < 3; ++part) {
            const std::int64_t a = cuts[part], b = cuts[part + 1];
            // Empty parts are skipped, such as the selected part when the selection misses the
            // line.
            if (b <= a) continue;
            TermDrawRun run;
            run.row = row;
            run.column = static_cast<int>(a);
            run.text.assign(whole.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a)));
            // A TAB is drawn as one space, so it takes one column, as pHitTest and CellOf count
            // it.
            std::replace(run.text.begin(), run.text.end(), '\t', ' ');
            run.colour = colour;
            run.selected = part == 1;
            runs.push_back(std::move(run));
        }
        // A selected CR shows as a selected blank after the text, unless the line was cut at
        // kRunMax. In the example above, the CR at 15 lies in 12..20, so a blank appears at column
        // 5.
        if (selLength_ != 0 && line < lineCount()) {
            const std::int64_t cr = LineEnd(line);
            if (cr >= selStart_ && cr < selEnd_ && whole.size() <= static_cast<std::size_t>(kRunMax))
                runs.push_back({row, static_cast<int>(whole.size()), " ", colour, true});
        }
    }
    return runs;
}

}  // namespace pennix
