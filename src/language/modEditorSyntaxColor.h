#pragma once
// Syntax colouring: one left-to-right pass over a document's buffer that gives every token a
// colour class and writes the class code at the token's last character into a byte array that
// runs parallel to the buffer (gap bytes included). The same rules serve every kind of document.
//
// The buffer is read as the gap buffer holds it: zero bytes are gap positions and are skipped; a
// line ends with one CR (13). Bytes of 128 or more and control codes are of class none. Every
// token ends at or before the last character of its line, so the codes of a line depend on that
// line alone: pEditorSyntaxColor_ColorLines recolours a run of whole lines with exactly the result
// of a full pass there. Everything is linear in the bytes walked; nothing reads past a span.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pennix {

// Colour class codes written into the colour array; Selected is never written by the pass (the
// view uses it for selected text).
enum class SyntaxColor : unsigned char {
    None = 0,
    Normal = 1,
    Keyword = 2,
    Function = 3,
    Comment = 4,
    String = 5,
    Operator = 6,
    Bracket = 7,
    Number = 8,
    Selected = 9,
};

// Character classes of the class table (codes 0..127; anything else is None).
enum class CharClass : unsigned char { None = 0, Letter, Digit, CommentMark, Quote, Operator, Bracket };

struct SyntaxExtents {
    std::int32_t lineCount = 1;    // line ends + 1
    std::int32_t longestLine = 0;  // characters of the longest line, line end not counted
};

// Builds the character class table and splits the keyword and function lists. Calling it again
// does nothing; the other operations build them themselves if it was never called.
void pEditorSyntaxColor_Init();

// The class of a byte: None for 128 and above.
CharClass pEditorSyntaxColor_CharClass(unsigned char c) noexcept;

// Colours a whole buffer. `bfrSize` is the buffer size (pGetBfrSize), `charCnt` the number of
// characters in it (pGetCharCnt). `colorBfr` is resized to bfrSize, cleared and filled; the
// extents of this pass go to `*extents` when it is given. Only min(bfrSize, bfr.size())
// bytes are read. The text ends after its charCnt-th character or at the last non-zero byte,
// whichever comes first; that last character has lookahead CR, and characters past it are left
// 0 and not counted. bfrSize <= 0 does nothing (0); charCnt <= 0 only clears the array and gives
// 1 line, 0 characters. Returns the characters coloured, or -1 when the array finds no memory
// (the array and the extents are then as before).
std::int32_t pEditorSyntaxColor_ColorBfr(std::span<const unsigned char> bfr, std::int32_t bfrSize, std::int32_t charCnt,
                                         std::vector<unsigned char>& colorBfr, SyntaxExtents* extents = nullptr);

// Recolours buffer positions from .. to - 1 in place, as a full pass over the whole buffer would
// leave them, when `from` is the start of a line (position 0 or just after a CR, gap bytes
// between them allowed) and `to` is just after a CR (gap bytes after it allowed) or the end of
// the text. The positions are cleared first; the extents are not touched. The range is clamped to
// both spans. Returns the characters coloured. When the range holds the buffer's gap, passing it as
// gapBegin .. gapEnd - 1 (its codes must be 0, as the gap buffer keeps them) lets the walk jump
// over it at once; a large gap then costs nothing.
std::int32_t pEditorSyntaxColor_ColorLines(std::span<const unsigned char> bfr, std::span<unsigned char> colorBfr,
                                           std::int32_t from, std::int32_t to, std::int32_t gapBegin = 0,
                                           std::int32_t gapEnd = 0) noexcept;

// The text dump of a buffer and its colour array for the diagnostics window: a header, the
// legend, then for each line a text row (CR "|", LF "L", gap "_") and a colour row ("." for 0,
// the digit for 1..9, "!" above). A buffer or colour array shorter than `size` gives the error
// line "ERROR: TextBfr() Size" or "ERROR: Color() Size" instead of the rows; size < 0 counts as 0.
std::string SyntaxColorDiag(std::span<const unsigned char> bfr, std::span<const unsigned char> colorBfr, std::int32_t size);

}  // namespace pennix
