#pragma once
// The byte store of one document: a gap buffer of 8-bit text characters. The text fills the front
// and the back of the array; a run of zero bytes, the gap, sits where the last edit happened.
// Positions here are buffer indices (0 .. BfrSize), gap bytes included, because the colouring, the
// find markers and the view keep one byte per buffer byte. A "text position" counts characters
// only (0 .. CharCnt). Every zero byte is a gap byte, so the text itself may hold no zero byte.
//
// Beside the text the buffer keeps the colour array, ColorBfr: one byte per buffer byte, whose
// bytes travel with their characters when the gap moves or the array grows, so that an edit only
// has to recolour the lines it touched. Gap positions always hold 0 there; characters that enter
// (Insert, Load, Restore, Reset) get 0 until their owner colours them.
//
// Reads are noexcept and answer out of range with a neutral value (0, -1 or false, as each says).
// Writes check their arguments in every build and refuse bad ones without changing anything.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pennix {

class GapBuffer {
public:
    // An empty buffer of kInitialSize gap bytes.
    static constexpr std::int32_t kInitialSize = 20;

    GapBuffer();

    // Back to kInitialSize gap bytes, as a new document has.
    void Reset();

    // Takes `text` (the characters, no zero byte) as the whole content, followed by a gap of one
    // byte: BfrSize = CharCnt + 1, GapPtr = CharCnt, PstGapPtr = BfrSize. Returns CharCnt, or -1
    // (nothing changed) when the text holds a zero byte, is too long for 32-bit indices, or the
    // gap byte or the colour array finds no memory (give `text` one byte of spare capacity to rule
    // the first out).
    std::int32_t Load(std::vector<unsigned char>&& text);

    // Puts back a state taken earlier from TextBfr(): `bytes` becomes the array, with its size as
    // BfrSize. Returns false and changes nothing unless the pointers and bytes obey the invariant.
    bool Restore(std::vector<unsigned char>&& bytes, std::int32_t gapPtr, std::int32_t pstGapPtr);
    // The same with the colour codes that went with those bytes (`colors` as long as `bytes`, 0 in
    // the gap); false and nothing changed when they do not fit.
    bool Restore(std::vector<unsigned char>&& bytes, std::vector<unsigned char>&& colors, std::int32_t gapPtr,
                 std::int32_t pstGapPtr);

    // Hands the text array over (for an undo snapshot that takes its place) and leaves an empty
    // buffer; the colour array is emptied too.
    std::vector<unsigned char> Release();

    std::int32_t BfrSize() const noexcept { return static_cast<std::int32_t>(m_TextBfr.size()); }
    std::int32_t CharCnt() const noexcept { return m_CharCnt; }
    std::int32_t GapPtr() const noexcept { return m_GapPtr; }
    std::int32_t PstGapPtr() const noexcept { return m_PstGapPtr; }
    std::int32_t GapSize() const noexcept { return m_PstGapPtr - m_GapPtr; }
    // The raw array, BfrSize() bytes, gap included.
    const unsigned char* TextBfr() const noexcept { return m_TextBfr.data(); }
    // The colour array, BfrSize() bytes. Writable so the owner can colour lines in place; writing a
    // non-zero byte into the gap breaks the invariant.
    const unsigned char* ColorBfr() const noexcept { return m_ColorBfr.data(); }
    std::span<unsigned char> ColorSpan() noexcept { return m_ColorBfr; }
    std::span<const unsigned char> Front() const noexcept { return {m_TextBfr.data(), static_cast<std::size_t>(m_GapPtr)}; }
    std::span<const unsigned char> Back() const noexcept
    {
        return {m_TextBfr.data() + m_PstGapPtr, static_cast<std::size_t>(BfrSize() - m_PstGapPtr)};
    }

    // The byte at a buffer index; 0 for a gap byte or an index outside 0 .. BfrSize - 1.
    unsigned char ByteAt(std::int32_t index) const noexcept;
    // The character at a text position; 0 outside 0 .. CharCnt - 1.
    unsigned char CharAt(std::int32_t textPos) const noexcept;

    // Buffer index -> text position. An index inside the gap counts as GapPtr; below 0 gives 0,
    // at or beyond BfrSize gives CharCnt.
    std::int32_t TextPosOf(std::int32_t index) const noexcept;
    // Text position -> buffer index, written the one way a caret rests: GapPtr for the position at
    // the gap, so never PstGapPtr. Clamped to 0 .. CharCnt first.
    std::int32_t IndexOf(std::int32_t textPos) const noexcept;
    // True for an index a caret may stand on: outside the gap, GapPtr itself, or BfrSize.
    bool IsTextIndex(std::int32_t index) const noexcept;

    // Moves the gap so that it starts at the text position of `index` (a text index). Returns
    // false and changes nothing for any other index. `shift` receives the signed distance in
    // bytes (negative when the gap moved towards the front), 0 when it stayed.
    bool MoveGapTo(std::int32_t index, std::int32_t* shift = nullptr) noexcept;

    // Writes `chars` into the gap at GapPtr; GapPtr and CharCnt advance by their count. Grows the
    // array first when the count is not below the gap size: by 10 bytes for up to 10 characters,
    // else by the count + 10, or by BfrSize / kGrowthDivisor when that is more (large documents),
    // the new gap bytes joining the gap. Returns the count, 0 for none,
    // -1 (nothing changed) when a character is zero, the size would pass 32 bits, or no memory.
    std::int32_t Insert(std::span<const unsigned char> chars) noexcept;
    static constexpr std::int32_t kGrowthDivisor = 8;

    // Removes up to `count` characters just before the gap (DeleteBefore) or just after it
    // (DeleteAfter), turning them into gap bytes. Returns how many went; 0 for count <= 0.
    std::int32_t DeleteBefore(std::int32_t count) noexcept;
    std::int32_t DeleteAfter(std::int32_t count) noexcept;

    // The text without the gap.
    std::string Text() const;

    // Checks every invariant below by a full pass. For tests and diagnostics.
    bool InvariantHolds() const noexcept;

private:
    // Invariant:
    //   0 <= m_GapPtr <= m_PstGapPtr <= m_TextBfr.size() (= BfrSize, which fits 32 bits);
    //   m_TextBfr[m_GapPtr .. m_PstGapPtr - 1] are all 0 (the gap);
    //   every other byte is non-zero (a text character);
    //   m_CharCnt == BfrSize - (m_PstGapPtr - m_GapPtr);
    //   m_ColorBfr.size() == m_TextBfr.size(), and m_ColorBfr is 0 inside the gap.
    std::vector<unsigned char> m_TextBfr;
    std::vector<unsigned char> m_ColorBfr;
    std::int32_t m_GapPtr = 0;
    std::int32_t m_PstGapPtr = 0;
    std::int32_t m_CharCnt = 0;
};

}  // namespace pennix
