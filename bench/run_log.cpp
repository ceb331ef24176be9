// One run-log entry, the whole-file write (temporary file and rename) included, on a 1 KB and a
// 1 MB diary. The 1 MB case should stay well under 20 ms.
#include "run/modCodeRunLog.h"

#include "BenchTempFolder.h"
#include "files/modFileAccess.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace pennix;

void BM_RunLogAppend(benchmark::State& state)
{
    const bench::TempFolder folder;
    const LocalTime now{2026, 12, 5, 15, 45};
    std::string diary;
    const std::string entry = "03:45P  test.py  CharCnt=120\r\n        division by zero\r\n          x = 1/0\r\n";
    while (diary.size() < static_cast<std::size_t>(state.range(0))) diary += entry;
    const std::string path = folder.path() + "/" + RunLogFileName("ada", now);
    if (FileWriteAll(path, reinterpret_cast<const unsigned char*>(diary.data()), diary.size()) != 0) {
        state.SkipWithError("cannot write the sample log");
        return;
    }
    modCodeRunLog log([now] { return now; }, [&folder] { return folder.path(); }, "ada");
    log.pCodeRunLog_Add(RunLogKind::CodeRunStart, "test.py", 120);
    for (auto _ : state) benchmark::DoNotOptimize(log.pCodeRunLog_Add(RunLogKind::CodeRunOk, {}, -1));
    if (!log.lastWriteError().empty()) state.SkipWithError(log.lastWriteError().c_str());
}
BENCHMARK(BM_RunLogAppend)->Arg(1024)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
