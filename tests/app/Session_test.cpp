// The session without a window: a real python3 child runs the user's program, its output lands in
// the terminal store, its traceback marks the line, opens the error windows and writes the run log.
// Only the windows' ports are doubles, each a few lines.
#include "app/Session.h"

#include "editor/modEditorKeys.h"
#include "gcode/modGCode.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace pennix {
namespace {

using test::currentHome;

// Records every caption in order and counts active-document changes; the tab-task and mode calls
// are accepted and dropped.
struct Tabs : DocumentTabs {
    std::vector<std::string> captions;
    int activations = 0;
    void SetCaption(const std::string& text) override { captions.push_back(text); }
    void FileTabTask(TabTask, int, const std::string&) override {}
    void ModeChanged(int) override {}
    void ActiveDocumentChanged(int) override { ++activations; }
};

// Keeps the id of each raised message in the order raised, so the tests can compare exact vectors;
// notices are only counted, and their text is dropped.
struct AlertLog : Alerts {
    std::vector<MessageId> messages;
    int notices = 0;
    void RaiseMessage(MessageId number, const std::string&) override { messages.push_back(number); }
    void ShowFileOpenAlready() override {}
    void ArmUploadError() override {}
    void Notice(const std::string&, const std::string&) override { ++notices; }
};

// Every open or save prompt answers std::nullopt, as a cancelled dialog would, so no path in these
// tests ever comes from a dialog.
struct NoDialogs : FilePrompts {
    std::optional<std::string> AskOpenPath(const std::string&, const std::string&, const std::vector<EditorFileFilter>&,
                                           int&) override
    {
        return std::nullopt;
    }
    std::optional<std::string> AskSavePath(const std::string&, const std::string&, const std::string&,
                                           const std::vector<EditorFileFilter>&) override
    {
        return std::nullopt;
    }
    bool IsShowing() const override { return false; }
};

// Counts terminal shows; the first test expects exactly one after the reply that starts the run.
struct Windows : SessionWindows {
    int terminalShows = 0;
    void ShowTerminal() override { ++terminalShows; }
};

// Clipboard calls return -1 and the beep does nothing; the clipboard test below uses the session's
// own numbered clipboards, not these.
struct NoDesktop : DesktopServices {
    int ClipboardSetText(const std::string&, std::string*) override { return -1; }
    int ClipboardGetText(std::string&) override { return -1; }
    void SystemAsterisk() override {}
};

// Each code error is stored as two entries at the same index, one in messages and one in
// errorTexts, so messages[0] and errorTexts[0] belong to the same error.
struct Errors : ErrorDisplay {
    std::vector<int> marks;
    std::vector<std::string> messages, errorTexts;
    int windowCloses = 0;
    void MarkErrorLine(int line) override { marks.push_back(line); }
    void ShowCodeError(const std::string&, const std::string& message, const std::string& errorText, bool) override
    {
        messages.push_back(message);
        errorTexts.push_back(errorText);
    }
    void ShowBoardError() override {}
    void CloseErrorWindows() override { ++windowCloses; }
};

// Holds the last interval the session asked for; the tests read a value above 0 as a run in
// progress and 0 as the run ended.
struct PollTimer : RunPollTimer {
    int interval = 0;
    void SetRunPollInterval(int ms) override { interval = ms; }
};

struct SessionFixture {
    Tabs tabs;
    AlertLog alerts;
    NoDialogs prompts;
    Windows windows;
    NoDesktop desktop;
    Errors errors;
    PollTimer timer;
    // The clock always returns 5 Dec 2026 15:45. With the user name "ada", this fixes the run
    // log's file name that the tests read back.
    Session session{currentHome().appDir, "ada", MakeChildProcess,
                    [] { return LocalTime{2026, 12, 5, 15, 45}; }};

    SessionFixture()
    {
        session.Load("2026-12-05 15:45:00");
        // The interpreter is set to /usr/bin/python3 after Load; the first test looks for this
        // path in the terminal's command echo.
        session.settings().General.PythonPath = "/usr/bin/python3";
        session.pResolveWorkingFolder(ShellFolders{currentHome().desktop, currentHome().documents, currentHome().dataHome, currentHome().appDir});
        // Start gets all seven doubles; afterwards the tests only read the doubles' fields and
        // call the session.
        session.Start(SessionPorts{tabs, alerts, prompts, windows, desktop, errors, timer});
        // The Terminal shows: its output is kept.
        session.terminal().setShown(true);
    }

    // Inserts into the active document; the tests use "\r" in the text to end a line.
    void type(const std::string& text) { session.documents().pDocument()->pInsertText(text); }

    // F5 as the key dispatch gets it, then the dispatch's two run steps.
    void pressF5()
    {
        session.documents().pEditor_KeyDown(kKeyF5, CapsLock::Off, 0);
        session.pTick100ms();
        session.pTick100ms();
    }

    // Polls as the poll timer would until the run is over (at most 20 s).
    void runToEnd()
    {
        // The loop stops when the interval drops to 0 or after 20 s. Each pass polls once and then
        // sleeps for the interval the session last set.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (timer.interval > 0 && std::chrono::steady_clock::now() < deadline) {
            session.pRunPoll();
            std::this_thread::sleep_for(std::chrono::milliseconds(timer.interval));
        }
        // An ASSERT in a void helper only returns from the helper. The calling test is marked
        // failed but goes on running.
        ASSERT_EQ(timer.interval, 0) << "the run did not end";
    }

    std::string terminalText() const
    {
        std::string text;
        // store() is reached through a non-const Session from this const helper.
        const clsTermText& store = const_cast<Session&>(session).terminal().store();
        // The loop runs to lineCount inclusive, so lineCount is used as the last index. Each line
        // gets "\n", which lets a check such as "hi\n" match a whole line.
        for (std::int64_t i = 0; i <= store.lineCount(); ++i) text += std::string(store.LineText(i)) + "\n";
        return text;
    }
};

TEST(Session, F5RunsTheProgramMarksTheFailingLineAndLogsIt)
{
    SessionFixture f;
    f.type("print(\"hi\")\rx = 1/0\r");

    // An untitled document asks first; "No.  Just run it" runs it as it stands.
    f.session.documents().pEditor_KeyDown(kKeyF5, CapsLock::Off, 0);
    // The exact vector shows that only NoDocumentName was raised before the reply.
    ASSERT_EQ(f.alerts.messages, std::vector<MessageId>{MessageId::NoDocumentName});
    f.session.pMsgReturn(MessageId::NoDocumentName, 1);
    // The terminal is already shown at the reply, before either tick.
    EXPECT_EQ(f.windows.terminalShows, 1);
    f.session.pTick100ms();
    f.session.pTick100ms();
    // A positive interval means the session began polling a started child.
    ASSERT_GT(f.timer.interval, 0) << "the child did not start";
    f.runToEnd();

    const std::string shown = f.terminalText();
    EXPECT_NE(shown.find("/usr/bin/python3"), std::string::npos) << shown;  // the command echo
    EXPECT_NE(shown.find("hi\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("ZeroDivisionError: division by zero"), std::string::npos) << shown;

    // The port gets 2, the line of x = 1/0 counted from 1.
    EXPECT_EQ(f.errors.marks, std::vector<int>{2});
    ASSERT_EQ(f.errors.messages.size(), 1u);
    EXPECT_NE(f.errors.messages[0].find("x = 1/0"), std::string::npos) << f.errors.messages[0];
    EXPECT_NE(f.errors.errorTexts[0].find("division by zero"), std::string::npos) << f.errors.errorTexts[0];
    // The session remembers which document holds the mark; 0 means none.
    EXPECT_NE(f.session.markedDocument(), 0u);

    // The name is built from "ada" and the fixed clock's date.
    const std::string log = test::readFile(f.session.pFolderLookup(kFolderLogs) + "/PennixLog(ada)_Dec05,2026.txt");
    // CharCnt=20: print("hi") is 11 characters, plus 1 for "\r", plus x = 1/0 at 7, plus 1 for
    // "\r".
    EXPECT_NE(log.find("Untitled1.py  CharCnt=20"), std::string::npos) << log;
    // The log writes the error text, then CR LF, then the failing line indented by ten spaces.
    EXPECT_NE(log.find("division by zero\r\n          x = 1/0"), std::string::npos) << log;

    // The mark is the run's document's own; the next F5 clears it and closes the windows first.
    clsEditorBox* doc = f.session.documents().pDocument();
    // For the same line, the document reports 1 while the port got 2.
    EXPECT_EQ(doc->pGetErrorLine(), 1);
    // The counter is reset so that only the closes caused by the next F5 are counted.
    f.errors.windowCloses = 0;
    f.pressF5();
    // -1 means the document has no mark.
    EXPECT_EQ(doc->pGetErrorLine(), -1);
    EXPECT_GE(f.errors.windowCloses, 1);
    EXPECT_EQ(f.session.markedDocument(), 0u);
    // The second run still divides by zero; it is polled to its end before the fixture is
    // destroyed.
    f.runToEnd();
}

TEST(Session, ACleanRunIsLoggedOkAndAStopEndsAProgramThatNeverFinishes)
{
    SessionFixture f;
    // input() blocks until a line arrives, so the run cannot end until pSendInput below.
    f.type("print(input())\r");
    f.session.documents().pEditor_KeyDown(kKeyF5, CapsLock::Off, 0);
    f.session.pMsgReturn(MessageId::NoDocumentName, 1);
    f.session.pTick100ms();
    f.session.pTick100ms();
    ASSERT_GT(f.timer.interval, 0);
    // The input goes to the child while it runs, before any poll; a positive return is expected.
    EXPECT_GT(f.session.pSendInput("typed"), 0);
    f.runToEnd();
    EXPECT_NE(f.terminalText().find("typed"), std::string::npos) << f.terminalText();
    EXPECT_TRUE(f.errors.marks.empty());
    const std::string log = test::readFile(f.session.pFolderLookup(kFolderLogs) + "/PennixLog(ada)_Dec05,2026.txt");
    // The same dated log file now also holds the clean run's entry.
    EXPECT_NE(log.find("Run OK"), std::string::npos) << log;

    f.session.documents().pDocument()->pSelectAll();
    f.session.documents().pDocument()->pDeleteSelection();
    f.type("while True: pass\r");
    // No reply is given this time, yet the run starts: the same untitled document is not asked
    // about again.
    f.pressF5();
    ASSERT_GT(f.timer.interval, 0);
    f.session.pRunPoll();
    // The stop needs no wait: the interval is 0 and the shell is inactive as soon as pStopRun
    // returns.
    f.session.pStopRun();
    EXPECT_EQ(f.timer.interval, 0);
    EXPECT_FALSE(f.session.runner().pShell_Active());
}

TEST(Session, AReplyActsOnTheDocumentItWasAskedAboutAndNothingReachesThePortsAfterShutdown)
{
    SessionFixture f;
    f.type("a = 1\r");
    // Close with edits asks (message 3); the question's document is then closed another way.
    f.session.pPromptToSave(PromptAction::CloseActive);
    ASSERT_EQ(f.alerts.messages, std::vector<MessageId>{MessageId::SaveEdits});
    // A new document is added, then index 0 is closed; index 0 is the document the question was
    // about.
    f.session.documents().pEditor_New();
    f.session.documents().pEditor_Close(0);
    const int open = f.session.documents().pOpenCount();
    f.session.pMsgReturn(MessageId::SaveEdits, 1);  // "No, Don't save": the document it was about is gone
    // The reply finds its document gone and closes no other document.
    EXPECT_EQ(f.session.documents().pOpenCount(), open);

    // After Shutdown, F5 in the editor raises no message, so the alert port sees nothing more.
    f.session.Shutdown();
    const std::size_t asked = f.alerts.messages.size();
    f.session.documents().pEditor_KeyDown(kKeyF5, CapsLock::Off, 0);
    EXPECT_EQ(f.alerts.messages.size(), asked);
}

// A single double acts as both the search window and a path listener. It counts shows and records
// each path it is told about.
struct SearchWindowDouble : InterpreterSearchWindow, InterpreterPathListener {
    int shows = 0;
    std::vector<std::string> paths;
    void ShowInterpreterSearch() override { ++shows; }
    void InterpreterPathChanged(const std::string& path) override { paths.push_back(path); }
};

TEST(SessionInterpreterSearch, Command18AndMessage4OpenTheSearchAndItsPathIsWrittenAtOnce)
{
    SessionFixture f;
    // This creates the ini file that pSetPath writes to further down.
    f.session.iniFile().IniFileCreate();
    SearchWindowDouble window;
    // The command is handled, returning true, even with no window set; no show is counted because
    // the window is attached only afterwards.
    EXPECT_TRUE(f.session.pMenuEvents(MenuCommand::InterpreterSearch, 0));  // no window yet: nothing
    f.session.interpreterSearch().setWindow(&window);
    f.session.interpreterSearch().addListener(&window);
    EXPECT_TRUE(f.session.pMenuEvents(MenuCommand::InterpreterSearch, 0));
    f.session.pMsgReturn(MessageId::NoInterpreterPath, 0);
    f.session.pMsgReturn(MessageId::NoInterpreterPath, 1);
    // Three requests give two shows: the menu command and one of the two NoInterpreterPath replies
    // open the search.
    EXPECT_EQ(window.shows, 2);

    // "OK" with no Preferences open: stored and written, no tick needed.
    const std::string venv = "/home/jos\xc3\xa9/venv/bin/python";
    f.session.interpreterSearch().pSetPath(venv);
    EXPECT_EQ(f.session.settings().General.PythonPath, venv);
    // The file is read back straight after pSetPath, with no tick in between.
    EXPECT_NE(test::readFile(currentHome().appDir + "/Pennix.ini").find("PythonPath=" + venv), std::string::npos);
    EXPECT_EQ(window.paths, std::vector<std::string>{venv});
    // The local listener is removed before Shutdown; after Shutdown, pShow returns false.
    f.session.interpreterSearch().removeListener(&window);
    f.session.Shutdown();
    EXPECT_FALSE(f.session.interpreterSearch().pShow());
}

TEST(SessionInterpreterSearch, FirstStartStoresPython3FromPathAndNeverReplacesAUsersPath)
{
    const std::string bin = currentHome().root + "/bin";
    std::filesystem::create_directories(bin);
    // The fake python3 is a shell script that prints a version line. The chmod makes it runnable
    // for the scan.
    test::writeFile(bin + "/python3", "#!/bin/sh\necho 'Python 3.12.1'\n");
    ::chmod((bin + "/python3").c_str(), 0755);
    const ScanPlaces places{bin, "", false};
    // The scan is waited on by ticking the session every 5 ms until firstStartPending is false,
    // for at most 10 s.
    const auto runScan = [](Session& session) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (session.interpreterSearch().firstStartPending() && std::chrono::steady_clock::now() < deadline) {
            session.pTick100ms();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    {
        SessionFixture f;
        f.session.iniFile().IniFileCreate();
        f.session.settings().General.PythonPath.clear();
        ASSERT_TRUE(f.session.interpreterSearch().pBeginFirstStartSearch(places));
        // The search begins only once per session; a second call while it is pending returns
        // false.
        EXPECT_FALSE(f.session.interpreterSearch().pBeginFirstStartSearch(places)) << "once only";
        runScan(f.session);
        // The scripted python3 is stored in the settings and written to the ini file.
        EXPECT_EQ(f.session.settings().General.PythonPath, bin + "/python3");
        EXPECT_NE(test::readFile(currentHome().appDir + "/Pennix.ini").find("PythonPath=" + bin + "/python3"),
                  std::string::npos);
    }
    {
        SessionFixture f;  // a set path: no scan at all
        f.session.settings().General.PythonPath = "/mine";
        // With a path already set, no scan starts.
        EXPECT_FALSE(f.session.interpreterSearch().pBeginFirstStartSearch(places));
    }
    {
        SessionFixture f;  // set by the user while the scan ran
        f.session.settings().General.PythonPath.clear();
        ASSERT_TRUE(f.session.interpreterSearch().pBeginFirstStartSearch(places));
        // The user's path is set while the scan is still pending; the scan's result must not
        // replace it.
        f.session.interpreterSearch().pSetPath("/mine");
        runScan(f.session);
        EXPECT_EQ(f.session.settings().General.PythonPath, "/mine");
    }
}

TEST(SessionCommandLine, FilesOpenAsFromTheDialogAndBadOnesGetANoticeEach)
{
    SessionFixture f;
    const std::string dir = currentHome().root;
    test::writeFile(dir + "/first.py", "print(1)\n");
    test::writeFile(dir + "/last.py", "print(2)\n");
    // A named pipe is not a regular file, so opening it must give a notice.
    ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0644), 0);
    {
        std::FILE* big = std::fopen((dir + "/big.txt").c_str(), "w");
        ASSERT_NE(big, nullptr);
        // ftruncate sets the size to 100 × 1024 × 1024 = 104,857,600 bytes without writing any
        // data.
        ASSERT_EQ(::ftruncate(::fileno(big), 100LL * 1024 * 1024), 0);
        std::fclose(big);
    }
    // Of the six arguments, the two .py files open. The folder, the missing file, the pipe and the
    // big file each give one notice: 2 opened, 4 notices.
    const int opened = f.session.pOpenCommandLineFiles(
        {dir + "/first.py", dir, dir + "/missing.py", dir + "/pipe", dir + "/big.txt", dir + "/last.py"});
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(f.alerts.notices, 4);
    // The last file opened is the active document.
    EXPECT_EQ(f.session.documents().pDocument()->pGetFilePathWName(), dir + "/last.py");
}

TEST(SessionCommandLine, TwentyFilesFillTheTableAndTellTheLimitOnce)
{
    SessionFixture f;
    std::vector<std::string> files;
    for (int i = 0; i < 20; ++i) {
        files.push_back(currentHome().root + "/f" + std::to_string(i) + ".py");
        test::writeFile(files.back(), "x = 1\n");
    }
    f.session.pOpenCommandLineFiles(files);
    // Twenty files ask for more documents than the table holds; the count stops at DocNumMax.
    EXPECT_EQ(f.session.documents().pOpenCount(), f.session.settings().General.DocNumMax);
    // The limit message is raised once, not once for each file that did not fit.
    EXPECT_EQ(std::count(f.alerts.messages.begin(), f.alerts.messages.end(), MessageId::DocumentLimit), 1);
}

TEST(Session, OnlyTheRunPyTheSessionRanIsTheProgram)
{
    // A module of the program's own, also named run.py, fails: the mark goes to the caller's line.
    SessionFixture f;
    const std::string pkg = currentHome().appDir + "/pkg";
    ASSERT_EQ(::mkdir(pkg.c_str(), 0755), 0);
    test::writeFile(pkg + "/__init__.py", "");
    // The package's module is also named run.py and divides by zero inside go().
    test::writeFile(pkg + "/run.py", "def go():\n    return 1 / 0\n");
    f.type("from pkg import run as helper\r\rhelper.go()\r");
    f.session.documents().pEditor_KeyDown(kKeyF5, CapsLock::Off, 0);
    f.session.pMsgReturn(MessageId::NoDocumentName, 1);
    f.session.pTick100ms();
    f.session.pTick100ms();
    ASSERT_GT(f.timer.interval, 0) << "the child did not start";
    f.runToEnd();
    EXPECT_EQ(f.errors.marks, std::vector<int>{3});
    // The message is the error text, then CR LF, then the caller's line indented by two spaces.
    EXPECT_EQ(f.errors.messages, std::vector<std::string>{"division by zero\r\n  helper.go()"});
}

}  // namespace
}  // namespace pennix

namespace pennix {
namespace {

struct GCodeErrorLog : GCodeErrorWindow {
    std::vector<GCodeError> shown;
    // Stores every error it is given, so the tests can count how many reach the window per parse.
    void ShowFirstGCodeError(const GCodeError& error) override { shown.push_back(error); }
};

TEST(SessionGCode, ParsesTheActiveDocumentAndShowsOnlyTheFirstError)
{
    SessionFixture f;
    // No window is set yet, and the parse of an empty document has no moves.
    f.session.GCodeParseActive();  // the default window: nothing to show, nothing breaks
    EXPECT_TRUE(f.session.gcode().result().moves.empty());

    GCodeErrorLog window;
    f.session.gcode().SetErrorWindow(&window);
    f.type("G1 X1 F60\rX4 Y4\rG01 X1 X2\rA\rM30");
    f.session.GCodeParseActive();
    const GCodeResult& r = f.session.gcode().result();
    ASSERT_EQ(r.moves.size(), 3u);
    // From (1,0) to (4,4) is 5 (a 3-4-5 triangle), and on to (1,4) is 3, for a total of 8.
    EXPECT_NEAR(r.pathLength, 8.0, 1e-4);  // (1,0) -> (4,4) -> (1,4)
    EXPECT_EQ(r.mCounts[30], 1);
    EXPECT_EQ(r.errors.GCodeErrorCount(), 2);
    ASSERT_EQ(window.shown.size(), 1u);
    EXPECT_EQ(window.shown[0].line, 3);
    EXPECT_EQ(window.shown[0].text, "X2  Duplicated word in line");

    // A clean program shows nothing; the result is replaced, not added to.
    f.session.documents().pDocument()->pSelectAll();
    f.session.documents().pDocument()->pDeleteSelection();
    f.type("G0 X2\r");
    f.session.GCodeParseActive();
    EXPECT_EQ(f.session.gcode().result().moves.size(), 1u);
    // A clean parse shows no error, so the window still holds the single earlier entry.
    EXPECT_EQ(window.shown.size(), 1u);
    // The window is cleared before the local double goes out of scope.
    f.session.gcode().SetErrorWindow(nullptr);
}

}  // namespace
TEST(Session, LocalClipboardsTakeTheDocumentsCopiesAndRefuseAFullAppendWithANotice)
{
    SessionFixture f;
    modEditor& docs = f.session.documents();
    f.type("abc");
    docs.pDocument()->pSelectAll();
    // Clipboard 2 is empty before any copy, so its paste item is disabled.
    EXPECT_FALSE(docs.pEditor_PopUpEnabled(PopUpItem::PasteFromClipboard2));
    docs.pEditor_PopUpReturn(PopUpItem::CopyToClipboard2);
    docs.pEditor_PopUpReturn(PopUpItem::CopyToClipboard2);
    // Each copy of "abc" adds "abc\r\n", so two copies append to "abc\r\nabc\r\n".
    EXPECT_EQ(f.session.clipboards().pGetText(2), "abc\r\nabc\r\n");
    EXPECT_TRUE(docs.pEditor_PopUpEnabled(PopUpItem::PasteFromClipboard2));
    EXPECT_FALSE(docs.pEditor_PopUpEnabled(PopUpItem::PasteFromClipboard1));

    // A paste takes the whole content, not only the last copy.
    docs.pEditor_PopUpReturn(PopUpItem::PasteFromClipboard2);
    // The pasted CR LFs come back as the editor's CRs and replace the selected "abc".
    EXPECT_EQ(docs.pDocument()->pGetText(), "abc\rabc\r");

    // 1000 lines of 59 characters copy as 61,000 with their CR LFs: too many for append mode.
    std::string lines;
    for (int i = 0; i < 1000; ++i) lines += std::string(59, 'x') + "\r";
    docs.pDocument()->pSelectAll();
    f.type(lines);
    docs.pDocument()->pSelectAll();
    docs.pEditor_PopUpReturn(PopUpItem::CopyToClipboard2);
    // The refused append gives one notice and leaves clipboard 2's header counts as they were.
    EXPECT_EQ(f.alerts.notices, 1);
    EXPECT_EQ(f.session.clipboards().pHeaderCounts(2), "Lines:0  Bytes:6  Pastes:2");

    f.session.clipboards().pClear(2);
    // After pClear, clipboard 2's paste item is disabled again.
    EXPECT_FALSE(docs.pEditor_PopUpEnabled(PopUpItem::PasteFromClipboard2));

    // A 5 MB copy kept in replace mode meets the paste limit: the message, and the text as it was.
    f.session.clipboards().pSetAppendMode(3, false);
    // 5 × 1024 × 1024 = 5,242,880 bytes are stored whole.
    ASSERT_EQ(f.session.clipboards().pAddText(3, std::string(5 * 1024 * 1024, 'z')), ClipboardAdd::Added);
    EXPECT_EQ(f.session.clipboards().pGetTextCnt(3), 5 * 1024 * 1024);
    const std::string before = docs.pDocument()->pGetText();
    f.alerts.messages.clear();
    docs.pEditor_PopUpReturn(PopUpItem::PasteFromClipboard3);
    // The paste raises only PasteLimit, and the document keeps its text.
    EXPECT_EQ(f.alerts.messages, std::vector<MessageId>{MessageId::PasteLimit});
    EXPECT_TRUE(docs.pDocument()->pGetText() == before) << "the text changed";
}

}  // namespace pennix
