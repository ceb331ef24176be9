/*
 * Drives modRunReport through the same events the shell sends (RunStarting, RunStderr, RunPolled,
 * RunExited, RunEnded) and checks what it reports. It decodes the child's standard error for
 * tracebacks, and when a run ends it makes at most one report to its host (an optional line mark,
 * the code error window and a sound). It also adds either an error entry or a Run OK entry to
 * modCodeRunLog. Real python stderr and captured fixtures are fed whole, at every two-way cut and
 * byte by byte, and every split must give the same outcome.
 */
#include "run/modRunReport.h"

#include "run/TracebackCases.h"
#include "run/modCodeRunLog.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace pennix {
namespace {

using test::currentHome;
using test::readFile;

// Host that records every call. ShowCodeError checks that the marked flag matches whether
// ActivateRunDocument reported the document open.
struct RecordingHost : RunReportHost {
    bool documentOpen = true;
    int activations = 0;
    std::vector<int> marks;
    std::vector<std::string> headlines, messages, errorTexts;
    int boardErrors = 0;
    int closes = 0;
    int sounds = 0;

    bool ActivateRunDocument() override
    {
        ++activations;
        return documentOpen;
    }
    void MarkErrorLine(int line) override { marks.push_back(line); }
    void ShowCodeError(const std::string& headline, const std::string& message, const std::string& errorText,
                       bool marked) override
    {
        EXPECT_EQ(marked, documentOpen);
        headlines.push_back(headline);
        messages.push_back(message);
        errorTexts.push_back(errorText);
    }
    void ShowBoardError() override { ++boardErrors; }
    void CloseErrorDisplay() override { ++closes; }
    void ErrorSound() override { ++sounds; }
};

struct ReportFixture {
    RecordingHost host;
    std::string folder = currentHome().root + "/Logs";
    // The fixed clock keeps every entry in one day file with the time 03:45P, which entries()
    // counts.
    modCodeRunLog log{[] { return LocalTime{2026, 12, 5, 15, 45}; }, [this] { return folder; }, "ada"};
    ErrorHeadlines headlines;
    modRunReport report{host, log, &headlines};

    ReportFixture() { ::mkdir(folder.c_str(), 0755); }
    std::string logText() const { return readFile(folder + "/PennixLog(ada)_Dec05,2026.txt"); }
    int entries() const
    {
        int n = 0;
        const std::string text = logText();
        // Each entry begins with the time text, so the number of "03:45P" occurrences is the
        // number of entries.
        for (std::size_t at = text.find("03:45P"); at != std::string::npos; at = text.find("03:45P", at + 1)) ++n;
        return n;
    }
};

// Standard error of a fixture program run by the real interpreter as "run.py" (with its helper
// module beside it when one is named).
std::string PythonStderr(const std::string& program, const std::string& helper = {})
{
    const std::string dir = currentHome().root + "/prog";
    ::mkdir(dir.c_str(), 0755);
    const std::string fixtures = std::string(PENNIX_FIXTURES_DIR) + "/tracebacks/";
    test::writeFile(dir + "/run.py", readFile(fixtures + program));
    if (!helper.empty()) test::writeFile(dir + "/" + helper, readFile(fixtures + helper));
    const std::string err = dir + "/stderr.txt";
    // The script runs from its own folder so its frames name run.py there. The exit status is
    // ignored because these programs are meant to fail; only the stderr file matters.
    const std::string command = "cd '" + dir + "' && /usr/bin/python3 -u run.py >/dev/null 2>'" + err + "'";
    [[maybe_unused]] const int status = std::system(command.c_str());
    return readFile(err);
}

struct Outcome {
    int reports = 0;
    int line = 0;
    std::string message;
    bool operator==(const Outcome&) const = default;
};

// One run fed in the given pieces with a quiet poll forced after each (the timing that once let
// a first traceback of a chain be reported), then the exit with `exitCode`.
Outcome RunPieces(const std::vector<std::string_view>& pieces, int exitCode = 1, const std::string& programPath = {})
{
    ReportFixture f;
    f.folder += "/missing";  // thousands of runs: the log is checked elsewhere
    f.report.pRunProgramPath(programPath);
    f.report.RunStarting();
    for (auto piece : pieces) {
        f.report.RunStderr(piece);
        // After each piece comes a poll that saw stderr and then a quiet poll, so any piece
        // boundary could be read as the end of a traceback.
        f.report.RunPolled(true);
        f.report.RunPolled(false);
    }
    f.report.RunExited(exitCode);
    f.report.RunEnded(RunEnd::Exited, true);
    Outcome out;
    out.reports = f.report.reports();
    // Only the last mark and message count, together with the report total.
    if (!f.host.marks.empty()) out.line = f.host.marks.back();
    if (!f.host.messages.empty()) out.message = f.host.messages.back();
    return out;
}

// The stream whole, at every cut into two, and byte by byte: all must give `expected`.
void ExpectSameHoweverSplit(const std::string& err, const Outcome& expected, int exitCode,
                            const std::string& programPath = {})
{
    ASSERT_EQ(RunPieces({err}, exitCode, programPath), expected);
    const std::string_view all(err);
    // Tries every split into two non-empty parts: cut 1 up to size-1.
    for (std::size_t cut = 1; cut < err.size(); ++cut)
        ASSERT_EQ(RunPieces({all.substr(0, cut), all.substr(cut)}, exitCode, programPath), expected)
            << "cut at " << cut;
    std::vector<std::string_view> bytes;
    // The third feeding sends one byte per RunStderr call.
    for (std::size_t i = 0; i < err.size(); ++i) bytes.push_back(all.substr(i, 1));
    EXPECT_EQ(RunPieces(bytes, exitCode, programPath), expected);
}

TEST(RunReport, RealTracebacksGiveOneReportHoweverSplit)
{
    struct Case {
        const char* program;
        const char* helper;
        int line;
        const char* message;
    } cases[] = {
        {"zero_division.py", "", 3, "division by zero\r\n  x = 1/0"},
        {"in_function.py", "", 3, "division by zero\r\n  return a / b"},
        {"imported_name_error.py", "rerun.py", 3, "name 'undefined_name' is not defined\r\n  rerun.g()"},
        {"syntax_error.py", "", 2, "'(' was never closed\r\n  x = ("},
        {"chained.py", "", 4, "bad\r\n  raise RuntimeError(\"bad\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        const std::string err = PythonStderr(c.program, c.helper);
        ASSERT_FALSE(err.empty());
        ExpectSameHoweverSplit(err, Outcome{1, c.line, c.message}, 1);
    }
}

TEST(RunReport, CapturedTracebacksReportTheTracebackThatEndedTheRunHoweverSplit)
{
    for (const auto& c : test::kTracebackCases) {
        SCOPED_TRACE(c.name);
        const std::string fixtures = std::string(PENNIX_FIXTURES_DIR) + "/tracebacks/";
        const std::string err = readFile(fixtures + c.name + ".stderr");
        // The exit code the captured program really had, read from its .exit fixture.
        const int exitCode = std::atoi(readFile(fixtures + c.name + ".exit").c_str());
        ASSERT_FALSE(err.empty());
        std::string folder = test::kCaptureFolder;
        if (*c.folder) folder += std::string("/") + c.folder;
        const std::string path = folder + "/run.py";
        // The answer of the whole stream decoded at once, and the one the table expects.
        TracebackStreamDecoder whole;
        whole.SetProgramPath(path);
        whole.Feed(err);
        whole.Finish();
        if (c.line > 0) {
            EXPECT_EQ(whole.LineNumber(), c.line);
            EXPECT_EQ(ErrorMessageText(whole.ErrorText(), whole.CodeLine()), c.message);
        }
        // Cases without a line must produce no report at all, which is the default Outcome.
        const Outcome expected = c.line > 0 ? Outcome{1, c.line, c.message} : Outcome{};
        ExpectSameHoweverSplit(err, expected, exitCode, path);
    }
}

TEST(RunReport, ReportsOnceWhenTheChildHasExitedForItsLastTraceback)
{
    ReportFixture f;
    f.report.pRunLogStart("test.py", 120);
    f.report.RunStarting();
    f.report.RunStderr("Traceback (most recent call last):\n  File \"/p/run.py\", line 12, in <module>\n");
    f.report.RunPolled(false);
    f.report.RunStderr("    x = 1/0\nZeroDivisionError: division by zero\n");
    f.report.RunPolled(false);
    // A whole traceback while the child runs may be a handled one: nothing is shown yet.
    EXPECT_EQ(f.report.reports(), 0);
    f.report.RunStderr("  File \"/p/run.py\", line 20\n    y\nNameError: y\n");
    f.report.RunPolled(false);
    EXPECT_EQ(f.report.reports(), 0);
    f.report.RunExited(1);
    f.report.RunEnded(RunEnd::Exited, true);
    ASSERT_EQ(f.report.reports(), 1);
    EXPECT_EQ(f.host.marks, std::vector<int>{20});
    EXPECT_EQ(f.host.headlines, std::vector<std::string>{"What the Sigma!"});
    EXPECT_EQ(f.host.errorTexts, std::vector<std::string>{"y"});
    EXPECT_EQ(f.host.sounds, 1);
    // The log entry has the description, the error text indented 8 spaces, and the code line
    // indented 10.
    EXPECT_EQ(f.logText(), "03:45P  test.py  CharCnt=120\r\n        y\r\n          y\r\n");

    // The next run starts clean: its texts never show the previous error.
    f.report.RunStarting();
    // A run with a frame but no Traceback header and exit code -1 is still reported. Its code line
    // is empty, so the message ends in two spaces, and the headline moves on to the next in the
    // rotation.
    f.report.RunStderr("  File \"/p/run.py\", line 5\nKeyboardInterrupt\n");
    f.report.RunExited(-1);
    f.report.RunEnded(RunEnd::Exited, true);
    ASSERT_EQ(f.report.reports(), 2);
    EXPECT_EQ(f.host.messages.back(), "KeyboardInterrupt\r\n  ");
    EXPECT_EQ(f.host.headlines.back(), "Your code PMO");
}

TEST(RunReport, OnlyTheRunPathIsTheProgram)
{
    // A module of the program's own named run.py, and a folder whose name holds a quote.
    const std::string err = "Traceback (most recent call last):\n"
                            "  File \"/home/ada/my \"x\"/run.py\", line 3, in <module>\n    helper.go()\n"
                            "  File \"/home/ada/my \"x\"/pkg/run.py\", line 2, in go\n    return 1 / 0\n"
                            "ZeroDivisionError: division by zero\n";
    EXPECT_EQ(RunPieces({err}, 1, "/home/ada/my \"x\"/run.py"), (Outcome{1, 3, "division by zero\r\n  helper.go()"}));
    // Without a full path the file name decides, as for a board's traceback.
    EXPECT_EQ(RunPieces({err}, 1), (Outcome{1, 2, "division by zero\r\n  return 1 / 0"}));
    // Another folder's run.py is not the program that was run.
    EXPECT_EQ(RunPieces({err}, 1, "/home/bob/run.py"), Outcome{});
}

TEST(RunReport, CleanRunsWarningsStopsAndStartFailures)
{
    ReportFixture f;
    f.report.pRunLogStart("ok.py", 7);
    f.report.RunStarting();
    f.report.RunEnded(RunEnd::Exited, false);
    f.report.RunStarting();  // warnings only: no CODE_ERR and no Run OK
    f.report.RunStderr("/p/run.py:1: UserWarning: careful\n  warnings.warn('careful')\n");
    f.report.RunPolled(false);
    f.report.RunEnded(RunEnd::Exited, true);
    f.report.RunStarting();  // library-only traceback
    f.report.RunStderr("  File \"/usr/lib/python3.11/json/__init__.py\", line 346\nValueError: no\n");
    f.report.RunEnded(RunEnd::Exited, true);
    f.report.RunStarting();  // a frame of the program at line 0 marks nothing
    f.report.RunStderr("  File \"/p/run.py\", line 0, in <module>\nSystemError: zero\n");
    f.report.RunPolled(false);
    f.report.RunEnded(RunEnd::Exited, true);
    f.report.RunStarting();  // stopped while quiet
    f.report.RunEnded(RunEnd::Stopped, false);
    f.report.RunStarting();  // stopped after a traceback: nothing new
    f.report.RunStderr("  File \"/p/run.py\", line 5\n    x\nKeyboardInterrupt\n");
    f.report.RunEnded(RunEnd::Stopped, true);
    f.report.RunStarting();  // a handled traceback and exit code 0: Run OK
    f.report.RunStderr("  File \"/p/run.py\", line 5\n    x\nValueError: handled\n");
    f.report.RunExited(0);
    f.report.RunEnded(RunEnd::Exited, true);
    // A start failure logs an entry with the description but without the system reason.
    f.report.pRunStartFailed("No such file or directory");
    EXPECT_EQ(f.report.reports(), 0);
    EXPECT_TRUE(f.host.marks.empty());
    EXPECT_EQ(f.logText(), "03:45P  ok.py  CharCnt=7  Run OK\r\n\r\n03:45P  ok.py  CharCnt=7  Run OK\r\n\r\n"
                           "03:45P  ok.py  CharCnt=7\r\n\r\n");

    // Board tracebacks and closing are passed straight to the host, one call each.
    f.report.pBoardTraceback();
    EXPECT_EQ(f.host.boardErrors, 1);
    f.report.pCloseErrorDisplay();
    EXPECT_EQ(f.host.closes, 1);
}

TEST(RunReport, ClosedDocumentGetsTheWindowsWithoutAMark)
{
    ReportFixture f;
    f.host.documentOpen = false;
    f.report.RunStarting();
    f.report.RunStderr("  File \"/p/run.py\", line 3\n    x = 1/0\nZeroDivisionError: division by zero\n");
    f.report.RunEnded(RunEnd::Exited, true);
    // The document is activated once. When it is closed there is no mark, but the message window
    // is still shown.
    EXPECT_EQ(f.host.activations, 1);
    EXPECT_TRUE(f.host.marks.empty());
    EXPECT_EQ(f.host.messages, std::vector<std::string>{"division by zero\r\n  x = 1/0"});
}

TEST(RunReport, AReportWithoutAGivenRotationKeepsItsOwn)
{
    // Two programs' reports: each one's first error gets the first headline, whatever the other did.
    const std::string err = "  File \"/p/run.py\", line 3\n    x = 1/0\nZeroDivisionError: division by zero\n";
    RecordingHost hosts[2];
    modCodeRunLog log{[] { return LocalTime{2026, 12, 5, 15, 45}; }, [] { return currentHome().root + "/missing"; }, "ada"};
    // No shared ErrorHeadlines is passed, so each report rotates through its own headlines
    // starting from the first.
    modRunReport first{hosts[0], log};
    modRunReport second{hosts[1], log};
    // The order first, second, first shows that the second report's error does not advance the
    // first one's rotation.
    for (modRunReport* report : {&first, &second, &first}) {
        report->RunStarting();
        report->RunStderr(err);
        report->RunExited(1);
        report->RunEnded(RunEnd::Exited, true);
    }
    EXPECT_EQ(hosts[0].headlines, (std::vector<std::string>{"What the Sigma!", "Your code PMO"}));
    EXPECT_EQ(hosts[1].headlines, std::vector<std::string>{"What the Sigma!"});
}

TEST(RunReport, FloodOfTracebacksGivesOneCodeErrWithFlatMemory)
{
    const std::string err = PythonStderr("flood.py");
    ASSERT_GT(err.size(), 1000000u);
    ReportFixture f;
    f.report.RunStarting();
    std::size_t maxPending = 0;
    // Feeds 4096-byte chunks with a poll that saw stderr after each one, tracking the decoder's
    // largest pending buffer.
    for (std::size_t at = 0; at < err.size(); at += 4096) {
        f.report.RunStderr(std::string_view(err).substr(at, 4096));
        maxPending = std::max(maxPending, f.report.decoder().PendingBytes());
        f.report.RunPolled(true);
    }
    f.report.RunPolled(false);
    f.report.RunEnded(RunEnd::Exited, true);
    EXPECT_EQ(f.report.reports(), 1);
    // However many tracebacks stream past, the decoder never holds more than one line's limit.
    EXPECT_LE(maxPending, kTracebackLineMax);
    // The whole flood produces a single log entry carrying the division error.
    EXPECT_EQ(f.entries(), 1);
    EXPECT_NE(f.logText().find("        division by zero\r\n          x = 1/0\r\n"), std::string::npos);
}

}  // namespace
}  // namespace pennix
