// The Terminal under load: a real run flooding it with output (wall time, the largest gap between
// ticks of a 15 ms interface timer, peak memory), and the cost of a redraw and a hit-test with the
// store at its cap against a store of 100 lines.
#include "platform/ChildProcess.h"
#include "run/frmTerminal.h"
#include "run/modShell.h"
#include "settings/SettingsRecord.h"

#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
// Both the flooded run and the raw baseline start this interpreter, so the two times compare the
// same child.
constexpr const char* kPython = "/usr/bin/python3";

// 100 MB of 80-character lines, one print each.
const std::vector<std::string> kFloodArgs = {"-u", "-c", "l = 'x' * 79\nfor _ in range(1310720): print(l)\n"};

// Peak resident memory in kB, read from the VmHWM line; std::stol skips the padding after the
// colon and stops at " kB". Gives -1 if the line is absent.
long vmHwmKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// Writing "5" to clear_refs resets the kernel's peak-RSS mark, so a later VmHWM reading covers
// only what follows.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Joins the shell to the Terminal: output and status go to the window, the shell drives the poll
// timer, and the end of the run quits the event loop that BM_TerminalFlood is waiting in.
class Adapter final : public pennix::ShellTerminal, public pennix::RunEvents {
public:
    Adapter(pennix::frmTerminal& t, QTimer& poll, QEventLoop& loop) : t_(t), poll_(poll), loop_(loop) {}
    bool TerminalShown() const override { return true; }
    void pUpdate(const std::string& text, pennix::TermKind kind) override { t_.pUpdate(text, kind); }
    void pUpdateRunStatus(const std::string& s) override { t_.pUpdateRunStatus(s); }
    // A positive interval starts or restarts the poll timer at that period; zero or less stops it,
    // which ends pipe polling.
    void pTaskTimerSet(int ms) override { ms > 0 ? poll_.start(ms) : poll_.stop(); }
    void RunEnded(pennix::RunEnd, bool) override { loop_.quit(); }

private:
    pennix::frmTerminal& t_;
    QTimer& poll_;
    QEventLoop& loop_;
};

// The baseline for wall_over_raw: the same flood read by the runner's own Read with no Terminal
// behind it, timed from before Start so child start-up counts on both sides.
double rawDrainSeconds()
{
    auto child = pennix::MakeChildProcess();
    const auto start = Clock::now();
    if (child->Start(kPython, kFloodArgs, pennix::ChildStdin::DevNull) != 0) return -1;
    std::string chunk;
    for (;;) {
        chunk.clear();
        const std::int64_t n = child->Read(pennix::ChildStream::Stdout, chunk, std::size_t{1} << 20);
        if (n < 0) break;
        if (n == 0) child->WaitReadable(100);
    }
    while (!child->Exited()) child->WaitReadable(5);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Order matters: the peak is reset before the starting mark is taken, the tick clock is reset just
// before the UI timer starts so process start-up is not counted as a gap, and loop.exec() returns
// only through RunEnded.
void BM_TerminalFlood(benchmark::State& state)
{
    for (auto _ : state) {
        pennix::Settings settings;
        settings.Terminal.Place.Width = 600;
        settings.Terminal.Place.Height = 600;
        pennix::modTerminalFeed feed(settings);
        pennix::frmTerminal term(settings, feed);
        term.pShow(nullptr);
        QTimer poll;
        QEventLoop loop;
        Adapter adapter(term, poll, loop);
        pennix::modShell shell(pennix::MakeChildProcess, adapter);
        shell.addListener(&adapter);
        QObject::connect(&poll, &QTimer::timeout, [&] { shell.pShell_PollPipes(); });

        QTimer ui;
        auto lastTick = Clock::now();
        double maxGapMs = 0;
        QObject::connect(&ui, &QTimer::timeout, [&] {
            const auto now = Clock::now();
            maxGapMs = std::max(maxGapMs, std::chrono::duration<double, std::milli>(now - lastTick).count());
            lastTick = now;
        });
        resetPeak();
        const long startKb = vmHwmKb();
        const auto start = Clock::now();
        if (shell.pShell_RunProcess(kPython, kFloodArgs) != 0) {
            state.SkipWithError("python3 did not start");
            // Leaves the benchmark loop, so no counters are set for this iteration.
            break;
        }
        lastTick = Clock::now();
        ui.start(15);
        loop.exec();
        ui.stop();
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        shell.removeListener(&adapter);
        // Runs after the listener is removed, so the Terminal takes no part in the baseline drain.
        const double raw = rawDrainSeconds();
        state.counters["wall_s"] = wall;
        state.counters["raw_read_s"] = raw;
        state.counters["wall_over_raw"] = raw > 0 ? wall / raw : 0;
        state.counters["max_tick_gap_ms"] = maxGapMs;
        state.counters["peak_over_start_MB"] = static_cast<double>(vmHwmKb() - startKb) / 1024.0;
        state.counters["store_MB"] = static_cast<double>(term.store().textLength()) / (1 << 20);
    }
}
BENCHMARK(BM_TerminalFlood)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg 0: 100 lines; arg 1: the store filled to its cap.
void fill(pennix::frmTerminal& term, bool toCap)
{
    const std::string line(79, 'z');
    if (!toCap) {
        for (int i = 0; i < 100; ++i) term.store().pAddText(line + "\n", pennix::TermColour::Green, pennix::TermScroll::ToEnd);
        return;
    }
    std::string block;
    for (int i = 0; i < 1000; ++i) block += line + "\n";
    while (static_cast<std::size_t>(term.store().textLength()) + block.size() < pennix::clsTermText::kCapBytes)
        term.store().pAddText(block, pennix::TermColour::Green, pennix::TermScroll::ToEnd);
}

// Redraw cost for the window as a whole, drawn into an image of its own size.
void BM_TerminalRedraw(benchmark::State& state)
{
    pennix::Settings settings;
    settings.Terminal.Place.Width = 600;
    settings.Terminal.Place.Height = 800;
    pennix::modTerminalFeed feed(settings);
    pennix::frmTerminal term(settings, feed);
    term.pShow(nullptr);
    fill(term, state.range(0) != 0);
    // Brings the scroll state up to date with the filled store before timing, so every render
    // draws the same view.
    term.pTermViewScrollsUpdate();
    QImage image(term.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        term.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
    state.counters["lines"] = static_cast<double>(term.store().lineCount());
}
BENCHMARK(BM_TerminalRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The window is not shown here: only the store's hit-test and visible-run lookup are timed.
void BM_TerminalHitTest(benchmark::State& state)
{
    pennix::Settings settings;
    settings.Terminal.Place.Width = 600;
    settings.Terminal.Place.Height = 800;
    pennix::modTerminalFeed feed(settings);
    pennix::frmTerminal term(settings, feed);
    fill(term, state.range(0) != 0);
    int y = 0;
    for (auto _ : state) {
        // y cycles through 40 rows 15 pixels apart, from 23 to 23 + 39 × 15 = 608, at a fixed x of
        // 200.
        benchmark::DoNotOptimize(term.store().pHitTest(200, 23 + (y++ % 40) * 15));
        benchmark::DoNotOptimize(term.store().VisibleRuns());
    }
    state.counters["lines"] = static_cast<double>(term.store().lineCount());
}
BENCHMARK(BM_TerminalHitTest)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
