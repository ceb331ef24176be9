// The serial monitor window taking ten minutes of 115200-baud traffic (6.9 MB) in 115-byte chunks,
// one chunk per tick, as hex with "Count & Time of Day" and "Use Timing Separation": the cost of a
// chunk (mean and 99th percentile; the aim is under 2 ms) and the resident memory after one
// minute's and ten minutes' worth (once the box is at its cap it should grow by under 5 MB).
// Then a real port: a pseudo terminal's peer paced at 11,520 bytes/s (PENNIX_BENCH_MONITOR_SECONDS, 60 for
// the full figure, 5 by default) into the main window's monitor through the session's connection; "Rx
// Bytes" must equal the bytes written.
#include "BenchTempFolder.h"
#include "app/frmWireDiagram.h"
#include "serial/frmSerialTerm.h"
#include "settings/SettingsRecord.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long vmRssKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

void BM_SerialMonitorIntake(benchmark::State& state)
{
    constexpr int kChunk = 115;
    constexpr int kChunksPerMinute = 11520 * 60 / kChunk;  // 115200 baud is 11,520 bytes/s
    for (auto _ : state) {
        pennix::Settings settings;
        settings.SerialMonitor.DataFormat = 2;
        settings.SerialMonitor.TimeStamp = 1;
        settings.SerialMonitor.RxMsgTerm = pennix::kRxTermTiming;
        settings.SerialMonitor.TxSendOnEnter = true;
        pennix::frmSerialTerm monitor(settings, {});
        monitor.pShow(nullptr);
        QCoreApplication::processEvents();
        std::mt19937 random(3);
        std::vector<std::uint8_t> chunk(kChunk);
        std::vector<double> costs;
        costs.reserve(static_cast<std::size_t>(kChunksPerMinute) * 10);
        long rssMinute = 0;
        for (int i = 0; i < kChunksPerMinute * 10; ++i) {
            for (auto& b : chunk) b = static_cast<std::uint8_t>(random());
            const auto start = Clock::now();
            int pos = 0;
            monitor.pAddRxData(chunk.data(), kChunk, pos, kChunk);
            monitor.pTimerTic();
            costs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            if (i % 64 == 0) QCoreApplication::processEvents();  // lets it paint now and then
            if (i + 1 == kChunksPerMinute) rssMinute = vmRssKb();
        }
        const long rssTen = vmRssKb();
        double sum = 0;
        for (const double c : costs) sum += c;
        std::sort(costs.begin(), costs.end());
        state.counters["chunk_mean_ms"] = sum / static_cast<double>(costs.size());
        state.counters["chunk_p99_ms"] = costs[costs.size() * 99 / 100];
        state.counters["rss_1min_MB"] = static_cast<double>(rssMinute) / 1024.0;
        state.counters["rss_10min_MB"] = static_cast<double>(rssTen) / 1024.0;
        state.counters["rss_growth_MB"] = static_cast<double>(rssTen - rssMinute) / 1024.0;
        state.counters["box_chars"] =
            static_cast<double>(monitor.rxBox()->document()->characterCount() - 1);
    }
}
BENCHMARK(BM_SerialMonitorIntake)->Iterations(1)->Unit(benchmark::kSecond);

void BM_SerialMonitorRealPort(benchmark::State& state)
{
    constexpr double kBytesPerSecond = 11520;
    // PENNIX_BENCH_MONITOR_SECONDS sets the run (60 for the full figure); CI takes a short one.
    int seconds = 5;
    if (const char* env = std::getenv("PENNIX_BENCH_MONITOR_SECONDS"); env && std::atoi(env) > 0) seconds = std::atoi(env);
    for (auto _ : state) {
        pennix::bench::TempFolder folder;
        pennix::bench::UseAsHomeAndProgramFolder(folder.path());
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
            state.SkipWithError("no pseudo terminal");
            return;
        }
        termios raw{};
        ::tcgetattr(master, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(master, TCSANOW, &raw);
        ::setenv("PENNIX_EXTRA_PORTS", ::ptsname(master), 1);
        {
            pennix::frmWireDiagram main(pennix::frmWireDiagram::Timers::Manual);
            main.Form_Load();
            main.ShowSerialMonitor();
            pennix::frmSerialTerm* monitor = main.serialMonitorWindow();
            pennix::modCommManager& comm = main.session().comm();
            comm.pComConnect(true, 901);
            QTimer fast;
            fast.setTimerType(Qt::PreciseTimer);
            QObject::connect(&fast, &QTimer::timeout, [&main] { main.tmrFast_Timer(); });
            fast.start(10);
            QEventLoop settle;
            QTimer::singleShot(500, &settle, &QEventLoop::quit);
            settle.exec();
            if (comm.connState() != pennix::ConnState::Open) {
                state.SkipWithError(("the port did not open: " + comm.logText()).c_str());
                return;
            }
            std::atomic<long> written{0};
            std::thread peer([&] {
                const auto start = Clock::now();
                std::vector<char> bytes(2048);
                std::mt19937 random(9);
                for (;;) {
                    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
                    if (elapsed >= seconds) break;
                    const long due = static_cast<long>(elapsed * kBytesPerSecond) - written.load();
                    if (due > 0) {
                        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(due), bytes.size());
                        for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(random());
                        const ssize_t done = ::write(master, bytes.data(), n);
                        if (done > 0) written += done;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            });
            QEventLoop run;
            QTimer::singleShot(seconds * 1000 + 1000, &run, &QEventLoop::quit);
            run.exec();
            peer.join();
            fast.stop();
            const long received = monitor->rxBytesBox()->text().toLong();
            state.counters["bytes_written"] = static_cast<double>(written.load());
            state.counters["rx_bytes"] = static_cast<double>(received);
            if (received != written.load()) state.SkipWithError("Rx Bytes differs from the bytes written");
        }
        ::close(master);
        ::unsetenv("PENNIX_EXTRA_PORTS");
    }
}
BENCHMARK(BM_SerialMonitorRealPort)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
