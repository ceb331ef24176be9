// The library table: the built-in data, library file parsing and reading, the status texts, the
// lookup and the pop-up delay.
#include "editor/GapBuffer.h"
#include "editor/modEditorKeys.h"
#include "language/modAutoComplete.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace pennix {
namespace {

using test::currentHome;
using test::readFile;
using test::writeFile;

// Every field of a table, one line each, so a difference reads as a line diff.
std::string Dump(const AutoCompleteTable& t)
{
    // Writes a header with the counts and the error text, then each library with its import line,
    // each function line with its derived name, and that function's info.
    std::string out = "lines=" + std::to_string(t.lines) + " funcs=" + std::to_string(t.funcs) +
                      " infoLines=" + std::to_string(t.infoLines) + " error=" + AutoCompleteErrorText(t.error) + "\n";
    for (const AutoCompleteLibrary& lib : t.libraries) {
        out += "[" + lib.abbreviation + "] " + lib.importLine + "\n";
        for (std::size_t i = 0; i < lib.funcLines.size(); ++i) {
            out += "  " + lib.funcLines[i] + "  => \"" + AutoCompleteFuncName(lib.funcLines[i]) + "\"\n";
            std::string info = lib.infos[i];
            // Each CR LF inside an info becomes a newline followed by the indent marker, so
            // multi-line infos read as indented lines. The inserted text holds no CR LF, so the
            // loop ends.
            for (std::size_t p; (p = info.find("\r\n")) != std::string::npos;) info.replace(p, 2, "\n    | ");
            if (!info.empty()) out += "    | " + info + "\n";
        }
    }
    return out;
}

// Adds `end` after every line, the last one included. The default is CR.
std::string Lines(const std::vector<std::string>& lines, const std::string& end = "\r")
{
    std::string out;
    for (const std::string& line : lines) out += line + end;
    return out;
}

// Creates the file under the test home root and returns its path for the reader to open.
std::string TempFile(const std::string& name, const std::string& bytes)
{
    const std::string path = currentHome().root + "/" + name;
    writeFile(path, bytes);
    return path;
}

TEST(AutoCompleteData, BuiltInTableMatchesTheGoldenDumpAndStatus)
{
    const AutoCompleteTable t = AutoCompleteParse(AutoCompleteBuiltInData());
    // The parsed built-in data must match the stored golden dump byte for byte.
    EXPECT_EQ(Dump(t), readFile(PENNIX_FIXTURES_DIR "/autocomplete/builtin.golden"));

    AutoCompleteSettings settings;
    modAutoComplete ac(settings);
    // Before startup no table is loaded, and the status says "None".
    EXPECT_EQ(ac.pAutoComplete_GetStatus().text, "None");
    ac.pAutoComplete_Startup();
    EXPECT_EQ(ac.status(), 1);
    EXPECT_EQ(ac.pAutoComplete_GetStatus().text, "Embedded Data Used  Lines=147  Libs=6  Funcs=52  InfoLines=83");
    EXPECT_EQ(ac.pAutoComplete_GetStatus().colour, kAutoCompleteGreen);
}

TEST(AutoCompleteData, EveryLineEndGivesTheSameTable)
{
    const std::vector<std::string> lines = {"[math]", "import math", ".sin(x)  sine", "info one", "info two",
                                            "", ".cos(x)  cosine", "[time]", ".sleep(x)"};
    const AutoCompleteTable cr = AutoCompleteParse(Lines(lines, "\r"));
    ASSERT_EQ(cr.error, AutoCompleteError::None);
    // All nine lines count, the blank one included. Only the two text lines after `.sin` count as
    // info lines, and the blank line ends that info.
    EXPECT_EQ(cr.lines, 9);
    EXPECT_EQ(cr.infoLines, 2);
    EXPECT_EQ(cr.libraries.at(0).infos.at(0), "info one\r\ninfo two");
    // The same lines with LF, CR LF, a mix, and no end after the last line.
    std::string mixed;
    for (std::size_t i = 0; i < lines.size(); ++i) mixed += lines[i] + (i % 3 == 0 ? "\n" : i % 3 == 1 ? "\r\n" : "\r");
    std::string noLastEnd = Lines(lines, "\r\n");
    // Removes the final CR LF, so the last line ends at the end of the data.
    noLastEnd.resize(noLastEnd.size() - 2);
    for (const std::string& data : {Lines(lines, "\n"), Lines(lines, "\r\n"), mixed, noLastEnd}) {
        SCOPED_TRACE(data);
        EXPECT_EQ(Dump(AutoCompleteParse(data)), Dump(cr));
    }
}

TEST(AutoCompleteData, TheFirstTenLinesMustHoldALibraryAndAFunction)
{
    const std::vector<std::string> nine(9, "");
    struct Case {
        const char* name;
        std::string data;
        AutoCompleteError error;
    };
    const Case cases[] = {
        {"function on line 10", Lines({"[a]", "", "", "", "", "", "", "", "", ".f()"}), AutoCompleteError::None},
        {"function on line 11", Lines({"[a]", "", "", "", "", "", "", "", "", "", ".f()"}),
         AutoCompleteError::FunctionNotFound},
        {"library on line 10", Lines(nine) + Lines({"[a]", ".f()"}), AutoCompleteError::FunctionNotFound},
        {"library on line 11", Lines(nine) + Lines({"", "[a]", ".f()"}), AutoCompleteError::LibraryNotFound},
        {"text before the library", Lines({"notes", "[a]", ".f()"}), AutoCompleteError::None},
        {"short, no library", Lines({".f()", "x"}), AutoCompleteError::LibraryNotFound},
        {"short, no function", Lines({"[a]", "import a"}), AutoCompleteError::FunctionNotFound},
        {"short, no line end", "[a]\r.f()", AutoCompleteError::None},
        {"a later library without functions", Lines({"[a]", ".f()"}) + Lines(nine) + Lines({"[b]"}),
         AutoCompleteError::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AutoCompleteTable t = AutoCompleteParse(c.data);
        EXPECT_EQ(t.error, c.error);
    }
}

TEST(AutoCompleteData, LimitsHoldAndOrphanLinesAreDropped)
{
    std::vector<std::string> lines;
    // Seventeen libraries, each with a line before any function and 33 function and info pairs.
    // This is one more library and one more function than the table keeps.
    for (int lib = 1; lib <= 17; ++lib) {
        lines.push_back("[ lib" + std::to_string(lib) + " ]");
        lines.push_back("orphan before any function");
        for (int f = 1; f <= 33; ++f) {
            lines.push_back(".f" + std::to_string(f) + "()");
            lines.push_back("info " + std::to_string(f));
        }
    }
    const AutoCompleteTable t = AutoCompleteParse(Lines(lines));
    ASSERT_EQ(t.error, AutoCompleteError::None);
    ASSERT_EQ(t.libraries.size(), 16u);
    EXPECT_EQ(t.libraries[0].abbreviation, "lib1");
    EXPECT_EQ(t.libraries[15].abbreviation, "lib16");
    EXPECT_EQ(t.funcs, 16 * 32);
    EXPECT_EQ(t.infoLines, 16 * 32);  // neither the orphans nor the 33rd function's line
    for (const AutoCompleteLibrary& lib : t.libraries) {
        ASSERT_EQ(lib.funcLines.size(), 32u);
        EXPECT_EQ(lib.funcLines.back(), ".f32()");
        EXPECT_EQ(lib.infos.front(), "info 1");
        EXPECT_EQ(lib.infos.back(), "info 32");
    }
    // Lines stop counting at the 17th library, where the parse ends.
    EXPECT_EQ(t.lines, 16 * 68 + 1);

    // Only 100 characters of a line count; NUL and binary bytes are text like any other.
    const std::string longLine = "." + std::string(150, 'x');
    // The literal holds a NUL, so its length of 14 is given explicitly: 7 bytes for the library
    // line and 7 for the function line.
    const std::string binary = std::string("[b\0in]\r.f\xff\x01()\r", 14) + longLine + "\r";
    const AutoCompleteTable b = AutoCompleteParse(binary);
    ASSERT_EQ(b.libraries.size(), 1u);
    EXPECT_EQ(b.libraries[0].abbreviation, std::string("b\0in", 4));
    ASSERT_EQ(b.libraries[0].funcLines.size(), 2u);
    // The 151-character function line is cut to its first 100 characters.
    EXPECT_EQ(b.libraries[0].funcLines[1].size(), 100u);
}

TEST(AutoCompleteData, ImportLinesAndFunctionNames)
{
    const AutoCompleteTable t =
        AutoCompleteParse(Lines({"[m]", "IMPORT first", ".a(x) call", "from x Import y", ".b  plain", ".c"}));
    ASSERT_EQ(t.libraries.size(), 1u);
    EXPECT_EQ(t.libraries[0].importLine, "from x Import y");  // the later one replaces the earlier
    EXPECT_EQ(t.libraries[0].funcLines.size(), 3u);

    // The name is the text after the dot, up to and including the first "(" or space, whichever
    // comes first. With neither, it is the whole rest of the line, and a bare dot gives an empty
    // name.
    const std::pair<const char*, const char*> names[] = {
        {".sin(x)     sine of x (radians)", "sin("},
        {".pi         returns PI (3.14159265359...)", "pi "},
        {".show()", "show("},
        {".e", "e"},
        {".x y(z)", "x "},
        {".", ""},
    };
    for (const auto& [line, name] : names) EXPECT_EQ(AutoCompleteFuncName(line), name) << line;
}

TEST(AutoCompleteFiles, ReadingGivesTheRightCodesWithoutBlocking)
{
    const std::string root = currentHome().root;
    const std::string fifo = root + "/pipe.txt";
    // A named pipe with no writer. The reader must return `FileReadError` here instead of waiting
    // for data.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string good = Lines({"[a]", ".f()"});
    struct Case {
        const char* name;
        std::string path;
        AutoCompleteError error;
    };
    // Padding with 'x' after good text sizes the file exactly. 100000 bytes is still accepted, and
    // one byte more is `FileTooLong`. `/dev/zero` is a device that never ends.
    const Case cases[] = {
        {"good", TempFile("good.txt", good), AutoCompleteError::None},
        {"missing", root + "/none.txt", AutoCompleteError::FileReadError},
        {"empty name", "", AutoCompleteError::FileReadError},
        {"folder", root, AutoCompleteError::FileReadError},
        {"fifo", fifo, AutoCompleteError::FileReadError},
        {"device", "/dev/zero", AutoCompleteError::FileReadError},
        {"empty", TempFile("empty.txt", ""), AutoCompleteError::FileReadError},
        {"100000 bytes", TempFile("max.txt", good + std::string(100000 - good.size(), 'x')), AutoCompleteError::None},
        {"100001 bytes", TempFile("over.txt", good + std::string(100001 - good.size(), 'x')),
         AutoCompleteError::FileTooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string data;
        EXPECT_EQ(AutoCompleteReadFile(c.path, data), c.error);
        if (c.error == AutoCompleteError::None) {
            EXPECT_EQ(data.substr(0, good.size()), good);
        }
    }
}

TEST(AutoCompleteFiles, ReloadPutsOnlyAGoodParseInUse)
{
    AutoCompleteSettings settings;
    modAutoComplete ac(settings);
    ac.pAutoComplete_Startup();
    const std::string first = TempFile("first.txt", Lines({"[one]", ".f()", "[two]", ".g()"}));
    const std::string second = TempFile("second.txt", Lines({"[three]", ".h()"}));
    const std::string noLibrary = TempFile("bad.txt", Lines({"x", "y"}));

    EXPECT_EQ(ac.pAutoComplete_LoadFile(first), 0);
    // In the status text, lines, libraries and functions are padded to three digits and info lines
    // to two.
    EXPECT_EQ(ac.pAutoComplete_GetStatus().text, "File Read At Setup  Lines=004  Libs=2  Funcs=2  InfoLines=00");
    // `FindLibrary` returns the library's number counting from 1, or 0 on a miss. The loaded file
    // replaced the built-in table, so "math" is no longer found.
    EXPECT_EQ(ac.pAutoComplete_FindLibrary("math"), 0);  // the built-in data is gone
    EXPECT_EQ(ac.pAutoComplete_FindLibrary("two"), 2);

    // A failed parse or read keeps the table in use.
    EXPECT_EQ(ac.pAutoComplete_LoadFile(noLibrary), 0);
    EXPECT_EQ(ac.pAutoComplete_GetStatus().text, "File Errors At Setup  Library Not Found");
    EXPECT_EQ(ac.pAutoComplete_GetStatus().colour, kAutoCompleteDarkRed);
    EXPECT_EQ(ac.pAutoComplete_LoadFile(currentHome().root), -1);
    EXPECT_EQ(ac.pAutoComplete_GetStatus().text, "File Errors At Setup  File Read Error");
    EXPECT_EQ(ac.pAutoComplete_FindLibrary("two"), 2);

    // A good one replaces it whole: nothing of the earlier table is left.
    EXPECT_EQ(ac.pAutoComplete_LoadFile(second), 0);
    EXPECT_EQ(ac.table().libraries.size(), 1u);
    EXPECT_EQ(ac.pAutoComplete_FindLibrary("two"), 0);
    EXPECT_EQ(ac.pAutoComplete_FindLibrary("three"), 1);
}

TEST(AutoCompleteFiles, StartupUsesTheFileOnlyWhenItParses)
{
    struct Case {
        const char* name;
        bool useFile;
        std::string file;
        std::string status;
        int libraries;
    };
    const std::string good = TempFile("good.txt", Lines({"[a]", ".f()", "info"}));
    // Startup trims spaces from the file name, and a name of only spaces counts as none. Unlike
    // `LoadFile`, a failing file at startup leaves the table empty rather than falling back to the
    // embedded data.
    const Case cases[] = {
        {"file off", false, good, "Embedded Data Used  Lines=147  Libs=6  Funcs=52  InfoLines=83", 6},
        {"no file named", true, "   ", "Embedded Data Used  Lines=147  Libs=6  Funcs=52  InfoLines=83", 6},
        {"good file", true, " " + good + " ", "File Read At Startup  Lines=003  Libs=1  Funcs=1  InfoLines=01", 1},
        {"missing file", true, good + ".gone", "File Errors At Startup  File Read Error", 0},
        {"parse error", true, TempFile("lib.txt", Lines({"[a]"})), "File Errors At Startup  Function Not Found", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutoCompleteSettings settings;
        settings.UseFile = c.useFile;
        settings.File = c.file;
        modAutoComplete ac(settings);
        ac.pAutoComplete_Startup();
        EXPECT_EQ(ac.pAutoComplete_GetStatus().text, c.status);
        EXPECT_EQ(static_cast<int>(ac.table().libraries.size()), c.libraries);
    }
}

TEST(AutoCompleteLookup, LibraryWordsAndTriggerWordsWithTheGapAnywhere)
{
    AutoCompleteSettings settings;
    modAutoComplete ac(settings);
    ac.pAutoComplete_Startup();
    // Lookup ignores case and surrounding spaces and stops at a period. A word starting with a
    // period or carrying extra letters is a miss (0), and an empty or blank word gives -1.
    const std::pair<const char*, int> lookups[] = {
        {"math", 1}, {"Math", 1}, {"math.sin", 1}, {" STATISTICS ", 6}, {".math", 0}, {"xmath", 0}, {"", -1}, {"  ", -1},
    };
    for (const auto& [word, number] : lookups) EXPECT_EQ(ac.pAutoComplete_FindLibrary(word), number) << word;
    EXPECT_EQ(ac.selected(), 6);  // a miss keeps the selection

    // The word a period takes is the whole letter run before it; over 10 letters names nothing.
    const std::pair<const char*, const char*> triggers[] = {
        {"x = math.", "math"}, {"Math.", "Math"}, {"xmath.", "xmath"}, {"xstatistics.", ""},
        {"statistics.", "statistics"}, {"1math.", "math"}, {"a\rmath.", "math"}, {".", ""},
    };
    for (const auto& [text, word] : triggers) {
        const std::string s = text;
        // The gap is moved to every text position in turn, so the letter run must be read
        // correctly across the gap wherever it sits.
        for (std::int32_t gap = 0; gap <= static_cast<std::int32_t>(s.size()); ++gap) {
            GapBuffer bfr;
            bfr.Load(std::vector<unsigned char>(s.begin(), s.end()));
            ASSERT_TRUE(bfr.MoveGapTo(bfr.IndexOf(gap)));
            // The period is the last character of each text. Letters are collected backwards from
            // it until a digit, a line end or the start of the text, and a run of 11 letters gives
            // an empty word.
            const std::int32_t period = static_cast<std::int32_t>(s.size()) - 1;
            EXPECT_EQ(LettersBefore(bfr, period), word) << text << " gap at " << gap;
        }
    }
}

// Records each window call as text, in call order, so a test can compare the whole sequence.
struct WindowsRecord final : AutoCompleteWindows {
    std::vector<std::string> calls;
    void AutoCompleteTimerSet(int ms) override { calls.push_back("timer " + std::to_string(ms)); }
    void AutoCompleteShowList(int x, int y) override
    {
        calls.push_back("show " + std::to_string(x) + "," + std::to_string(y));
    }
    void AutoCompleteCloseAll() override { calls.push_back("close"); }
};

TEST(AutoCompleteLookup, TheDelayOpensTheLibraryOfThePeriod)
{
    // Pairs each `Delay` setting with the timer length in milliseconds it should start, for
    // example 3 gives 600.
    const std::pair<int, int> delays[] = {{0, 50}, {1, 200}, {3, 600}, {10, 2000}};
    for (const auto& [delay, ms] : delays) {
        AutoCompleteSettings settings;
        settings.Delay = delay;
        modAutoComplete ac(settings);
        WindowsRecord windows;
        ac.setWindows(&windows);
        ac.pAutoComplete_Startup();
        ASSERT_EQ(ac.pAutoComplete_FindLibrary("time"), 5);
        ac.pAutoComplete_TimerStart(40, 60);
        ac.pAutoComplete_FindLibrary("math");  // a right-click elsewhere meanwhile
        ac.pAutoComplete_TimerFired();
        // The timer starts with the delay, and the tick stops it with 0 and opens the list at the
        // point given to `TimerStart`. The library chosen before the timer started, "time", is the
        // one shown, even though "math" was looked up in between.
        EXPECT_EQ(windows.calls, (std::vector<std::string>{"timer " + std::to_string(ms), "timer 0", "show 40,60"}));
        EXPECT_EQ(ac.pAutoComplete_GetImportLine(), "import time");
        // Function 0 of "time" gives its name, and index 2 gives an empty string here.
        EXPECT_EQ(ac.pAutoComplete_GetFuncLine(0, true), "sleep(");
        EXPECT_EQ(ac.pAutoComplete_GetFuncInfo(0), "Do you really need help for this");
        EXPECT_EQ(ac.pAutoComplete_GetFuncLine(2, false), "");
    }
    // A stopped delay opens nothing when its tick arrives late.
    AutoCompleteSettings settings;
    modAutoComplete ac(settings);
    WindowsRecord windows;
    ac.setWindows(&windows);
    ac.pAutoComplete_Startup();
    ac.pAutoComplete_FindLibrary("math");
    ac.pAutoComplete_TimerStart(1, 2);
    ac.pAutoComplete_TimerStop();
    ac.pAutoComplete_TimerFired();
    // `TimerStop` sends 0 and the late tick sends 0 again, but no list is shown.
    EXPECT_EQ(windows.calls, (std::vector<std::string>{"timer 50", "timer 0", "timer 0"}));
}

}  // namespace
}  // namespace pennix
