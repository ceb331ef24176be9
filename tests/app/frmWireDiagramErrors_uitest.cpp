// Errors of a run on the real main window with a real /usr/bin/python3: F5 on a program that raises
// marks the failing line and shows "Code Error" and the red pop-up, the day's run log gets one entry
// per run, the next F5 and the Terminal's Clear take the display away, and Ctrl+L shows the log.
#include "app/frmWireDiagram.h"
#include "editor/ctlEditorView.h"
#include "platform/UserName.h"
#include "run/ctlCodeErrorDisplay.h"
#include "run/frmCodeRunLog.h"
#include "run/frmErrorMessage.h"
#include "run/frmErrorPopup.h"
#include "run/frmTerminal.h"
#include "run/modCodeRunLog.h"
#include "run/modRunReport.h"
#include "support/Processes.h"
#include "support/QtTestHelpers.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TestHome.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormSmallStyle.h"
#include "ui/ctlFormStyle.h"

#include <QPainter>
#include <csignal>
#include <gtest/gtest.h>

using namespace pennix;
using pennix::test::processAlive;
using pennix::test::currentHome;
using pennix::test::readFile;

namespace {


std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

std::string fixture(const std::string& name)
{
    return readFile(std::string(PENNIX_FIXTURES_DIR) + "/tracebacks/" + name);
}

struct ErrorWindow {
    frmWireDiagram w{frmWireDiagram::Timers::Manual};
    std::vector<int> pids;

    explicit ErrorWindow(const std::string& python = "/usr/bin/python3")
    {
        w.setFileDialogs(std::make_unique<test::ScriptedFileDialogs>());
        w.Form_Load();
        w.settings().Startup.Fast = true;
        w.settings().General.PythonPath = python;
        w.move(40, 30);
        w.show();
        // The start-up steps make the working folder with its Logs folder.
        for (int i = 0; i < 3; ++i) w.tmrStartup_Timer();
    }
    ~ErrorWindow()
    {
        w.session().runner().pShell_StopProcess();
        for (int pid : pids)
            if (processAlive(pid)) ::kill(pid, SIGKILL);
    }
    // Opens `text` as the file `name` in Documents (a document with a path runs without asking).
    void open(const std::string& name, const std::string& text)
    {
        const std::string path = currentHome().documents + "/" + name;
        test::writeFile(path, text);
        ASSERT_EQ(w.editor().pEditor_OpenPath(path, modEditor::OpenSource::Drop), 1);
    }
    // F5 as the user presses it, then the dispatch's two ticks that start the interpreter.
    void pressF5()
    {
        test::sendKey(w, Qt::Key_F5);
        w.tmrEval_Timer();
        w.tmrEval_Timer();
        if (w.session().runner().pShell_Pid() > 0) pids.push_back(w.session().runner().pShell_Pid());
    }
    bool runOver() { return test::pumpUntil([&] { return !w.session().runner().pShell_Active(); }, 30000); }
    frmErrorMessage& message() { return *w.errorDisplay()->messageWindow(); }
    frmErrorPopup& popup() { return *w.errorDisplay()->popup(); }
    bool displayClosed() { return !message().isVisible() && !popup().isVisible() && w.view()->errorLine() < 0; }
    std::string logFile() const
    {
        return w.FolderLookup(kFolderLogs) + "/" + RunLogFileName(userName(), SystemLocalTime());
    }
    std::string positionStatus() const { return w.view()->status().empty() ? "" : w.view()->status()[0].text; }
};

TEST(MainWindowErrors, RaisingProgramsMarkTheirLineShowBothWindowsAndLogOneCodeErr)
{
    ErrorWindow e;
    ASSERT_TRUE(test::pathExists(e.w.FolderLookup(kFolderLogs)));
    // The imported module sits beside run.py, as a user's own module would.
    test::writeFile(e.w.FolderLookup(kFolderApp) + "/rerun.py", fixture("rerun.py"));
    struct Case {
        const char* program;
        int line;
        const char* codeLine;
        const char* errorText;
    } cases[] = {
        {"zero_division.py", 3, "x = 1/0", "division by zero"},
        {"in_function.py", 3, "return a / b", "division by zero"},
        {"imported_name_error.py", 3, "rerun.g()", "name 'undefined_name' is not defined"},
        {"syntax_error.py", 2, "x = (", "'(' was never closed"},
        {"chained.py", 4, "raise RuntimeError(\"bad\")", "bad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const std::string text = fixture(c.program);
        e.open(c.program, text);
        const int ranSlot = e.w.editor().pActiveSlot();
        e.open("other.py", "print('other')\n");
        const int otherSlot = e.w.editor().pActiveSlot();
        ASSERT_EQ(e.w.editor().pEditor_FileTabClick(ranSlot), 1);
        const bool earlierDisplay = e.message().isVisible();
        e.pressF5();
        if (earlierDisplay) {
            // F5 took the previous run's display away before this run began.
            EXPECT_TRUE(e.message().fading());
            EXPECT_TRUE(e.popup().fading());
        }
        // The user looks at another document while the program runs: the mark must not land there.
        ASSERT_EQ(e.w.editor().pEditor_FileTabClick(otherSlot), 1);
        ASSERT_TRUE(e.runOver());
        ASSERT_TRUE(test::pumpUntil([&] { return e.message().isVisible() && !e.message().fading(); }, 5000));

        EXPECT_EQ(e.w.editor().pActiveSlot(), ranSlot);
        EXPECT_EQ(e.w.view()->errorLine(), c.line - 1);
        EXPECT_EQ(e.w.editor().pDocument()->pGetFileName(), c.program);
        // The caret went to the start of the marked line, and the status bar says so.
        char position[32];
        std::snprintf(position, sizeof position, "Col:00  Line:%04d", c.line);
        EXPECT_EQ(e.positionStatus(), position);

        const std::string errorText = c.errorText;
        EXPECT_EQ(e.message().frame()->uCaption(), "Code Error");
        EXPECT_FALSE(e.message().topText().isEmpty());
        EXPECT_EQ(e.message().messageText().toStdString(), errorText + "\n  " + c.codeLine);
        ASSERT_TRUE(e.popup().isVisible());
        EXPECT_EQ(e.popup().errorText().toStdString(), errorText);

        const std::string log = readFile(e.logFile());
        EXPECT_EQ(log, e.w.session().runLog().diary());
        EXPECT_EQ(count(log, "  " + std::string(c.program) + "  CharCnt=" + std::to_string(text.size()) + "\r\n"), 1u);
        EXPECT_EQ(count(log, "        " + errorText + "\r\n          " + c.codeLine + "\r\n"), 1u);
        EXPECT_EQ(count(log, "Run OK"), 0u);
        if (const char* out = std::getenv("PENNIX_SHOT_DIR"); out && c.line == 3 && c.codeLine[0] == 'x') {
            // The screen as the user sees it: the main window with both error windows over it.
            QImage shot = test::renderWidget(e.w);
            QPainter p(&shot);
            p.drawImage(e.message().pos() - e.w.pos(), test::renderWidget(e.message()));
            p.drawImage(e.popup().pos() - e.w.pos(), test::renderWidget(e.popup()));
            p.end();
            shot.save(QString(out) + "/main_error.png");
        }

        ASSERT_EQ(e.w.editor().pEditor_Close(otherSlot), 1);
        ASSERT_EQ(e.w.editor().pEditor_Close(ranSlot), 1);
    }
}

TEST(MainWindowErrors, CleanRunLogsRunOkAndCtrlLShowsTheLogFollowingEachEntry)
{
    ErrorWindow e;
    e.open("hello.py", "print('hi')\n");
    e.pressF5();
    ASSERT_TRUE(e.runOver());
    EXPECT_FALSE(e.message().isVisible());
    EXPECT_EQ(e.w.view()->errorLine(), -1);
    const std::string log = readFile(e.logFile());
    EXPECT_EQ(log.substr(6), "  hello.py  CharCnt=12  Run OK\r\n\r\n");

    e.w.settings().RunLog.Place.Width = 0;  // never stored: the window takes its default size
    test::sendKey(e.w, Qt::Key_L, Qt::ControlModifier, "\x0c");
    frmCodeRunLog* window = e.w.runLogWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->frame()->uCaption(), "Code Run Log");
    EXPECT_EQ(window->size(), QSize(300, 800));
    // The default size was stored, and written through the window's settings file.
    const std::string ini = readFile(currentHome().appDir + "/Pennix.ini");
    const auto section = ini.find("[Run Log]");
    ASSERT_NE(section, std::string::npos);
    const std::string runLog = ini.substr(section, ini.find('[', section + 1) - section);
    EXPECT_NE(runLog.find("Width=300"), std::string::npos) << runLog;
    EXPECT_NE(runLog.find("Height=800"), std::string::npos) << runLog;
    EXPECT_EQ(window->text().toStdString(), log.substr(0, 6) + "  hello.py  CharCnt=12  Run OK\n\n");

    // The next entry shows up in the open window.
    e.open("crash.py", "1/0\n");
    e.pressF5();
    ASSERT_TRUE(e.runOver());
    EXPECT_EQ(count(window->text().toStdString(), "  crash.py  CharCnt=4\n        division by zero\n"), 1u);
    if (const char* out = std::getenv("PENNIX_SHOT_DIR")) test::renderWidget(*window).save(QString(out) + "/run_log.png");

    // Ctrl+L again raises the same window.
    window->Unload();
    test::sendKey(e.w, Qt::Key_L, Qt::ControlModifier, "\x0c");
    EXPECT_EQ(e.w.runLogWindow(), window);
    EXPECT_TRUE(window->isVisible());
}

TEST(MainWindowErrors, InterpreterThatCannotStartLogsAShellError)
{
    ErrorWindow e(currentHome().root + "/no/such/python3");
    e.open("hello.py", "print('hi')\n");
    e.pressF5();
    EXPECT_FALSE(e.w.session().runner().pShell_Active());
    const std::string log = readFile(e.logFile());
    // The entry names the run but not the failure's text.
    EXPECT_EQ(log.substr(6), "  hello.py  CharCnt=12\r\n\r\n");
    EXPECT_EQ(log.find("Path="), std::string::npos);
    EXPECT_FALSE(e.message().isVisible());
}

TEST(MainWindowErrors, TerminalClearAndABoardTracebackDriveTheDisplay)
{
    ErrorWindow e;
    e.open("crash.py", "x = 1/0\n");
    e.pressF5();
    ASSERT_TRUE(e.runOver());
    ASSERT_TRUE(test::pumpUntil([&] { return e.popup().isVisible(); }, 5000));
    ASSERT_NE(e.w.terminal(), nullptr);
    frmTerminal& t = *e.w.terminal();
    test::clickRowButton(*t.buttons(), 0);  // Clear
    EXPECT_EQ(e.w.view()->errorLine(), -1);
    EXPECT_TRUE(test::pumpUntil([&] { return e.displayClosed(); }, 5000));

    // A board's traceback opens the message window without texts.
    const std::string bytes = "Traceback (most recent call last):\r\n";
    int readPos = 0;
    t.pAddRxData(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<int>(bytes.size()), readPos,
                 static_cast<int>(bytes.size()));
    EXPECT_TRUE(e.message().isVisible());
    EXPECT_EQ(e.message().topText(), "");
    EXPECT_EQ(e.message().messageText(), "");
    EXPECT_FALSE(e.popup().isVisible());
}

TEST(MainWindowErrors, ClosedRunDocumentGetsTheWindowsWithoutAMark)
{
    ErrorWindow e;
    e.open("crash.py", "x = 1/0\n");
    e.pressF5();
    ASSERT_TRUE(e.w.session().runner().pShell_Active() || e.runOver());
    ASSERT_EQ(e.w.editor().pEditor_Close(), 1);  // the run document goes while it runs
    ASSERT_TRUE(e.runOver());
    ASSERT_TRUE(test::pumpUntil([&] { return e.popup().isVisible(); }, 5000));
    EXPECT_EQ(e.w.view()->errorLine(), -1);
    EXPECT_EQ(e.popup().errorText(), "division by zero");
    EXPECT_EQ(count(readFile(e.logFile()), "        division by zero\r\n"), 1u);
}

}  // namespace

TEST(MainWindowErrors, TheMarkLeavesWithItsDocumentWhicheverIsShown)
{
    ErrorWindow e;
    e.open("crash.py", "print(1)\nx = 1/0\n");
    const int crash = e.w.editor().pActiveSlot();
    e.open("other.py", "print('other')\n");
    const int other = e.w.editor().pActiveSlot();
    ASSERT_EQ(e.w.editor().pEditor_FileTabClick(crash), 1);
    e.pressF5();
    ASSERT_TRUE(e.runOver());
    ASSERT_TRUE(test::pumpUntil([&] { return e.popup().isVisible(); }, 5000));
    ASSERT_EQ(e.w.view()->errorLine(), 1);

    // Closed while another document is in front: back on the run document, no mark is left.
    ASSERT_EQ(e.w.editor().pEditor_FileTabClick(other), 1);
    test::sendKey(e.message(), Qt::Key_Escape);
    ASSERT_TRUE(test::pumpUntil([&] { return !e.message().isVisible() && !e.popup().isVisible(); }, 5000));
    ASSERT_EQ(e.w.editor().pEditor_FileTabClick(crash), 1);
    EXPECT_EQ(e.w.view()->errorLine(), -1);

    // The run document closed with the display still open: the document that next takes its place
    // shows no mark.
    e.pressF5();
    ASSERT_TRUE(e.runOver());
    ASSERT_TRUE(test::pumpUntil([&] { return e.popup().isVisible(); }, 5000));
    ASSERT_EQ(e.w.view()->errorLine(), 1);
    ASSERT_EQ(e.w.editor().pEditor_Close(crash), 1);
    ASSERT_EQ(e.w.editor().pEditor_New(), 1);
    e.w.editor().pDocument()->pInsertText("a\rb\rc\r");
    EXPECT_EQ(e.w.view()->errorLine(), -1);
    ASSERT_EQ(e.w.editor().pEditor_FileTabClick(other), 1);
    EXPECT_EQ(e.w.view()->errorLine(), -1);
}

TEST(MainWindowErrors, AFloodOfTracebacksGivesOneReportAndOneCodeErr)
{
    ErrorWindow e;
    e.open("flood.py", fixture("flood.py"));
    e.pressF5();
    ASSERT_TRUE(e.runOver());
    ASSERT_TRUE(test::pumpUntil([&] { return e.popup().isVisible(); }, 5000));
    EXPECT_EQ(e.w.session().runReport().reports(), 1);
    EXPECT_EQ(e.popup().errorText(), "division by zero");
    EXPECT_LE(e.w.session().runReport().decoder().PendingBytes(), kTracebackLineMax);
    EXPECT_EQ(count(readFile(e.logFile()), "        division by zero\r\n"), 1u);
}
