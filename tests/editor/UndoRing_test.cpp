/*
 * Unit tests for UndoRing, a bounded stack of byte snapshots that each carry UndoPointers. The two
 * helpers push a string with a caret value and pop one back as a string. The tests check the
 * fifty-entry limit, newest-first order, refusal of empty buffers, eviction of the oldest entries
 * under a byte budget, and Clear.
 */
#include "editor/UndoRing.h"

#include <gtest/gtest.h>

#include <string>

namespace pennix {
namespace {

// Pushes the string's bytes as one snapshot with `caret` as its caret pointer, and returns Take's
// result, which the tests read as whether the snapshot was kept.
bool take(UndoRing& ring, const std::string& s, std::int32_t caret = 0)
{
    UndoPointers p;
    p.CaretPtr = caret;
    return ring.Take(reinterpret_cast<const unsigned char*>(s.data()), s.size(), p);
}

std::string popText(UndoRing& ring, std::int32_t* caret = nullptr)
{
    UndoSnapshot s;
    if (!ring.Pop(s)) return "<none>";
    if (caret != nullptr) *caret = s.pointers.CaretPtr;
    return {s.bytes.begin(), s.bytes.end()};
}

TEST(UndoRing, HoldsTheNewestFiftyAndGivesThemBackNewestFirst)
{
    UndoRing ring;
    // 51 takes go into a ring of fifty, so s1..s50 remain. Each take passes its own index as the
    // caret, so the pops below can check that the caret travels with its bytes.
    for (int i = 0; i < 51; ++i) ASSERT_TRUE(take(ring, "s" + std::to_string(i), i));
    EXPECT_EQ(ring.Count(), 50);
    for (int i = 50; i >= 1; --i) {
        std::int32_t caret = -1;
        ASSERT_EQ(popText(ring, &caret), "s" + std::to_string(i));
        EXPECT_EQ(caret, i);
    }
    EXPECT_EQ(popText(ring), "<none>");  // "s0" was overwritten by the 51st
    EXPECT_EQ(ring.Count(), 0);
    EXPECT_EQ(ring.BytesHeld(), 0u);
}

TEST(UndoRing, EmptyBuffersAreNotSnapshots)
{
    UndoRing ring;
    EXPECT_FALSE(ring.Take(nullptr, 0, {}));
    EXPECT_FALSE(take(ring, ""));
    EXPECT_EQ(ring.Count(), 0);
}

TEST(UndoRing, DropsTheOldestBeyondTheByteBudget)
{
    UndoRing ring(100);
    ASSERT_TRUE(take(ring, std::string(40, 'a')));
    ASSERT_TRUE(take(ring, std::string(40, 'b')));
    ASSERT_TRUE(take(ring, std::string(40, 'c')));  // 120 bytes would pass 100: "a" goes
    EXPECT_EQ(ring.Count(), 2);
    EXPECT_LE(ring.BytesHeld(), 100u);
    EXPECT_EQ(popText(ring), std::string(40, 'c'));
    EXPECT_EQ(popText(ring), std::string(40, 'b'));
    EXPECT_EQ(popText(ring), "<none>");

    // A snapshot larger than the whole budget cannot be kept, and older ones would let Undo
    // skip the edit it belongs to.
    ASSERT_TRUE(take(ring, "small"));
    // Besides the refusal, Count and BytesHeld must both drop to zero, so the earlier 5-byte
    // "small" is gone as well.
    EXPECT_FALSE(take(ring, std::string(101, 'x')));
    EXPECT_EQ(ring.Count(), 0);
    EXPECT_EQ(ring.BytesHeld(), 0u);
}

TEST(UndoRing, ClearForgetsEverything)
{
    UndoRing ring;
    for (int i = 0; i < 5; ++i) take(ring, "x");
    ring.Clear();
    EXPECT_EQ(ring.Count(), 0);
    EXPECT_EQ(ring.BytesHeld(), 0u);
    EXPECT_EQ(popText(ring), "<none>");
    ASSERT_TRUE(take(ring, "after"));
    EXPECT_EQ(popText(ring), "after");
}

}  // namespace
}  // namespace pennix
