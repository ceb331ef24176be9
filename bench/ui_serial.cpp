// The serial path at speed and at rest, with the real connection manager and termios port on a
// pseudo terminal and a shown Terminal offscreen, ticked every 10 ms by a real timer:
// - SerialMbit: a thread writes 100,000 bytes/s (1 Mbit/s on the line) of board lines; reports
//   whether every byte arrived in order (count and checksum), the largest backlog waiting in the
//   driver at a tick, the ticks that found the driver's queue full, and the largest gap between
//   ticks.
// - SerialIdle: CPU share of one core with a silent open port, and with none.
// Durations: PENNIX_BENCH_SERIAL_SECONDS (default 3; 10 for the full figure) and
// PENNIX_BENCH_IDLE_SECONDS (default 3; 30 for the full figure).

#include "BenchTempFolder.h"
#include "platform/SerialPort.h"
#include "run/frmTerminal.h"
#include "run/modTerminalFeed.h"
#include "serial/modCommManager.h"
#include "settings/SettingsRecord.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace pennix;

namespace {

using Clock = std::chrono::steady_clock;

double EnvSeconds(const char* name, double fallback)
{
    const char* v = std::getenv(name);
    const double s = v != nullptr ? std::atof(v) : 0;
    return s > 0 ? s : fallback;
}

double CpuSeconds()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Pty {
    int master = -1;
    std::string slave;
    Pty()
    {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ::grantpt(master);
        ::unlockpt(master);
        slave = ::ptsname(master);
        termios t{};
        ::tcgetattr(master, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(master, TCSANOW, &t);
    }
    ~Pty() { ::close(master); }
};

// Hands the bytes on to the real Terminal, summing what passes on the way.
struct CountingTerminal : CommTerminal {
    frmTerminal& terminal;
    std::uint64_t bytes = 0;
    std::uint64_t sum = 1469598103934665603ull;
    explicit CountingTerminal(frmTerminal& t) : terminal(t) {}
    bool CommTerminalShown() const override { return terminal.shownMark(); }
    void pUpdateComStatus(const std::string& s, std::uint32_t c, int b) override { terminal.pUpdateComStatus(s, c, b); }
    int pAddRxData(const std::uint8_t* ring, int size, int& pos, int count) override
    {
        for (int i = 0, p = pos; i < count; ++i, p = (p + 1) % size) sum = (sum ^ ring[p]) * 1099511628211ull;
        bytes += static_cast<std::uint64_t>(count);
        return terminal.pAddRxData(ring, size, pos, count);
    }
};

struct Rig {
    bench::TempFolder folder;
    Settings settings;
    modTerminalFeed feed{settings};
    std::unique_ptr<frmTerminal> terminal;
    modCommManager comm{settings, nullptr};
    std::unique_ptr<CountingTerminal> counting;
    QTimer tick;
    Rig()
    {
        bench::UseAsHomeAndProgramFolder(folder.path());
        settings.CircuitPython.Baud = 115200;
        settings.Terminal.Docking = 0;
        terminal = std::make_unique<frmTerminal>(settings, feed);
        feed.pUpdateMode(1);
        terminal->pShow(nullptr);
        counting = std::make_unique<CountingTerminal>(*terminal);
        comm.setDevice(std::make_unique<PosixSerialPort>());
        comm.setTerminal(counting.get());
        tick.setInterval(10);
        tick.setTimerType(Qt::PreciseTimer);
    }
    void Run(double seconds)
    {
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
        tick.start();
        loop.exec();
        tick.stop();
    }
};

void BM_SerialMbit(benchmark::State& state)
{
    const double seconds = EnvSeconds("PENNIX_BENCH_SERIAL_SECONDS", 3);
    for (auto _ : state) {
        Pty pty;
        ::setenv("PENNIX_EXTRA_PORTS", pty.slave.c_str(), 1);
        Rig rig;
        rig.comm.pComConnect(true, 901);
        for (int i = 0; i < 3; ++i) rig.comm.tick();  // open, settle, the first (discarding) poll

        // A pseudo terminal's read queue holds at most 4095 bytes; the kernel keeps what follows
        // (and at last stops the writer) instead of dropping it, so the largest backlog never passes
        // 4095. The ticks that found the queue full are those where a real port's 4096-byte queue
        // would have been at its limit.
        constexpr int kQueueFull = 4095;
        std::int64_t largestBacklog = 0;
        int queueFullTicks = 0;
        double largestGapMs = 0;
        auto last = Clock::now();
        QObject::connect(&rig.tick, &QTimer::timeout, [&] {
            const auto now = Clock::now();
            largestGapMs = std::max(largestGapMs, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
            int waiting = 0;
            if (::ioctl(static_cast<int>(rig.comm.device().SerialHandle()), FIONREAD, &waiting) == 0) {
                largestBacklog = std::max<std::int64_t>(largestBacklog, waiting);
                if (waiting >= kQueueFull) ++queueFullTicks;
            }
            rig.comm.tick();
        });

        // Board lines, 1000 bytes every 10 ms.
        std::atomic<bool> stop{false};
        std::uint64_t sentBytes = 0, sentSum = 1469598103934665603ull;
        std::thread writer([&] {
            std::string chunk;
            int line = 0;
            auto due = Clock::now();
            while (!stop) {
                chunk.clear();
                while (chunk.size() < 1000) chunk += "sensor " + std::to_string(line++) + " value 12345 ok\r\n";
                chunk.resize(1000);
                for (const char c : chunk) sentSum = (sentSum ^ static_cast<std::uint8_t>(c)) * 1099511628211ull;
                std::size_t done = 0;
                while (done < chunk.size()) {
                    const ssize_t n = ::write(pty.master, chunk.data() + done, chunk.size() - done);
                    if (n > 0) done += static_cast<std::size_t>(n);
                }
                sentBytes += chunk.size();
                due += std::chrono::milliseconds(10);
                std::this_thread::sleep_until(due);
            }
        });
        last = Clock::now();
        rig.Run(seconds);
        stop = true;
        writer.join();
        rig.Run(0.2);  // the last bytes in flight
        state.counters["seconds"] = seconds;
        state.counters["sent_bytes"] = static_cast<double>(sentBytes);
        state.counters["delivered_bytes"] = static_cast<double>(rig.counting->bytes);
        state.counters["in_order_checksum_ok"] = rig.counting->bytes == sentBytes && rig.counting->sum == sentSum ? 1 : 0;
        state.counters["largest_backlog_bytes"] = static_cast<double>(largestBacklog);
        state.counters["queue_full_ticks"] = queueFullTicks;
        state.counters["largest_tick_gap_ms"] = largestGapMs;
        state.counters["terminal_lines"] = rig.terminal->board().receivedLines();
        ::unsetenv("PENNIX_EXTRA_PORTS");
    }
}

void BM_SerialIdle(benchmark::State& state)
{
    const bool withPort = state.range(0) != 0;
    const double seconds = EnvSeconds("PENNIX_BENCH_IDLE_SECONDS", 3);
    for (auto _ : state) {
        Pty pty;
        ::setenv("PENNIX_EXTRA_PORTS", pty.slave.c_str(), 1);
        Rig rig;
        QObject::connect(&rig.tick, &QTimer::timeout, [&] { rig.comm.tick(); });
        if (withPort) {
            rig.comm.pComConnect(true, 901);
            for (int i = 0; i < 3; ++i) rig.comm.tick();
        }
        const double cpu0 = CpuSeconds();
        const auto t0 = Clock::now();
        rig.Run(seconds);
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        state.counters["port_open"] = rig.comm.portOpen() ? 1 : 0;
        state.counters["cpu_percent_of_a_core"] = 100.0 * (CpuSeconds() - cpu0) / wall;
        state.counters["seconds"] = wall;
        ::unsetenv("PENNIX_EXTRA_PORTS");
    }
}

}  // namespace

BENCHMARK(BM_SerialMbit)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SerialIdle)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
