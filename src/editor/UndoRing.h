#pragma once
// Undo by snapshots: before every edit the document stores its buffer (or, as a change record,
// only what the edit replaces; see UndoPointers) with its pointers into a ring of kSlots
// snapshots; Undo hands back the most recent.
// A full ring overwrites its oldest snapshot. Besides the slot limit the ring keeps at most a
// byte budget per document (128 MiB unless told otherwise): when a new snapshot would pass it,
// the oldest snapshots are dropped first, and a snapshot larger than the whole budget is not
// kept at all (the ring is then empty). No redo, no grouping.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pennix {

// The store's pointers and selection as they were when a snapshot was taken.
struct UndoPointers {
    std::int32_t CaretPtr = 0;
    std::int32_t GapPtr = 0;
    std::int32_t PstGapPtr = 0;
    std::int32_t CharCnt = 0;
    std::int32_t SlctStartPtr = 0;
    std::int32_t SlctEndPtr = 0;
    std::int32_t SlctLen = 0;
    // A snapshot may hold only what one edit changed instead of the whole buffer: DeltaFrom >= 0
    // says so. Its bytes are then the characters the edit removed from text position DeltaFrom,
    // the edit put DeltaInsertedLen characters there, and the caret and selection fields above
    // are text positions rather than buffer indices. Such a snapshot may have no bytes at all.
    std::int32_t DeltaFrom = -1;
    std::int32_t DeltaInsertedLen = 0;
};

struct UndoSnapshot {
    std::vector<unsigned char> bytes;  // the buffer, BfrSize bytes, gap included
    UndoPointers pointers;
};

class UndoRing {
public:
    static constexpr int kSlots = 50;
    static constexpr std::size_t kDefaultByteBudget = std::size_t{128} * 1024 * 1024;

    explicit UndoRing(std::size_t byteBudget = kDefaultByteBudget);

    // Stores a copy of `bytes` with `pointers` as the newest snapshot. An empty buffer stores
    // nothing (false), unless the pointers mark a change record (DeltaFrom >= 0). A snapshot larger than the budget, or one that finds no memory, is not
    // kept and empties the ring (false), since an Undo must never skip an edit.
    bool Take(const unsigned char* bytes, std::size_t size, const UndoPointers& pointers) noexcept;
    // The same for a snapshot made of two parts stored one after the other (a document's text and
    // its colour codes); the popped bytes hold `first` followed by `second`.
    bool Take(std::span<const unsigned char> first, std::span<const unsigned char> second,
              const UndoPointers& pointers) noexcept;

    // Moves the newest snapshot into `out` and forgets it. False (out untouched) when the ring is
    // empty.
    bool Pop(UndoSnapshot& out) noexcept;

    // Forgets every snapshot and releases its memory.
    void Clear() noexcept;

    int Count() const noexcept { return m_count; }
    // Bytes held by the kept snapshots' arrays.
    std::size_t BytesHeld() const noexcept { return m_bytesHeld; }
    std::size_t ByteBudget() const noexcept { return m_budget; }

private:
    // Forgets the oldest snapshot and hands over its array.
    std::vector<unsigned char> DropOldest() noexcept;
    static std::size_t Held(const UndoSnapshot& s) noexcept { return s.bytes.capacity(); }

    std::array<UndoSnapshot, kSlots> m_slots;
    int m_writeIndex = 0;  // the slot the next snapshot fills
    int m_count = 0;       // snapshots that can be undone, newest at m_writeIndex - 1
    std::size_t m_bytesHeld = 0;
    std::size_t m_budget;
};

}  // namespace pennix
