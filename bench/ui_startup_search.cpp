// Start-up to the main window shown with an empty PythonPath (the first-start search begun right
// after the window shows, as main() does) against one with PythonPath set, in the same run: the
// search must not delay the window. The scan's own time to the stored path is shown beside it.
#include "BenchTempFolder.h"
#include "app/frmWireDiagram.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

using namespace pennix;

namespace {

void StartupWithAndWithoutPythonPath(benchmark::State& state)
{
    bench::TempFolder folder;
    bench::UseAsHomeAndProgramFolder(folder.path());
    const std::string ini = folder.path() + "/app/Pennix.ini";
    const char* path = std::getenv("PATH");
    const ScanPlaces places{path ? path : "", folder.path() + "/home", true};
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double, std::milli> empty{0}, set{0}, scan{0};
    std::int64_t count = 0;
    {
        // The first window of the process loads fonts and styles: it is timed for neither side.
        frmWireDiagram warm(frmWireDiagram::Timers::Manual);
        warm.Form_Load();
        warm.show();
        QApplication::processEvents();
    }
    for (auto _ : state) {
        // Turns about, so neither side always comes first.
        const bool first = (count % 2) == 0;
        for (const bool withPath : {first, !first}) {
            {
                std::ofstream out(ini, std::ios::trunc);
                out << "[General]\r\nPythonPath=" << (withPath ? "/usr/bin/python3" : "") << "\r\n";
            }
            const auto start = Clock::now();
            frmWireDiagram w(frmWireDiagram::Timers::Manual);
            w.Form_Load();
            w.show();
            QCoreApplication::sendPostedEvents();
            QApplication::processEvents();
            w.repaint();
            // What main() does once the window is shown.
            w.session().interpreterSearch().pBeginFirstStartSearch(places);
            const auto shown = Clock::now();
            (withPath ? set : empty) += shown - start;
            if (!withPath) {
                while (w.session().interpreterSearch().firstStartPending()) {
                    w.session().pTick100ms();
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
                scan += Clock::now() - shown;
            }
        }
        ++count;
    }
    if (count == 0) return;
    const double n = static_cast<double>(count);
    state.counters["empty_path_shown_ms"] = empty.count() / n;
    state.counters["set_path_shown_ms"] = set.count() / n;
    state.counters["empty_over_set"] = empty.count() / std::max(1e-9, set.count());
    state.counters["scan_to_stored_ms"] = scan.count() / n;
}
BENCHMARK(StartupWithAndWithoutPythonPath)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
