// The serial monitor's framing and row formatting: 1 MB of random bytes in 115-byte messages (one
// message per tick, as under timing separation), each format with and without stamps. Reported as
// bytes/s; 115200 baud is 0.0115 MB/s, and hex should stay above 50 MB/s.
#include "serial/modSerialMonitor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using namespace pennix;

void BM_SerialMonitorFormat(benchmark::State& state)
{
    const int format = static_cast<int>(state.range(0));
    const int stamp = static_cast<int>(state.range(1));
    std::vector<std::uint8_t> bytes(1 << 20);
    std::mt19937 random(11);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    std::int64_t now = 0;
    modSerialMonitorRx rx(MonitorClock{[&now] { return now; }, [] { return TimeOfDay{14, 3, 27, 42}; }});
    rx.SetOptions(format, kRxTermTiming, stamp);
    constexpr int kMessage = 115;
    for (auto _ : state) {
        for (int at = 0; at < static_cast<int>(bytes.size()); at += kMessage) {
            const int n = std::min(kMessage, static_cast<int>(bytes.size()) - at);
            int pos = 0;
            rx.pAddRxData(bytes.data() + at, n, pos, n);
            rx.pTimerTic();
            now += 10;
            benchmark::DoNotOptimize(rx.text().data());
            rx.TakeText();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
    state.SetLabel(RxFormatTexts()[static_cast<std::size_t>(format)] + (stamp ? ", " + StampTexts()[static_cast<std::size_t>(stamp)] : ""));
}
BENCHMARK(BM_SerialMonitorFormat)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
