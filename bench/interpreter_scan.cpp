// The interpreter scan over a PATH of 20 folders holding `files per folder` other files each, plus
// 10 fake interpreters: the whole scan (no child process) and its cost per folder entry, which
// should stay flat from 2,000 to 40,000 entries; the 40,000 case should stay well under 50 ms.
#include "run/modInterpreterSearch.h"

#include "BenchTempFolder.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

using namespace pennix;

constexpr int kFolders = 20;
constexpr int kInterpreters = 10;

void Touch(const std::string& path, mode_t mode)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd >= 0) {
        static const char kScript[] = "#!/bin/sh\necho 'Python 3.12.1'\n";
        [[maybe_unused]] const ssize_t written = ::write(fd, kScript, sizeof kScript - 1);
        ::close(fd);
    }
}

void BM_InterpreterScan(benchmark::State& state)
{
    const bench::TempFolder root;
    const int perFolder = static_cast<int>(state.range(0));
    std::string pathVariable;
    for (int f = 0; f < kFolders; ++f) {
        const std::string folder = root.path() + "/bin" + std::to_string(f);
        ::mkdir(folder.c_str(), 0755);
        for (int i = 0; i < perFolder; ++i) Touch(folder + "/tool" + std::to_string(i), 0755);
        pathVariable += (f ? ":" : "") + folder;
    }
    // Half the interpreters in the first folders, half in the last: the scan reads every folder.
    for (int i = 0; i < kInterpreters; ++i) {
        const int folder = i < kInterpreters / 2 ? i : kFolders - 1 - (i - kInterpreters / 2);
        Touch(root.path() + "/bin" + std::to_string(folder) + "/python3." + std::to_string(i), 0755);
    }
    const ScanPlaces places{pathVariable, "", false};
    std::size_t found = 0;
    for (auto _ : state) {
        const auto entries = ScanInterpreters(places);
        found = entries.size();
        benchmark::DoNotOptimize(entries.data());
    }
    if (found != kInterpreters) state.SkipWithError("the scan missed an interpreter");
    const double entries = static_cast<double>(kFolders) * perFolder + kInterpreters;
    state.counters["entries"] = entries;
    state.counters["ns_per_entry"] =
        benchmark::Counter(entries * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InterpreterScan)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
