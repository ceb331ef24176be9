/*
 * Tests modIniFileJX, which loads a Settings record from Pennix.ini in the test's program folder.
 * It writes chosen sections back by bit mask, creates the file on a first start and, with
 * AutoReload on, rereads the file on a countdown of ticks. Each case writes raw file text,
 * constructs Loaded (which calls IniFileLoad with the fixed time kNow) and checks fields. Other
 * cases change fields, call IniFileWriteSections, and then read the bytes back or load again.
 * Tables of cases pin the parsing of numbers with ranges and defaults, y/n flags, quoted texts,
 * line breaks and NUL bytes. Failure cases put a folder where the file should be, cap the file
 * size in a child process, and kill a writer part way.
 */
#include "settings/modIniFileJX.h"

#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace pennix {
namespace {

using test::currentHome;
using test::runInChild;
using test::pathExists;
using test::readFile;
using test::writeFile;

// The fixed time every Loaded passes to IniFileLoad; the defaults test expects it as WriteDate.
constexpr const char* kNow = "Jan 02 2025 10:11:12";

std::string iniPath() { return currentHome().appDir + "/Pennix.ini"; }

std::vector<std::string> appFolderEntries() { return test::folderEntries(currentHome().appDir); }

// A settings record and its module, loaded from the test's program folder.
struct Loaded {
    Settings settings;
    modIniFileJX ini{settings};
    // Loads in the constructor, so the file text must be on disk before a Loaded is built; each
    // Loaded is a fresh, independent load.
    Loaded() { ini.IniFileLoad(currentHome().appDir, kNow); }
};

// Each IniFileTick advances the auto-reload countdown by one, and the reload tests count ticks
// against countdownPeriod.
void tick(modIniFileJX& ini, int times)
{
    for (int i = 0; i < times; ++i) ini.IniFileTick();
}

// The lines of one section of the file, without line ends.
std::vector<std::string> sectionLines(const std::string& text, const std::string& section)
{
    std::vector<std::string> lines;
    bool inside = false;
    std::size_t pos = 0;
    // Splits only on CR LF, the line end written by the module, so a lone LF stays inside a line.
    // On the last line pos moves past size, which ends the loop.
    while (pos < text.size()) {
        std::size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 2;
        // Any line starting with '[' is a header, and inside is true only for an exact name match.
        // Blank lines are dropped, so the blank separator after a section is never counted.
        if (!line.empty() && line.front() == '[') {
            inside = line == "[" + section + "]";
            continue;
        }
        if (inside && !line.empty()) lines.push_back(line);
    }
    return lines;
}

// ---- first start ----

TEST(IniFile, FirstStartWritesTheGoldenFile)
{
    Loaded l;
    EXPECT_FALSE(l.ini.fileFound());
    EXPECT_FALSE(pathExists(iniPath())) << "loading must not create the file";
    // On a first start IniFileCreate writes only the skeleton text. The first tick leaves it
    // unchanged, and the second tick replaces it with the full file, which must match the fixture
    // byte for byte.
    l.ini.IniFileCreate();
    EXPECT_EQ(readFile(iniPath()), modIniFileJX::SkeletonText());
    l.ini.IniFileTick();
    EXPECT_EQ(readFile(iniPath()), modIniFileJX::SkeletonText()) << "the full write comes on the second tick";
    l.ini.IniFileTick();
    EXPECT_EQ(readFile(iniPath()), readFile(std::string(PENNIX_FIXTURES_DIR) + "/Pennix.default.ini"));
    EXPECT_FALSE(l.ini.fullWritePending());
    EXPECT_FALSE(l.ini.countdownOn()) << "AutoReload is off by default";
    EXPECT_TRUE(l.ini.fileFound());

    // A second start reads back exactly what the first one wrote, and creates nothing.
    Loaded again;
    EXPECT_TRUE(again.ini.fileFound());
    // With the file already present, Create schedules no full write.
    again.ini.IniFileCreate();
    EXPECT_FALSE(again.ini.fullWritePending());
    EXPECT_EQ(again.settings.General.WriteDate, kNow);
    // Writing every section over a file just produced by a full write returns 0 and changes no
    // byte.
    EXPECT_EQ(again.ini.IniFileWriteSections(kSecAll), 0);
    EXPECT_EQ(readFile(iniPath()), readFile(std::string(PENNIX_FIXTURES_DIR) + "/Pennix.default.ini"));
}

TEST(IniFile, DefaultsWithoutAFile)
{
    Loaded l;
    const Settings& s = l.settings;
    EXPECT_EQ(s.General.ProgVer, "2.001");
    EXPECT_EQ(s.General.WriteDate, kNow);
    EXPECT_EQ(s.General.DocNumMax, 10);
    EXPECT_EQ(s.Startup.Place.Width, 800);
    EXPECT_TRUE(s.Editor.MultiLineComment);
    EXPECT_EQ(s.Terminal.StopProcName, "Python.exe");
    EXPECT_EQ(s.Clipboards.Clpbrd3_ColorOpt, 2);
    EXPECT_EQ(s.SerialMonitor.ComPort, -1);
    EXPECT_EQ(s.CircuitPython.Baud, 115200);
    EXPECT_EQ(s.KeepAwake.KeyCode, "0x91");
    EXPECT_FALSE(s.CustomColorScheme[0].Set);
    EXPECT_EQ(s.CustomColorScheme[0].Name, "") << "an unset scheme is not defaulted";
    EXPECT_EQ(l.ini.filePath(), iniPath());
    // The diagnostic text uses CR LF line ends and spells the flag as False.
    EXPECT_EQ(l.ini.IniFileDiagText(), "Ini File:\r\n Path: " + iniPath() + "\r\n Found: False");
}

// ---- reading values ----

struct ReadCase {
    const char* section;
    const char* line;
    // Returns the field as text, through num or yn for numbers and flags, so one table can hold
    // every kind of value.
    std::function<std::string(const Settings&)> field;
    const char* expected;
};

std::string yn(bool b) { return b ? "true" : "false"; }
std::string num(std::int32_t n) { return std::to_string(n); }

TEST(IniFile, ValueKindsBoundsAndDefaults)
{
    // DocNumMax rows: the value is clamped to 3..15, so 99 gives 15 and -5 gives 3. A leading +
    // and surrounding quotes are accepted. Anything else that is not a plain decimal int32, such
    // as 5.5, 1e3, 0x10, 1,000, +-5 or 2147483648, gives the default 10 without clamping.
    const auto docNumMax = [](const Settings& s) { return num(s.General.DocNumMax); };
    // AutoIndent is true only for a yes-like text (Yes gives true, 1 gives false).
    // MultiLineComment defaults to true and only N turns it off, so 1 and off both leave it true.
    const auto autoIndent = [](const Settings& s) { return yn(s.Editor.AutoIndent); };
    // Baud 57600 gives 115200, while 9600 is kept. Startup width and height are capped at 2000 and
    // 1600 and its PosX is floored at 0, yet Terminal PosX may be -500. File10 lands in File[9].
    // Blanks around key and value and one pair of quotes are stripped, a doubled quote reads as
    // one, and an empty quoted WindowName falls back to Figure.
    const ReadCase cases[] = {
        {"General", "DocNumMax=99", docNumMax, "15"},
        {"General", "DocNumMax=1", docNumMax, "3"},
        {"General", "DocNumMax=abc", docNumMax, "10"},
        {"General", "DocNumMax=", docNumMax, "10"},
        {"General", "DocNumMax=12", docNumMax, "12"},
        {"General", "DocNumMax=+5", docNumMax, "5"},
        {"General", "DocNumMax=\"7\"", docNumMax, "7"},
        {"General", "DocNumMax=-5", docNumMax, "3"},
        {"General", "DocNumMax=5.5", docNumMax, "10"},
        {"General", "DocNumMax=1e3", docNumMax, "10"},
        {"General", "DocNumMax=0x10", docNumMax, "10"},
        {"General", "DocNumMax=1,000", docNumMax, "10"},
        {"General", "DocNumMax=+-5", docNumMax, "10"},
        {"General", "DocNumMax=2147483648", docNumMax, "10"},  // does not fit: the default, unclamped
        {"General", "DocNumMax=2147483647", docNumMax, "15"},
        {"Editor", "AutoIndent=Yes", autoIndent, "true"},
        {"Editor", "AutoIndent=no", autoIndent, "false"},
        {"Editor", "AutoIndent=1", autoIndent, "false"},
        {"Editor", "AutoIndent=NEIN", autoIndent, "false"},
        {"Editor", "MultiLineComment=1", [](const Settings& s) { return yn(s.Editor.MultiLineComment); }, "true"},
        {"Editor", "MultiLineComment=off", [](const Settings& s) { return yn(s.Editor.MultiLineComment); }, "true"},
        {"Editor", "MultiLineComment=N", [](const Settings& s) { return yn(s.Editor.MultiLineComment); }, "false"},
        {"Circuit Python", "Drive=\"E\"", [](const Settings& s) { return s.CircuitPython.Drive; }, "E"},
        {"Circuit Python", "Baud=57600", [](const Settings& s) { return num(s.CircuitPython.Baud); }, "115200"},
        {"Circuit Python", "Baud=9600", [](const Settings& s) { return num(s.CircuitPython.Baud); }, "9600"},
        {"Terminal", "PosX=-500", [](const Settings& s) { return num(s.Terminal.Place.PosX); }, "-500"},
        {"Startup", "Width=5000", [](const Settings& s) { return num(s.Startup.Place.Width); }, "2000"},
        {"Startup", "Height=5000", [](const Settings& s) { return num(s.Startup.Place.Height); }, "1600"},
        {"Startup", "PosX=-3", [](const Settings& s) { return num(s.Startup.Place.PosX); }, "0"},
        {"Editor", "PasteCharLimit=2000000", [](const Settings& s) { return num(s.Editor.PasteCharLimit); }, "1000000"},
        {"Editor", "BfrSize=50", [](const Settings& s) { return num(s.Editor.BfrSize); }, "50"},
        {"Com", "QueueIn=4096", [](const Settings& s) { return num(s.Com.QueueIn); }, "4096"},
        {"General", "PythonPath= ", [](const Settings& s) { return s.General.PythonPath; }, ""},
        {"General", "PythonPath = ' /usr/bin/python3 ' ", [](const Settings& s) { return s.General.PythonPath; },
         "/usr/bin/python3"},
        {"General", "ProgVer=1.5", [](const Settings& s) { return s.General.ProgVer; }, "1.5"},
        {"Recent Files", "File10=/last.py", [](const Settings& s) { return s.RecentFiles.File[9]; }, "/last.py"},
        {"Serial Monitor", "BaudRate=9600", [](const Settings& s) { return num(s.SerialMonitor.BaudRate); }, "9600"},
        {"File Explorer", "Width=100", [](const Settings& s) { return num(s.FileExplorer.Place.Width); }, "200"},
        // Quoted texts in files from earlier versions read as they always did.
        {"Auto Close", "WindowName='Figure 1'", [](const Settings& s) { return s.AutoClose.WindowName; }, "Figure 1"},
        {"Auto Close", "WindowName=a\"\"", [](const Settings& s) { return s.AutoClose.WindowName; }, "a\""},
        {"Auto Close", "WindowName=\"'x'\"", [](const Settings& s) { return s.AutoClose.WindowName; }, "'x'"},
        {"Auto Close", "WindowName=\"\"", [](const Settings& s) { return s.AutoClose.WindowName; }, "Figure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + ": " + c.line);
        // Each case rewrites the whole file with a single section and key, so no other key affects
        // the field read.
        writeFile(iniPath(), std::string("[") + c.section + "]\r\n" + c.line + "\r\n");
        Loaded l;
        EXPECT_EQ(c.field(l.settings), c.expected);
    }
}

TEST(IniFile, UnsetColourSchemeIsNeitherReadNorWrittenBeyondSet)
{
    writeFile(iniPath(),
              "[Custom Color Scheme 2]\r\nSet=n\r\nName=Mine\r\n\r\n"
              "[Custom Color Scheme 3]\r\nSet=y\r\nName=Ours\r\nBackground=#000000\r\n");
    Loaded l;
    EXPECT_FALSE(l.settings.CustomColorScheme[1].Set);
    EXPECT_EQ(l.settings.CustomColorScheme[1].Name, "");
    EXPECT_TRUE(l.settings.CustomColorScheme[2].Set);
    EXPECT_EQ(l.settings.CustomColorScheme[2].Name, "Ours");
    EXPECT_EQ(l.settings.CustomColorScheme[2].Background, "#000000");
    EXPECT_EQ(l.settings.CustomColorScheme[2].SelectedBack, "#404040") << "a missing key of a set scheme is defaulted";

    // Scheme 2 is unset, so this in-memory name is not written and its section keeps the lines
    // already in the file. Scheme 3 is set, so it is written in full, with its missing colours
    // filled in from the defaults.
    l.settings.CustomColorScheme[1].Name = "Changed in memory";
    ASSERT_EQ(l.ini.IniFileWriteSections(kSecCustomColorScheme2 | kSecCustomColorScheme3), 0);
    const std::string text = readFile(iniPath());
    EXPECT_EQ(sectionLines(text, "Custom Color Scheme 2"), (std::vector<std::string>{"Set=n", "Name=Mine"}));
    EXPECT_EQ(sectionLines(text, "Custom Color Scheme 3"),
              (std::vector<std::string>{"Set=y", "Name=Ours", "Background=#000000", "Normal=#FFFFFF", "Comment=#FFFFFF",
                                        "Keyword=#FFFFFF", "Function=#FFFFFF", "String=#FFFFFF", "Operator=#FFFFFF",
                                        "Bracket=#FFFFFF", "Number=#FFFFFF", "Selected=#FFFFFF", "SelectedBack=#404040",
                                        "LineNumBack=#282828", "LineNum=#FFFFFF"}));
}

// ---- writing ----

TEST(IniFile, WritesKeepOutsideEditsUnknownKeysAndReadOnlyKeys)
{
    writeFile(iniPath(),
              "; my notes\r\n"
              "[General]\r\n"
              "Mine=keep me\r\n"
              "DocNumMax=12\r\n"
              "\r\n"
              "[Editor]\r\n"
              "BfrSize=50\r\n"
              "\r\n"
              "[Plugins]\r\n"
              "Anything=goes\r\n");
    Loaded l;
    EXPECT_EQ(l.settings.Editor.BfrSize, 50);
    // BfrSize is read but, as checked below, never written; PosX is a Startup key that is written.
    l.settings.Editor.BfrSize = 77;
    l.settings.Startup.Place.PosX = 321;
    // Someone edits the file while the program runs; a write of other sections must not undo it.
    writeFile(iniPath(), readFile(iniPath()).replace(readFile(iniPath()).find("DocNumMax=12"), 12, "DocNumMax=13"));
    // Only Startup and Editor are written. The expected text keeps the comment line, the unknown
    // key Mine, the on-disk 13 and BfrSize=50, and adds Startup as a new section.
    ASSERT_EQ(l.ini.IniFileWriteSections(kSecStartup | kSecEditor), 0);
    const std::string text = readFile(iniPath());
    // rfind with position 0 matches only at the start, so this is a starts-with check on the file.
    EXPECT_EQ(text.rfind("; my notes\r\n[General]\r\nMine=keep me\r\nDocNumMax=13\r\n\r\n[Editor]\r\nBfrSize=50\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("[Plugins]\r\nAnything=goes\r\n"), std::string::npos);
    EXPECT_NE(text.find("[Startup]\r\nFast=n\r\nPosX=321\r\n"), std::string::npos);
    EXPECT_EQ(text.find("BfrSize=77"), std::string::npos) << "BfrSize is never written";

    ASSERT_EQ(l.ini.IniFileWriteSections(kSecAll), 0);
    const std::string all = readFile(iniPath());
    EXPECT_NE(all.find("Mine=keep me\r\n"), std::string::npos);
    EXPECT_NE(all.find("[Plugins]\r\nAnything=goes\r\n"), std::string::npos);
    // Com keeps three written lines; the queue and count keys stay out even in a full write.
    EXPECT_EQ(sectionLines(all, "Com").size(), 3u) << "QueueIn, QueueOut and EnumCnt are never written";
    EXPECT_EQ(all.find("QueueIn"), std::string::npos);
}

TEST(IniFile, LineBreaksInATextCannotAddKeysOrSections)
{
    writeFile(iniPath(), "[General]\r\n\r\n[Startup]\r\nPosX=10\r\n");
    Loaded l;
    l.settings.General.PythonPath = "x\r\n[Startup]\r\nPosX=999";
    // The length 17 keeps the embedded NUL, which a plain literal would cut off.
    l.settings.General.OptionsOveride = std::string("-u\0-O\nDocNumMax=3", 17);
    ASSERT_EQ(l.ini.IniFileWriteSections(kSecGeneral), 0);
    Loaded back;
    // Each CR and LF comes back as one blank and the NUL as one blank, so the injected header and
    // keys never reach Startup or DocNumMax, which keep 10.
    EXPECT_EQ(back.settings.General.PythonPath, "x  [Startup]  PosX=999");
    EXPECT_EQ(back.settings.General.OptionsOveride, "-u -O DocNumMax=3");
    EXPECT_EQ(back.settings.Startup.Place.PosX, 10);
    EXPECT_EQ(back.settings.General.DocNumMax, 10);
}

// Every text field of the record with its section and key.
std::vector<std::pair<std::string, std::string*>> textFields(Settings& s)
{
    // Every text field paired with a section-and-key label; the label is used only in failure
    // messages.
    std::vector<std::pair<std::string, std::string*>> f = {
        {"General ProgVer", &s.General.ProgVer},
        {"General WriteDate", &s.General.WriteDate},
        {"General PythonPath", &s.General.PythonPath},
        {"General OptionsOveride", &s.General.OptionsOveride},
        {"Editor Progress", &s.Editor.Progress},
        {"Projects Path", &s.Projects.Path},
        {"Auto Complete File", &s.AutoComplete.File},
        {"Terminal StopProcName", &s.Terminal.StopProcName},
        {"File Explorer FileTypeList", &s.FileExplorer.FileTypeList},
        {"File Explorer TypeExtensions", &s.FileExplorer.TypeExtensions},
        {"Auto Close WindowName", &s.AutoClose.WindowName},
        {"Circuit Python Drive", &s.CircuitPython.Drive},
        {"Keep Awake KeyCode", &s.KeepAwake.KeyCode},
    };
    for (std::size_t i = 0; i < s.RecentFiles.File.size(); ++i)
        f.emplace_back("Recent Files File" + std::to_string(i + 1), &s.RecentFiles.File[i]);
    for (std::size_t i = 0; i < s.CustomColorScheme.size(); ++i) {
        auto& c = s.CustomColorScheme[i];
        const std::string section = "Custom Color Scheme " + std::to_string(i + 1) + " ";
        for (auto [key, field] : {std::pair<const char*, std::string*>{"Name", &c.Name}, {"Background", &c.Background},
                                  {"Normal", &c.Normal}, {"Comment", &c.Comment}, {"Keyword", &c.Keyword},
                                  {"Function", &c.Function}, {"String", &c.String}, {"Operator", &c.Operator},
                                  {"Bracket", &c.Bracket}, {"Number", &c.Number}, {"Selected", &c.Selected},
                                  {"SelectedBack", &c.SelectedBack}, {"LineNumBack", &c.LineNumBack},
                                  {"LineNum", &c.LineNum}})
            f.emplace_back(section + key, field);
    }
    return f;
}

TEST(IniFile, TextsWithQuotesAtTheirEndsReadBackUnchanged)
{
    for (const std::string value : {"a\"\"", "'x'", "\"q\"", "'Figure 1'", "\"", "it's", "C:/\"My Files\"/run.py"}) {
        SCOPED_TRACE(value);
        writeFile(iniPath(), modIniFileJX::SkeletonText());
        Loaded l;
        // All schemes are marked Set so that their colour and name fields are written too.
        for (auto& scheme : l.settings.CustomColorScheme) scheme.Set = true;
        for (auto& [name, field] : textFields(l.settings)) *field = value;
        // Every text field holds the same tricky value, and the reload must return it unchanged,
        // quotes at either end included.
        ASSERT_EQ(l.ini.IniFileWriteSections(kSecAll), 0);
        Loaded back;
        for (auto& [name, field] : textFields(back.settings)) EXPECT_EQ(*field, value) << name;
    }
}

TEST(IniFile, LongAndUtf8TextsRoundTrip)
{
    writeFile(iniPath(), "[General]\r\n");
    Loaded l;
    l.settings.General.PythonPath = std::string(4096, 'p');
    l.settings.Projects.Path = "/home/Jürgen/Проекты/日本";
    l.settings.General.OptionsOveride = std::string(5000, 'o');
    ASSERT_EQ(l.ini.IniFileWriteSections(kSecGeneral | kSecProjects), 0);
    Loaded back;
    EXPECT_EQ(back.settings.General.PythonPath, std::string(4096, 'p'));
    EXPECT_EQ(back.settings.Projects.Path, "/home/Jürgen/Проекты/日本");
    // Writing keeps all 5000 bytes, but reading stops at 4096, while the 4096-byte path fits
    // exactly.
    EXPECT_EQ(back.settings.General.OptionsOveride, std::string(4096, 'o')) << "reading keeps 4096 bytes";
}

TEST(IniFile, WriteAfterTheFileWasDeletedCreatesNothing)
{
    writeFile(iniPath(), "[General]\r\n");
    Loaded l;
    ASSERT_EQ(::unlink(iniPath().c_str()), 0);
    l.settings.Startup.Place.PosX = 5;
    // A write to a deleted file returns 0 yet creates nothing, and it clears fileFound.
    EXPECT_EQ(l.ini.IniFileWriteSections(kSecStartup), 0);
    EXPECT_FALSE(pathExists(iniPath()));
    EXPECT_FALSE(l.ini.fileFound());
    l.ini.IniFileCreate();  // only a start creates the file
    EXPECT_TRUE(appFolderEntries().empty());
}

TEST(IniFile, OpenInEditorHandsTheFoundFileOverAndReportsFailureAsMinusOne)
{
    std::vector<std::string> asked;
    int answer = 0;
    // Records each path it is asked to open and returns answer, so the test controls whether the
    // open succeeds.
    const auto open = [&](const std::string& path) {
        asked.push_back(path);
        return answer;
    };
    {
        Loaded none;  // no file yet: nothing to open
        // With no file found the callback is never called, and the result is -1.
        EXPECT_EQ(none.ini.IniFileOpenInEditor(open), -1);
        EXPECT_TRUE(asked.empty());
    }
    writeFile(iniPath(), "[General]\r\n");
    Loaded l;
    EXPECT_EQ(l.ini.IniFileOpenInEditor(open), 0);
    answer = 7;  // the desktop could not open it
    EXPECT_EQ(l.ini.IniFileOpenInEditor(open), -1);
    EXPECT_EQ(asked, (std::vector<std::string>{iniPath(), iniPath()}));
    // A null callback gives -1.
    EXPECT_EQ(l.ini.IniFileOpenInEditor(nullptr), -1);
}

TEST(IniFile, EmptyFileIsAnEmptyDocument)
{
    writeFile(iniPath(), "");
    Loaded l;
    // An empty file counts as found and yields all defaults.
    EXPECT_TRUE(l.ini.fileFound());
    EXPECT_EQ(l.settings.General.DocNumMax, 10);
    l.ini.IniFileCreate();
    EXPECT_EQ(readFile(iniPath()), "") << "an existing file is never replaced by the skeleton";
    ASSERT_EQ(l.ini.IniFileWriteSections(kSecIDEMode), 0);
    // Writing one section into an empty document produces just that section and nothing else.
    EXPECT_EQ(readFile(iniPath()), "[IDE Mode]\r\nDefault=0\r\n");
}

TEST(IniFile, UnreadableFileIsNeverReplaced)
{
    // A folder sits where the file should be, so the path exists but cannot be read as a file.
    ASSERT_EQ(::mkdir(iniPath().c_str(), 0755), 0);
    writeFile(iniPath() + "/inside", "x");
    Loaded l;
    EXPECT_TRUE(l.ini.fileFound());
    EXPECT_EQ(l.settings.General.DocNumMax, 10);
    l.ini.IniFileCreate();
    // The write fails with -1 and an error text, and the folder's contents stay untouched.
    EXPECT_EQ(l.ini.IniFileWriteSections(kSecAll), -1);
    EXPECT_FALSE(l.ini.lastError().empty());
    EXPECT_EQ(readFile(iniPath() + "/inside"), "x");
}

// A write that fails part way (here: the file size limit) must leave the earlier file whole.
TEST(IniFile, FailedWriteLeavesTheOldFile)
{
    writeFile(iniPath(), "[General]\r\nDocNumMax=12\r\n");
    const std::string before = readFile(iniPath());
    // runInChild returns the child's wait status. Ignoring SIGXFSZ makes a write past the size
    // limit fail instead of killing the process. The 1024-byte cap is below the 3000-byte path, so
    // the write must fail. The exit codes 10, 11 and 12 name the step that went wrong, and 0 means
    // the write failed as expected with an error text set.
    const int status = runInChild([] {
        ::signal(SIGXFSZ, SIG_IGN);
        Loaded l;
        l.settings.General.PythonPath = std::string(3000, 'x');
        const rlimit lim{1024, 1024};
        if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) return 10;
        if (l.ini.IniFileWriteSections(kSecAll) != -1) return 11;
        return l.ini.lastError().empty() ? 12 : 0;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile(iniPath()), before);
    // Besides the unchanged file, no leftover file may remain in the folder after the failed
    // write.
    EXPECT_EQ(appFolderEntries(), std::vector<std::string>{"Pennix.ini"});
}

TEST(IniFile, KilledWriterLeavesTheOldFile)
{
    // Big enough that the write takes a while; unknown lines are kept, so every write carries them.
    std::string big = "[General]\r\nDocNumMax=12\r\n\r\n[Padding]\r\n";
    const std::string line = "Unknown=" + std::string(120, 'u') + "\r\n";
    while (big.size() < 8u * 1024 * 1024) big += line;
    writeFile(iniPath(), big);
    const pid_t pid = ::fork();
    if (pid == 0) {
        Loaded l;
        l.ini.IniFileWriteSections(kSecAll);
        ::_exit(0);
    }
    bool sawTemp = false;
    // Polls the folder for a non-empty file other than Pennix.ini, which shows the writer is part
    // way through, for up to 200000 rounds of 50 µs.
    for (int i = 0; i < 200000 && !sawTemp; ++i) {
        for (const auto& name : appFolderEntries()) {
            struct stat st {};
            if (name != "Pennix.ini" && ::stat((currentHome().appDir + "/" + name).c_str(), &st) == 0 && st.st_size > 0)
                sawTemp = true;
        }
        if (!sawTemp) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(sawTemp);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer finished before it could be killed";
    // EXPECT_TRUE on the comparison keeps a failure from printing both 8 MiB texts.
    EXPECT_TRUE(readFile(iniPath()) == big);
}

// ---- auto reload ----

TEST(IniFile, AutoReloadSeesOutsideEditsAndSurvivesADeletedFile)
{
    const std::string head = "[General]\r\nAutoReload=y\r\nAutoReloadPer=2\r\n";
    writeFile(iniPath(), head + "DocNumMax=10\r\n");
    Loaded l;
    ASSERT_TRUE(l.ini.countdownOn());
    // AutoReloadPer=2 gives a period of 20 ticks, so the outside edit must show on the twentieth
    // tick and not on the nineteenth.
    EXPECT_EQ(l.ini.countdownPeriod(), 20);

    writeFile(iniPath(), head + "DocNumMax=7\r\n");
    tick(l.ini, 19);
    EXPECT_EQ(l.settings.General.DocNumMax, 10) << "checked every 2 s, not before";
    tick(l.ini, 1);
    EXPECT_EQ(l.settings.General.DocNumMax, 7);

    ASSERT_EQ(::unlink(iniPath().c_str()), 0);
    l.settings.Startup.Place.PosX = 444;
    // A missing file leaves every value as it is, including the in-memory PosX of 444.
    tick(l.ini, 40);
    EXPECT_EQ(l.settings.General.DocNumMax, 7) << "a missing file keeps the current values";
    EXPECT_EQ(l.settings.Startup.Place.PosX, 444);
    ASSERT_EQ(::mkdir(iniPath().c_str(), 0755), 0);
    tick(l.ini, 40);
    EXPECT_EQ(l.settings.General.DocNumMax, 7) << "so does an unreadable one";
    ASSERT_EQ(::rmdir(iniPath().c_str()), 0);

    writeFile(iniPath(), head + "DocNumMax=14\r\n");
    tick(l.ini, 20);
    EXPECT_EQ(l.settings.General.DocNumMax, 14);
    // Once the file is back, the reload applies 14 and resets PosX to its default 50, because a
    // reload starts from the defaults.
    EXPECT_EQ(l.settings.Startup.Place.PosX, 50) << "a reload starts from the defaults";

    writeFile(iniPath(), "[General]\r\nAutoReload=n\r\nDocNumMax=5\r\n");
    tick(l.ini, 20);
    EXPECT_EQ(l.settings.General.DocNumMax, 5);
    // The reload reads AutoReload=n, applies DocNumMax=5 and turns off the countdown.
    EXPECT_FALSE(l.ini.countdownOn()) << "turning AutoReload off in the file stops the checks";
}

TEST(IniFile, AutoReloadIgnoresAnUnchangedFile)
{
    writeFile(iniPath(), "[General]\r\nAutoReload=y\r\nAutoReloadPer=1\r\n");
    Loaded l;
    l.settings.General.DocNumMax = 13;  // changed in memory, not yet written
    // Thirty ticks span three periods of 10, and with an unchanged file none of them reloads, so
    // the unwritten 13 survives.
    tick(l.ini, 30);
    EXPECT_EQ(l.settings.General.DocNumMax, 13);
}

// ---- bad input ----

// A text holding NUL bytes or a CR inside its line reads them as the blanks they are written as, so that what was read
// writes back and reads again as the same value (numbers still refuse a NUL: see below).
TEST(IniFile, ATextWithNulBytesReadsAsItWritesBack)
{
    const struct {
        std::string raw;
        std::string value;
    } cases[] = {
        {std::string(" '\0\0\0 ", 7), "'"},
        {std::string("a\0b\0", 4), "a b"},
        {std::string("\0\0", 2), "Figure"},  // nothing left: the default
        {" \r\x1a" "Fig=0", "\x1a" "Fig=0"},   // a CR inside the line, not before its LF
        {"a\rb", "a b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        writeFile(iniPath(), "[Auto Close]\r\nWindowName=" + c.raw + "\r\n");
        Loaded first;
        EXPECT_EQ(first.settings.AutoClose.WindowName, c.value);
        ASSERT_EQ(first.ini.IniFileWriteSections(kSecAll), 0);
        Loaded second;
        EXPECT_EQ(second.settings.AutoClose.WindowName, c.value);
    }
}

TEST(IniFile, BadFilesLoadOnDefaults)
{
    std::string binary;
    // Fills 65536 bytes computed from the index; these bytes stand in no particular format.
    for (int i = 0; i < 65536; ++i) binary.push_back(static_cast<char>((i * 2654435761u) >> 13));
    struct Case {
        const char* name;
        std::string content;
        std::int32_t docNumMax;
    };
    const Case cases[] = {
        {"binary garbage", binary, 10},
        {"NUL bytes", std::string("[General]\0\r\nDocNumMax=\0" "12\r\n", 27), 10},
        {"10 MB line", "[General]\r\nDocNumMax=" + std::string(10u * 1024 * 1024, '9') + "\r\n", 10},
        {"10 MB line before the key", std::string(10u * 1024 * 1024, 'x') + "\n[General]\nDocNumMax=12", 12},
        {"garbage around a good key", binary + "\r\n[General]\r\nDocNumMax=12\r\n" + binary, 12},
        {"duplicates: the first wins", "[General]\r\nDocNumMax=5\r\nDocNumMax=7\r\n[general]\r\nDocNumMax=9\r\n", 5},
        {"over the read limit", "[General]\r\nDocNumMax=12\r\n", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(iniPath(), c.content);
        if (std::string(c.name) == "over the read limit") {
            // The truncate grows the file to 65 MiB with trailing zeros. A file that big is
            // expected to load as all defaults, even though its first lines hold a valid key.
            ASSERT_EQ(::truncate(iniPath().c_str(), 65LL * 1024 * 1024), 0);  // sparse: quick to make
        }
        Loaded l;
        EXPECT_TRUE(l.ini.fileFound());
        EXPECT_EQ(l.settings.General.DocNumMax, c.docNumMax);
        // Checking a second, unrelated default shows that the bad content changed nothing else.
        EXPECT_EQ(l.settings.Startup.Place.Width, 800);
    }
}

}  // namespace
}  // namespace pennix
