/*
 * Checks the preferences logic without a window: the text checks, the status texts shown beside
 * paths, the list controls mapped onto Settings fields, the modPreferences object that holds
 * waiting sections and a pending text check, and the version query that runs an interpreter as a
 * child. Scripts from MakeScript land in the current test's temporary root, so each test starts
 * with none.
 */
#include "settings/modPreferences.h"

#include "settings/modIniFileJX.h"
#include "support/Processes.h"
#include "support/TestHome.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace pennix {
namespace {

using test::currentHome;

// Sets the mode after writing, since writeFile uses the default mode; a mode of 0644 gives a file
// that exists but cannot be run.
std::string MakeScript(const std::string& name, const std::string& body, mode_t mode = 0755)
{
    const std::string path = currentHome().root + "/" + name;
    test::writeFile(path, "#!/bin/sh\n" + body + "\n");
    ::chmod(path.c_str(), mode);
    return path;
}

TEST(PrefsChecks, PeriodTextBecomesAClampedNumberOrSixty)
{
    // Below 10 becomes 10 ("-5", "5") and above 120 becomes 120, even "99999999999". Surrounding
    // blanks and a leading '+' are accepted, and any other text that is not a whole number gives
    // 60.
    const std::vector<std::pair<std::string, int>> cases = {
        {"", 60},  {"abc", 60}, {"-5", 10},   {"99999999999", 120}, {" 30 ", 30}, {"5", 10},
        {"10", 10}, {"120", 120}, {"121", 120}, {"1.5", 60},        {"+45", 45},  {"-", 60},
        {"3 0", 60}};
    for (const auto& [text, period] : cases) EXPECT_EQ(PrefsPeriodFromText(text), period) << '"' << text << '"';
}

TEST(PrefsChecks, KeyCodeTextBecomesUpperCaseHexOrScrollLock)
{
    // Output is upper-case hex after a lower-case 0x, with no leading zeros ("0X0a" gives "0xA").
    // Bare digits are read as hex ("90" gives "0x90"), and '#' and 'h' also work as prefixes.
    // Values above 0xFF become 0xFF, and empty, non-hex or negative text gives "0x91".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "0x91"},         {"0x", "0x91"},   {"zz", "0x91"},  {"12345678901", "0x91"}, {"#1ff", "0xFF"},
        {"0X0a", "0xA"},      {"90", "0x90"},   {"1FF", "0xFF"}, {" 0x91 ", "0x91"},      {"h20", "0x20"},
        {"FFFFFFFFFF", "0xFF"}, {"0", "0x0"},   {"0x-1", "0x91"}, {"#", "0x91"}};
    for (const auto& [text, code] : cases) EXPECT_EQ(PrefsKeyCodeFromText(text), code) << '"' << text << '"';
}

TEST(PrefsChecks, UpdatedStampUsesTheTwelveHourClock)
{
    EXPECT_EQ(PrefsUpdatedText(13, 5, 9), "Updated 01:05:09P");
    EXPECT_EQ(PrefsUpdatedText(0, 0, 0), "Updated 12:00:00A");
    EXPECT_EQ(PrefsUpdatedText(12, 30, 59), "Updated 12:30:59P");
    EXPECT_EQ(PrefsUpdatedText(11, 59, 59), "Updated 11:59:59A");
}

TEST(PrefsStatusTexts, InterpreterIsFoundOnlyAsARegularFile)
{
    const std::string python = MakeScript("python3", "echo Python 3.12.1");
    // The Size field must equal the script's byte count.
    const PrefsStatus found = PrefsInterpreterStatus(python, "3.12.1");
    EXPECT_EQ(found.colour, kPrefsGreen);
    EXPECT_EQ(found.text.rfind("python3  Ver:3.12.1  Date:", 0), 0u) << found.text;
    EXPECT_NE(found.text.find("  Size:" + std::to_string(test::readFile(python).size())), std::string::npos);

    const std::string fifo = currentHome().root + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string dangling = currentHome().root + "/dangling";
    ASSERT_EQ(::symlink((currentHome().root + "/nowhere").c_str(), dangling.c_str()), 0);
    // An empty path, a folder, a FIFO and a dangling symlink all give the red Not Found.
    for (const std::string& path : {std::string(), currentHome().root, fifo, dangling}) {
        EXPECT_EQ(PrefsInterpreterStatus(path, ""), (PrefsStatus{"Not Found", kPrefsRed})) << path;
    }
}

TEST(PrefsStatusTexts, ProjectsFolder)
{
    EXPECT_EQ(PrefsProjectsStatus(""), (PrefsStatus{"Using \\Projects", kPrefsGreen}));
    EXPECT_EQ(PrefsProjectsStatus(currentHome().documents), (PrefsStatus{"Valid Path", kPrefsGreen}));
    EXPECT_EQ(PrefsProjectsStatus(currentHome().root + "/missing"), (PrefsStatus{"Invalid Path", kPrefsRed}));
}

TEST(PrefsStatusTexts, TypedInterpreterPathMustBeAnExecutableFile)
{
    const std::string runnable = MakeScript("python", "true");
    const std::string plain = MakeScript("notes", "true", 0644);
    std::string reason;
    EXPECT_EQ(PrefsCheckInterpreterPath(" " + runnable + " ", &reason), 0);
    for (const std::string& bad : {std::string(), plain, currentHome().root, currentHome().root + "/none"}) {
        reason.clear();
        EXPECT_EQ(PrefsCheckInterpreterPath(bad, &reason), -1) << bad;
        EXPECT_FALSE(reason.empty()) << bad;
    }
}

TEST(PrefsStatusTexts, VersionFromInterpreterOutput)
{
    // Only a three-part version counts: text after the third number is dropped, while "Python 3"
    // or bytes that are not text give empty.
    EXPECT_EQ(PrefsVersionFromOutput("Python 3.11.2\n"), "3.11.2");
    EXPECT_EQ(PrefsVersionFromOutput("junk\nPython 3.12.10rc1"), "3.12.10");
    EXPECT_EQ(PrefsVersionFromOutput("Python 3"), "");
    EXPECT_EQ(PrefsVersionFromOutput(std::string("\0\xff", 2)), "");
}

TEST(PrefsControls, ListsSelectTheStoredValueAndStoreTheChosenRow)
{
    Settings s;
    s.CircuitPython.Baud = 9600;
    s.Editor.TabExpand = 4;
    s.SuperAdvancedFeature.Inactivity = 7;
    // List 5 is Baud, list 2 is TabExpand and list 0 is Inactivity. A Baud of 9600 is row 0 and a
    // TabExpand of 4 is row 3; a value with no row gives -1.
    EXPECT_EQ(PrefsListRow(s, 5), 0);
    EXPECT_EQ(PrefsListRow(s, 2), 3);
    EXPECT_EQ(PrefsListRow(s, 0), -1) << "Inactivity 7 selects nothing";
    s.CircuitPython.Baud = 57600;
    EXPECT_EQ(PrefsListRow(s, 5), -1);

    // Storing returns the section flag of the changed field. Row 1 of list 5 stores 115200, and an
    // out-of-range row returns 0.
    EXPECT_EQ(PrefsListStore(s, 5, 1), kSecCircuitPython);
    EXPECT_EQ(s.CircuitPython.Baud, 115200);
    EXPECT_EQ(PrefsListStore(s, 2, 0), kSecEditor);
    EXPECT_EQ(s.Editor.TabExpand, 1);
    EXPECT_EQ(PrefsListStore(s, 0, 7), 0u);
    EXPECT_EQ(s.SuperAdvancedFeature.Inactivity, 7) << "an out-of-range row stores nothing";
}

TEST(PrefsState, WaitingSectionsAreWrittenOnceEachLowestFirst)
{
    Settings s;
    std::vector<std::uint32_t> writes;
    modPreferences prefs(s, [&](std::uint32_t f) { writes.push_back(f); });
    // Editor is marked twice but written once, and Sound is written first because it has the lower
    // flag. The next tick finds nothing waiting and returns 0.
    prefs.pSettingChanged(kSecEditor);
    prefs.pSettingChanged(kSecSound);
    prefs.pSettingChanged(kSecEditor);
    EXPECT_EQ(prefs.pSaveTimerFired(), 2);
    EXPECT_EQ(writes, (std::vector<std::uint32_t>{kSecSound, kSecEditor}));
    EXPECT_EQ(prefs.pSaveTimerFired(), 0);
    EXPECT_EQ(writes.size(), 2u);
}

TEST(PrefsState, TextCheckStoresTheCheckedValueAndWaitsToWriteKeepAwake)
{
    Settings s;
    int writes = 0;
    modPreferences prefs(s, [&](std::uint32_t) { ++writes; });
    // Arming the key code check first stores the pending "5" as the clamped 10. Firing the timer
    // then stores and returns "0xFF" and leaves KeepAwake waiting, not written. With nothing
    // pending, firing returns empty.
    prefs.pTextCheckArm(modPreferences::TextCheck::Period, "5");
    prefs.pTextCheckArm(modPreferences::TextCheck::KeyCode, "1FF");  // settles the period first
    EXPECT_EQ(s.KeepAwake.Period, 10);
    EXPECT_EQ(prefs.pCheckTimerFired(), "0xFF");
    EXPECT_EQ(s.KeepAwake.KeyCode, "0xFF");
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(prefs.waiting(), kSecKeepAwake);
    EXPECT_EQ(prefs.pCheckTimerFired(), "");
}

TEST(PrefsState, TextsAreTrimmedAndWrittenAtOnceAndBadInterpreterPathsStoreNothing)
{
    Settings s;
    s.General.PythonPath = "/kept";
    std::vector<std::uint32_t> writes;
    modPreferences prefs(s, [&](std::uint32_t f) { writes.push_back(f); });
    // Text 1 is OptionsOveride: it is stored trimmed, and its section is returned and written at
    // once.
    EXPECT_EQ(prefs.pTextChanged(1, "  -X dev "), kSecGeneral);
    EXPECT_EQ(s.General.OptionsOveride, "-X dev");
    std::string reason;
    // A folder is refused and the old path is kept; only the accepted path is stored and written.
    EXPECT_EQ(prefs.pInterpreterPathEntered(currentHome().root, &reason), -1);
    EXPECT_EQ(s.General.PythonPath, "/kept");
    const std::string python = MakeScript("python3", "true");
    EXPECT_EQ(prefs.pInterpreterPathEntered(python, &reason), 0);
    EXPECT_EQ(s.General.PythonPath, python);
    EXPECT_EQ(writes, (std::vector<std::uint32_t>{kSecGeneral, kSecGeneral}));
}

TEST(PrefsPaging, FramesFillPagesInOrderAndHiddenOnesGetNone)
{
    // Two 50-high frames share page 0 of height 110, and a frame of height 0 is hidden with -1. A
    // frame taller than the page still takes a page of its own.
    EXPECT_EQ(PrefsPages({50, 50, 0, 50, 120}, 8, 110), (std::vector<int>{0, 0, -1, 1, 2}));
    EXPECT_EQ(PrefsPages({200, 10}, 8, 100), (std::vector<int>{0, 1}));
}

TEST(PrefsVersionQueryTest, AnswerArrivesWithoutBlockingAndAHungOneIsEndedAtTheLimit)
{
    PrefsVersionQuery query(MakeChildProcess);
    // pStart returns 1 once the child is running. pPoll takes the milliseconds since the last call
    // and returns true when the query has ended.
    ASSERT_EQ(query.pStart(MakeScript("python3", "echo 'Python 3.12.1'")), 1);
    bool done = false;
    for (int i = 0; i < 200 && !done; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        done = query.pPoll(10);
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(query.version(), "3.12.1");
    EXPECT_FALSE(query.running());

    // The script prints no version and waits on a background sleep, so only the limit ends it. Its
    // pid() serves as the group id checked below.
    const std::string hung = MakeScript("hung", "sleep 60 & echo garbage; wait");
    ASSERT_EQ(query.pStart(hung), 1);
    const int group = query.pid();
    done = false;
    int polls = 0;
    while (!done && polls < 1000) {
        done = query.pPoll(50);  // the limit counts the time the caller reports
        ++polls;
    }
    EXPECT_TRUE(done);
    // Only the time the caller reports counts, so the query ends on exactly kLimitMs / 50 polls.
    EXPECT_EQ(polls, PrefsVersionQuery::kLimitMs / 50);
    EXPECT_EQ(query.version(), "");
    EXPECT_FALSE(query.running());
    EXPECT_EQ(test::liveInGroup(group), 0) << "the sleep it started goes too";

    EXPECT_EQ(query.pStart(currentHome().root), 0) << "a folder is never started";
}

}  // namespace
}  // namespace pennix
