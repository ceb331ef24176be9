// The G-code parse on any bytes: every length, time and total finite and not negative, the totals
// the sums of the moves (within rounding), at most 32 errors, each on a line of the text with a
// printable text.

#include "FuzzCheck.h"
#include "gcode/modGCode.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Lines as the parse counts them: CR, a lone LF, and an unended last line.
std::int32_t LineCount(std::string_view text)
{
    std::int32_t lines = 0;
    bool open = false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\r' || (text[k] == '\n' && (k == 0 || text[k - 1] != '\r'))) {
            ++lines;
            open = false;
        } else if (text[k] != '\n') {
            open = true;
        }
    }
    return lines + (open ? 1 : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static pennix::GCodeResult r;  // reused, as the session reuses its result
    pennix::GCodeParse(text, r);
    double length = 0;
    double seconds = 0;
    for (const pennix::GCodeMove& m : r.moves) {
        FUZZ_CHECK(std::isfinite(m.length) && m.length >= 0);
        FUZZ_CHECK(std::isfinite(m.time) && m.time >= 0);
        length += m.length;
        seconds += m.time;
    }
    FUZZ_CHECK(std::isfinite(r.pathLength) && r.pathLength >= 0);
    FUZZ_CHECK(std::isfinite(r.pathSeconds) && r.pathSeconds >= 0);
    FUZZ_CHECK(std::fabs(r.pathLength - length) <= 1e-6 * (1 + length));
    FUZZ_CHECK(std::fabs(r.pathSeconds - seconds) <= 1e-6 * (1 + seconds));
    const std::int32_t errors = r.errors.GCodeErrorCount();
    FUZZ_CHECK(errors >= 0 && errors <= 32);
    const std::int32_t lines = LineCount(text);
    for (std::int32_t k = 0; k < errors; ++k) {
        const pennix::GCodeError* e = r.errors.GCodeErrorGet(k);
        FUZZ_CHECK(e != nullptr);
        FUZZ_CHECK(e->line >= 1 && e->line <= lines);
        for (const char c : e->text) FUZZ_CHECK(c >= 32 && c <= 126);
    }
    return 0;
}
