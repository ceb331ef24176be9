// A small, forgiving G-code interpreter: turns a program text into moves and statistics for the
// toolpath viewer and the report. Every coordinate is an absolute position; modes such as units,
// planes or incremental positioning are not simulated.
#pragma once

#include "gcode/modGCodeErrors.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace pennix {

struct GCodeRow {
    std::string code;         // as written, e.g. "G54.1"
    std::int32_t number = 0;  // last three digits of the code, e.g. 541
    std::int32_t group = -1;  // -1 when the group field has no digit
    std::string description;
    char mark = 'N';          // kept, not used
};

// The 73-row table of known G codes, built once on first use.
const std::vector<GCodeRow>& GCodeTableBuild();
// The table row of a code number, or -1 (100 and negative numbers are never found).
std::int32_t GCodeCodeIndex(std::int32_t number) noexcept;

enum : std::int32_t { kMoveNone = 0, kMoveRapid = 1, kMoveLinear = 2, kMoveArcCw = 3, kMoveArcCcw = 4 };

struct GCodeMove {
    std::int32_t type = kMoveNone;
    float x = 0, y = 0, z = 0, i = 0, j = 0, f = 0;  // the state after the block
    float length = 0, time = 0;                      // time in seconds
};

struct GCodeResult {
    static constexpr std::size_t kListMax = 16;

    // Grows in blocks without moving what it holds: memory stays about one record per move.
    std::deque<GCodeMove> moves;
    // Each axis' smallest and largest written value; 10000 and -10000 while it has none.
    float xMin = 10000, xMax = -10000, yMin = 10000, yMax = -10000, zMin = 10000, zMax = -10000;
    float fMin = 10000, fMax = -10000;
    std::vector<float> feeds;          // distinct, in order of first appearance, at most 16
    std::vector<std::int32_t> speeds;  // likewise
    std::array<std::int32_t, 256> gCounts{};
    std::int32_t gLargest = -1;
    std::array<std::int32_t, 100> mCounts{};
    std::int32_t mLargest = -1;
    std::vector<std::int32_t> tableCalls;  // per table row
    std::int32_t commentLines = 0;
    double pathLength = 0;
    double pathSeconds = 0;
    modGCodeErrors errors;
};

// Parses a whole program (lines end with CR, LF or CR LF) into `out`, replacing what it held.
// Never fails: bad words become error entries or are ignored.
void GCodeParse(std::string_view text, GCodeResult& out);

// Round to the nearest integer, a half going to the even neighbour (2.5 -> 2, -2.5 -> -2).
double GCodeRoundHalfEven(double v) noexcept;

}  // namespace pennix
