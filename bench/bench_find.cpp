// A new search (count every match, select the first) over a 10 MB Python-like document with the
// gap in the middle, in MB/s: a plain six-letter term (target: at least 200 MB/s), with "?",
// without letter case, whole words, three mismatches, and the worst case, a 50-character near miss
// over repetitive text (target: at least 10 MB/s). Find Next (count, select) at 10 MB and 10 KB.
#include "editor/clsEditorBox.h"
#include "editor/modFind.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr std::size_t kTenMB = 10u * 1024 * 1024;

std::string PythonLike(std::size_t bytes)
{
    static const char* const kLines[] = {
        "class Shape(Base):\n",
        "    def area(self, radius):\n",
        "        value = compute(value, radius) + 1  # step\n",
        "        if value > limit:\n",
        "            return math.pi * radius * radius\n",
        "        print(\"result\", value, items[index])\n",
        "\n",
    };
    std::string text;
    text.reserve(bytes + 80);
    for (std::size_t i = 0; text.size() < bytes; ++i) text += kLines[i % 7];
    return text;
}

struct Doc {
    pennix::clsEditorBox doc;
    explicit Doc(const std::string& text)
    {
        doc.pInit(0, "", "find.py", pennix::EditorConfig{4, 0, 400});
        doc.pFileOpenSample(text, "find.py");
        doc.pSetCaretPtr(doc.pGetPosFromLineCol(doc.pGetContentExtents().lineCount / 2, 0));
        doc.pInsertText("x");
        doc.BfrTextDelete(-1);
    }
};

void NewSearch(benchmark::State& state, const std::string& text, const std::string& term, pennix::FindOptions options)
{
    Doc d(text);
    pennix::FindState find;
    find.term = term;
    find.options = options;
    pennix::FindResult r;
    for (auto _ : state) {
        r = d.doc.pFind(find, pennix::FindStep::New);
        benchmark::DoNotOptimize(r.result);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["matches"] = r.result;
}

const std::string& TenMB()
{
    static const std::string text = PythonLike(kTenMB);
    return text;
}

const std::string& Repetitive()
{
    static const std::string text(kTenMB, 'a');
    return text;
}

void BM_FindNew_Plain(benchmark::State& s) { NewSearch(s, TenMB(), "radius", {}); }
void BM_FindNew_Wildcard(benchmark::State& s) { NewSearch(s, TenMB(), "ra?i?s", {}); }
void BM_FindNew_MatchCase(benchmark::State& s) { NewSearch(s, TenMB(), "radius", {true, false, 0}); }
void BM_FindNew_NoCase(benchmark::State& s) { NewSearch(s, TenMB(), "RADIUS", {}); }
void BM_FindNew_WholeWord(benchmark::State& s) { NewSearch(s, TenMB(), "radius", {false, true, 0}); }
void BM_FindNew_ThreeMismatches(benchmark::State& s) { NewSearch(s, TenMB(), "radius", {false, false, 3}); }
void BM_FindNew_WorstNearMiss(benchmark::State& s) { NewSearch(s, Repetitive(), std::string(49, 'a') + "b", {}); }
void BM_FindNew_WorstNearMissThreeMismatches(benchmark::State& s)
{
    NewSearch(s, Repetitive(), std::string(46, 'a') + "bbbb", {false, false, 3});
}
BENCHMARK(BM_FindNew_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNew_Wildcard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNew_MatchCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNew_NoCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNew_WholeWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNew_ThreeMismatches)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNew_WorstNearMiss)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNew_WorstNearMissThreeMismatches)->Unit(benchmark::kMillisecond);

// Find Next: the count, the next match and its selection; the cost per MB at 10 KB and 10 MB.
void BM_FindNext(benchmark::State& state)
{
    const std::string text = PythonLike(static_cast<std::size_t>(state.range(0)));
    Doc d(text);
    pennix::FindState find;
    find.term = "radius";
    d.doc.pFind(find, pennix::FindStep::New);
    for (auto _ : state) benchmark::DoNotOptimize(d.doc.pFind(find, pennix::FindStep::Next).result);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_FindNext)->Arg(10 * 1024)->Arg(static_cast<std::int64_t>(kTenMB))->Unit(benchmark::kMicrosecond);

}  // namespace
