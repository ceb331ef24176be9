#pragma once
// Where the lines of a document's text start, kept up to date edit by edit so that a keystroke
// does not recount the whole text. Positions are text positions (characters, no gap). A line
// ends with a carriage return (13), which belongs to the line it ends; the line count is the
// number of carriage returns + 1; a line's length counts its characters without the carriage
// return; the longest line is the greatest such length, the last line included.
//
// Reads are noexcept and answer out of range as each says. Edits that name a position outside
// the text are refused (false) and change nothing; they may throw std::bad_alloc, after which
// the index must be rebuilt.

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace pennix {

class LineIndex {
public:
    static constexpr unsigned char kLineEnd = 13;

    // The index of an empty text: one line of length 0.
    LineIndex();

    // Indexes the text made of `front` followed by `back` (the two sides of a gap buffer).
    void Rebuild(std::span<const unsigned char> front, std::span<const unsigned char> back = {});

    // `chars` were inserted at text position `pos` (0 .. TextLength()).
    bool Inserted(std::int32_t pos, std::span<const unsigned char> chars);
    // `count` characters were removed starting at text position `pos`; pos + count must not pass
    // TextLength().
    bool Deleted(std::int32_t pos, std::int32_t count);

    std::int32_t TextLength() const noexcept { return m_textLength; }
    std::int32_t LineCount() const noexcept { return static_cast<std::int32_t>(m_starts.size()); }
    std::int32_t LongestLine() const noexcept { return m_longest; }

    // The line holding text position `pos`, clamped to 0 .. TextLength(). A position on a
    // carriage return is on the line that return ends.
    std::int32_t LineOf(std::int32_t pos) const noexcept;
    // Characters between the start of that line and `pos` (clamped the same way).
    std::int32_t ColumnOf(std::int32_t pos) const noexcept;
    // Text position of the first character of `line`; -1 outside 0 .. LineCount() - 1.
    std::int32_t LineStart(std::int32_t line) const noexcept;
    // Characters of `line` without its carriage return; -1 outside 0 .. LineCount() - 1.
    std::int32_t LineLength(std::int32_t line) const noexcept;
    // Text position of (line, column): a column below 0 counts as 0, one beyond the line's end
    // gives the line's end (before its carriage return); a line below 0 counts as 0, one beyond
    // the last gives the end of the text.
    std::int32_t PositionOf(std::int32_t line, std::int32_t column) const noexcept;

private:
    // Line lengths are counted in a histogram so that the longest line can be found again when
    // it shrinks: short lengths (the usual case) in an array, longer ones in a map.
    static constexpr std::int32_t kShortLengths = 1024;
    void CountLength(std::int32_t length);
    void UncountLength(std::int32_t length);
    void ClearCounts();

    // Typing moves every later line start by the same amount. That shift is kept pending for the
    // starts after m_stepLine (they lack m_stepLength) and brought in only as far as the next edit
    // elsewhere needs, so a keystroke in a long document does not touch every later line.
    std::int32_t Start(std::size_t line) const noexcept
    {
        return m_starts[line] + (static_cast<std::int32_t>(line) > m_stepLine ? m_stepLength : 0);
    }
    void ShiftAfter(std::int32_t line, std::int32_t delta);
    void ApplyStep(std::int32_t upTo);
    void BackStep(std::int32_t to);
    void Flatten() { ApplyStep(LineCount() - 1); }

    // Start(0) == 0; Start(i) is strictly increasing; Start(i) - 1 (i > 0) is the text position of
    // a carriage return, and every carriage return has such an entry after it.
    std::vector<std::int32_t> m_starts;
    std::int32_t m_stepLine = 0;    // starts after this line lack m_stepLength
    std::int32_t m_stepLength = 0;  // 0: nothing pending
    std::int32_t m_textLength = 0;
    std::int32_t m_longest = 0;  // greatest length with a non-zero count
    std::array<std::int32_t, kShortLengths> m_shortCounts{};
    std::map<std::int32_t, std::int32_t> m_longCounts;
};

}  // namespace pennix
