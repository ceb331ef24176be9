/*
 * Cuts a board's serial bytes, read from a caller's ring buffer, into coloured lines. Take guards
 * the read with RingReadCount, counts the bytes, and appends each byte to line_. Finish turns
 * line_ into a BoardLine at each LF or at kLineMax bytes. An unfinished line stays in line_
 * between calls, and state_ carries the colour on to later lines.
 */
#include "run/modBoardIntake.h"

#include <limits>

namespace pennix {

int modBoardIntake::RingReadCount(const std::uint8_t* ring, int ringSize, int& readPos, int dataCnt)
{
    if (ring == nullptr || ringSize <= 0 || dataCnt <= 0 || readPos < 0 || readPos >= ringSize) return 0;
    if (dataCnt > ringSize) {
        // The oldest bytes were overwritten in the ring already; reading them would repeat newer ones.
        readPos = static_cast<int>((static_cast<std::int64_t>(readPos) + (dataCnt - ringSize)) % ringSize);
        return ringSize;
    }
    return dataCnt;
}

int modBoardIntake::Take(const std::uint8_t* ring, int ringSize, int& readPos, int dataCnt, std::vector<BoardLine>& out)
{
    const int count = RingReadCount(ring, ringSize, readPos, dataCnt);
    if (count == 0) return 0;
    constexpr std::uint32_t top = std::numeric_limits<std::uint32_t>::max();
    const auto counted = static_cast<std::uint32_t>(dataCnt);
    // All dataCnt bytes are counted, lost ones included. An addition that would reach the uint32
    // maximum is skipped, so the count stops rather than wraps.
    rxBytes_ = counted >= top - rxBytes_ ? rxBytes_ : rxBytes_ + counted;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t b = ring[readPos];
        readPos = readPos + 1 == ringSize ? 0 : readPos + 1;
        line_ += static_cast<char>(b);
        if (b == '\n' || static_cast<int>(line_.size()) >= kLineMax) Finish(out);
    }
    return count;
}

void modBoardIntake::Finish(std::vector<BoardLine>& out)
{
    BoardLine line;
    line.text.reserve(line_.size() + 2);
    for (const char c : line_)
        if (c != '\r' && c != '\n' && c != '\0') line.text += c;
    line_.clear();
    if (rxLines_ < std::numeric_limits<std::uint32_t>::max()) ++rxLines_;
    // The order of tests decides the colour. A line holding both "Traceback" and "|" turns red,
    // and "code.py |" is tested before a bare "|". A line matching none keeps the previous state.
    if (line.text.find("Traceback") != std::string::npos) {
        state_ = 2;
        line.traceback = true;
    } else if (line.text.find("code.py |") != std::string::npos) {
        state_ = 0;
    } else if (line.text.find('|') != std::string::npos) {
        state_ = 1;
    }
    line.colour = state_ == 2 ? TermColour::Red : state_ == 1 ? TermColour::White : TermColour::Green;
    line.text += "\r\n";
    out.push_back(std::move(line));
}

}  // namespace pennix
