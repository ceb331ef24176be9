// The interpreter search's logic: the two list-line shapes, taking a path back out of a line, the
// version answer, and the scan over a temporary PATH of fake interpreters.
#include "run/modInterpreterSearch.h"

#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace pennix {
namespace {

namespace fs = std::filesystem;
using test::currentHome;

// A script that answers "--version" as an interpreter does.
void FakeInterpreter(const std::string& path, bool executable = true)
{
    // Writes a shell script that prints a version line. Mode 0644, which has no execute bits, lets
    // tests check that such files are skipped.
    test::writeFile(path, "#!/bin/sh\necho 'Python 3.12.1'\n");
    ::chmod(path.c_str(), executable ? 0755 : 0644);
}

TEST(InterpreterLines, ScanLinePadsTheTagToFifteenWithAtLeastTwoBlanks)
{
    // The tag follows a leading blank and is padded to 15 characters, so "-3.11-64" gets 7 blanks.
    // A 15-character tag still gets two blanks before the path.
    EXPECT_EQ(FormatScanLine({"/usr/bin/python3", "-3.11-64"}), " -3.11-64       /usr/bin/python3");
    EXPECT_EQ(FormatScanLine({"/p/python", "-"}), " -              /p/python");
    EXPECT_EQ(FormatScanLine({"/p/python3.123456", "-3.123456789-64"}), " -3.123456789-64  /p/python3.123456");
}

TEST(InterpreterLines, WhichLineShowsDateAndSize)
{
    FileFacts facts;
    facts.regular = true;
    facts.size = 6831736;
    facts.modified = 1745841600;  // 2025-04-28 12:00 UTC: the same day in every zone from -11 to +11
    // The which line keeps the full path, a four-digit year and the size in bytes. The status line
    // keeps only the file name and a two-digit year, and leaves the version field empty when no
    // version is known.
    EXPECT_EQ(FormatWhichLine("/usr/bin/python3", facts), "/usr/bin/python3  | 04/28/2025  6831736B");
    EXPECT_EQ(FormatStatusLine("/usr/bin/python3", "3.11.2", facts), "python3  Ver:3.11.2  Date:04/28/25  Size:6831736");
    EXPECT_EQ(FormatStatusLine("/x/python3", "", facts), "python3  Ver:  Date:04/28/25  Size:6831736");
}

TEST(InterpreterLines, PathTakenFromEitherShape)
{
    // The path runs from the first slash. Control bytes inside it are dropped, UTF-8 bytes are
    // kept, trailing blanks are trimmed, and a star, question mark or double quote ends it. A line
    // without a slash gives an empty path.
    const struct {
        std::string line, path;
    } cases[] = {
        {" -3.11-64       /usr/bin/python3", "/usr/bin/python3"},
        {"/usr/bin/python3  | 04/28/2025  6831736B", "/usr/bin/python3"},
        {" -3-64          /home/jos\xc3\xa9/venv/bin/python3", "/home/jos\xc3\xa9/venv/bin/python3"},
        {" -  /opt/a\x01\x1f\x7f" "b/python  ", "/opt/ab/python"},
        {"/a/b*c", "/a/b"},
        {"/a/b?c", "/a/b"},
        {"/a/b\"c", "/a/b"},
        {"no path here", ""},
        {"", ""},
        {"   /  ", "/"},
    };
    for (const auto& c : cases) EXPECT_EQ(TakePathFromLine(c.line), c.path) << c.line;
}

TEST(InterpreterLines, CommandOutputIsCutIntoLinesAndOverlongOnesAreSkippedWhole)
{
    CommandOutputLines out;
    // Add takes output in chunks of any size: "/usr/bin/py" and "thon3\r\n" join into one line,
    // and the lone "\n" makes an empty one.
    out.Add("/usr/bin/py");
    out.Add("thon3\r\n\n");
    // A line far past the limit, in pieces, followed by a path on the same chunk as its end.
    const std::string flood(CommandOutputLines::kLineMax, 'x');
    // The 2600 chunks of kLineMax characters plus "tail" form one line, which is dropped whole,
    // yet "/opt/python" in the same chunk is kept.
    for (int i = 0; i < 2600; ++i) out.Add(flood);  // about 10 MB
    out.Add("tail\n/opt/python\n");
    out.Add(std::string(CommandOutputLines::kLineMax, 'y') + "\n");  // exactly the limit: kept
    out.Add("/last/python");
    // "/last/python" has no newline, so only End adds it, as the fifth line.
    EXPECT_EQ(out.lines().size(), 4u);
    out.End();
    ASSERT_EQ(out.lines().size(), 5u);
    EXPECT_EQ(out.lines()[0], "/usr/bin/python3");
    EXPECT_EQ(out.lines()[1], "");
    EXPECT_EQ(out.lines()[2], "/opt/python");
    EXPECT_EQ(out.lines()[3].size(), CommandOutputLines::kLineMax);
    EXPECT_EQ(out.lines()[4], "/last/python");

    // Adding twice kLinesKept more lines still leaves exactly kLinesKept stored.
    for (std::size_t i = 0; i < 2 * CommandOutputLines::kLinesKept; ++i) out.Add("/p\n");
    EXPECT_EQ(out.lines().size(), CommandOutputLines::kLinesKept);
    out.Clear();
    // After Clear, End finds nothing pending and adds no line.
    out.End();
    EXPECT_TRUE(out.lines().empty());
}

TEST(InterpreterLines, VersionFromOutputAndName)
{
    // Text before the version and a trailing "+" are ignored; with two version lines the test
    // expects the later one, 3.11.2. Binary noise, an overlong number and empty input each give an
    // empty version.
    EXPECT_EQ(ParseVersionOutput("Python 3.12.1\n"), "3.12.1");
    EXPECT_EQ(ParseVersionOutput("warning\nPython 3.9.18+\n"), "3.9.18");
    EXPECT_EQ(ParseVersionOutput("Python 2.7\nPython 3.11.2"), "3.11.2");
    // The length argument keeps the leading NUL byte in the string.
    EXPECT_EQ(ParseVersionOutput(std::string("\0\xff garbage Python x.y.z", 24)), "");
    EXPECT_EQ(ParseVersionOutput("Python 3.1234567890123.1"), "");
    EXPECT_EQ(ParseVersionOutput(""), "");

    // The version is read from the digits after "python"; any other suffix, as in "-config", gives
    // none.
    EXPECT_EQ(VersionFromName("python3.11"), "3.11");
    EXPECT_EQ(VersionFromName("python3"), "3");
    EXPECT_EQ(VersionFromName("python"), "");
    EXPECT_EQ(VersionFromName("python3.11-config"), "");
    EXPECT_EQ(VersionFromName("ls"), "");
}

TEST(InterpreterLines, ElfWordSizeOfThisProgramAndOfAScript)
{
    // The running test program reports its own pointer width in bits; a script or a missing file
    // gives 0.
    EXPECT_EQ(ElfWordSize("/proc/self/exe"), static_cast<int>(sizeof(void*) * 8));
    const std::string script = currentHome().root + "/script";
    FakeInterpreter(script);
    EXPECT_EQ(ElfWordSize(script), 0);
    EXPECT_EQ(ElfWordSize(currentHome().root + "/missing"), 0);
}

TEST(InterpreterScan, FindsFakeInterpretersInOrderAndSkipsWhatIsNoInterpreter)
{
    const std::string root = currentHome().root;
    const std::string a = root + "/a", b = root + "/b", locked = root + "/locked";
    fs::create_directories(a);
    fs::create_directories(b);
    fs::create_directories(locked);
    // Folder a holds two candidates, a config script, a file that is not executable and a link
    // back to python3.12. Folder b holds one candidate beside a folder, a dangling link and a link
    // to itself. The locked folder gets mode 0.
    FakeInterpreter(a + "/python3.9");
    FakeInterpreter(a + "/python3.12");
    FakeInterpreter(a + "/python3.12-config");
    FakeInterpreter(a + "/python3.8", false);  // not executable
    fs::create_symlink(a + "/python3.12", a + "/python");  // the same file again
    FakeInterpreter(b + "/python3");
    fs::create_directories(b + "/python3.1");                 // a folder
    fs::create_symlink(b + "/gone", b + "/python3.2");        // dangling
    fs::create_symlink(b + "/python3.3", b + "/python3.3");   // a loop
    FakeInterpreter(locked + "/python3");
    ::chmod(locked.c_str(), 0);

    // PATH also carries a relative entry, an empty entry, folder a again with a trailing slash,
    // and a missing folder. None of these adds a line, and folder a is listed once.
    const std::string path = a + ":relative/bin::" + a + "/:" + b + ":" + locked + ":" + root + "/missing";
    const auto found = ScanInterpreters(ScanPlaces{path, "", false});
    ::chmod(locked.c_str(), 0755);

    std::vector<std::string> lines;
    for (const auto& entry : found) lines.push_back(FormatScanLine(entry));
    std::vector<std::string> expected = {
        " -3.12          " + a + "/python3.12",
        " -3.9           " + a + "/python3.9",
        " -3             " + b + "/python3",
    };
    // Root reads every folder, mode 0 or not.
    if (::geteuid() == 0) expected.push_back(" -3             " + locked + "/python3");
    EXPECT_EQ(lines, expected);
    // python3 on PATH comes first for the first start, even after a folder of python3.N.
    EXPECT_EQ(FirstStartChoice(found, path), b + "/python3");
    EXPECT_EQ(FirstStartChoice({}, path), "");
}

TEST(InterpreterScan, StandardFoldersFollowPathAndTheHomeFolders)
{
    const std::string home = currentHome().home;
    fs::create_directories(home + "/.pyenv/versions/3.10.4/bin");
    FakeInterpreter(home + "/.pyenv/versions/3.10.4/bin/python3.10");
    fs::create_directories(home + "/.local/bin");
    FakeInterpreter(home + "/.local/bin/python3");
    // With an empty PATH and the standard folders on, the home folder's .local/bin is searched
    // before its pyenv versions.
    const auto found = ScanInterpreters(ScanPlaces{"", home, true});
    std::vector<std::string> paths;
    for (const auto& entry : found) paths.push_back(entry.path);
    const auto local = std::find(paths.begin(), paths.end(), home + "/.local/bin/python3");
    const auto pyenv = std::find(paths.begin(), paths.end(), home + "/.pyenv/versions/3.10.4/bin/python3.10");
    ASSERT_NE(local, paths.end());
    ASSERT_NE(pyenv, paths.end());
    EXPECT_LT(local, pyenv);
}

}  // namespace
}  // namespace pennix
