/*
 * Checks GapBuffer against plain strings: how much the buffer grows, long runs of random edits,
 * answers for reads outside the text, refusal of bad writes, and deletions that stop at the ends.
 * Each edit first places the gap with MoveGapTo, which takes a buffer index (IndexOf turns a text
 * position into one), then calls Insert, DeleteBefore or DeleteAfter there. After editing, the
 * tests read Text, BfrSize, GapPtr and InvariantHolds. Zero bytes fill the gap, so text holding a
 * NUL is refused.
 */
#include "editor/GapBuffer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace pennix {
namespace {

// Views the string's bytes without copying them, so the tests can hand std::string text straight
// to Insert and Load.
std::span<const unsigned char> bytes(const std::string& s)
{
    return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

std::vector<unsigned char> vec(const std::string& s) { return {s.begin(), s.end()}; }

// A fresh buffer is 20 bytes and all gap. Loading "abc" gives a 4-byte buffer with a one-byte gap,
// which is why those rows end at 14 or 25. Filling the gap exactly, as 20 bytes into a fresh
// buffer, already grows it.
TEST(GapBuffer, GrowsOnlyWhenTheInsertionFillsTheGap)
{
    struct Case {
        const char* what;
        std::string loaded;  // empty: a fresh 20-byte buffer
        std::int32_t count;
        std::int32_t sizeAfter;
    };
    const Case cases[] = {
        {"15 into an empty buffer fits", "", 15, 20},
        {"19 into an empty buffer fits", "", 19, 20},
        {"20 fills the gap: grows by 30", "", 20, 50},
        {"25 into an empty buffer grows by 35", "", 25, 55},
        {"1 into a loaded text's one-byte gap grows by 10", "abc", 1, 14},
        {"10 into a one-byte gap grows by 10", "abc", 10, 14},
        {"11 into a one-byte gap grows by 21", "abc", 11, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GapBuffer b;
        if (!c.loaded.empty()) {
            // Load returns the number of characters it took.
            ASSERT_EQ(b.Load(vec(c.loaded)), static_cast<std::int32_t>(c.loaded.size()));
        }
        const std::string text(static_cast<std::size_t>(c.count), 'x');
        EXPECT_EQ(b.Insert(bytes(text)), c.count);
        EXPECT_EQ(b.BfrSize(), c.sizeAfter);
        EXPECT_EQ(b.Text(), c.loaded + text);
        EXPECT_TRUE(b.InvariantHolds());
    }
}

// Random edits at random places, checked against a plain string after every step.
// A large document grows by an eighth at once, so typing does not move the text after the caret
// every tenth key; the pointers and the invariant hold as for small steps.
TEST(GapBuffer, LargeBuffersGrowByAnEighth)
{
    GapBuffer b;
    b.Load(std::vector<unsigned char>(80000, 'a'));
    // After Load the gap sits at the end, so buffer index 40000 is also text position 40000.
    ASSERT_TRUE(b.MoveGapTo(40000));
    const std::int32_t before = b.BfrSize();
    const unsigned char key = 'k';
    ASSERT_EQ(b.Insert({&key, 1}), 1);
    // The first key grows the buffer by BfrSize / kGrowthDivisor. The next 1000 keys fit in that
    // gap, so the size stays the same while the count reaches 81001.
    EXPECT_EQ(b.BfrSize(), before + before / GapBuffer::kGrowthDivisor);
    EXPECT_TRUE(b.InvariantHolds());
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(b.Insert({&key, 1}), 1);
    EXPECT_EQ(b.BfrSize(), before + before / GapBuffer::kGrowthDivisor);
    EXPECT_EQ(b.CharCnt(), 81001);
}

TEST(GapBuffer, RandomEditsKeepTheInvariantAndTheText)
{
    // A fixed seed makes every run take the same 4000 steps.
    std::mt19937 rng(20240611);
    GapBuffer b;
    std::string model;
    std::int32_t caret = 0;  // text position the next edit happens at
    for (int step = 0; step < 4000; ++step) {
        const int op = static_cast<int>(rng() % 10);
        if (op < 3) {  // move the place of editing
            caret = static_cast<std::int32_t>(rng() % (model.size() + 1));
            std::int32_t shift = 0;
            const std::int32_t before = b.GapPtr();
            // The shift is the signed distance the gap moved in text positions: a gap at 10 moved
            // to caret 4 reports -6.
            ASSERT_TRUE(b.MoveGapTo(b.IndexOf(caret), &shift));
            EXPECT_EQ(b.GapPtr(), caret);
            EXPECT_EQ(shift, caret - before);
        } else if (op < 7) {
            std::string text(rng() % 30 + 1, ' ');
            for (char& ch : text) ch = static_cast<char>('!' + rng() % 90);
            ASSERT_TRUE(b.MoveGapTo(b.IndexOf(caret)));
            ASSERT_EQ(b.Insert(bytes(text)), static_cast<std::int32_t>(text.size()));
            model.insert(static_cast<std::size_t>(caret), text);
            caret += static_cast<std::int32_t>(text.size());
        } else {
            const auto n = static_cast<std::int32_t>(rng() % 12);
            ASSERT_TRUE(b.MoveGapTo(b.IndexOf(caret)));
            if (op < 9) {
                const std::int32_t gone = b.DeleteBefore(n);
                // DeleteBefore stops at the start of the text: asking for 8 with the caret at 5
                // removes 5.
                EXPECT_EQ(gone, std::min(n, caret));
                model.erase(static_cast<std::size_t>(caret - gone), static_cast<std::size_t>(gone));
                caret -= gone;
            } else {
                const std::int32_t gone = b.DeleteAfter(n);
                // DeleteAfter stops at the end of the text: it removes at most the characters
                // after the caret.
                EXPECT_EQ(gone, std::min<std::int32_t>(n, static_cast<std::int32_t>(model.size()) - caret));
                model.erase(static_cast<std::size_t>(caret), static_cast<std::size_t>(gone));
            }
        }
        ASSERT_TRUE(b.InvariantHolds()) << "step " << step;
        ASSERT_EQ(b.Text(), model) << "step " << step;
        ASSERT_EQ(b.CharCnt(), static_cast<std::int32_t>(model.size()));
        const auto probe = static_cast<std::int32_t>(rng() % (model.size() + 1));
        // CharAt at CharCnt, one past the last character, reads as 0.
        ASSERT_EQ(b.CharAt(probe), probe < b.CharCnt() ? static_cast<unsigned char>(model[static_cast<std::size_t>(probe)]) : 0);
        // IndexOf and TextPosOf must undo each other at every text position.
        ASSERT_EQ(b.TextPosOf(b.IndexOf(probe)), probe);
    }
}

TEST(GapBuffer, ReadsOutOfRangeAreNeutral)
{
    GapBuffer b;
    ASSERT_EQ(b.Load(vec("abc")), 3);  // "abc" + one gap byte
    // With the gap at the end after Load, index 1 is text position 1.
    ASSERT_TRUE(b.MoveGapTo(1));       // "a" gap "bc"
    EXPECT_EQ(b.ByteAt(-1), 0);
    EXPECT_EQ(b.ByteAt(1), 0);  // the gap
    EXPECT_EQ(b.ByteAt(2), 'b');
    EXPECT_EQ(b.ByteAt(b.BfrSize()), 0);
    EXPECT_EQ(b.CharAt(-5), 0);
    EXPECT_EQ(b.CharAt(1), 'b');
    EXPECT_EQ(b.CharAt(3), 0);
    EXPECT_EQ(b.TextPosOf(-7), 0);
    EXPECT_EQ(b.TextPosOf(1), 1);  // inside the gap counts as GapPtr
    EXPECT_EQ(b.TextPosOf(99), 3);
    EXPECT_EQ(b.IndexOf(-1), 0);
    EXPECT_EQ(b.IndexOf(1), 1);  // the position at the gap is GapPtr, never PstGapPtr
    EXPECT_EQ(b.IndexOf(99), b.BfrSize());
}

TEST(GapBuffer, BadWritesChangeNothing)
{
    GapBuffer b;
    ASSERT_EQ(b.Insert(bytes("hello")), 5);
    ASSERT_TRUE(b.MoveGapTo(2));
    const std::int32_t size = b.BfrSize();
    const std::int32_t gap = b.GapPtr();

    EXPECT_FALSE(b.MoveGapTo(-1));
    // The buffer holds 5 characters in 20 bytes, so GapPtr + 1 lies inside the gap.
    EXPECT_FALSE(b.MoveGapTo(gap + 1));  // inside the gap
    EXPECT_FALSE(b.MoveGapTo(size + 1));
    // The whole insertion is refused with -1; "a" is not inserted either.
    EXPECT_EQ(b.Insert(bytes(std::string("a\0b", 3))), -1);  // a zero byte would read as gap
    EXPECT_EQ(b.Insert({}), 0);
    EXPECT_EQ(b.DeleteBefore(-3), 0);
    EXPECT_FALSE(b.Restore(vec("ab"), 1, 3));                    // pointer past the end
    EXPECT_FALSE(b.Restore(std::vector<unsigned char>{'a', 0, 'b'}, 0, 1));  // zero outside the gap
    EXPECT_FALSE(b.Restore(vec("abc"), 1, 2));                   // text inside the gap
    EXPECT_EQ(b.Load(std::vector<unsigned char>{'a', 0}), -1);

    EXPECT_EQ(b.BfrSize(), size);
    EXPECT_EQ(b.GapPtr(), gap);
    EXPECT_EQ(b.Text(), "hello");
    EXPECT_TRUE(b.InvariantHolds());
}

TEST(GapBuffer, DeletionsStopAtTheEnds)
{
    GapBuffer b;
    ASSERT_EQ(b.Insert(bytes("abcd")), 4);
    ASSERT_TRUE(b.MoveGapTo(1));
    EXPECT_EQ(b.DeleteBefore(5), 1);
    EXPECT_EQ(b.DeleteBefore(1), 0);
    EXPECT_EQ(b.DeleteAfter(10), 3);
    EXPECT_EQ(b.DeleteAfter(1), 0);
    EXPECT_EQ(b.CharCnt(), 0);
    // Insert of "abcd" fits in a fresh buffer's 20 bytes, and deleting every character leaves the
    // size unchanged.
    EXPECT_EQ(b.BfrSize(), 20);  // the buffer never shrinks
    EXPECT_TRUE(b.InvariantHolds());
}

}  // namespace
}  // namespace pennix
