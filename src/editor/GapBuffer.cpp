/*
 * Keeps one document's bytes as a gap buffer. An edit first moves the gap to the caret with
 * MoveGapTo; Insert then fills the gap, or DeleteBefore and DeleteAfter widen it, and each of
 * these mirrors its byte moves in the colour array. Load, Restore and Reset replace the whole
 * state, and Release hands the text array out. Zero bytes mark the gap, so no write accepts a zero
 * character. The reads map between buffer indices and text positions through GapPtr and GapSize.
 */
#include "editor/GapBuffer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace pennix {
namespace {

// Sizes are compared in 64-bit arithmetic against this bound, so BfrSize and both pointers always
// fit 32 bits.
constexpr std::int64_t kMaxSize = std::numeric_limits<std::int32_t>::max();

// False for an empty span, so memchr never sees the data of an empty range.
bool holdsZero(std::span<const unsigned char> bytes) noexcept
{
    return !bytes.empty() && std::memchr(bytes.data(), 0, bytes.size()) != nullptr;
}

}  // namespace

GapBuffer::GapBuffer() { Reset(); }

void GapBuffer::Reset()
{
    // Assigning into the existing array keeps its capacity: a reused document does not reallocate.
    m_TextBfr.assign(kInitialSize, 0);
    m_ColorBfr.assign(kInitialSize, 0);
    // The gap covers the whole array: GapPtr 0, PstGapPtr 20, CharCnt 0.
    m_GapPtr = 0;
    m_PstGapPtr = kInitialSize;
    m_CharCnt = 0;
}

std::int32_t GapBuffer::Load(std::vector<unsigned char>&& text)
{
    // The +1 counts the gap byte that Load appends; "abc" becomes "abc" followed by one zero byte,
    // with GapPtr 3 and PstGapPtr 4.
    if (static_cast<std::int64_t>(text.size()) + 1 > kMaxSize || holdsZero(text)) return -1;
    const auto count = static_cast<std::int32_t>(text.size());
    std::vector<unsigned char> colors;
    // Both allocations happen before any member is touched, so a bad_alloc here leaves the buffer
    // as it was.
    try {
        colors.assign(text.size() + 1, 0);
        text.push_back(0);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    m_TextBfr = std::move(text);
    m_ColorBfr = std::move(colors);
    m_CharCnt = count;
    m_GapPtr = count;
    m_PstGapPtr = count + 1;
    return count;
}

bool GapBuffer::Restore(std::vector<unsigned char>&& bytes, std::int32_t gapPtr, std::int32_t pstGapPtr)
{
    // This overload zeroes every colour byte, so the owner must recolour the whole text
    // afterwards.
    if (static_cast<std::int64_t>(bytes.size()) > kMaxSize) return false;
    std::vector<unsigned char> colors;
    try {
        colors.assign(bytes.size(), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return Restore(std::move(bytes), std::move(colors), gapPtr, pstGapPtr);
}

bool GapBuffer::Restore(std::vector<unsigned char>&& bytes, std::vector<unsigned char>&& colors, std::int32_t gapPtr,
                        std::int32_t pstGapPtr)
{
    if (static_cast<std::int64_t>(bytes.size()) > kMaxSize || colors.size() != bytes.size()) return false;
    const auto size = static_cast<std::int32_t>(bytes.size());
    // Checked before the byte scans, so the subspans and the gap loop stay inside the array.
    if (gapPtr < 0 || gapPtr > pstGapPtr || pstGapPtr > size) return false;
    const std::span<const unsigned char> all(bytes);
    if (holdsZero(all.subspan(0, static_cast<std::size_t>(gapPtr)))
        || holdsZero(all.subspan(static_cast<std::size_t>(pstGapPtr))))
        return false;
    // Both arrays must already be zero in the gap, as the invariant requires.
    for (std::int32_t i = gapPtr; i < pstGapPtr; ++i)
        if (bytes[static_cast<std::size_t>(i)] != 0 || colors[static_cast<std::size_t>(i)] != 0) return false;
    m_TextBfr = std::move(bytes);
    m_ColorBfr = std::move(colors);
    m_GapPtr = gapPtr;
    m_PstGapPtr = pstGapPtr;
    // Size 30 with a gap from 5 to 12 gives 23 characters.
    m_CharCnt = size - (pstGapPtr - gapPtr);
    return true;
}

std::vector<unsigned char> GapBuffer::Release()
{
    std::vector<unsigned char> out;
    out.swap(m_TextBfr);
    m_ColorBfr.clear();
    // An empty array with all pointers at 0 still satisfies the invariant; the next Insert grows
    // it.
    m_GapPtr = m_PstGapPtr = m_CharCnt = 0;
    return out;
}

unsigned char GapBuffer::ByteAt(std::int32_t index) const noexcept
{
    if (index < 0 || index >= BfrSize()) return 0;
    return m_TextBfr[static_cast<std::size_t>(index)];
}

unsigned char GapBuffer::CharAt(std::int32_t textPos) const noexcept
{
    if (textPos < 0 || textPos >= m_CharCnt) return 0;
    // From GapPtr on, positions skip the gap: with GapPtr 3 and a gap of 5 bytes, position 4 reads
    // index 9.
    return m_TextBfr[static_cast<std::size_t>(textPos < m_GapPtr ? textPos : textPos + GapSize())];
}

std::int32_t GapBuffer::TextPosOf(std::int32_t index) const noexcept
{
    if (index <= 0) return 0;
    if (index >= BfrSize()) return m_CharCnt;
    // With the gap from 3 to 8, index 5 gives 3 and index 10 gives 5.
    if (index <= m_GapPtr) return index;
    if (index < m_PstGapPtr) return m_GapPtr;
    return index - GapSize();
}

std::int32_t GapBuffer::IndexOf(std::int32_t textPos) const noexcept
{
    if (textPos <= 0) return 0;
    if (textPos > m_CharCnt) textPos = m_CharCnt;
    return textPos <= m_GapPtr ? textPos : textPos + GapSize();
}

bool GapBuffer::IsTextIndex(std::int32_t index) const noexcept
{
    // BfrSize itself counts, as the caret position after the last character.
    return index >= 0 && index <= BfrSize() && (index <= m_GapPtr || index >= m_PstGapPtr);
}

bool GapBuffer::MoveGapTo(std::int32_t index, std::int32_t* shift) noexcept
{
    if (!IsTextIndex(index)) return false;
    // The colour bytes make exactly the moves of the text bytes.
    unsigned char* const arrays[2] = {m_TextBfr.data(), m_ColorBfr.data()};
    std::int32_t moved = 0;
    // With the gap from 10 to 15 and index 7, bytes 7..9 move to 12..14 and 7..9 are zeroed. When
    // n exceeds the gap size, the moved bytes land on part of their old place, and min() limits
    // the clearing to the bytes not overwritten.
    if (index < m_GapPtr) {
        // Characters index .. GapPtr-1 move behind the gap; what they leave becomes gap.
        const std::int32_t n = m_GapPtr - index;
        const std::int32_t clearFrom = index;
        const std::int32_t clearTo = std::min(m_GapPtr, m_PstGapPtr - n);
        for (unsigned char* const data : arrays) {
            std::memmove(data + m_PstGapPtr - n, data + index, static_cast<std::size_t>(n));
            if (clearTo > clearFrom) std::memset(data + clearFrom, 0, static_cast<std::size_t>(clearTo - clearFrom));
        }
        m_GapPtr -= n;
        m_PstGapPtr -= n;
        moved = -n;
    } else if (index > m_PstGapPtr) {
        const std::int32_t n = index - m_PstGapPtr;
        // The bytes from GapPtr to GapPtr+n now hold the moved characters, so clearing starts
        // after them or at the old PstGapPtr, whichever is later.
        const std::int32_t clearFrom = std::max(m_PstGapPtr, m_GapPtr + n);
        const std::int32_t clearTo = index;
        for (unsigned char* const data : arrays) {
            std::memmove(data + m_GapPtr, data + m_PstGapPtr, static_cast<std::size_t>(n));
            if (clearTo > clearFrom) std::memset(data + clearFrom, 0, static_cast<std::size_t>(clearTo - clearFrom));
        }
        m_GapPtr += n;
        m_PstGapPtr += n;
        moved = n;
    }
    if (shift != nullptr) *shift = moved;
    return true;
}

std::int32_t GapBuffer::Insert(std::span<const unsigned char> chars) noexcept
{
    if (chars.empty()) return 0;
    if (holdsZero(chars) || static_cast<std::int64_t>(chars.size()) > kMaxSize) return -1;
    const auto count = static_cast<std::int32_t>(chars.size());
    // Growing example: with BfrSize 800 and 3 characters, step is 10 but 800/8 is 100, so the
    // array grows by 100.
    if (count >= GapSize()) {
        const std::int64_t step = count <= 10 ? 10 : static_cast<std::int64_t>(count) + 10;
        // A large document grows by an eighth of itself at once: otherwise every tenth keystroke
        // would move the whole text after the caret. Small buffers keep the plain steps.
        std::int64_t growth = std::max<std::int64_t>(step, BfrSize() / kGrowthDivisor);
        // Near the 32-bit limit the eighth is dropped for the plain step before giving up.
        if (BfrSize() + growth > kMaxSize) growth = step;
        if (BfrSize() + growth > kMaxSize) return -1;
        const std::int32_t oldSize = BfrSize();
        try {
            m_TextBfr.resize(static_cast<std::size_t>(oldSize + growth), 0);
            m_ColorBfr.resize(static_cast<std::size_t>(oldSize + growth), 0);
        } catch (const std::exception&) {  // bad_alloc or length_error
            // Puts back the old length when only one of the two resizes succeeded, so the arrays
            // never differ in length.
            m_TextBfr.resize(static_cast<std::size_t>(oldSize));  // shrinking never throws
            m_ColorBfr.resize(static_cast<std::size_t>(oldSize));
            return -1;
        }
        // The part after the gap moves to the new end; the bytes it leaves join the gap.
        const std::int32_t tail = oldSize - m_PstGapPtr;
        const auto g = static_cast<std::int32_t>(growth);
        for (unsigned char* const data : {m_TextBfr.data(), m_ColorBfr.data()}) {
            std::memmove(data + m_PstGapPtr + g, data + m_PstGapPtr, static_cast<std::size_t>(tail));
            std::memset(data + m_PstGapPtr, 0, static_cast<std::size_t>(std::min(tail, g)));
        }
        m_PstGapPtr += g;
    }
    // The colour bytes under the new characters stay 0, as gap bytes always are, until the owner
    // colours them.
    std::memcpy(m_TextBfr.data() + m_GapPtr, chars.data(), chars.size());
    m_GapPtr += count;
    m_CharCnt += count;
    return count;
}

std::int32_t GapBuffer::DeleteBefore(std::int32_t count) noexcept
{
    if (count <= 0) return 0;
    // Clamped to the characters in front of the gap: with GapPtr 2, a count of 5 removes 2.
    const std::int32_t n = std::min(count, m_GapPtr);
    m_GapPtr -= n;
    std::memset(m_TextBfr.data() + m_GapPtr, 0, static_cast<std::size_t>(n));
    std::memset(m_ColorBfr.data() + m_GapPtr, 0, static_cast<std::size_t>(n));
    m_CharCnt -= n;
    return n;
}

std::int32_t GapBuffer::DeleteAfter(std::int32_t count) noexcept
{
    if (count <= 0) return 0;
    // Clamped likewise to the characters after the gap.
    const std::int32_t n = std::min(count, BfrSize() - m_PstGapPtr);
    std::memset(m_TextBfr.data() + m_PstGapPtr, 0, static_cast<std::size_t>(n));
    std::memset(m_ColorBfr.data() + m_PstGapPtr, 0, static_cast<std::size_t>(n));
    m_PstGapPtr += n;
    m_CharCnt -= n;
    return n;
}

std::string GapBuffer::Text() const
{
    std::string out;
    out.reserve(static_cast<std::size_t>(m_CharCnt));
    out.append(reinterpret_cast<const char*>(m_TextBfr.data()), static_cast<std::size_t>(m_GapPtr));
    out.append(reinterpret_cast<const char*>(m_TextBfr.data()) + m_PstGapPtr, static_cast<std::size_t>(BfrSize() - m_PstGapPtr));
    return out;
}

bool GapBuffer::InvariantHolds() const noexcept
{
    if (static_cast<std::int64_t>(m_TextBfr.size()) > kMaxSize) return false;
    const std::int32_t size = BfrSize();
    // The pointer and size checks come first, so the byte loop below stays in range.
    if (m_GapPtr < 0 || m_GapPtr > m_PstGapPtr || m_PstGapPtr > size) return false;
    if (m_CharCnt != size - (m_PstGapPtr - m_GapPtr)) return false;
    if (m_ColorBfr.size() != m_TextBfr.size()) return false;
    for (std::int32_t i = 0; i < size; ++i) {
        const bool inGap = i >= m_GapPtr && i < m_PstGapPtr;
        // Each byte must be zero exactly when it lies inside the gap.
        if ((m_TextBfr[static_cast<std::size_t>(i)] == 0) != inGap) return false;
        if (inGap && m_ColorBfr[static_cast<std::size_t>(i)] != 0) return false;
    }
    return true;
}

}  // namespace pennix
