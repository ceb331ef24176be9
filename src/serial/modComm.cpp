/*
 * Maps baud-list indices to rates and back, sizes the driver queues, and keeps the receive ring.
 * Append writes only the newest bytes, wrapping at the end of the buffer, then adds the count to
 * each reader's pending total; a reader pushed past the ring's size jumps to the oldest byte still
 * held. Reset returns positions, the total and both readers to zero.
 */
#include "serial/modComm.h"

#include <algorithm>
#include <cstring>

namespace pennix {

namespace {

constexpr std::array<std::int32_t, kBaudRateCount> kRates = {300,   1200,  2400,   4800,   9600,   14400,  19200,
                                                             28800, 38400, 57600, 115200, 230400, 460800, 921600};

}  // namespace

// Index 10 gives 115200 and, with wantText and a text pointer, the string "115200".
std::int32_t BaudRateByIndex(int index, bool wantText, std::string* text)
{
    const std::int32_t rate = index >= 0 && index < kBaudRateCount ? kRates[static_cast<std::size_t>(index)] : 9600;
    if (text != nullptr) *text = wantText ? std::to_string(rate) : std::string();
    return rate;
}

// Each rate matches within a tenth of itself, so 110000 matches 115200 (off by 5200, within 11520)
// at index 10, while 100000 matches nothing and gives -1. The 64-bit difference cannot overflow,
// even for extreme rates.
int BaudRateIndex(std::int32_t rate)
{
    for (int i = 0; i < kBaudRateCount; ++i) {
        const std::int64_t r = kRates[static_cast<std::size_t>(i)];
        const std::int64_t diff = static_cast<std::int64_t>(rate) - r;
        if ((diff < 0 ? -diff : diff) <= r / 10) return i;
    }
    return -1;
}

// A setting of 0 with default 4096 gives 4096; 100 gives 128; 100000 gives 65536; a negative
// setting also gives 128.
std::int32_t QueueSize(std::int32_t setting, std::int32_t defaultSize)
{
    const std::int32_t size = setting == 0 ? defaultSize : setting;
    return std::clamp<std::int32_t>(size, 128, 65536);
}

void RxRing::Append(const std::uint8_t* data, int count)
{
    // An empty or null append leaves the total and both readers untouched.
    if (data == nullptr || count <= 0) return;
    totalBytes_ += static_cast<std::uint32_t>(count);
    // Only the newest kSize bytes of a larger append can be held.
    const int skip = count > kSize ? count - kSize : 0;
    // With writePos_ 0 and count 10000, skip is 1808; writePos_ moves to 1808, and the copy fills
    // 1808..8191 and then 0..1807, ending at 1808, where writing all 10000 bytes would also end.
    if (skip > 0) writePos_ = (writePos_ + skip) % kSize;
    const std::uint8_t* from = data + skip;
    int left = count - skip;
    while (left > 0) {
        // The chunk stops at the buffer's end, so memcpy never writes past data_; the rest wraps
        // to index 0.
        const int chunk = std::min(left, kSize - writePos_);
        std::memcpy(data_.data() + writePos_, from, static_cast<std::size_t>(chunk));
        writePos_ = (writePos_ + chunk) % kSize;
        from += chunk;
        left -= chunk;
    }
    for (ReaderState& r : readers_) {
        // With pending 8000 and count 500, behind is 8500, over 8192, so the reader is lapped:
        // pending becomes 8192 and readPos becomes writePos_.
        const std::int64_t behind = static_cast<std::int64_t>(r.pending) + count;
        if (behind > kSize) {
            // Lapped: the oldest byte still held is the one the writer will overwrite next.
            r.pending = kSize;
            r.readPos = writePos_;
        } else {
            r.pending = static_cast<int>(behind);
        }
    }
}

void RxRing::Reset()
{
    writePos_ = 0;
    totalBytes_ = 0;
    readers_ = {};
}

}  // namespace pennix
