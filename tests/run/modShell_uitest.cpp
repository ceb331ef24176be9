// The runner with real /usr/bin/python3 children (and /bin/sh for the capture).
#include "run/modShell.h"

#include "support/Processes.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace pennix {
namespace {

using test::liveInGroup;
using test::processAlive;
using test::processState;

// Every run in these checks uses the interpreter at this fixed path.
constexpr const char* kPython = "/usr/bin/python3";

// Acts as both the terminal the shell writes to and a listener for run events. One object
// therefore records output, status texts, the timer setting and the start/end sequence that each
// check compares.
struct Recorder : ShellTerminal, RunEvents {
    bool shown = true;
    std::string out, err;
    std::vector<std::string> statuses;
    std::vector<std::string> events;
    std::string stderrEvents;
    int timerMs = 0;
    bool polledWithStderr = false;

    bool TerminalShown() const override { return shown; }
    // Adds each piece to out or err according to its kind. The expectation fails for any kind
    // other than the two streams.
    void pUpdate(const std::string& text, TermKind kind) override
    {
        (kind == TermKind::Stdout ? out : err) += text;
        EXPECT_TRUE(kind == TermKind::Stdout || kind == TermKind::Stderr);
    }
    void pUpdateRunStatus(const std::string& s) override { statuses.push_back(s); }
    void pTaskTimerSet(int ms) override { timerMs = ms; }

    void RunStarting() override { events.push_back("start"); }
    void RunStderr(std::string_view bytes) override { stderrEvents += bytes; }
    // Becomes true once any poll reports stderr; later polls without stderr do not clear it.
    void RunPolled(bool e) override { polledWithStderr = polledWithStderr || e; }
    void RunEnded(RunEnd how, bool errorSeen) override
    {
        // Each end is encoded as "exited" or "stopped", with "+err" when error output was seen. A
        // whole run then compares as a short vector such as {"start", "exited+err"}.
        events.push_back(std::string(how == RunEnd::Exited ? "exited" : "stopped") + (errorSeen ? "+err" : ""));
    }
};

class modShellTest : public ::testing::Test {
protected:
    Recorder rec;
    modShell shell{MakeChildProcess, rec};
    std::vector<int> extraPids;  // grandchildren a test learnt of

    // The shell was built with rec as its terminal; adding it as a listener too puts both roles in
    // one record.
    void SetUp() override { shell.addListener(&rec); }
    // Stops any run still active so no python child outlives the check, then kills any
    // grandchildren recorded in extraPids that are still alive.
    void TearDown() override
    {
        shell.pShell_StopProcess();
        for (int pid : extraPids)
            if (processAlive(pid)) ::kill(pid, SIGKILL);
    }

    // Writes code into the test home's app folder, or into folder when one is given, and returns
    // the full path.
    std::string script(const std::string& name, const std::string& code, const std::string& folder = {})
    {
        const std::string dir = folder.empty() ? test::currentHome().appDir : folder;
        const std::string path = dir + "/" + name;
        test::writeFile(path, code);
        return path;
    }
    int run(const std::string& code)
    {
        // The -u flag makes python's output unbuffered, so each print reaches the pipe at once. A
        // return of 0 means the run started.
        return shell.pShell_RunProcess(kPython, {"-u", script("run.py", code)});
    }
    // Polls as the 15 ms timer would, until `done` or the limit.
    bool pollUntil(const std::function<bool()>& done, int limitMs = 20000)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (std::chrono::steady_clock::now() < until) {
            shell.pShell_PollPipes();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(modShell::kPollIntervalMs));
        }
        // One last check after the deadline, so a condition met during the final sleep still
        // counts.
        return done();
    }
    bool pollToEnd(int limitMs = 20000)
    {
        return pollUntil([&] { return !shell.pShell_Active(); }, limitMs);
    }
};

TEST_F(modShellTest, StdoutAndStderrArriveAsTheirKindsAndTheRunEndsWhenReaped)
{
    ASSERT_EQ(run("import sys\nprint('out line')\nprint('err line', file=sys.stderr)\n"), 0);
    // Starting a run sets the task timer to the poll interval; the end of the run sets it back to
    // 0, which is checked below.
    EXPECT_EQ(rec.timerMs, modShell::kPollIntervalMs);
    EXPECT_GT(shell.pShell_Pid(), 0);
    ASSERT_TRUE(pollToEnd());
    EXPECT_EQ(rec.out, "out line\n");
    EXPECT_EQ(rec.err, "err line\n");
    EXPECT_EQ(rec.stderrEvents, "err line\n");
    EXPECT_TRUE(rec.polledWithStderr);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"start", "exited+err"}));
    EXPECT_EQ(rec.timerMs, 0);
    EXPECT_EQ(rec.statuses.front(), "Proc Start");
    // rfind at position 0 is a prefix test, so the last status must begin with "Proc Run ".
    EXPECT_EQ(rec.statuses.back().rfind("Proc Run ", 0), 0u);
}

TEST_F(modShellTest, CleanRunReportsNoErrorAndOutputIsDroppedWhileHidden)
{
    // With the terminal hidden, output is not passed on, yet the run still ends as a clean exit.
    rec.shown = false;
    ASSERT_EQ(run("print('hidden')\n"), 0);
    ASSERT_TRUE(pollToEnd());
    EXPECT_EQ(rec.out, "");
    EXPECT_EQ(rec.events, (std::vector<std::string>{"start", "exited"}));
}

// A lone CR and each CRLF become LF, and one LF is added unless the text already ends in one. For
// example, "" gives "\n" and "a\rb" gives "a\nb\n".
TEST(StdinLine, LineEndsBecomeOneLF)
{
    const std::pair<const char*, const char*> cases[] = {
        {"abc", "abc\n"}, {"abc\r\n", "abc\n"}, {"a\rb", "a\nb\n"}, {"a\r\nb\r\n", "a\nb\n"}, {"", "\n"}, {"x\n", "x\n"},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(StdinLine(in), want) << in;
}

TEST_F(modShellTest, TypedLineReachesTheChildAsExactlyTheTextAndLF)
{
    ASSERT_EQ(run("import sys\nprint('ready')\nd = sys.stdin.buffer.readline()\nprint(repr(d))\n"), 0);
    ASSERT_TRUE(pollUntil([&] { return rec.out.find("ready") != std::string::npos; }));
    // The return is the byte count sent: the three letters plus the added LF make 4.
    EXPECT_EQ(shell.pShell_WriteStdIn("abc"), 4);
    ASSERT_TRUE(pollToEnd());
    EXPECT_EQ(rec.out, "ready\nb'abc\\n'\n");
}

// The write meets a pipe without a reader: it must fail as a call, not end this program by SIGPIPE.
TEST_F(modShellTest, InputToAChildThatClosedItsInputFailsAtOnce)
{
    ASSERT_EQ(run("import os, time\nos.close(0)\nprint('closed')\ntime.sleep(60)\n"), 0);
    ASSERT_TRUE(pollUntil([&] { return rec.out == "closed\n"; }));
    // The failed write returns -1 and does not queue the line. The pending input stays empty and
    // the run stays active.
    EXPECT_EQ(shell.pShell_WriteStdIn("abc"), -1);
    EXPECT_EQ(shell.pendingInput(), 0u);
    EXPECT_TRUE(shell.pShell_Active());
}

// Ending two seconds after the last output once cut off slow programs and their input.
TEST_F(modShellTest, QuietChildKeepsRunningAndStillGetsItsInput)
{
    // The 3-second pause between outputs would cross any short quiet-time cutoff, and then the
    // child waits for input.
    ASSERT_EQ(run("import time\nprint('first')\ntime.sleep(3)\nprint('after sleep')\n"
                  "s = input()\nprint('got', s)\n"),
              0);
    ASSERT_TRUE(pollUntil([&] { return rec.out.find("after sleep") != std::string::npos; }));
    EXPECT_TRUE(shell.pShell_Active());
    EXPECT_GT(shell.pShell_WriteStdIn("late"), 0);
    ASSERT_TRUE(pollToEnd());
    EXPECT_EQ(rec.out, "first\nafter sleep\ngot late\n");
    EXPECT_EQ(rec.events.back(), "exited");
}

TEST_F(modShellTest, ChildThatClosesItsOutputsButLivesOnStaysActiveUntilStop)
{
    ASSERT_EQ(run("import os, time\nprint('bye', flush=True)\nos.close(1)\nos.close(2)\ntime.sleep(60)\n"), 0);
    ASSERT_TRUE(pollUntil([&] { return rec.out == "bye\n"; }));
    const int pid = shell.pShell_Pid();
    // Polls for 300 ms with a condition that never holds. With both outputs closed but the child
    // alive, the run must still count as active.
    pollUntil([] { return false; }, 300);
    EXPECT_TRUE(shell.pShell_Active());
    // Stop returns 1 when it ended a run and 0 when there was none.
    EXPECT_EQ(shell.pShell_StopProcess(), 1);
    EXPECT_FALSE(processAlive(pid));
    EXPECT_EQ(rec.events.back(), "stopped");
    EXPECT_EQ(shell.pShell_StopProcess(), 0);  // nothing left to stop
}

TEST_F(modShellTest, StopEndsTheWholeGroupIncludingGrandchildAndSigtermIgnorer)
{
    // The child ignores SIGTERM, starts a sleep grandchild and prints the grandchild's pid.
    ASSERT_EQ(run("import signal, subprocess, time\nsignal.signal(signal.SIGTERM, signal.SIG_IGN)\n"
                  "p = subprocess.Popen(['sleep', '60'])\nprint(p.pid)\ntime.sleep(60)\n"),
              0);
    ASSERT_TRUE(pollUntil([&] { return rec.out.find('\n') != std::string::npos; }));
    const int grandchild = std::stoi(rec.out);
    extraPids.push_back(grandchild);
    // The child's pid is used as the group id, so the child leads its own process group.
    const int pgid = shell.pShell_Pid();
    ASSERT_TRUE(processAlive(grandchild));
    // Two live members: the python child and its sleep grandchild.
    EXPECT_EQ(liveInGroup(pgid), 2);
    EXPECT_EQ(shell.pShell_StopProcess(), 1);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls every 10 ms for up to 10 s until no member of the group is alive.
    while (liveInGroup(pgid) != 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(liveInGroup(pgid), 0);
    EXPECT_FALSE(processAlive(grandchild));
    EXPECT_EQ(rec.events, (std::vector<std::string>{"start", "stopped"}));
}

TEST_F(modShellTest, StopAfterTheChildExitedStillEndsWhatItLeftBehind)
{
    ASSERT_EQ(run("import subprocess\np = subprocess.Popen(['sleep', '60'])\nprint(p.pid)\n"), 0);
    const int pgid = shell.pShell_Pid();
    // The poll that reads the line does not end the run; no further poll happens before Stop.
    ASSERT_TRUE(pollUntil([&] { return rec.out.find('\n') != std::string::npos; }));
    const int grandchild = std::stoi(rec.out);
    extraPids.push_back(grandchild);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits until the child is a zombie: it has exited but no poll has reaped it.
    while (processState(pgid) != 'Z' && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(processState(pgid), 'Z');  // ended, not yet reaped: the group id is still ours
    ASSERT_TRUE(shell.pShell_Active());
    // Stop still counts the unreaped run as one it ended, and the grandchild the child left behind
    // must die.
    EXPECT_EQ(shell.pShell_StopProcess(), 1);
    const auto until2 = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (processAlive(grandchild) && std::chrono::steady_clock::now() < until2)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(processAlive(grandchild));
    // A state of 0 means the pid no longer exists, so the stop also reaped the child.
    EXPECT_EQ(processState(pgid), 0);  // reaped
    EXPECT_EQ(rec.events.back(), "stopped");
}

TEST_F(modShellTest, SecondRunStopsTheFirst)
{
    ASSERT_EQ(run("import time\ntime.sleep(60)\n"), 0);
    const int first = shell.pShell_Pid();
    // Starting while a run is active first stops that run, which shows as "stopped" between the
    // two "start" events.
    ASSERT_EQ(run("print('second')\n"), 0);
    EXPECT_FALSE(processAlive(first));
    EXPECT_NE(shell.pShell_Pid(), first);
    ASSERT_TRUE(pollToEnd());
    EXPECT_EQ(rec.out, "second\n");
    EXPECT_EQ(rec.events, (std::vector<std::string>{"start", "stopped", "start", "exited"}));
}

TEST_F(modShellTest, RunnerGoingAwayLeavesNoProcess)
{
    int pid = 0;
    {
        Recorder other;
        // A second shell with its own recorder, destroyed at the closing brace; its child must not
        // outlive it.
        modShell temporary(MakeChildProcess, other);
        ASSERT_EQ(temporary.pShell_RunProcess(kPython, {"-c", "import time; time.sleep(60)"}), 0);
        pid = temporary.pShell_Pid();
        ASSERT_TRUE(processAlive(pid));
    }
    EXPECT_FALSE(processAlive(pid));
}

TEST_F(modShellTest, FolderWithUmlautAndSpaceRuns)
{
    // The folder name contains a space and UTF-8 bytes, and the argument passed below is non-ASCII
    // as well.
    const std::string folder = test::currentHome().appDir + "/Pro gramm \xc3\xbc";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string path = script("run.py", "import sys\nprint(sys.argv[1])\n", folder);
    ASSERT_EQ(shell.pShell_RunProcess(kPython, {"-u", path, "caf\xc3\xa9"}), 0);
    ASSERT_TRUE(pollToEnd());
    EXPECT_EQ(rec.out, "caf\xc3\xa9\n");  // raw bytes through; the store drops them later
    EXPECT_EQ(rec.events.back(), "exited");
}

TEST_F(modShellTest, BadInterpreterPathsFailWithTheSystemReason)
{
    const std::string notExecutable = script("plain.txt", "x");
    // Each path must fail with the system's reason text. An empty or absent path gives "No such
    // file or directory"; a folder or a non-executable file gives "Permission denied".
    const std::pair<std::string, const char*> cases[] = {
        {"", "No such file or directory"},
        {"/nonexistent/python9", "No such file or directory"},
        {test::currentHome().appDir, "Permission denied"},
        {notExecutable, "Permission denied"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(shell.pShell_RunProcess(path, {"-u", "x.py"}), -1);
        EXPECT_EQ(shell.pShell_GetErrorText(), reason);
        EXPECT_FALSE(shell.pShell_Active());
        EXPECT_EQ(rec.timerMs, 0);
        EXPECT_EQ(rec.statuses.back(), "Proc Start Err");
    }
    // A failed start sends no run events at all, only the status text.
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(modShellTest, InputWithoutARunOrToAnExitedChildOrPastTheQueueFails)
{
    // With no run, the write fails at once.
    EXPECT_EQ(shell.pShell_WriteStdIn("nobody"), -1);
    // A child that never reads: the pipe fills, the queue takes up to 1 MB, and then refuses.
    ASSERT_EQ(run("import time\ntime.sleep(60)\n"), 0);
    // Writes 256 KB blocks until one is refused, with at most 100 calls.
    const std::string block(256 * 1024, 'x');
    std::int64_t total = 0, n = 0;
    int calls = 0;
    while ((n = shell.pShell_WriteStdIn(block)) > 0 && ++calls < 100) total += n;
    EXPECT_EQ(n, -1);
    // Whatever the pipe did not take waits in the queue, and the queue never exceeds
    // kStdinQueueMax.
    EXPECT_LE(shell.pendingInput(), modShell::kStdinQueueMax);
    EXPECT_GT(total, 0);
    shell.pShell_StopProcess();
    ASSERT_EQ(run("print('done')\n"), 0);
    ASSERT_TRUE(pollUntil([&] { return rec.out == "done\n"; }));
    pollUntil([&] { return !shell.pShell_Active(); });
    // Once the child has exited and been reaped, input is refused again.
    EXPECT_EQ(shell.pShell_WriteStdIn("late"), -1);
}

TEST_F(modShellTest, CaptureKeepsTenLinesAndFailsOnTimeoutOrUnknownCommand)
{
    // 1 MB on each stream: a capture that read only at the end would block on the full pipes.
    EXPECT_EQ(shell.pShell_ExecCapture(std::string(kPython) +
                                       " -c \"import sys; sys.stderr.write('e'*(1<<20)); "
                                       "[print('L%d' % i + 'x'*100) for i in range(10000)]\""),
              10);
    // Of the 10000 printed lines only the first ten are kept. Indexes outside 0 to 9 return an
    // empty string.
    EXPECT_EQ(shell.pShell_ExecLine(0), "L0" + std::string(100, 'x'));
    EXPECT_EQ(shell.pShell_ExecLine(9), "L9" + std::string(100, 'x'));
    EXPECT_EQ(shell.pShell_ExecLine(10), "");
    EXPECT_EQ(shell.pShell_ExecLine(-1), "");

    // CRLF ends a line with the CR dropped, and a last line without a newline still counts.
    EXPECT_EQ(shell.pShell_ExecCapture("printf 'one\\r\\ntwo'"), 2);
    EXPECT_EQ(shell.pShell_ExecLine(0), "one");
    EXPECT_EQ(shell.pShell_ExecLine(1), "two");

    const auto before = std::chrono::steady_clock::now();
    // With a limit of 1000, capturing a 60-second sleep fails with -1 long before 20 s. The line
    // already printed is not kept.
    EXPECT_EQ(shell.pShell_ExecCapture("echo start; sleep 60", 1000), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(20));
    EXPECT_EQ(shell.pShell_ExecLine(0), "");

    // A command the shell cannot find also fails with -1.
    EXPECT_EQ(shell.pShell_ExecCapture("no-such-command-pennix-xyz"), -1);
}

TEST_F(modShellTest, PowerShellWithoutPwshFails)
{
    // When the capture finds pwsh, the expected failure cannot happen, so the check is skipped.
    if (shell.pShell_ExecCapture("command -v pwsh") > 0) GTEST_SKIP() << "pwsh is installed here";
    EXPECT_EQ(shell.pShell_OpenPowerShell(), -1);
}

}  // namespace
}  // namespace pennix
