/*
 * Keeps the start position of every line of a carriage-return text, plus a histogram of line
 * lengths from which the longest line is read. Rebuild scans the whole text. Inserted and Deleted
 * patch the start list. When no carriage return is added or removed, they only move later starts,
 * and that move is held as a pending offset (m_stepLine, m_stepLength) that Start adds back on
 * each read. Edits that add or remove starts Flatten that offset first. Each edit uncounts the
 * touched lines' old lengths before it changes anything and counts their new lengths afterwards.
 */
#include "editor/LineIndex.h"

#include <algorithm>
#include <cstring>

namespace pennix {
namespace {

// Appends the start of every line that a carriage return in `bytes` opens; `base` is the text
// position of bytes[0].
void appendStarts(std::vector<std::int32_t>& starts, std::span<const unsigned char> bytes, std::int32_t base)
{
    const unsigned char* const begin = bytes.data();
    const unsigned char* const end = begin + bytes.size();
    for (const unsigned char* p = begin; p < end;) {
        // memchr finds each carriage return in what is left of the span. A return at offset k
        // opens a line at base + k + 1, so a return at offset 2 with base 10 gives 12.
        const void* hit = std::memchr(p, LineIndex::kLineEnd, static_cast<std::size_t>(end - p));
        if (hit == nullptr) break;
        const auto* cr = static_cast<const unsigned char*>(hit);
        starts.push_back(base + static_cast<std::int32_t>(cr - begin) + 1);
        p = cr + 1;
    }
}

}  // namespace

LineIndex::LineIndex()
{
    // The empty text still has one line, and its length 0 is counted so the histogram agrees with
    // LineCount.
    m_starts.push_back(0);
    CountLength(0);
}

void LineIndex::Rebuild(std::span<const unsigned char> front, std::span<const unsigned char> back)
{
    m_starts.clear();
    // Any pending shift is dropped, since every start is recomputed from the text.
    m_stepLine = 0;
    m_stepLength = 0;
    m_starts.push_back(0);
    appendStarts(m_starts, front, 0);
    // The back part's positions continue after the front's, so the gap between them never counts
    // as text.
    appendStarts(m_starts, back, static_cast<std::int32_t>(front.size()));
    m_textLength = static_cast<std::int32_t>(front.size() + back.size());
    ClearCounts();
    for (std::int32_t line = 0; line < LineCount(); ++line) CountLength(LineLength(line));
}

bool LineIndex::Inserted(std::int32_t pos, std::span<const unsigned char> chars)
{
    if (pos < 0 || pos > m_textLength) return false;
    if (chars.empty()) return true;
    const auto count = static_cast<std::int32_t>(chars.size());
    const std::int32_t line = LineOf(pos);

    std::vector<std::int32_t> added;
    // New starts come out at their final positions (pos + offset + 1), so the shift below must not
    // touch them.
    appendStarts(added, chars, pos);
    if (added.empty()) {
        // Typing within a line: only later starts move, and that shift can wait.
        UncountLength(LineLength(line));
        ShiftAfter(line, count);
        m_textLength += count;
        CountLength(LineLength(line));
        return true;
    }
    m_starts.reserve(m_starts.size() + added.size());  // the only step that may throw comes first
    // Entries are inserted by index and shifted in place, so the raw m_starts values must be the
    // real starts.
    Flatten();

    UncountLength(LineLength(line));
    const auto after = m_starts.begin() + line + 1;
    for (auto it = after; it != m_starts.end(); ++it) *it += count;
    // Worked example: inserting "x", a return and "y" into "ab" at 1 adds start 3, giving starts
    // {0,3}, text length 5, and both lines of length 2.
    m_starts.insert(after, added.begin(), added.end());
    m_textLength += count;
    // Counts the split line and each line the insert opened.
    for (std::int32_t l = line; l <= line + static_cast<std::int32_t>(added.size()); ++l) CountLength(LineLength(l));
    return true;
}

bool LineIndex::Deleted(std::int32_t pos, std::int32_t count)
{
    // Comparing count with m_textLength - pos keeps pos + count from overflowing.
    if (pos < 0 || count < 0 || count > m_textLength - pos) return false;
    if (count == 0) return true;
    const std::int32_t first = LineOf(pos);
    // LineOf guarantees Start(first + 1) > pos. If it is also beyond pos + count, no carriage
    // return lies in the deleted range.
    if (first + 1 >= LineCount() || Start(static_cast<std::size_t>(first) + 1) > pos + count) {
        // No line end goes: the later starts only move back.
        UncountLength(LineLength(first));
        ShiftAfter(first, -count);
        m_textLength -= count;
        CountLength(LineLength(first));
        return true;
    }
    Flatten();
    // A start s opens after the carriage return at s - 1, so starts in (pos, pos + count] go.
    const auto gone0 = std::upper_bound(m_starts.begin() + first + 1, m_starts.end(), pos);
    const auto gone1 = std::upper_bound(gone0, m_starts.end(), pos + count);
    const auto goneCount = static_cast<std::int32_t>(gone1 - gone0);
    // Each merged line's old length leaves the histogram while its start still exists.
    for (std::int32_t l = first; l <= first + goneCount; ++l) UncountLength(LineLength(l));
    const auto kept = m_starts.erase(gone0, gone1);
    for (auto it = kept; it != m_starts.end(); ++it) *it -= count;
    m_textLength -= count;
    CountLength(LineLength(first));
    return true;
}

std::int32_t LineIndex::LineOf(std::int32_t pos) const noexcept
{
    pos = std::clamp(pos, 0, m_textLength);
    // The last line whose start is at or before pos.
    std::size_t low = 0;
    std::size_t high = m_starts.size();
    while (high - low > 1) {
        const std::size_t mid = low + (high - low) / 2;
        if (Start(mid) <= pos)
            low = mid;
        else
            high = mid;
    }
    return static_cast<std::int32_t>(low);
}

std::int32_t LineIndex::ColumnOf(std::int32_t pos) const noexcept
{
    pos = std::clamp(pos, 0, m_textLength);
    return pos - Start(static_cast<std::size_t>(LineOf(pos)));
}

std::int32_t LineIndex::LineStart(std::int32_t line) const noexcept
{
    if (line < 0 || line >= LineCount()) return -1;
    return Start(static_cast<std::size_t>(line));
}

std::int32_t LineIndex::LineLength(std::int32_t line) const noexcept
{
    if (line < 0 || line >= LineCount()) return -1;
    const auto i = static_cast<std::size_t>(line);
    // A line ends at its carriage return, one before the next start; the last line ends at the
    // text's end.
    const std::int32_t end = i + 1 < m_starts.size() ? Start(i + 1) - 1 : m_textLength;
    return end - Start(i);
}

std::int32_t LineIndex::PositionOf(std::int32_t line, std::int32_t column) const noexcept
{
    // Lines past the end are checked before negative lines are raised to 0.
    if (line >= LineCount()) return m_textLength;
    line = std::max(line, 0);
    return LineStart(line) + std::clamp(column, 0, LineLength(line));
}

void LineIndex::ShiftAfter(std::int32_t line, std::int32_t delta)
{
    const std::int32_t last = LineCount() - 1;
    if (line >= last || delta == 0) return;  // no start after it
    // Four cases: nothing pending starts a step; an edit at or after the step line applies it up
    // to there; one a little before it backs it out; one far before it flattens everything first.
    if (m_stepLength == 0) {
        m_stepLine = line;
        m_stepLength = delta;
    } else if (line >= m_stepLine) {
        ApplyStep(line);
        m_stepLength += delta;
    } else if (line >= m_stepLine - LineCount() / 10) {
        BackStep(line);
        m_stepLength += delta;
    } else {
        Flatten();
        m_stepLine = line;
        m_stepLength = delta;
    }
    // Shifts that cancel leave nothing pending.
    if (m_stepLength == 0) m_stepLine = last;
}

void LineIndex::ApplyStep(std::int32_t upTo)
{
    const std::int32_t last = LineCount() - 1;
    upTo = std::min(upTo, last);
    // Starts from m_stepLine + 1 up to upTo gain the pending amount, which leaves only the starts
    // after upTo lacking it.
    if (m_stepLength != 0)
        for (std::int32_t i = m_stepLine + 1; i <= upTo; ++i) m_starts[static_cast<std::size_t>(i)] += m_stepLength;
    m_stepLine = std::max(m_stepLine, upTo);
    // Once the step reaches the last line no start lacks it, so it is cleared.
    if (m_stepLine >= last) {
        m_stepLine = last;
        m_stepLength = 0;
    }
}

void LineIndex::BackStep(std::int32_t to)
{
    // These starts already hold the step; subtracting it returns them to the pending range that
    // now begins after `to`.
    for (std::int32_t i = to + 1; i <= m_stepLine; ++i) m_starts[static_cast<std::size_t>(i)] -= m_stepLength;
    m_stepLine = to;
}

void LineIndex::CountLength(std::int32_t length)
{
    if (length < kShortLengths)
        ++m_shortCounts[static_cast<std::size_t>(length)];
    else
        ++m_longCounts[length];
    m_longest = std::max(m_longest, length);
}

void LineIndex::UncountLength(std::int32_t length)
{
    if (length < kShortLengths) {
        --m_shortCounts[static_cast<std::size_t>(length)];
    } else {
        const auto it = m_longCounts.find(length);
        if (it != m_longCounts.end() && --it->second == 0) m_longCounts.erase(it);
    }
    // Only losing a line of the longest length can lower the longest.
    if (length != m_longest) return;
    if (!m_longCounts.empty()) {
        // The map is ordered, so its last key is the greatest long length.
        m_longest = m_longCounts.rbegin()->first;
        return;
    }
    // The scan stops at 0, the length of an empty line, even if every count is zero.
    std::int32_t l = std::min(m_longest, kShortLengths - 1);
    while (l > 0 && m_shortCounts[static_cast<std::size_t>(l)] == 0) --l;
    m_longest = l;
}

void LineIndex::ClearCounts()
{
    m_shortCounts.fill(0);
    m_longCounts.clear();
    m_longest = 0;
}

}  // namespace pennix
