// The document's costs a user feels: one typed character (undo snapshot, insertion, line
// bookkeeping) in a small and a large document, opening a large file, and one Undo. Compare the
// 10 KB and 1 MB keystrokes as a ratio; 26 MB is the largest G-code program that must stay usable.
#include "editor/clsEditorBox.h"

#include "BenchTempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace pennix;

using bench::TempFolder;

// G-code-like lines with CR LF ends, a tab now and then and, every 500 lines, one too long for the
// split length, so a load does all of its steps.
std::string programText(std::size_t size)
{
    std::string text;
    text.reserve(size + 400);
    for (std::size_t line = 0; text.size() < size; ++line) {
        if (line % 500 == 499)
            text += std::string(250, 'L') + "\r\n";
        else if (line % 50 == 0)
            text += "\t(tool change)\r\n";
        else
            text += "G1 X" + std::to_string(line % 1000) + ".125 Y" + std::to_string(line % 777) + ".5 F1200\r\n";
    }
    text.resize(size);
    return text;
}

void openInMiddle(clsEditorBox& doc, std::size_t size)
{
    doc.pInit(0, "", "bench.nc", EditorConfig{});
    doc.pFileOpenSample(programText(size), "bench.nc");
    doc.pSetCaretPtr(doc.pGetPosFromLineCol(doc.pGetContentExtents().lineCount / 2, 3));
}

void BM_TypeOneCharacter(benchmark::State& state)
{
    clsEditorBox doc;
    openInMiddle(doc, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.pInsertText("x"));
        // A line that reaches LineLenLimit refuses the keystroke: start a fresh one before that.
        if (doc.pGetLineLength(doc.pGetCaretLine()) >= 95) doc.pInsertText("\r");
    }
    state.counters["undo_snapshots"] = doc.pGetUndoCount();
}
BENCHMARK(BM_TypeOneCharacter)->Arg(10 << 10)->Arg(1 << 20)->Arg(26 << 20)->Unit(benchmark::kMicrosecond);

void BM_OpenFile(benchmark::State& state)
{
    const TempFolder folder;
    const std::string path = folder.path() + "/program.nc";
    const std::string text = programText(static_cast<std::size_t>(state.range(0)));
    if (FileWriteAll(path, reinterpret_cast<const unsigned char*>(text.data()), text.size()) != 0) {
        state.SkipWithError("cannot write the sample file");
        return;
    }
    clsEditorBox doc;
    doc.pInit(0, path, "program.nc", EditorConfig{});
    for (auto _ : state) benchmark::DoNotOptimize(doc.pFileOpen(path));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_OpenFile)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

void BM_UndoOneEdit(benchmark::State& state)
{
    clsEditorBox doc;
    openInMiddle(doc, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        doc.pInsertText("x");
        state.ResumeTiming();
        benchmark::DoNotOptimize(doc.pUndo());
    }
}
BENCHMARK(BM_UndoOneEdit)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace
