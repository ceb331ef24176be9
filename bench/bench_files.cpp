// Whole-file read and write at three sizes. Bytes processed are set, so the per-byte cost shows
// as a rate: it should stay about flat from 10 KB to 10 MB.
#include "files/modFileAccess.h"

#include "BenchTempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace pennix;

// A private temporary folder, removed when the benchmark ends.
using bench::TempFolder;

ByteBuffer sampleBytes(std::size_t size)
{
    ByteBuffer bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>("print('hello')\r\n"[i % 16]);
    return bytes;
}

void BM_FileReadAll(benchmark::State& state)
{
    const TempFolder folder;
    const std::string path = folder.path() + "/read.bin";
    const ByteBuffer bytes = sampleBytes(static_cast<std::size_t>(state.range(0)));
    if (FileWriteAll(path, bytes, bytes.size()) != 0) {
        state.SkipWithError("cannot write the sample file");
        return;
    }
    ByteBuffer buffer;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FileReadAll(path, buffer));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_FileReadAll)->Arg(10 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);

// Includes the fsync and rename that make the write safe: this is what a save costs. Timed on the
// wall clock, since most of it is waiting for the disk.
void BM_FileWriteAll(benchmark::State& state)
{
    const TempFolder folder;
    const std::string path = folder.path() + "/write.bin";
    const ByteBuffer bytes = sampleBytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        if (FileWriteAll(path, bytes, bytes.size()) != 0) {
            state.SkipWithError("write failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_FileWriteAll)->Arg(10 << 10)->Arg(1 << 20)->Arg(10 << 20)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
