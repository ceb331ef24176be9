// Colouring costs a user feels: a keystroke mid-document with its recolouring and the extents the
// scroll bars read, in a 5 KB and a 5 MB Python-like document (compare as a ratio), and one full
// colouring pass over 5 MB in MB/s (a load or an undo pays one).
#include "editor/LineIndex.h"
#include "editor/clsEditorBox.h"
#include "language/modEditorSyntaxColor.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace pennix;

// Python-like lines with CR ends: definitions, calls, strings, comments, numbers, brackets.
std::string pythonText(std::size_t size)
{
    static const char* const kLines[] = {
        "def scale(values, factor=2.5):",
        "    \"\"\"Return every value times factor.\"\"\"",
        "    result = [v * factor for v in values if v >= -1]  # keep the small ones",
        "    print('scaled', len(result), {\"n\": 10})",
        "    return result",
        "",
        "class Counter(object):",
        "    def __init__(self, start=0): self.count = start // 2",
        "for i in range(100): total += i ** 2 - 3.14",
    };
    std::string text;
    text.reserve(size + 100);
    for (std::size_t i = 0; text.size() < size; ++i) {
        text += kLines[i % std::size(kLines)];
        text += '\r';
    }
    text.resize(size);
    return text;
}

void openInMiddle(clsEditorBox& doc, std::size_t size)
{
    doc.pInit(0, "", "bench.py", EditorConfig{});
    doc.pFileOpenSample(pythonText(size), "bench.py");
    // The same kind of line in every size: the third of the nine-line pattern, the longest.
    const std::int32_t line = doc.pGetContentExtents().lineCount / 2 / 9 * 9 + 2;
    doc.pSetCaretPtr(doc.pGetPosFromLineCol(line, 8));
}

// The insertion with its line bookkeeping and recolouring, without the undo snapshot (a copy of
// the whole buffer, taken by every edit whatever its colouring).
void BM_InsertRecolourExtents(benchmark::State& state)
{
    clsEditorBox doc;
    openInMiddle(doc, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.BfrTextInsert("x"));
        benchmark::DoNotOptimize(doc.pGetContentExtents());
        // A line that reaches LineLenLimit refuses the keystroke: start a fresh one before that.
        if (doc.pGetLineLength(doc.pGetCaretLine()) >= 95) doc.BfrTextInsert("\r");
    }
}
BENCHMARK(BM_InsertRecolourExtents)->Arg(5 << 10)->Arg(5 << 20)->Unit(benchmark::kMicrosecond);

// The parts of that insertion, to show where a large document's time goes: recolouring the
// touched line, and keeping the line starts (the shift of later starts waits until needed).
void BM_RecolourOneLine(benchmark::State& state)
{
    clsEditorBox doc;
    openInMiddle(doc, static_cast<std::size_t>(state.range(0)));
    doc.BfrTextInsert("x");  // the gap sits mid-document, as while typing
    const auto size = static_cast<std::size_t>(doc.pGetBfrSize());
    std::vector<unsigned char> colors(doc.pGetColorBfr(), doc.pGetColorBfr() + size);
    const std::int32_t line = doc.pGetCaretLine();
    const std::int32_t from = doc.pGetPosFromLineCol(line, 0);
    const std::int32_t to = doc.pGetPosFromLineCol(line + 1, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(pEditorSyntaxColor_ColorLines({doc.pGetTextBfr(), size}, colors, from, to,
                                                               doc.pGetGapPtr(), doc.pGetPstGapPtr()));
        benchmark::DoNotOptimize(doc.pGetContentExtents());
    }
}
BENCHMARK(BM_RecolourOneLine)->Arg(5 << 10)->Arg(5 << 20)->Unit(benchmark::kMicrosecond);

void BM_LineStartsOnInsert(benchmark::State& state)
{
    const std::string text = pythonText(static_cast<std::size_t>(state.range(0)));
    LineIndex lines;
    lines.Rebuild({reinterpret_cast<const unsigned char*>(text.data()), text.size()});
    const std::int32_t pos = lines.LineStart(lines.LineCount() / 2) + 8;
    const unsigned char x = 'x';
    std::int32_t typed = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lines.Inserted(pos + typed, {&x, 1}));
        if (++typed == 60) {  // keep the line short, as BM_InsertRecolourExtents does
            lines.Deleted(pos, typed);
            typed = 0;
        }
    }
}
BENCHMARK(BM_LineStartsOnInsert)->Arg(5 << 10)->Arg(5 << 20)->Unit(benchmark::kMicrosecond);

// The whole keystroke as typing does it, undo snapshot included.
void BM_KeystrokeWithUndo(benchmark::State& state)
{
    clsEditorBox doc;
    openInMiddle(doc, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.pInsertText("x"));
        benchmark::DoNotOptimize(doc.pGetContentExtents());
        if (doc.pGetLineLength(doc.pGetCaretLine()) >= 95) doc.pInsertText("\r");
    }
}
BENCHMARK(BM_KeystrokeWithUndo)->Arg(5 << 10)->Arg(5 << 20)->Unit(benchmark::kMicrosecond);

// One full pass over a buffer holding the text with its gap in the middle, as a document has it.
void BM_FullColouringPass(benchmark::State& state)
{
    const std::string text = pythonText(static_cast<std::size_t>(state.range(0)));
    std::vector<unsigned char> bfr(text.begin(), text.end());
    bfr.insert(bfr.begin() + static_cast<std::ptrdiff_t>(bfr.size() / 2), 20, 0);
    std::vector<unsigned char> colors;
    const auto size = static_cast<std::int32_t>(bfr.size());
    const auto chars = static_cast<std::int32_t>(text.size());
    SyntaxExtents extents;
    pEditorSyntaxColor_Init();
    for (auto _ : state) {
        benchmark::DoNotOptimize(pEditorSyntaxColor_ColorBfr(bfr, size, chars, colors, &extents));
        benchmark::DoNotOptimize(extents);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * size);
}
BENCHMARK(BM_FullColouringPass)->Arg(5 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
