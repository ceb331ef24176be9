// The terminal's text store under adds, clears, resizes, scrolling and mouse selection decoded
// from the input. A store with room for everything must hold exactly the cleaned text (CR LF and
// LF as CR, TAB and 32..126 kept); a small store fed the same must hold a tail of it that starts
// at a line start (or inside one over-long line); both keep their lines, view and selection in
// range.

#include "FuzzCheck.h"
#include "run/clsTermText.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using pennix::clsTermText;

void CheckStore(const clsTermText& t)
{
    const std::string_view text = t.text();
    for (const char c : text) FUZZ_CHECK(c == '\t' || c == '\r' || (c >= 32 && c <= 126));
    const auto lineEnds = static_cast<std::int64_t>(std::count(text.begin(), text.end(), '\r'));
    FUZZ_CHECK(t.lineCount() == lineEnds);
    FUZZ_CHECK(t.firstVisibleLine() >= 0 && t.firstVisibleLine() <= std::max<std::int64_t>(0, t.scrollMax()));
    FUZZ_CHECK(t.selectionStart() >= 0 && t.selectionStart() <= t.selectionEnd());
    FUZZ_CHECK(t.selectionEnd() <= t.textLength());
    int cols = 0;
    int lines = 0;
    t.pGetViewColsAndLines(cols, lines);
    for (const pennix::TermDrawRun& run : t.VisibleRuns()) {
        FUZZ_CHECK(run.row >= 0 && run.row <= lines + 1);
        FUZZ_CHECK(run.column >= 0 && run.text.size() <= static_cast<std::size_t>(clsTermText::kRunMax));
    }
    const std::string copied = t.pClipboardCopyAll();
    FUZZ_CHECK(copied.size() == text.size() + static_cast<std::size_t>(lineEnds));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // FUZZ_TRACE=1 prints the view after each step, for reading a finding.
    static const bool trace = std::getenv("FUZZ_TRACE") != nullptr;
    clsTermText big;
    clsTermText small(512);
    std::string expected;  // what `big` must hold
    bool lastCR = false;
    std::size_t at = 0;
    auto byte = [&] { return at < size ? data[at++] : std::uint8_t{0}; };
    for (int steps = 0; at < size && steps < 300; ++steps) {
        const std::uint8_t op = byte();
        switch (op % 6) {
        case 0:
        case 1: {
            const std::size_t n = std::min<std::size_t>(byte(), size - at);
            const std::string_view chunk(reinterpret_cast<const char*>(data) + at, n);
            at += n;
            const auto colour = static_cast<pennix::TermColour>(1 + op / 6 % 4);
            const auto scroll = op & 0x80 ? pennix::TermScroll::ToEnd : pennix::TermScroll::Keep;
            big.pAddText(chunk, colour, scroll);
            small.pAddText(chunk, colour, scroll);
            for (const char c : chunk) {
                const bool cr = c == '\r';
                if (c == '\n') {
                    if (!lastCR) expected.push_back('\r');
                } else if (cr || c == '\t' || (c >= 32 && c <= 126)) {
                    expected.push_back(c);
                }
                lastCR = cr;  // a dropped byte between a CR and a LF parts them
            }
            break;
        }
        case 2:
            big.pClear();
            small.pClear();
            expected.clear();
            lastCR = false;
            break;
        case 3: {
            const int w = byte() * 4;
            const int h = byte() * 4;
            big.pFormResize(w, h);
            small.pFormResize(w, h);
            break;
        }
        case 4: {
            const double v = static_cast<double>(static_cast<std::int8_t>(byte())) * 3.5;
            big.pScrollEvent(v);
            small.pScrollEvent(v);
            big.pMouseScrollWheel(op & 0x40 ? 1 : -1);
            break;
        }
        default: {
            const int x = byte() * 3;
            const int y = byte() * 3;
            const int x2 = byte() * 3;
            const int y2 = byte() * 3;
            for (clsTermText* t : {&big, &small}) {
                t->pMouseDown(pennix::TermMouseButton::Left, op & 0x40 ? pennix::TermShift::Held : pennix::TermShift::None, x, y);
                t->pMouseMove(x2, y2);
                t->pMouseUp(x2, y2);
                const std::string sel = t->pClipboardCopy();
                FUZZ_CHECK(sel.size() <= 2 * static_cast<std::size_t>(t->textLength()));
            }
            break;
        }
        }
        if (trace) {
            for (const clsTermText* t : {&big, &small}) {
                int c = 0, l = 0;
                t->pGetViewColsAndLines(c, l);
                std::fprintf(stderr, "op %d: lines %lld first %lld max %lld view %d\n", op % 6, static_cast<long long>(t->lineCount()),
                             static_cast<long long>(t->firstVisibleLine()), static_cast<long long>(t->scrollMax()), l);
            }
        }
        FUZZ_CHECK(big.text() == expected);
        CheckStore(big);
        CheckStore(small);
        FUZZ_CHECK(small.textLength() <= 512);
        const std::string_view tail = small.text();
        FUZZ_CHECK(tail.size() <= expected.size() &&
                   std::string_view(expected).substr(expected.size() - tail.size()) == tail);
    }
    return 0;
}
