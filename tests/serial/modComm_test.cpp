// The baud table, queue sizes and the receive ring with its two readers.
#include "serial/modComm.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

namespace pennix {
namespace {

TEST(BaudTable, IndexAndRateLookups)
{
    struct Case {
        int index;
        std::int32_t rate;
        const char* text;
    };
    // Out-of-range indexes such as 99 and -1 give 9600. The text is filled only when the flag is
    // true; with the flag false it comes back empty.
    for (const Case& c : {Case{0, 300, "300"}, Case{4, 9600, "9600"}, Case{99, 9600, "9600"}, Case{-1, 9600, "9600"},
                          Case{5, 14400, "14400"}, Case{13, 921600, "921600"}}) {
        std::string text;
        EXPECT_EQ(BaudRateByIndex(c.index, true, &text), c.rate) << c.index;
        EXPECT_EQ(text, c.text) << c.index;
        BaudRateByIndex(c.index, false, &text);
        EXPECT_EQ(text, "") << c.index;
    }
    struct RateCase {
        std::int32_t rate;
        int index;
    };
    // 9000 maps to index 4 and 109440 to index 10. 250, 100, 0 and negative rates give -1.
    for (const RateCase& c : {RateCase{300, 0}, RateCase{250, -1}, RateCase{9000, 4}, RateCase{100, -1},
                              RateCase{109440, 10}, RateCase{921600, 13}, RateCase{0, -1}, RateCase{-9600, -1}})
        EXPECT_EQ(BaudRateIndex(c.rate), c.index) << c.rate;
}

TEST(BaudTable, QueueSizesClampWithDefaults)
{
    // Sizes clamp into 128..65536. 0 takes the default that is passed in, while -5 clamps to 128
    // instead of taking the default.
    EXPECT_EQ(QueueSize(50, kQueueInDefault), 128);
    EXPECT_EQ(QueueSize(100000, kQueueInDefault), 65536);
    EXPECT_EQ(QueueSize(0, kQueueInDefault), 4096);
    EXPECT_EQ(QueueSize(0, kQueueOutDefault), 1024);
    EXPECT_EQ(QueueSize(-5, kQueueInDefault), 128);
}

// Takes like the Terminal's intake: `count` bytes from `pos`, wrapping.
struct Taker {
    std::vector<std::uint8_t> got;
    // Same wrapping intake as the terminal double: `count` bytes from `pos`, advancing `pos`.
    void operator()(const std::uint8_t* ring, int size, int& pos, int count)
    {
        for (int i = 0; i < count; ++i) {
            got.push_back(ring[pos]);
            pos = (pos + 1) % size;
        }
    }
};

// A model of what each reader must see: every byte once and in order while it keeps up, else the
// newest ring-size bytes.
TEST(RxRing, FuzzedAgainstAModelWithTwoReaders)
{
    // A fixed seed makes every run use the same sequence of steps.
    std::mt19937 random(1234);
    RxRing ring;
    // Per-reader model: bytes appended but not yet taken, capped at the ring size.
    std::deque<std::uint8_t> unread[2];
    Taker taken[2];
    std::vector<std::uint8_t> expected[2];
    std::uint8_t next = 0;
    std::uint32_t total = 0;
    for (int step = 0; step < 20000; ++step) {
        const int what = static_cast<int>(random() % 10);
        if (what < 6) {
            // Mostly small appends, sometimes one larger than the ring.
            const int count = random() % 50 == 0 ? static_cast<int>(random() % 20000) : static_cast<int>(random() % 600);
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
            for (auto& b : bytes) b = next++;
            ring.Append(bytes.data(), count);
            total += static_cast<std::uint32_t>(count);
            for (auto& u : unread) {
                u.insert(u.end(), bytes.begin(), bytes.end());
                while (u.size() > RxRing::kSize) u.pop_front();
            }
        } else if (what < 9) {
            // `what` 6 and 8 choose reader 0, and 7 chooses reader 1.
            const int r = what % 2;
            const auto reader = static_cast<RxRing::Reader>(r);
            ASSERT_EQ(ring.pending(reader), static_cast<int>(unread[r].size()));
            const int handed = ring.HandOff(reader, taken[r]);
            ASSERT_EQ(handed, static_cast<int>(unread[r].size()));
            expected[r].insert(expected[r].end(), unread[r].begin(), unread[r].end());
            unread[r].clear();
            // After a hand-off the reader has caught up with the writer.
            ASSERT_EQ(ring.readPos(reader), ring.writePos());
        } else if (random() % 40 == 0) {
            ring.Reset();
            for (auto& u : unread) u.clear();
            total = 0;
            EXPECT_EQ(ring.writePos(), 0);
        }
        ASSERT_EQ(ring.totalBytes(), total);
    }
    EXPECT_EQ(taken[0].got, expected[0]);
    EXPECT_EQ(taken[1].got, expected[1]);
    // Guards against a run that moved too few bytes to exercise wrapping.
    EXPECT_GT(expected[0].size(), 100000u);
}

TEST(RxRing, ALappedReaderGetsTheNewestBytesOnceWhileTheOtherKeepsUp)
{
    RxRing ring;
    Taker terminal, monitor;
    std::vector<std::uint8_t> all;
    // Start near the end of the ring so that the appends wrap.
    std::vector<std::uint8_t> lead(8000, 7);
    // 8000 bytes leave the write position short of the ring's end, so later appends wrap. Both
    // readers then take them, and the results are cleared.
    ring.Append(lead.data(), 8000);
    ring.HandOff(RxRing::Terminal, terminal);
    ring.HandOff(RxRing::Monitor, monitor);
    terminal.got.clear();
    monitor.got.clear();
    // 100 chunks of 256 make 25600 bytes, several times around the ring; the monitor hands off
    // after each chunk, so it keeps up.
    for (int i = 0; i < 100; ++i) {
        std::vector<std::uint8_t> chunk(256);
        for (int j = 0; j < 256; ++j) chunk[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(i * 7 + j);
        ring.Append(chunk.data(), 256);
        all.insert(all.end(), chunk.begin(), chunk.end());
        ring.HandOff(RxRing::Monitor, monitor);  // keeps up
    }
    EXPECT_EQ(monitor.got, all);
    // The lapped terminal sees only the newest ring-size bytes pending.
    EXPECT_EQ(ring.pending(RxRing::Terminal), RxRing::kSize);
    EXPECT_EQ(ring.HandOff(RxRing::Terminal, terminal), RxRing::kSize);
    EXPECT_EQ(terminal.got, std::vector<std::uint8_t>(all.end() - RxRing::kSize, all.end()));
    // A second hand-off yields nothing, because the lapped bytes were handed over once.
    EXPECT_EQ(ring.HandOff(RxRing::Terminal, terminal), 0);  // once only
}

}  // namespace
}  // namespace pennix
