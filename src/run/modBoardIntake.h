#pragma once
// Assembles a board's serial output into terminal lines and colours them by what they say: a
// "Traceback" line turns this and later lines red until the board reports "code.py |" again
// (green); other lines with "|" are status lines (white).

#include "run/TermCodes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pennix {

struct BoardLine {
    std::string text;     // without line end bytes, then CR LF
    TermColour colour = TermColour::Green;  // white, green or red
    bool traceback = false;
};

class modBoardIntake {
public:
    static constexpr int kLineMax = 2048;  // a longer line is handed on in pieces of this size

    // Takes `dataCnt` new bytes from the ring `ring` of `ringSize` bytes at `readPos`, advancing
    // `readPos` (wrapping). More than `ringSize` new bytes cannot all be in the ring: only the newest
    // `ringSize` are taken. A null ring, a size of 0 or below, a negative count or a read position
    // outside the ring takes nothing. Completed lines are appended to `out`. Returns bytes taken.
    int Take(const std::uint8_t* ring, int ringSize, int& readPos, int dataCnt, std::vector<BoardLine>& out);

    // The guards every reader of a ring applies before reading `dataCnt` new bytes at `readPos`:
    // returns 0 for a null ring, a size of 0 or below, a count of 0 or below or a position outside
    // the ring; for a count above the size, moves `readPos` past the overwritten bytes and returns
    // the size; else returns the count. The caller reads that many bytes from `readPos`, wrapping.
    static int RingReadCount(const std::uint8_t* ring, int ringSize, int& readPos, int dataCnt);

    // Colour state: 0 normal (green), 1 status (white), 2 error (red).
    int state() const noexcept { return state_; }
    void setState(int state) noexcept { state_ = state < 0 || state > 2 ? 0 : state; }
    std::uint32_t receivedBytes() const noexcept { return rxBytes_; }
    std::uint32_t receivedLines() const noexcept { return rxLines_; }
    void ResetCounts() noexcept { rxBytes_ = rxLines_ = 0; }

private:
    void Finish(std::vector<BoardLine>& out);

    std::string line_;
    int state_ = 0;
    std::uint32_t rxBytes_ = 0;
    std::uint32_t rxLines_ = 0;
};

}  // namespace pennix
