// Standard-error decoding of a run: real tracebacks repeated, mixed with 1 MB lines that never
// end, fed in 64 KB chunks as the runner reads them. The rate should stay flat from 1 MB to
// 100 MB (nothing is scanned twice), and the bytes the decoder holds stay under its line limit.
#include "run/modErrorDecoding.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace pennix;

const char* const kTraceback =
    "Traceback (most recent call last):\n"
    "  File \"/home/ada/Pennix/Projects/run.py\", line 7, in <module>\n"
    "    print(divide(1, 0))\n"
    "          ^^^^^^^^^^^^\n"
    "  File \"/home/ada/Pennix/Projects/run.py\", line 3, in divide\n"
    "    return a / b\n"
    "           ~~^~~\n"
    "ZeroDivisionError: division by zero\n";

std::string StderrSample(std::size_t size)
{
    std::string out;
    out.reserve(size + 2 * 1024 * 1024);
    const std::string endless(1024 * 1024, 'x');
    while (out.size() < size) {
        // Mostly tracebacks, with an endless line (ended only by the next traceback) now and then.
        for (int i = 0; i < 2000 && out.size() < size; ++i) out += kTraceback;
        if (out.size() < size) out += endless;
    }
    out.resize(size);
    return out;
}

void BM_StreamDecoding(benchmark::State& state)
{
    const std::string input = StderrSample(static_cast<std::size_t>(state.range(0)));
    constexpr std::size_t kChunk = 64 * 1024;
    std::size_t held = 0;
    for (auto _ : state) {
        TracebackStreamDecoder decoder;
        for (std::size_t at = 0; at < input.size(); at += kChunk) {
            decoder.Feed(std::string_view(input).substr(at, kChunk));
            if (decoder.PendingBytes() > held) held = decoder.PendingBytes();
        }
        decoder.Finish();
        benchmark::DoNotOptimize(decoder.LineNumber());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    state.counters["held_bytes"] = static_cast<double>(held);
}
BENCHMARK(BM_StreamDecoding)->Arg(1 << 20)->Arg(100 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
