// The outline scan of a 50,000-line program with 5,000 classes and functions, the gap in the
// middle as after editing there (target: under 10 ms).
#include "editor/clsEditorBox.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string OutlineProgram()
{
    std::string text;
    for (int i = 0; i < 5000; ++i) {
        text += i % 2 ? "class Shape" + std::to_string(i) + "(Base):\n" : "    def area" + std::to_string(i) + "(self, r):\n";
        for (int j = 0; j < 9; ++j) text += "        value = compute(value, r) + 1  # step\n";
    }
    return text;
}

void BM_OutlineScan(benchmark::State& state)
{
    pennix::clsEditorBox doc;
    doc.pInit(0, "", "outline.py", pennix::EditorConfig{4, 200, 400});
    const std::string text = OutlineProgram();
    doc.pFileOpenSample(text, "outline.py");
    doc.pSetCaretPtr(doc.pGetPosFromLineCol(25000, 0));
    doc.pInsertText("x");
    doc.BfrTextDelete(-1);
    for (auto _ : state) benchmark::DoNotOptimize(doc.pGetOutlineItemNum());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["lines"] = static_cast<double>(doc.pGetContentExtents().lineCount);
}
BENCHMARK(BM_OutlineScan)->Unit(benchmark::kMillisecond);

}  // namespace
