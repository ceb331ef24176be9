#pragma once
// The serial side's shared pieces: the baud-rate table the lists offer, the driver queue sizes, and
// the receive ring the connection manager fills and two readers (the Terminal and the serial
// monitor) drain.

#include <array>
#include <cstdint>
#include <string>

namespace pennix {

// The 14 rates, 300 to 921600; any index outside 0..13 gives 9600. With `wantText` the rate's text
// goes to `text` (when given), else `text` is emptied.
std::int32_t BaudRateByIndex(int index, bool wantText = false, std::string* text = nullptr);
// Index of the first table rate r with |rate - r| <= r / 10 (integer division), else -1.
int BaudRateIndex(std::int32_t rate);
constexpr int kBaudRateCount = 14;
constexpr int kBaudDefaultIndex = 4;  // 9600

// Driver queue sizes: 0 means the default, then clamped to 128..65536.
std::int32_t QueueSize(std::int32_t setting, std::int32_t defaultSize);
constexpr std::int32_t kQueueInDefault = 4096;
constexpr std::int32_t kQueueOutDefault = 1024;

// A circular store of the newest received bytes with two independent readers. Each reader has a
// read position and a pending count (bytes appended since it last took). A reader that falls more
// than the ring's size behind jumps to the oldest byte held with pending equal to the size: it gets
// the newest bytes, in order, once.
class RxRing {
public:
    static constexpr int kSize = 8192;
    enum Reader : int { Terminal = 0, Monitor = 1 };

    void Append(const std::uint8_t* data, int count);
    // Everything back to 0: positions, totals, both readers.
    void Reset();

    const std::uint8_t* data() const noexcept { return data_.data(); }
    int writePos() const noexcept { return writePos_; }
    std::uint32_t totalBytes() const noexcept { return totalBytes_; }
    int pending(Reader reader) const noexcept { return readers_[reader].pending; }
    int readPos(Reader reader) const noexcept { return readers_[reader].readPos; }

    // Hands the reader's pending bytes to `take(ring, size, ioReadPos, count)` (the Terminal's and the
    // monitor's pAddRxData) when there are any; the reader is then caught up. Returns the count
    // handed over (0 when none was pending).
    template <class Take>
    int HandOff(Reader reader, Take&& take)
    {
        ReaderState& r = readers_[reader];
        if (r.pending == 0) return 0;
        const int count = r.pending;
        int pos = r.readPos;
        take(data_.data(), kSize, pos, count);
        // Whatever the taker did with the position, the reader is now level with the writer.
        r.readPos = writePos_;
        r.pending = 0;
        return count;
    }

private:
    struct ReaderState {
        int readPos = 0;
        int pending = 0;
    };
    std::array<std::uint8_t, kSize> data_{};
    int writePos_ = 0;
    std::uint32_t totalBytes_ = 0;
    std::array<ReaderState, 2> readers_{};
};

}  // namespace pennix
