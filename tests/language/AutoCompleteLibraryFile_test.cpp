// The library file shipped beside the program: it parses cleanly within the limits, every library
// can be reached by the period trigger, and its Python standard modules really have the functions
// it offers (asked of the machine's python3).
#include "language/modAutoComplete.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <set>
#include <string>

namespace pennix {
namespace {

const std::string kShipped = PENNIX_FIXTURES_DIR "/../../assets/AutoCompleteLibraries.txt";
const char* const kPython = "/usr/bin/python3";

// The modules only a board has; every other library must be importable by python3.
const std::set<std::string> kBoardOnly = {"board", "digitalio", "analogio", "pwmio", "busio", "neopixel"};

std::string Capture(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
        ::pclose(pipe);
    }
    return out;
}

TEST(AutoCompleteLibraryFile, ParsesWithNoErrorsWithinTheLimits)
{
    std::string data;
    ASSERT_EQ(AutoCompleteReadFile(kShipped, data), AutoCompleteError::None);
    const AutoCompleteTable t = AutoCompleteParse(data);
    EXPECT_STREQ(AutoCompleteErrorText(t.error), "No Errors");
    EXPECT_LE(t.libraries.size(), static_cast<std::size_t>(kAutoCompleteLibsMax));
    std::set<std::string> names;
    for (const AutoCompleteLibrary& lib : t.libraries) {
        SCOPED_TRACE(lib.abbreviation);
        // Letters only, and short enough for the period trigger to name.
        ASSERT_FALSE(lib.abbreviation.empty());
        EXPECT_LE(lib.abbreviation.size(), 10u);
        for (char c : lib.abbreviation) EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(c)));
        EXPECT_TRUE(names.insert(lib.abbreviation).second) << "twice";
        EXPECT_EQ(lib.importLine, "import " + lib.abbreviation);
        EXPECT_FALSE(lib.funcLines.empty());
        EXPECT_LT(lib.funcLines.size(), static_cast<std::size_t>(kAutoCompleteFuncsMax) + 1);
    }
    EXPECT_TRUE(names.count("board") && names.count("digitalio"));
    // Nothing is cut or dropped: every line fits, every function line is stored.
    int functionLines = 0;
    std::size_t start = 0;
    for (std::size_t end; (end = data.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = data.substr(start, end - start);
        EXPECT_LE(line.size(), static_cast<std::size_t>(kAutoCompleteLineMax)) << line;
        if (!line.empty() && line[0] == '.') ++functionLines;
    }
    EXPECT_EQ(t.funcs, functionLines);
}

TEST(AutoCompleteLibraryFile, PythonModulesHaveEveryOfferedName)
{
    if (Capture(std::string(kPython) + " -c 'print(1)' 2>/dev/null") != "1\n") GTEST_SKIP() << "no " << kPython;
    std::string data;
    ASSERT_EQ(AutoCompleteReadFile(kShipped, data), AutoCompleteError::None);
    const AutoCompleteTable t = AutoCompleteParse(data);
    // One script: each module imported, each name (dotted ones followed) looked up.
    std::string script = "import importlib\n";
    for (const AutoCompleteLibrary& lib : t.libraries) {
        script += "try:\n    m = importlib.import_module('" + lib.abbreviation + "')\nexcept ImportError:\n"
                  "    print('no module " + lib.abbreviation + "')\n    m = None\n";
        for (const std::string& line : lib.funcLines) {
            std::string name = AutoCompleteFuncName(line);
            while (!name.empty() && (name.back() == ' ' || name.back() == '(')) name.pop_back();
            script += "if m is not None:\n    o = m\n    for part in '" + name + "'.split('.'):\n"
                      "        o = getattr(o, part, None)\n"
                      "    if o is None: print('missing " + lib.abbreviation + "." + name + "')\n";
        }
    }
    const std::string path = test::currentHome().root + "/check.py";
    test::writeFile(path, script);
    std::string expected;
    for (const AutoCompleteLibrary& lib : t.libraries)
        if (kBoardOnly.count(lib.abbreviation)) expected += "no module " + lib.abbreviation + "\n";
    EXPECT_EQ(Capture(std::string(kPython) + " " + path + " 2>&1"), expected);
}

}  // namespace
}  // namespace pennix
