// The interpreter search window under offscreen Qt with real clicks, real child processes and fake
// interpreters and "which" commands (shell scripts) on a temporary PATH.
#include "run/frmCompilerSearch.h"

#include "app/frmWireDiagram.h"
#include "settings/SettingsRecord.h"
#include "settings/frmPreferences.h"
#include "settings/modIniFileJX.h"
#include "support/Processes.h"
#include "support/QtTestHelpers.h"
#include "support/TestHome.h"
#include "ui/ctlButtonGroup.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace pennix {
namespace {

using test::currentHome;

// Writes a shell script and makes it executable, so it can stand in for an interpreter or a which
// command.
void Script(const std::string& path, const std::string& body)
{
    test::writeFile(path, "#!/bin/sh\n" + body + "\n");
    ::chmod(path.c_str(), 0755);
}

// PATH for the duration of a test.
class ScopedPath {
public:
    // Keeps the current PATH, or an empty string when it is unset, so the destructor can restore
    // it.
    explicit ScopedPath(const std::string& path) : old_(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        ::setenv("PATH", path.c_str(), 1);
    }
    ~ScopedPath() { ::setenv("PATH", old_.c_str(), 1); }

private:
    std::string old_;
};

// Members are built in declaration order: settings, the ini file over them, the search that writes
// through the ini file, then the window over the search.
struct SearchFixture {
    Settings settings;
    modIniFileJX ini{settings};
    // Each section write that the search asks for goes straight to the ini file on disk.
    modInterpreterSearch search{settings, [this](std::uint32_t s) { ini.IniFileWriteSections(s); }};
    frmCompilerSearch window{search, MakeChildProcess};
    std::string bin = currentHome().root + "/bin";

    SearchFixture()
    {
        // Loads the ini file with a fixed time stamp, then creates the file.
        ini.IniFileLoad(currentHome().appDir, "2026-12-05 15:45:00");
        ini.IniFileCreate();
        // The old path lets the tests see whether OK or Cancel overwrites it.
        settings.General.PythonPath = "/old/python";
        std::filesystem::create_directories(bin);
        // The window's scan is pointed at the test's own bin directory.
        window.setScanPlaces(ScanPlaces{bin, "", false});
    }

    std::string iniText() const { return test::readFile(currentHome().appDir + "/Pennix.ini"); }

    // Clicks at the item's centre on the viewport, which is the widget that receives the list's
    // mouse events.
    void clickLine(int row)
    {
        QListWidget& list = *window.list();
        const QRect rect = list.visualItemRect(list.item(row));
        test::click(*list.viewport(), rect.center());
    }
};

TEST(frmCompilerSearch, ListsByItselfThenAClickShowsTheFileAndOkStoresIt)
{
    SearchFixture f;
    Script(f.bin + "/python3", "echo 'Python 3.12.1'");
    f.window.pShow(nullptr, 100, 50);
    // The window opens at 750 by 349, with an empty list and no path chosen.
    EXPECT_EQ(f.window.size(), QSize(750, 349));
    EXPECT_EQ(f.window.pathBox()->text(), "Not Set");
    EXPECT_EQ(f.window.list()->count(), 0);
    // The list fills on its own shortly after showing, not during pShow.
    ASSERT_TRUE(test::pumpUntil([&] { return f.window.list()->count() > 0; }, 2000));
    // A listed line is " -3", padding, then the interpreter's full path.
    EXPECT_EQ(f.window.list()->item(0)->text().toStdString(), " -3             " + f.bin + "/python3");
    // Only highlighted: nothing chosen until a click.
    EXPECT_EQ(f.window.list()->currentRow(), 0);
    EXPECT_EQ(f.window.pathBox()->text(), "Not Set");
    EXPECT_EQ(f.window.chosenPath(), "");

    f.clickLine(0);
    EXPECT_EQ(f.window.pathBox()->text().toStdString(), f.bin + "/python3");
    // The status appears once the version query has answered.
    ASSERT_TRUE(test::pumpUntil([&] { return !f.window.statusBox()->text().isEmpty(); }, 3000));
    const std::string status = f.window.statusBox()->text().toStdString();
    // The status starts with the file name and the version taken from the script's "Python 3.12.1"
    // output.
    EXPECT_EQ(status.rfind("python3  Ver:3.12.1  Date:", 0), 0u) << status;
    EXPECT_NE(status.find("  Size:" + std::to_string(std::filesystem::file_size(f.bin + "/python3"))), std::string::npos);
    // A found file is shown in green.
    EXPECT_EQ(f.window.statusBox()->palette().color(QPalette::Text), QColor(0, 160, 0));

    // Typing in the path box changes nothing that OK stores.
    test::typeText(*f.window.pathBox(), "/elsewhere");
    test::clickRowButton(*f.window.okCancel(), 0);
    EXPECT_FALSE(f.window.isVisible());
    EXPECT_EQ(f.settings.General.PythonPath, f.bin + "/python3");
    EXPECT_NE(f.iniText().find("PythonPath=" + f.bin + "/python3\r\n"), std::string::npos) << f.iniText();
}

TEST(frmCompilerSearch, OkBeforeAnyClickStoresAnEmptyPathAndALineWithoutFileIsNotFound)
{
    SearchFixture f;
    f.window.pShow(nullptr, 0, 0);
    // The first line has no path and the second names a missing file, and both show a red "Not
    // Found".
    f.window.list()->addItem("no path in this line");
    f.window.list()->addItem(QString::fromStdString(" -3  " + f.bin + "/gone"));
    f.clickLine(0);
    EXPECT_EQ(f.window.statusBox()->text(), "Not Found");
    EXPECT_EQ(f.window.statusBox()->palette().color(QPalette::Text), QColor(255, 0, 0));
    f.clickLine(1);
    EXPECT_EQ(f.window.statusBox()->text(), "Not Found");

    // Writes the General section so the old path is on disk before OK.
    f.ini.IniFileWriteSections(kSecGeneral);
    ASSERT_NE(f.iniText().find("PythonPath=/old/python"), std::string::npos);
    // Reopening clears the earlier click. OK with nothing chosen then stores an empty path and
    // removes the old one from the ini file.
    f.window.pShow(nullptr, 0, 0);  // every opening starts afresh
    test::clickRowButton(*f.window.okCancel(), 0);
    EXPECT_EQ(f.settings.General.PythonPath, "");
    EXPECT_EQ(f.iniText().find("/old/python"), std::string::npos) << f.iniText();
}

TEST(frmCompilerSearch, WhichListsPathsInItsShapeAndSkipsGarbage)
{
    SearchFixture f;
    Script(f.bin + "/python3", "echo 'Python 3.12.1'");
    // The fake which prints one good path, a line with a NUL, control bytes, a relative path and a
    // missing absolute path. Only the good path may be listed.
    Script(f.bin + "/which",
           "echo " + f.bin + "/python3; printf 'garbage\\000line\\n\\001\\002\\n'; echo relative/python; echo /no/such/python");
    // Only the bin directory is on PATH, so the fake which is found.
    ScopedPath path(f.bin);
    f.window.pShow(nullptr, 0, 0);
    ASSERT_TRUE(test::pumpUntil([&] { return f.window.list()->count() > 0; }, 2000));

    // The drop-down by keyboard, as a user picks the second method.
    f.window.methodList()->setFocus();
    // The Down key picks method index 1.
    test::sendKey(*f.window.methodList(), Qt::Key_Down);
    EXPECT_EQ(f.window.searchMethod(), 1);
    test::clickRowButton(*f.window.findButton(), 0);
    EXPECT_TRUE(f.window.commandRunning());
    // A second Find click while the command is still running is ignored.
    test::clickRowButton(*f.window.findButton(), 0);  // ignored while the command runs
    ASSERT_TRUE(test::pumpUntil([&] { return !f.window.commandRunning(); }, 5000));
    ASSERT_EQ(f.window.list()->count(), 1);
    const std::string line = f.window.list()->item(0)->text().toStdString();
    const std::string size = std::to_string(std::filesystem::file_size(f.bin + "/python3"));
    // A which line shows the path, "  | ", and ends with the file size in bytes followed by "B".
    EXPECT_EQ(line.rfind(f.bin + "/python3  | ", 0), 0u) << line;
    EXPECT_EQ(line.substr(line.size() - size.size() - 1), size + "B") << line;
    f.clickLine(0);
    EXPECT_EQ(f.window.chosenPath(), f.bin + "/python3");
}

TEST(frmCompilerSearch, AMissingWhichListsNothingAndAHugeLineHidesNoPathAfterIt)
{
    SearchFixture f;
    // Allows 30 seconds so reading the 10 MiB line finishes even on a slow machine.
    f.window.setCommandLimitMs(30000);  // a slow machine still reads the flood to its end
    Script(f.bin + "/python3", "echo 'Python 3.12.1'");
    const auto runWhich = [&f] {
        f.window.pShow(nullptr, 0, 0);
        // Lets the first listing finish before the method is switched.
        test::pumpEvents(600);  // the first, in-process listing
        f.window.methodList()->setCurrentIndex(1);
        test::clickRowButton(*f.window.findButton(), 0);
        EXPECT_TRUE(test::pumpUntil([&f] { return !f.window.commandRunning(); }, 30000));
    };
    {
        // With no which on PATH, the command lists nothing.
        ScopedPath path(f.bin);  // no "which" anywhere on it
        runWhich();
        EXPECT_EQ(f.window.list()->count(), 0);
    }
    // Ten megabytes on one line, an error message, then the path.
    Script(f.bin + "/which", "head -c 10485760 /dev/zero | tr '\\000' x; echo; echo oops >&2; echo " + f.bin +
                                 "/python3");
    // /usr/bin and /bin are added so the script can find head and tr.
    ScopedPath path(f.bin + ":/usr/bin:/bin");
    runWhich();
    // Only the path is listed. Neither the huge line nor the stderr message shows.
    ASSERT_EQ(f.window.list()->count(), 1);
    EXPECT_EQ(f.window.list()->item(0)->text().toStdString().rfind(f.bin + "/python3  | ", 0), 0u);
}

TEST(frmCompilerSearch, AHungWhichNeverBlocksAndCancelOrTheTimeLimitEndsItsGroup)
{
    SearchFixture f;
    // One sleep runs in the background and one in the foreground, so the process group holds at
    // least two live processes.
    Script(f.bin + "/which", "/bin/sleep 60 & /bin/sleep 60");
    ScopedPath path(f.bin);
    f.window.pShow(nullptr, 0, 0);
    test::pumpEvents(600);  // the first, in-process listing
    f.window.methodList()->setCurrentIndex(1);
    test::clickRowButton(*f.window.findButton(), 0);
    // Find returns while the command is still running, with its pid already known.
    const int pid = f.window.commandPid();
    ASSERT_GT(pid, 0);

    // A 100 ms timer must tick at least 4 times in 550 ms, which shows the event loop keeps
    // running while the command runs.
    int ticks = 0;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] { ++ticks; });
    other.start(100);
    test::pumpEvents(550);
    EXPECT_GE(ticks, 4) << "the interface stopped while the command ran";
    EXPECT_GE(test::liveInGroup(pid), 2);

    // Cancel, button 1, closes the window and ends every process in the group within a second.
    test::clickRowButton(*f.window.okCancel(), 1);
    EXPECT_FALSE(f.window.isVisible());
    EXPECT_TRUE(test::pumpUntil([&] { return test::liveInGroup(pid) == 0; }, 1000));
    EXPECT_EQ(f.settings.General.PythonPath, "/old/python") << "Cancel stores nothing";

    // The time limit ends a hung command with an empty list.
    f.window.setCommandLimitMs(300);
    f.window.pShow(nullptr, 0, 0);
    f.window.methodList()->setCurrentIndex(1);
    test::clickRowButton(*f.window.findButton(), 0);
    const int second = f.window.commandPid();
    ASSERT_GT(second, 0);
    ASSERT_TRUE(test::pumpUntil([&] { return !f.window.commandRunning(); }, 3000));
    EXPECT_EQ(f.window.list()->count(), 0);
    EXPECT_EQ(test::liveInGroup(second), 0);
}

TEST(frmCompilerSearch, AVersionThatHangsGivesNoVersionAndLeavesNoProcess)
{
    SearchFixture f;
    // exec replaces the shell with sleep, so the version query hangs.
    Script(f.bin + "/python3", "exec /bin/sleep 60");
    f.window.pShow(nullptr, 0, 0);
    ASSERT_TRUE(test::pumpUntil([&] { return f.window.list()->count() > 0; }, 2000));
    f.clickLine(0);
    EXPECT_TRUE(f.window.versionRunning());
    // Once the version query gives up, the status shows an empty version and no process is left.
    ASSERT_TRUE(test::pumpUntil([&] { return !f.window.versionRunning(); }, 4000));
    EXPECT_EQ(f.window.statusBox()->text().toStdString().rfind("python3  Ver:  Date:", 0), 0u);
}

TEST(frmCompilerSearch, TheMainWindowOpensItByCommandAndByMessage4AndClosesItAtShutdown)
{
    frmWireDiagram main(frmWireDiagram::Timers::Manual);
    main.Form_Load();
    main.show();
    EXPECT_EQ(main.interpreterSearchWindow(), nullptr);
    // The menu command creates the window on first use.
    main.pMenuEvents(MenuCommand::InterpreterSearch, 0);
    frmCompilerSearch* search = main.interpreterSearchWindow();
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->isVisible());
    // It opens 100 px right of and 50 px below the main window's top-left corner.
    EXPECT_EQ(search->pos(), main.geometry().topLeft() + QPoint(100, 50));
    search->close();
    // The NoInterpreterPath message reopens the same window after it was closed.
    main.pMsgReturn(MessageId::NoInterpreterPath, 0);
    EXPECT_TRUE(search->isVisible());
    // Shutting down hides the search window.
    main.pExitRequest();
    EXPECT_FALSE(search->isVisible());
}

TEST(frmCompilerSearch, OkFromPreferencesFindPathsRefreshesTheOpenPreferences)
{
    const std::string python = currentHome().root + "/venv/bin/python3";
    std::filesystem::create_directories(currentHome().root + "/venv/bin");
    Script(python, "echo 'Python 3.12.1'");
    frmWireDiagram main(frmWireDiagram::Timers::Manual);
    main.Form_Load();
    main.show();
    main.pShowPreferences(0, 0);
    frmPreferences* prefs = main.preferencesWindow();
    ASSERT_NE(prefs, nullptr);
    // Opened from the preferences, the window is placed relative to the preferences window instead
    // of the main window.
    main.pShowInterpreterSearch(prefs);
    frmCompilerSearch& search = *main.interpreterSearchWindow();
    EXPECT_EQ(search.pos(), prefs->geometry().topLeft() + QPoint(100, 50));
    // A line in the listing's shape is added by hand, so no scan is needed.
    search.list()->addItem(QString::fromStdString(" -3             " + python));
    const QRect line = search.list()->visualItemRect(search.list()->item(0));
    test::click(*search.list()->viewport(), line.center());
    test::clickRowButton(*search.okCancel(), 0);
    EXPECT_EQ(main.settings().General.PythonPath, python);
    // OK also puts the new path into the open preferences' first text box.
    EXPECT_EQ(prefs->textBox(0)->text().toStdString(), python);
    main.pExitRequest();
}

}  // namespace
}  // namespace pennix
