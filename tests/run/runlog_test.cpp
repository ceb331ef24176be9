/*
 * Checks modCodeRunLog, which writes run entries to a per-user, per-day file in a logs folder and
 * keeps the same text in memory as its diary. The clock and the folder come from callbacks, so
 * fixtures move time or swap folders by changing a field. A CodeRunStart entry writes nothing but
 * sets the description (name and CharCnt) that later entries repeat. Entries that cannot be
 * written stay in the diary and are written by a later add. The day's file is read at first use
 * and again when the date changes.
 */
#include "run/modCodeRunLog.h"

#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace pennix {
namespace {

using test::currentHome;
using test::pathExists;
using test::readFile;
using test::writeFile;

struct LogFixture {
    // Fixed clock: 5 Dec 2026 at 15:45, shown as 03:45P in every entry.
    LocalTime now{2026, 12, 5, 15, 45};
    std::string folder = currentHome().root + "/Logs";
    // Both callbacks capture this, so changing now or folder affects the next add.
    modCodeRunLog log{[this] { return now; }, [this] { return folder; }, "ada"};

    LogFixture() { ::mkdir(folder.c_str(), 0755); }
    // File name pattern: the user in parentheses, then the month abbreviation, the two-digit day,
    // a comma and the year.
    std::string path(const char* date) const { return folder + "/PennixLog(ada)_" + date + ".txt"; }
};

TEST(CodeRunLog, TimesAndFileNames)
{
    struct Case {
        int hour, minute;
        const char* text;
    } cases[] = {{0, 5, "00:05A"}, {11, 59, "11:59A"}, {12, 0, "12:00P"}, {15, 45, "03:45P"}, {23, 59, "11:59P"}};
    // Hours 13 to 23 drop 12 and get P, and 12 itself gets P. Hour 0 is shown as 00 with A, so
    // 15:45 is "03:45P" and 0:05 is "00:05A".
    for (const auto& c : cases) EXPECT_EQ(RunLogTimeText(LocalTime{2026, 1, 1, c.hour, c.minute}), c.text);
    EXPECT_EQ(RunLogFileName("ada", LocalTime{2026, 12, 5, 0, 0}), "PennixLog(ada)_Dec05,2026.txt");
    EXPECT_EQ(RunLogFileName("", LocalTime{2027, 1, 31, 0, 0}), "PennixLog()_Jan31,2027.txt");
}

TEST(CodeRunLog, EveryEntryFormat)
{
    LogFixture f;
    // Before any run start the description is empty: the time and two spaces.
    EXPECT_GT(f.log.pCodeRunLog_Add(RunLogKind::Info, "ignored", -1), 0);
    // The start returns 0 and writes nothing; it sets "test.py  CharCnt=120" as the description
    // for later entries.
    EXPECT_EQ(f.log.pCodeRunLog_Add(RunLogKind::CodeRunStart, "test.py", 120), 0);
    f.log.pCodeRunLog_Add(RunLogKind::CodeRunOk, {}, -1);
    // Each CRLF-separated line of the error text is indented 8 spaces. The code line keeps its own
    // two leading spaces, giving 10.
    f.log.pCodeRunLog_Add(RunLogKind::CodeErr, "division by zero\r\n  x = 1/0", -1);
    // A start failure keeps its reason out of the entry.
    f.log.pCodeRunLog_Add(RunLogKind::ShellError, "No such file or directory", -1);
    // Non-ASCII bytes and the control byte are dropped from names and error texts, so this name is
    // logged as "caf.py".
    f.log.pCodeRunLog_Add(RunLogKind::CodeRunStart, "caf\xC3\xA9\x07.py", 9);
    f.log.pCodeRunLog_Add(RunLogKind::CodeErr, "name '\xC3\xA9' is not defined\r\n  print(\xC3\xA9)", -1);
    const std::string expected =
        "03:45P  \r\n\r\n"
        "03:45P  test.py  CharCnt=120  Run OK\r\n\r\n"
        "03:45P  test.py  CharCnt=120\r\n        division by zero\r\n          x = 1/0\r\n"
        "03:45P  test.py  CharCnt=120\r\n\r\n"
        "03:45P  caf.py  CharCnt=9\r\n        name '' is not defined\r\n          print()\r\n";
    EXPECT_EQ(readFile(f.path("Dec05,2026")), expected);
    EXPECT_EQ(f.log.diary(), expected);
    // Five written entries: the info, the OK, two errors and the shell error. The start entries do
    // not count.
    EXPECT_EQ(f.log.adds(), 5);
    // A kind cast from an int that is not one of the listed kinds is refused with -1.
    EXPECT_EQ(f.log.pCodeRunLog_Add(static_cast<RunLogKind>(7), "x", 1), -1);
}

TEST(CodeRunLog, SecondStartAppendsAndSummaryReportsTheFile)
{
    LogFixture f;
    {
        // A separate log on the same folder and clock creates the day's file. That file did not
        // exist when it started, so its summary reports it as not opened.
        LogFixture first;
        first.log.pCodeRunLog_Add(RunLogKind::CodeRunStart, "a.py", 3);
        first.log.pCodeRunLog_Add(RunLogKind::CodeRunOk, {}, -1);
        EXPECT_NE(first.log.pCodeRunLog_GetSummary().find(" Opened at startup: No\r\n"), std::string::npos);
    }
    const std::string before = readFile(f.path("Dec05,2026"));
    ASSERT_EQ(before, "03:45P  a.py  CharCnt=3  Run OK\r\n\r\n");
    f.now.hour = 16;
    // Hour 16 gives "04:45P", appended after what the first log wrote.
    f.log.pCodeRunLog_Add(RunLogKind::CodeRunStart, "b.py", 4);
    f.log.pCodeRunLog_Add(RunLogKind::CodeRunOk, {}, -1);
    EXPECT_EQ(readFile(f.path("Dec05,2026")), before + "04:45P  b.py  CharCnt=4  Run OK\r\n\r\n");
    // f's log existed before the file did, yet its summary reports the size and two CRLF lines the
    // file had when f first added. The file is read at the first add, not at construction, and Log
    // Adds counts only f's own single entry.
    EXPECT_EQ(f.log.pCodeRunLog_GetSummary(), "Code Run Log:\r\n FilePath: " + f.folder
                                                  + "\r\n FileName: PennixLog(ada)_Dec05,2026.txt\r\n"
                                                    " Opened at startup: Yes (" + std::to_string(before.size())
                                                  + " bytes, 2 lines)\r\n Log Adds: 1\r\n\r\n");
}

TEST(CodeRunLog, CrossingMidnightStartsTheNewDayFile)
{
    LogFixture f;
    // The next day's file already holds an entry.
    writeFile(f.path("Dec06,2026"), "00:01A  earlier.py  CharCnt=1  Run OK\r\n\r\n");
    f.now = LocalTime{2026, 12, 5, 23, 59};
    f.log.pCodeRunLog_Add(RunLogKind::CodeRunStart, "late.py", 10);
    f.log.pCodeRunLog_Add(RunLogKind::CodeRunOk, {}, -1);
    f.now = LocalTime{2026, 12, 6, 0, 5};
    // The entry at 00:05 on the 6th goes to the new day's file after its existing content, still
    // carrying late.py's description.
    f.log.pCodeRunLog_Add(RunLogKind::CodeRunOk, {}, -1);
    EXPECT_EQ(readFile(f.path("Dec05,2026")), "11:59P  late.py  CharCnt=10  Run OK\r\n\r\n");
    EXPECT_EQ(readFile(f.path("Dec06,2026")),
              "00:01A  earlier.py  CharCnt=1  Run OK\r\n\r\n00:05A  late.py  CharCnt=10  Run OK\r\n\r\n");
    // The window shows the new day's diary.
    std::string shown;
    f.log.setViewer([&](const std::string& diary) { shown = diary; });
    // ShowAll hands the viewer the new day's diary: the loaded file plus the new entry.
    f.log.pCodeRunLog_ShowAll();
    EXPECT_EQ(shown, readFile(f.path("Dec06,2026")));
}

TEST(CodeRunLog, GarbageFileLoadsFilteredAndEmptyFileCountsAsMissing)
{
    LogFixture f;
    // Twelve bytes including NUL, 0x01 and 0xFF. On load, control and non-ASCII bytes are dropped
    // but CR is kept. The summary counts the raw 12 bytes and 2 lines, so a lone CR counts as a
    // line end.
    writeFile(f.path("Dec05,2026"), std::string("ok\rline\x01\xFF\0x\r", 12));
    std::string shown;
    f.log.setViewer([&](const std::string& diary) { shown = diary; });
    EXPECT_EQ(f.log.pCodeRunLog_ShowAll(), "ok\rlinex\r");
    EXPECT_EQ(shown, "ok\rlinex\r");
    EXPECT_NE(f.log.pCodeRunLog_GetSummary().find("Yes (12 bytes, 2 lines)"), std::string::npos);

    LogFixture g;
    // Day 7, whose file exists but is empty.
    g.now.day = 7;
    writeFile(g.path("Dec07,2026"), "");
    bool called = false;
    g.log.setViewer([&](const std::string&) { called = true; });
    EXPECT_EQ(g.log.pCodeRunLog_ShowAll(), "");
    EXPECT_FALSE(called);  // an empty diary is not sent
    EXPECT_NE(g.log.pCodeRunLog_GetSummary().find(" Opened at startup: No\r\n"), std::string::npos);
}

TEST(CodeRunLog, MissingLogsFolderKeepsTheDiaryAndRetries)
{
    LogFixture f;
    f.folder = currentHome().root + "/NoLogsHere";
    // The write fails because the folder is missing: an error text is set and the entry stays
    // unwritten.
    f.log.pCodeRunLog_Add(RunLogKind::CodeRunOk, {}, -1);
    EXPECT_FALSE(f.log.lastWriteError().empty());
    EXPECT_FALSE(pathExists(f.folder));  // never created by the log
    ASSERT_EQ(::mkdir(f.folder.c_str(), 0755), 0);
    f.log.pCodeRunLog_Add(RunLogKind::CodeRunOk, {}, -1);
    EXPECT_TRUE(f.log.lastWriteError().empty());
    // After the folder appears, the retry writes the earlier entry and then the new one. With an
    // empty description, the time is followed by four spaces.
    EXPECT_EQ(readFile(f.path("Dec05,2026")), "03:45P    Run OK\r\n\r\n03:45P    Run OK\r\n\r\n");
}

TEST(CodeRunLog, UnknownLogsFolderWritesNowhereAndLaterJoinsTheDaysFile)
{
    // Before the folders are resolved the folder source gives "": the root is no place for a log.
    const std::string user = "unknown-folder-" + std::to_string(::getpid());
    const std::string atRoot = "/" + RunLogFileName(user, LocalTime{2026, 12, 5, 0, 0});
    LocalTime now{2026, 12, 5, 15, 45};
    std::string folder;
    modCodeRunLog log([&] { return now; }, [&] { return folder; }, user);
    log.pCodeRunLog_Add(RunLogKind::CodeRunStart, "early.py", 5);
    log.pCodeRunLog_Add(RunLogKind::CodeRunOk, {}, -1);
    // The result is read first and the file removed before the expectation, so a failure leaves
    // nothing at the root.
    const bool wroteAtRoot = pathExists(atRoot);
    ::unlink(atRoot.c_str());
    EXPECT_FALSE(wroteAtRoot);
    EXPECT_FALSE(log.lastWriteError().empty());

    // Once the folder is known, the day's file keeps its content and gains the unwritten entry.
    folder = currentHome().root + "/Logs";
    ::mkdir(folder.c_str(), 0755);
    const std::string path = folder + "/" + RunLogFileName(user, now);
    // The existing file is 41 bytes over two CRLF lines, which the summary reports below.
    writeFile(path, "09:00A  morning.py  CharCnt=1  Run OK\r\n\r\n");
    now.minute = 50;
    log.pCodeRunLog_Add(RunLogKind::CodeRunOk, {}, -1);
    // The unwritten entry keeps the 03:45P time it was added with and follows the file's earlier
    // content; the new one is at 03:50P.
    EXPECT_EQ(readFile(path), "09:00A  morning.py  CharCnt=1  Run OK\r\n\r\n03:45P  early.py  CharCnt=5  Run OK\r\n\r\n"
                              "03:50P  early.py  CharCnt=5  Run OK\r\n\r\n");
    EXPECT_NE(log.pCodeRunLog_GetSummary().find(" Opened at startup: Yes (41 bytes, 2 lines)"), std::string::npos);
}

}  // namespace
}  // namespace pennix
