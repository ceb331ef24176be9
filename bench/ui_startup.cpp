// Start-up to the main window shown, against a bare Qt window shown the same way in the same run:
// what the program adds to the moment a beginner sees a window. Each window gets a throw-away home
// and program folder, and the settings file is written at the first start only.

#include "BenchTempFolder.h"
#include "app/frmWireDiagram.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace pennix;

namespace {

// Shows the window and lets Qt paint it, as the first frame a user sees.
void ShowAndPaint(QWidget& w)
{
    w.show();
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    w.repaint();
}

void StartupToShown(benchmark::State& state)
{
    bench::TempFolder folder;
    bench::UseAsHomeAndProgramFolder(folder.path());
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double, std::milli> pennix{0};
    std::chrono::duration<double, std::milli> bare{0};
    std::int64_t count = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        {
            frmWireDiagram w(frmWireDiagram::Timers::Manual);
            w.Form_Load();
            ShowAndPaint(w);
            pennix += Clock::now() - start;
        }
        start = Clock::now();
        {
            QWidget w;
            w.resize(800, 600);
            ShowAndPaint(w);
            bare += Clock::now() - start;
        }
        ++count;
    }
    if (count == 0) return;
    state.counters["pennix_ms"] = pennix.count() / static_cast<double>(count);
    state.counters["bare_ms"] = bare.count() / static_cast<double>(count);
    state.counters["pennix_over_bare"] = pennix.count() / std::max(1e-9, bare.count());
}
BENCHMARK(StartupToShown)->Unit(benchmark::kMillisecond);

}  // namespace
