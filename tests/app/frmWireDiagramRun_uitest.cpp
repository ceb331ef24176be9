// Run in the main window with a real /usr/bin/python3: the docked Terminal, input, Stop, a second
// Run, a bad interpreter path and quitting with a program still running.
#include "app/frmWireDiagram.h"
#include "run/RunEvents.h"
#include "run/frmTerminal.h"
#include "support/Processes.h"
#include "support/QtTestHelpers.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TestHome.h"

#include <QLineEdit>
#include <csignal>
#include <gtest/gtest.h>

using namespace pennix;
using pennix::test::processAlive;

namespace {


// Records each start and each end in order. An end reads "exited" or "stopped", with "+err"
// appended when the error flag is set.
struct Events : RunEvents {
    std::vector<std::string> seen;
    void RunStarting() override { seen.push_back("start"); }
    void RunEnded(RunEnd how, bool err) override
    {
        seen.push_back(std::string(how == RunEnd::Exited ? "exited" : "stopped") + (err ? "+err" : ""));
    }
};

struct RunWindow {
    frmWireDiagram w{frmWireDiagram::Timers::Manual};
    Events events;
    std::vector<int> pids;
    // The interpreter path, clear-on-run and docking value 1 are set before the window is shown,
    // and the listener is added to the session's runner.
    RunWindow(const std::string& python = "/usr/bin/python3")
    {
        w.setFileDialogs(std::make_unique<test::ScriptedFileDialogs>());
        w.Form_Load();
        w.settings().General.PythonPath = python;
        w.settings().Terminal.ClearOnRun = true;
        w.settings().Terminal.Docking = 1;
        w.show();
        w.session().runner().addListener(&events);
    }
    // Stops the runner and kills any recorded child still alive, so that a failed test leaves no
    // sleeping Python process behind.
    ~RunWindow()
    {
        w.session().runner().removeListener(&events);
        w.session().runner().pShell_StopProcess();
        for (int pid : pids)
            if (processAlive(pid)) ::kill(pid, SIGKILL);
    }
    void runProgram(const std::string& code)
    {
        // Select-all followed by an insert replaces the whole document with `code`, which uses
        // "\r" line ends.
        clsEditorBox& doc = *w.editor().pDocument();
        doc.pSelectAll();
        doc.pInsertText(code);
        // An untitled document runs by "No.  Just run it", as the user answers the save prompt.
        w.editor().pEditor_Run(modEditor::RunSource::JustRunIt);
        // The two evaluation ticks are what the run relies on here, since the window's timers are
        // manual; the child's id is recorded when it is positive.
        w.tmrEval_Timer();
        w.tmrEval_Timer();
        if (w.session().runner().pShell_Pid() > 0) pids.push_back(w.session().runner().pShell_Pid());
    }
    std::string terminalText() const
    {
        return w.terminal() ? std::string(w.terminal()->store().text()) : std::string();
    }
};

}  // namespace

TEST(MainWindowRun, F5ShowsCommandThenOutputColouredInTheDockedTerminal)
{
    RunWindow r;
    r.runProgram("import sys\rprint('hi')\rprint('oops', file=sys.stderr)\r");
    ASSERT_NE(r.w.terminal(), nullptr);
    frmTerminal& t = *r.w.terminal();
    // Docking value 1 puts the Terminal against the window's right edge, level with its top.
    EXPECT_EQ(t.pos(), QPoint(r.w.x() + r.w.width(), r.w.y()));
    ASSERT_TRUE(test::pumpUntil([&] { return !r.w.session().runner().pShell_Active(); }, 20000));
    EXPECT_TRUE(test::pathExists(test::currentHome().appDir + "/run.py"));
    const clsTermText& s = t.store();
    ASSERT_GE(s.lineCount(), 4);
    EXPECT_NE(std::string(s.LineText(0)).find("run.py"), std::string::npos);
    EXPECT_EQ(s.LineColour(0), TermColour::White);
    EXPECT_EQ(s.LineText(1), "");
    EXPECT_EQ(s.LineText(2), "hi");
    EXPECT_EQ(s.LineColour(2), TermColour::Green);
    EXPECT_EQ(s.LineText(3), "oops");
    EXPECT_EQ(s.LineColour(3), TermColour::Red);
    EXPECT_EQ(t.statusTexts().value(1), "Mode:Python");
    EXPECT_EQ(t.runStatus().rfind("Proc Run ", 0), 0u);
    // With output on stderr, the end is reported as "exited+err".
    EXPECT_EQ(r.events.seen, (std::vector<std::string>{"start", "exited+err"}));
}

TEST(MainWindowRun, TypedLineReachesInputAndStopAndSecondRunEndTheirChildren)
{
    RunWindow r;
    r.runProgram("s = input()\rprint('got ' + s)\r");
    ASSERT_TRUE(r.w.session().runner().pShell_Active());
    QLineEdit* input = r.w.terminal()->inputLine();
    input->setFocus();
    test::typeText(*input, "abc");
    test::sendKey(*input, Qt::Key_Return, Qt::NoModifier, "\r");
    ASSERT_TRUE(test::pumpUntil([&] { return !r.w.session().runner().pShell_Active(); }, 20000));
    EXPECT_NE(r.terminalText().find("got abc\r"), std::string::npos);

    r.runProgram("import time\rtime.sleep(60)\r");
    const int first = r.w.session().runner().pShell_Pid();
    ASSERT_GT(first, 0);
    r.runProgram("import time\rtime.sleep(60)\r");
    // Starting a second run while the first one sleeps ends the first child.
    EXPECT_FALSE(processAlive(first));
    const int second = r.w.session().runner().pShell_Pid();
    test::clickRowButton(*r.w.terminal()->buttons(), 1);  // Stop
    EXPECT_FALSE(processAlive(second));
    EXPECT_FALSE(r.w.session().runner().pShell_Active());
    // The input run exits, the first sleeping run is stopped by the second Run, and that one is
    // stopped by the Stop button.
    EXPECT_EQ(r.events.seen, (std::vector<std::string>{"start", "exited", "start", "stopped", "start", "stopped"}));
}

// Interpreter options split on blanks, but a double-quoted option stays one argument.
TEST(MainWindowRun, QuotedInterpreterOptionReachesTheChildAsOneArgument)
{
    RunWindow r;
    const std::string cache = test::currentHome().root + "/py cache";
    // The cache path contains a blank, so the quoted `-X` option only works if it reaches Python
    // as a single argument.
    r.w.settings().General.OptionsOveride = "-u -X \"pycache_prefix=" + cache + "\"";
    r.runProgram("import sys\rprint('prefix=' + str(sys.pycache_prefix))\r");
    ASSERT_TRUE(test::pumpUntil([&] { return !r.w.session().runner().pShell_Active(); }, 20000));
    EXPECT_NE(r.terminalText().find("prefix=" + cache + "\r"), std::string::npos) << r.terminalText();
    EXPECT_EQ(r.events.seen, (std::vector<std::string>{"start", "exited"}));
}

TEST(MainWindowRun, BadInterpreterPathShowsTheReasonInYellow)
{
    RunWindow r("/nonexistent/python3");
    r.runProgram("print(1)\r");
    EXPECT_FALSE(r.w.session().runner().pShell_Active());
    const std::string text = r.terminalText();
    // The reason is written as three "\r"-ended lines, each one after the first starting with a
    // blank.
    EXPECT_NE(text.find("Compiler/Interpreter Path Error\r Path=/nonexistent/python3\r WinAPI: No such file or directory\r"),
              std::string::npos);
    const clsTermText& s = r.w.terminal()->store();
    EXPECT_EQ(s.LineColour(s.lineCount() - 1), TermColour::Yellow);
    // No run was started, so no start or end event was sent.
    EXPECT_TRUE(r.events.seen.empty());
}

TEST(MainWindowRun, ExitWithARunningProgramLeavesNoProcess)
{
    RunWindow r;
    r.runProgram("import time\rtime.sleep(60)\r");
    const int pid = r.w.session().runner().pShell_Pid();
    ASSERT_GT(pid, 0);
    // The user answers the save question by leaving; the program must not outlive the window.
    r.w.setExitPrompt([](std::function<void(frmWireDiagram::ExitAnswer)> reply) {
        reply(frmWireDiagram::ExitAnswer::Proceed);
    });
    r.w.pExitRequest();
    EXPECT_FALSE(processAlive(pid));
    EXPECT_EQ(r.events.seen.back(), "stopped");
}

// With the poll timer in the Terminal, closing it once left the run unended for good.
TEST(MainWindowRun, ClosingTheTerminalDuringARunDropsOutputButTheRunStillEnds)
{
    RunWindow r;
    r.runProgram("s = input()\rprint('after ' + s)\r");
    ASSERT_TRUE(r.w.session().runner().pShell_Active());
    r.w.terminal()->close();
    // Once the Terminal is closed it no longer reports being shown, but the child still accepts
    // input.
    EXPECT_FALSE(r.w.terminal()->shownMark());
    EXPECT_GT(r.w.session().runner().pShell_WriteStdIn("x"), 0);
    ASSERT_TRUE(test::pumpUntil([&] { return !r.w.session().runner().pShell_Active(); }, 20000));
    // Output that arrives after the close is not stored in the Terminal, yet the run still ends as
    // "exited".
    EXPECT_EQ(r.terminalText().find("after x"), std::string::npos);
    EXPECT_EQ(r.events.seen, (std::vector<std::string>{"start", "exited"}));
}

TEST(MainWindowRun, TerminalFollowsTheDocumentMode)
{
    RunWindow r;
    r.w.pTerminalShow();
    ASSERT_NE(r.w.terminal(), nullptr);
    EXPECT_EQ(r.w.terminal()->mode(), 0);
    const std::string board = test::currentHome().documents + "/code.mpy";
    test::writeFile(board, "print(1)\r\n");
    // Opening a .mpy file by drop switches the Terminal's mode from 0 to 1, and its status text to
    // "Mode:Circuit Py".
    ASSERT_EQ(r.w.editor().pEditor_OpenPath(board, modEditor::OpenSource::Drop), 1);
    EXPECT_EQ(r.w.terminal()->mode(), 1);
    EXPECT_EQ(r.w.terminal()->statusTexts().value(4), "Mode:Circuit Py");
}
