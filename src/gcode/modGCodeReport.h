// The texts a parse is reported with: the six-line statistics summary at the top of the toolpath
// viewer and the list of G codes with their call counts. Numbers go through std::to_chars, so the
// user's locale never changes a character.
#pragma once

#include "gcode/modGCode.h"

#include <string>

namespace pennix {

// `v` with `decimals` places through std::to_chars (never the locale); a value that rounds to zero
// has no sign, and one that is not finite reads as 0.
void GCodeAppendFixed(std::string& out, double v, int decimals);

// Six lines joined by CR LF (none after the last): extents, feeds with path length and time, speeds,
// feeds, the G numbers below 256 used, the M numbers used.
std::string GCodeSummaryText(const GCodeResult& result);

// Code-list options.
enum : int { kGCodeListUsed = 0, kGCodeListAll = 1 };
inline constexpr const char* kGCodeListOptionTexts[2] = {"Show only G Codes used in file.", "Show all G Codes."};

// The table rows called in the program (option 0) or all of them (option 1; any other value reads
// as 0), one per line ending with CR LF; "" when no row is included.
std::string GCodeCodeListText(const GCodeResult& result, int option);

}  // namespace pennix
