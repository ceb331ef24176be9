// The G-code parse on a generated milling program of 10,000, 100,000 and 1,000,000 lines (CR LF,
// about 26 bytes a line): lines/s and MB/s for parse and interpret together, which should stay
// within 1.5x from the smallest to the largest size, and the bytes allocated per move, which
// should be flat and small. PENNIX_BENCH_NC names a file to time the same way, so another parser
// can be compared on the same bytes.
#include "GCodeMillingProgram.h"
#include "gcode/modGCode.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <string>

namespace {

std::atomic<bool> g_counting{false};
std::atomic<std::size_t> g_allocated{0};

}  // namespace

// Counts what is allocated while a measured parse runs; otherwise only forwards.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    if (g_counting.load(std::memory_order_relaxed)) g_allocated.fetch_add(size, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace pennix;
using pennix::bench::MillingProgram;

void Measure(benchmark::State& state, const std::string& text, std::int64_t lines)
{
    GCodeResult result;
    for (auto _ : state) {
        GCodeParse(text, result);
        benchmark::DoNotOptimize(result.pathLength);
    }
    state.SetItemsProcessed(state.iterations() * lines);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    // One fresh parse, counted: what the result holds grows with the moves and nothing else.
    GCodeResult fresh;
    g_allocated = 0;
    g_counting = true;
    GCodeParse(text, fresh);
    g_counting = false;
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["moves"] = static_cast<double>(fresh.moves.size());
    state.counters["bytes_per_line"] = static_cast<double>(text.size()) / static_cast<double>(lines);
    state.counters["alloc_per_move"] =
        fresh.moves.empty() ? 0.0 : static_cast<double>(g_allocated.load()) / static_cast<double>(fresh.moves.size());
}

void BM_GCodeParse(benchmark::State& state)
{
    const auto lines = static_cast<int>(state.range(0));
    const std::string text = MillingProgram(lines);
    Measure(state, text, lines);
}
BENCHMARK(BM_GCodeParse)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_GCodeParseFile(benchmark::State& state)
{
    const char* path = std::getenv("PENNIX_BENCH_NC");
    std::ifstream in(path ? path : "", std::ios::binary);
    if (!in) {
        state.SkipWithError("PENNIX_BENCH_NC names no readable file");
        for (auto _ : state) {}
        return;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::int64_t lines = 0;
    for (std::size_t k = 0; k < text.size(); ++k)
        if (text[k] == '\n' || (text[k] == '\r' && (k + 1 == text.size() || text[k + 1] != '\n'))) ++lines;
    if (!text.empty() && text.back() != '\n' && text.back() != '\r') ++lines;
    Measure(state, text, lines);
}

}  // namespace

int RegisterFileBenchmark = [] {
    if (std::getenv("PENNIX_BENCH_NC"))
        benchmark::RegisterBenchmark("BM_GCodeParseFile", BM_GCodeParseFile)->Unit(benchmark::kMillisecond);
    return 0;
}();
