// The report behind the real runner: each captured traceback program runs as run.py under a real
// /usr/bin/python3 child, polled as the 15 ms timer would, and must be reported as its captured
// standard error is.
#include "run/TracebackCases.h"
#include "run/modCodeRunLog.h"
#include "run/modRunReport.h"
#include "run/modShell.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>
#include <thread>

namespace pennix {
namespace {

// A terminal that accepts and discards everything; only the report, added as a listener, matters
// here.
struct QuietTerminal : ShellTerminal {
    bool TerminalShown() const override { return true; }
    void pUpdate(const std::string&, TermKind) override {}
    void pUpdateRunStatus(const std::string&) override {}
    void pTaskTimerSet(int) override {}
};

// Host that records marks and messages. Activation always succeeds, so every report gets a mark.
struct Host : RunReportHost {
    std::vector<int> marks;
    std::vector<std::string> messages;
    bool ActivateRunDocument() override { return true; }
    void MarkErrorLine(int line) override { marks.push_back(line); }
    void ShowCodeError(const std::string&, const std::string& message, const std::string&, bool) override
    {
        messages.push_back(message);
    }
    void ShowBoardError() override {}
    void CloseErrorDisplay() override {}
};

TEST(RunReportRunner, RealChildrenAreReportedAsTheirCapturedTracebacks)
{
    const std::string fixtures = std::string(PENNIX_FIXTURES_DIR) + "/tracebacks/";
    const std::string logs = test::currentHome().root + "/Logs";
    ::mkdir(logs.c_str(), 0755);
    QuietTerminal terminal;
    Host host;
    // A fixed clock, so every case logs into one day file.
    modCodeRunLog log{[] { return LocalTime{2026, 12, 5, 15, 45}; }, [&] { return logs; }, "ada"};
    ErrorHeadlines headlines;
    modRunReport report{host, log, &headlines};
    modShell shell{MakeChildProcess, terminal};
    shell.addListener(&report);
    int expectedReports = 0;
    int runOks = 0;
    for (const auto& c : test::kTracebackCases) {
        SCOPED_TRACE(c.name);
        // Every case in a folder of its own, as capture.sh ran it.
        std::string folder = test::currentHome().root + "/" + c.name;
        ::mkdir(folder.c_str(), 0755);
        // A non-empty c.folder puts run.py one folder deeper.
        if (*c.folder) {
            folder += std::string("/") + c.folder;
            ::mkdir(folder.c_str(), 0755);
        }
        test::writeFile(folder + "/run.py", test::readFile(fixtures + c.name + ".py"));
        ::mkdir((folder + "/pkg").c_str(), 0755);
        test::writeFile(folder + "/pkg/__init__.py", "");
        test::writeFile(folder + "/pkg/run.py", test::readFile(fixtures + "pkg/run.py"));

        // Sets the description as the case name with CharCnt=1, which the final check looks for.
        report.pRunLogStart(c.name, 1);
        report.pRunProgramPath(folder + "/run.py");
        ASSERT_EQ(shell.pShell_RunProcess("/usr/bin/python3", {"-u", folder + "/run.py"}), 0);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Polls until the child is reaped or 20 s have passed.
        while (shell.pShell_Active() && std::chrono::steady_clock::now() < until) {
            shell.pShell_PollPipes();
            std::this_thread::sleep_for(std::chrono::milliseconds(modShell::kPollIntervalMs));
        }
        ASSERT_FALSE(shell.pShell_Active());
        // Each case with a line adds exactly one report with that mark and message; the other
        // cases add none.
        if (c.line > 0) {
            ++expectedReports;
            ASSERT_EQ(report.reports(), expectedReports);
            EXPECT_EQ(host.marks.back(), c.line);
            EXPECT_EQ(host.messages.back(), c.message);
        } else {
            ++runOks;
            EXPECT_EQ(report.reports(), expectedReports);
        }
    }
    const std::string logText = test::readFile(logs + "/PennixLog(ada)_Dec05,2026.txt");
    int loggedOk = 0;
    // Counts every "Run OK" in the day file; the total must equal the number of cases without a
    // report.
    for (std::size_t at = logText.find("Run OK"); at != std::string::npos; at = logText.find("Run OK", at + 1))
        ++loggedOk;
    EXPECT_EQ(loggedOk, runOks);
    // The handled_only case must have logged a Run OK entry.
    EXPECT_NE(logText.find("handled_only  CharCnt=1  Run OK"), std::string::npos) << logText;
}

}  // namespace
}  // namespace pennix
