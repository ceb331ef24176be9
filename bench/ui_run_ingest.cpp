// The runner's read plus the terminal store's add, back to back (not paced by the poll timer), with
// the store at its cap, against a raw read() loop draining the same child.
#include "platform/ChildProcess.h"
#include "run/clsTermText.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;
#include <string>

namespace {

constexpr const char* kPython = "/usr/bin/python3";
constexpr std::int64_t kMegabytes = 100;

// 80-character lines (79 + LF), written in large blocks so the child is not the bottleneck.
std::vector<std::string> floodArgs()
{
    return {"-c", "import sys\nline = b'x' * 79 + b'\\n'\nblock = line * 13107\n"
                  "for _ in range(" + std::to_string(kMegabytes) + "): sys.stdout.buffer.write(block)\n"};
}

double seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The baseline: the same child on a plain pipe, drained by blocking read() into one buffer.
std::int64_t rawDrain()
{
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> args = floodArgs();
    std::vector<char*> argv{const_cast<char*>(kPython)};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, kPython, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return -1;
    }
    std::vector<char> buffer(std::size_t{1} << 20);
    std::int64_t total = 0;
    for (ssize_t n; (n = ::read(fds[0], buffer.data(), buffer.size())) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        total += n;
    }
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return total;
}

// Drains the child with the runner's own read; `store` (may be null) takes every chunk.
std::int64_t drain(pennix::clsTermText* store)
{
    auto child = pennix::MakeChildProcess();
    if (child->Start(kPython, floodArgs(), pennix::ChildStdin::DevNull) != 0) return -1;
    std::string chunk;
    std::int64_t total = 0;
    for (;;) {
        chunk.clear();
        const std::int64_t n = child->Read(pennix::ChildStream::Stdout, chunk, std::size_t{1} << 20);
        if (n < 0) break;
        if (n == 0) {
            child->WaitReadable(100);
            continue;
        }
        total += n;
        if (store) store->pAddText(chunk, pennix::TermColour::Green, pennix::TermScroll::ToEnd);
    }
    while (!child->Exited()) child->WaitReadable(5);
    return total;
}

// Alternates raw and runner+store drains twice and keeps the best of each, so start-up costs and
// the machine's load fall on both alike.
void BM_RunIngest(benchmark::State& state)
{
    pennix::clsTermText store;
    store.pFormResize(400, 600);
    const std::string line(79, 'y');
    while (static_cast<std::size_t>(store.textLength()) + 100 < pennix::clsTermText::kCapBytes)
        store.pAddText(line + "\n", pennix::TermColour::Green, pennix::TermScroll::ToEnd);
    for (auto _ : state) {
        double bestRaw = 0, bestStore = 0;
        for (int round = 0; round < 2; ++round) {
            auto start = std::chrono::steady_clock::now();
            std::int64_t bytes = rawDrain();
            bestRaw = std::max(bestRaw, static_cast<double>(bytes) / (1 << 20) / seconds(start));
            start = std::chrono::steady_clock::now();
            bytes = drain(&store);
            bestStore = std::max(bestStore, static_cast<double>(bytes) / (1 << 20) / seconds(start));
        }
        state.counters["raw_MB_per_s"] = bestRaw;
        state.counters["runner_store_MB_per_s"] = bestStore;
        state.counters["share_of_raw"] = bestRaw > 0 ? bestStore / bestRaw : 0;
        state.counters["store_at_cap_MB"] = static_cast<double>(store.textLength()) / (1 << 20);
    }
}

}  // namespace

BENCHMARK(BM_RunIngest)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
