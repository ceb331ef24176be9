// Preferences from pShow to its first paint while the interpreter named in the settings takes five
// seconds to answer "--version". Target: under 100 ms; the window never waits for the answer.

#include "BenchTempFolder.h"
#include "platform/FileDialogs.h"
#include "settings/frmPreferences.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <benchmark/benchmark.h>

#include <fstream>

using namespace pennix;

namespace {

struct NoHost final : PreferencesHost {
    void WriteSettings(std::uint32_t) override {}
};

class PaintSpy final : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
};

void BM_PreferencesShowToFirstPaint_SlowInterpreter(benchmark::State& state)
{
    bench::TempFolder folder;
    const std::string python = folder.path() + "/python3";
    std::ofstream(python) << "#!/bin/sh\nsleep 5\necho 'Python 3.12.1'\n";
    ::chmod(python.c_str(), 0755);

    Settings settings;
    settings.General.PythonPath = python;
    settings.KeepAwake.Period = 60;
    settings.KeepAwake.KeyCode = "0x91";
    NoHost host;
    QtFileDialogs dialogs;
    frmPreferences window(settings, host, dialogs, MakeChildProcess);
    PaintSpy spy;
    window.installEventFilter(&spy);

    int waitingAtPaint = 0;
    int shows = 0;
    for (auto _ : state) {
        spy.painted = false;
        window.pShow(nullptr, 10, 10);
        QElapsedTimer limit;
        limit.start();
        while (!spy.painted && limit.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.PauseTiming();
        waitingAtPaint += window.versionQuery().running() ? 1 : 0;
        ++shows;
        window.close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    // 1: every first paint came while the interpreter was still being asked.
    state.counters["painted_before_answer"] = shows > 0 ? static_cast<double>(waitingAtPaint) / shows : 0;
}
BENCHMARK(BM_PreferencesShowToFirstPaint_SlowInterpreter)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
