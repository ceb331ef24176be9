// However the program ends, a run's process group ends with it: a helper process starts a child
// that starts a grandchild, then ends in one of the ways a program can, and no process of that
// group may be left alive.

#include "platform/ChildProcess.h"
#include "support/Processes.h"

#include <chrono>
#include <cstdint>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace pennix;

namespace {

enum class Ending { Exit, ExitWithStatus, Abort, SegmentationFault, RaisedBusError };

[[noreturn]] void RunHelper(int reportFd, Ending ending)
{
    EndChildGroupsWithThisProcess();
    auto child = MakeChildProcess();
    // The shell waits on a sleep it started in the background, as a program waits on a helper.
    if (child->Start("/bin/sh", {"-c", "sleep 300 & wait"}, ChildStdin::DevNull) != 0) _exit(90);
    const int group = child->pid();
    if (::write(reportFd, &group, sizeof group) != static_cast<ssize_t>(sizeof group)) _exit(91);
    ::close(reportFd);
    // The grandchild must exist before the ending, or there would be nothing to leave behind.
    for (int i = 0; i < 200 && test::liveInGroup(group) < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    switch (ending) {
    case Ending::Exit: std::exit(0);
    case Ending::ExitWithStatus: std::exit(1);  // what the toolkit does when the display goes away
    case Ending::Abort: std::abort();
    case Ending::SegmentationFault: {
        // An address no program maps, not null, which the compiler would treat as a trap.
        volatile int* nowhere = reinterpret_cast<volatile int*>(std::uintptr_t {16});
        *nowhere = 1;
        break;
    }
    case Ending::RaisedBusError: std::raise(SIGBUS); break;
    }
    _exit(92);
}

TEST(ChildProcessExit, EveryEndingOfTheParentEndsTheChildsGroup)
{
    const struct {
        Ending ending;
        const char* name;
    } cases[] = {
        {Ending::Exit, "exit(0)"},
        {Ending::ExitWithStatus, "exit(1)"},
        {Ending::Abort, "abort"},
        {Ending::SegmentationFault, "segmentation fault"},
        {Ending::RaisedBusError, "raised SIGBUS"},
    };
    for (const auto& c : cases) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t helper = ::fork();
        ASSERT_GE(helper, 0);
        if (helper == 0) {
            ::close(report[0]);
            RunHelper(report[1], c.ending);
        }
        ::close(report[1]);
        int group = 0;
        const bool reported = ::read(report[0], &group, sizeof group) == static_cast<ssize_t>(sizeof group);
        ::close(report[0]);
        int status = 0;
        ::waitpid(helper, &status, 0);
        ASSERT_TRUE(reported) << c.name << ": the helper started no child (status " << status << ")";
        // SIGKILL is delivered at once, but the group's last process may take a moment to go.
        int alive = test::liveInGroup(group);
        for (int i = 0; i < 300 && alive > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            alive = test::liveInGroup(group);
        }
        EXPECT_EQ(alive, 0) << c.name << " (helper status " << status << ")";
        ::kill(-group, SIGKILL);
    }
}

}  // namespace
