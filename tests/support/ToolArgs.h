#pragma once
// Command-line helpers shared by the test tools (editor_snapshot, toolpath_snapshot).

#include <cstdlib>

namespace pennix::test {

// A whole decimal integer within ±10^9; false (and `out` untouched) for anything else.
inline bool ParseInt(const char* text, int& out)
{
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!text[0] || *end || v < -1000000000L || v > 1000000000L) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace pennix::test
