#include "editor/UndoRing.h"

#include <new>

namespace pennix {

UndoRing::UndoRing(std::size_t byteBudget) : m_budget(byteBudget) {}

bool UndoRing::Take(const unsigned char* bytes, std::size_t size, const UndoPointers& pointers) noexcept
{
    if (bytes == nullptr) return false;
    return Take(std::span<const unsigned char>(bytes, size), {}, pointers);
}

bool UndoRing::Take(std::span<const unsigned char> first, std::span<const unsigned char> second,
                    const UndoPointers& pointers) noexcept
{
    const std::size_t size = first.size() + second.size();
    if ((first.empty() && pointers.DeltaFrom < 0) || size < first.size()) return false;
    if (size > m_budget) {
        // Keeping older snapshots while this edit has none would let Undo skip an edit.
        Clear();
        return false;
    }
    UndoSnapshot& slot = m_slots[static_cast<std::size_t>(m_writeIndex)];
    // A full ring overwrites its oldest snapshot in place, reusing that array.
    if (m_count == kSlots) --m_count;
    m_bytesHeld -= Held(slot);
    // For a large document each snapshot pushes out an old one of about its size: reuse that
    // array rather than hand it back and fault in a fresh one.
    std::vector<unsigned char> spare;
    while (m_count > 0 && m_bytesHeld + size > m_budget) {
        std::vector<unsigned char> dropped = DropOldest();
        if (dropped.capacity() >= size && (spare.capacity() < size || dropped.capacity() < spare.capacity()))
            spare.swap(dropped);
    }
    // An array is reused only while it fits the budget and is not much larger than needed.
    const auto fits = [&](const std::vector<unsigned char>& v) {
        return v.capacity() >= size && v.capacity() <= 2 * size && m_bytesHeld + v.capacity() <= m_budget;
    };
    if (!fits(slot.bytes)) {
        std::vector<unsigned char>().swap(slot.bytes);
        if (fits(spare)) slot.bytes.swap(spare);
    }
    try {
        // A little room over the size lets the array be reused after the document grows a bit.
        if (slot.bytes.capacity() < size) {
            const std::size_t room = size + size / 64;
            slot.bytes.reserve(m_bytesHeld + room <= m_budget ? room : size);
        }
        slot.bytes.assign(first.begin(), first.end());
        slot.bytes.insert(slot.bytes.end(), second.begin(), second.end());
    } catch (const std::bad_alloc&) {
        std::vector<unsigned char>().swap(slot.bytes);
        Clear();
        return false;
    }
    slot.pointers = pointers;
    m_bytesHeld += Held(slot);
    m_writeIndex = (m_writeIndex + 1) % kSlots;
    ++m_count;
    return true;
}

bool UndoRing::Pop(UndoSnapshot& out) noexcept
{
    if (m_count == 0) return false;
    m_writeIndex = (m_writeIndex + kSlots - 1) % kSlots;
    --m_count;
    UndoSnapshot& slot = m_slots[static_cast<std::size_t>(m_writeIndex)];
    m_bytesHeld -= Held(slot);
    out.bytes.swap(slot.bytes);
    out.pointers = slot.pointers;
    std::vector<unsigned char>().swap(slot.bytes);
    return true;
}

void UndoRing::Clear() noexcept
{
    for (UndoSnapshot& slot : m_slots) std::vector<unsigned char>().swap(slot.bytes);
    m_writeIndex = 0;
    m_count = 0;
    m_bytesHeld = 0;
}

std::vector<unsigned char> UndoRing::DropOldest() noexcept
{
    const int oldest = (m_writeIndex + kSlots - m_count) % kSlots;
    UndoSnapshot& slot = m_slots[static_cast<std::size_t>(oldest)];
    m_bytesHeld -= Held(slot);
    std::vector<unsigned char> bytes;
    bytes.swap(slot.bytes);
    --m_count;
    return bytes;
}

}  // namespace pennix
