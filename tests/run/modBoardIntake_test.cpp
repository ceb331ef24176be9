/*
 * Checks modBoardIntake, which reads newly written bytes out of a ring buffer and cuts them into
 * lines. Take gets the ring, its size, a read position that it advances with wrap-around, and a
 * count. It returns the number of bytes taken and appends each finished line with text ending in
 * "\r\n", a colour and a traceback flag. Colour state carries over between calls, and the counters
 * report the lines and bytes received.
 */
#include "run/modBoardIntake.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pennix {
namespace {

// Feeds `text` through a ring of `ringSize` bytes in pieces of `piece` bytes, as the serial path does.
std::vector<BoardLine> feed(modBoardIntake& in, const std::string& text, int ringSize, int piece, int start = 0)
{
    std::vector<std::uint8_t> ring(static_cast<std::size_t>(ringSize));
    std::vector<BoardLine> out;
    int writePos = start, readPos = start;
    for (std::size_t at = 0; at < text.size();) {
        const int n = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(piece), text.size() - at));
        for (int i = 0; i < n; ++i) {
            ring[static_cast<std::size_t>(writePos)] = static_cast<std::uint8_t>(text[at + static_cast<std::size_t>(i)]);
            writePos = (writePos + 1) % ringSize;
        }
        EXPECT_EQ(in.Take(ring.data(), ringSize, readPos, n, out), n);
        EXPECT_EQ(readPos, writePos);
        at += static_cast<std::size_t>(n);
    }
    return out;
}

TEST(modBoardIntake, TracebackTurnsLinesRedUntilCodePyLine)
{
    modBoardIntake in;
    const auto lines = feed(in,
                            "hello\r\nTraceback (most recent call last):\r\n  File \"code.py\", line 3\r\nNameError\r\n"
                            "status | x\r\ncode.py | done\r\nok\r\n",
                            64, 7);
    // Seven lines come out even though 7-byte pieces split them at arbitrary points. Lines are red
    // from the traceback line through NameError, white for "status | x" and green again from the
    // "code.py |" line.
    ASSERT_EQ(lines.size(), 7u);
    using C = TermColour;
    const TermColour want[] = {C::Green, C::Red, C::Red, C::Red, C::White, C::Green, C::Green};
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(lines[i].colour, want[i]) << i;
    EXPECT_TRUE(lines[1].traceback);
    EXPECT_EQ(lines[0].text, "hello\r\n");
    EXPECT_EQ(in.receivedLines(), 7u);
}

// 5000 bytes with no break come out as 2048, 2048 and 904 bytes, whatever the piece size. Each
// chunk ends in "\r\n", which the join strips.
TEST(modBoardIntake, LongLineKeepsItsOrderInPiecesOf2048)
{
    std::string big;
    for (int i = 0; i < 5000; ++i) big += static_cast<char>('a' + i % 26);
    for (int piece : {1, 100, 999, 4096}) {
        modBoardIntake in;
        const auto lines = feed(in, big + "\n", 8192, piece, 8000);
        std::string joined;
        for (const auto& l : lines) joined += l.text.substr(0, l.text.size() - 2);
        EXPECT_EQ(joined, big) << piece;
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0].text.size(), 2048u + 2);
    }
}

// Only 8192 of the 10000 bytes can still be in the ring, so Take returns 8192 and readPos moves to
// 18000 % 8192 = 1616, yet receivedBytes counts all 10000. The bytes taken start at byte 1808,
// mid-line, and every byte up to the last newline comes out.
TEST(modBoardIntake, CountPastTheRingTakesOnlyTheNewestBytes)
{
    modBoardIntake in;
    std::vector<std::uint8_t> ring(8192);
    // 10000 bytes written from position 8000: the ring holds the newest 8192 of them.
    std::string all;
    for (int i = 0; i < 10000; ++i) all += static_cast<char>(i % 50 == 49 ? '\n' : 'A' + i % 26);
    for (int i = 0; i < 10000; ++i) ring[static_cast<std::size_t>((8000 + i) % 8192)] = static_cast<std::uint8_t>(all[static_cast<std::size_t>(i)]);
    int readPos = 8000;
    std::vector<BoardLine> out;
    EXPECT_EQ(in.Take(ring.data(), 8192, readPos, 10000, out), 8192);
    EXPECT_EQ(readPos, (8000 + 10000) % 8192);
    std::string joined;
    for (const auto& l : out) joined += l.text.substr(0, l.text.size() - 2) + "\n";
    const std::string newest = all.substr(10000 - 8192);
    EXPECT_EQ(joined, newest.substr(0, newest.rfind('\n') + 1));
    EXPECT_EQ(in.receivedBytes(), 10000u);
}

// A null ring, a ring size of zero or less, a negative count, or a position outside 0 to size - 1
// each take nothing and add no line; a position of -1 is left as it is.
TEST(modBoardIntake, BadArgumentsTakeNothing)
{
    modBoardIntake in;
    std::uint8_t ring[16] = {'a', '\n'};
    std::vector<BoardLine> out;
    int pos = 0;
    EXPECT_EQ(in.Take(nullptr, 16, pos, 2, out), 0);
    EXPECT_EQ(in.Take(ring, 0, pos, 2, out), 0);
    EXPECT_EQ(in.Take(ring, -4, pos, 2, out), 0);
    EXPECT_EQ(in.Take(ring, 16, pos, -1, out), 0);
    pos = 16;
    EXPECT_EQ(in.Take(ring, 16, pos, 2, out), 0);
    pos = -1;
    EXPECT_EQ(in.Take(ring, 16, pos, 2, out), 0);
    EXPECT_EQ(pos, -1);
    EXPECT_TRUE(out.empty());
    pos = 0;
    // With the NUL left out, all three bytes still count as taken.
    ring[0] = 0;  // a NUL byte is left out of the line
    ring[1] = 'b';
    ring[2] = '\n';
    EXPECT_EQ(in.Take(ring, 16, pos, 3, out), 3);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].text, "b\r\n");
}

}  // namespace
}  // namespace pennix
