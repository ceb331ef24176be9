// Loading the settings file and writing one section, for the file a first start makes and for a
// 1 MB file padded with 20,000 unknown lines (which every write must carry along).
// Targets, read by eye: default load under 1 ms; a one-section write of the 1 MB file under 50 ms.
#include "settings/modIniFileJX.h"

#include "BenchTempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace pennix;

using bench::TempFolder;

constexpr const char* kNow = "Jan 02 2025 10:11:12";

// Makes the file of a first start in `folder`; with `padLines`, adds that many unknown lines,
// spread over an unknown section in the middle and the end of [General], up to about 1 MB.
bool makeSettingsFile(const std::string& folder, int padLines)
{
    Settings settings;
    modIniFileJX ini(settings);
    ini.IniFileLoad(folder, kNow);
    ini.IniFileCreate();
    ini.IniFileTick();
    ini.IniFileTick();
    if (padLines == 0) return ini.fileFound();
    std::string text;
    {
        std::ifstream in(ini.filePath(), std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string pad;
    for (int i = 0; i < padLines; ++i) pad += "Unknown" + std::to_string(i) + "=" + std::string(40, 'x') + "\r\n";
    const std::size_t half = pad.find("\r\n", pad.size() / 2) + 2;
    const std::size_t startup = text.find("\r\n[Startup]");
    text.insert(startup, "\r\n" + pad.substr(0, half));
    text += "\r\n[Plugin Data]\r\n" + pad.substr(half);
    std::ofstream out(ini.filePath(), std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

void BM_IniFileLoad(benchmark::State& state)
{
    const TempFolder folder;
    if (!makeSettingsFile(folder.path(), static_cast<int>(state.range(0)))) {
        state.SkipWithError("cannot make the settings file");
        return;
    }
    Settings settings;
    modIniFileJX ini(settings);
    for (auto _ : state) {
        ini.IniFileLoad(folder.path(), kNow);
        benchmark::DoNotOptimize(settings.General.DocNumMax);
    }
    state.SetLabel(state.range(0) == 0 ? "default file" : "1 MB, 20000 unknown lines");
}
BENCHMARK(BM_IniFileLoad)->Arg(0)->Arg(20000)->Unit(benchmark::kMicrosecond);

// What the main window pays after a move: read afresh, set five keys, write atomically.
void BM_IniFileWriteStartup(benchmark::State& state)
{
    const TempFolder folder;
    if (!makeSettingsFile(folder.path(), static_cast<int>(state.range(0)))) {
        state.SkipWithError("cannot make the settings file");
        return;
    }
    Settings settings;
    modIniFileJX ini(settings);
    ini.IniFileLoad(folder.path(), kNow);
    int x = 0;
    for (auto _ : state) {
        settings.Startup.Place.PosX = ++x % 1000;
        if (ini.IniFileWriteSections(kSecStartup) != 0) {
            state.SkipWithError("write failed");
            break;
        }
    }
    state.SetLabel(state.range(0) == 0 ? "default file" : "1 MB, 20000 unknown lines");
}
BENCHMARK(BM_IniFileWriteStartup)->Arg(0)->Arg(20000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
