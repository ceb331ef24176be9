// Working folder search, folder lookup, developer flag, working folder creation and the
// recent-files list, on real folders under the test's own HOME.
#include "app/modFolders.h"
#include "settings/SettingsRecord.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <unistd.h>

namespace pennix {
namespace {

namespace fs = std::filesystem;
using test::currentHome;
using test::pathExists;
using test::readFile;
using test::writeFile;

// Builds the shell folders (desktop, documents, data home, program folder) from the test's own
// HOME, so every path the tests expect lies under currentHome().
ShellFolders testShell()
{
    const auto& home = currentHome();
    return {home.desktop, home.documents, home.dataHome, home.appDir};
}

// ---- folder lookup ----

struct LookupSituation {
    const char* name;
    // Set by writing __dev.txt into the program's folder.
    bool devFlag;
    bool server;            // "JXServer.exe" in the program's folder
    bool appProjectsLogs;   // the program's folder holds Projects and Logs (only)
    bool workingFolder;     // "Pennix" in Documents
};

// What kinds 2-7 and 11 (the subfolder kinds) and 13 answer, as a function of the situation.
std::string expectedSubfolder(const LookupSituation& s, const std::string& sub)
{
    const auto& home = currentHome();
    // The rules apply in order: the developer flag sends every subfolder kind to the program's
    // folder, then the server file, then the working folder, then Documents as the last resort.
    if (s.devFlag) return home.appDir;
    // With the server file present, only Projects and Logs may point into the program's folder,
    // and only when those subfolders exist; for example "Backups" gives appDir itself.
    if (s.server) return (s.appProjectsLogs && (sub == "Projects" || sub == "Logs")) ? home.appDir + "/" + sub : home.appDir;
    if (s.workingFolder) return home.documents + "/Pennix/" + sub;
    return home.documents;
}

TEST(FolderLookup, EveryKindInEachRuleSituation)
{
    const LookupSituation situations[] = {
        {"nothing found: Documents", false, false, false, false},
        {"working folder", false, false, false, true},
        {"server without subfolders beats the working folder", false, true, false, true},
        {"server with Projects and Logs", false, true, true, false},
        {"developer flag beats everything", true, true, true, true},
    };
    // Kinds 2, 3 and 11 all map to Projects; expectedSubfolder turns each name into the answer for
    // the current situation.
    const std::map<int, std::string> subOfKind = {{2, "Projects"}, {3, "Projects"}, {4, "Backups"}, {5, "Clipboards"},
                                                  {6, "Logs"},     {7, "Screenshots"}, {11, "Projects"}};
    const auto& home = currentHome();
    for (const auto& s : situations) {
        SCOPED_TRACE(s.name);
        // One HOME serves all five situations, so the flag file, the server file and the
        // subfolders left by the previous situation are cleared first.
        fs::remove_all(home.appDir);
        fs::create_directories(home.appDir);
        fs::remove_all(home.documents + "/Pennix");
        if (s.devFlag) writeFile(home.appDir + "/__dev.txt", "dev\n");
        if (s.server) writeFile(home.appDir + "/JXServer.exe", "MZ");
        if (s.appProjectsLogs) {
            fs::create_directory(home.appDir + "/Projects");
            fs::create_directory(home.appDir + "/Logs");
        }
        if (s.workingFolder) fs::create_directory(home.documents + "/Pennix");

        // A fresh object per situation, because lookups answer from what ResolveWorkingFolder
        // found on disk at that moment.
        modFolders folders;
        folders.ResolveWorkingFolder(testShell());
        // Leaves Projects.Path unset, so kinds 2 and 3 follow the rule table.
        const Settings settings;  // no projects folder chosen
        EXPECT_EQ(folders.DeveloperFlag(), s.devFlag);
        EXPECT_EQ(folders.HasWorkingFolder(), s.workingFolder);

        // These kinds answer the Desktop in every situation, and kind 1 always answers the
        // program's folder, whatever the flag or the server file.
        for (int kind : {0, 8, 9, 10, 14}) EXPECT_EQ(folders.FolderLookup(kind, settings), home.desktop) << kind;
        EXPECT_EQ(folders.FolderLookup(1, settings), home.appDir);
        for (const auto& [kind, sub] : subOfKind)
            EXPECT_EQ(folders.FolderLookup(kind, settings), expectedSubfolder(s, sub)) << kind;
        // Kind 13 is the working folder itself and ignores the flag and the server file: in the
        // "developer flag beats everything" situation it still gives Documents/Pennix.
        EXPECT_EQ(folders.FolderLookup(13, settings), s.workingFolder ? home.documents + "/Pennix" : home.documents);
        // Negative numbers, gaps in the table such as 12, and large numbers all answer an empty
        // string.
        for (int kind : {-1, 12, 15, 1000}) EXPECT_EQ(folders.FolderLookup(kind, settings), "") << kind;
    }
}

// Kinds 2 and 3 take Projects.Path only when it names an existing directory. The trailing slash is
// dropped in the answer, as "/mine/" gives ".../mine". A missing path or a regular file falls back
// to the working folder's Projects.
TEST(FolderLookup, ChosenProjectsFolderOnlyWhenItExists)
{
    const auto& home = currentHome();
    fs::create_directory(home.documents + "/Pennix");
    fs::create_directory(home.root + "/mine");
    modFolders folders;
    folders.ResolveWorkingFolder(testShell());

    Settings settings;
    settings.Projects.Path = home.root + "/mine/";
    EXPECT_EQ(folders.FolderLookup(2, settings), home.root + "/mine");
    EXPECT_EQ(folders.FolderLookup(3, settings), home.root + "/mine");
    EXPECT_EQ(folders.FolderLookup(11, settings), home.documents + "/Pennix/Projects");  // the chosen one is for 2 and 3 only

    settings.Projects.Path = home.root + "/gone";
    EXPECT_EQ(folders.FolderLookup(2, settings), home.documents + "/Pennix/Projects");
    writeFile(home.root + "/afile", "x");  // a file is not a projects folder
    settings.Projects.Path = home.root + "/afile";
    EXPECT_EQ(folders.FolderLookup(3, settings), home.documents + "/Pennix/Projects");
}

// ---- working folder search ----

TEST(WorkingFolderSearch, DesktopThenDocumentsThenAppData)
{
    // The search tries the Desktop, then Documents, then the data home, and takes the first Pennix
    // directory it finds. With none found it gives an empty path and HasWorkingFolder is false.
    const auto& home = currentHome();
    struct Case {
        const char* name;
        bool desktop, documents, appData;
        std::string expected;
    } cases[] = {
        {"all three", true, true, true, home.desktop + "/Pennix"},
        {"documents and app data", false, true, true, home.documents + "/Pennix"},
        {"app data only", false, false, true, home.dataHome + "/Pennix"},
        {"none", false, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All three candidates are cleared so each case starts from exactly the folders it names.
        for (const auto& base : {home.desktop, home.documents, home.dataHome}) fs::remove_all(base + "/Pennix");
        if (c.desktop) fs::create_directory(home.desktop + "/Pennix");
        if (c.documents) fs::create_directory(home.documents + "/Pennix");
        if (c.appData) fs::create_directory(home.dataHome + "/Pennix");
        modFolders folders;
        folders.ResolveWorkingFolder(testShell());
        EXPECT_EQ(folders.WorkingFolder(), c.expected);
        EXPECT_EQ(folders.HasWorkingFolder(), !c.expected.empty());
    }
}

// A regular file named Pennix on the Desktop does not end the search. Documents holds none, so the
// data home wins and the subfolder lookups build on it.
TEST(WorkingFolderSearch, FileNamedPennixIsSkipped)
{
    const auto& home = currentHome();
    writeFile(home.desktop + "/Pennix", "not a folder");
    fs::create_directory(home.dataHome + "/Pennix");
    modFolders folders;
    folders.ResolveWorkingFolder(testShell());
    EXPECT_EQ(folders.WorkingFolder(), home.dataHome + "/Pennix");
    EXPECT_EQ(folders.FolderLookup(6, Settings{}), home.dataHome + "/Pennix/Logs");
}

// A second ResolveWorkingFolder rereads the disk for both answers instead of keeping the earlier
// true values.
TEST(WorkingFolderSearch, ResolvingAgainForgetsTheOldAnswer)
{
    const auto& home = currentHome();
    fs::create_directory(home.desktop + "/Pennix");
    writeFile(home.appDir + "/__dev.txt", "dev");
    modFolders folders;
    folders.ResolveWorkingFolder(testShell());
    ASSERT_TRUE(folders.HasWorkingFolder());
    ASSERT_TRUE(folders.DeveloperFlag());

    fs::remove_all(home.desktop + "/Pennix");
    fs::remove(home.appDir + "/__dev.txt");
    folders.ResolveWorkingFolder(testShell());
    EXPECT_FALSE(folders.HasWorkingFolder());
    EXPECT_FALSE(folders.DeveloperFlag());
}

// ---- developer flag ----

TEST(DeveloperFlag, FileContents)
{
    // As the cases show, each line is trimmed of blanks and matches "dev" in any letter case
    // anywhere in it. A ';' in the first or second character hides the line, while one in the
    // third does not. CR alone also ends a line, and NUL is an ordinary character, so "de\0v" does
    // not match.
    struct Case {
        const char* name;
        std::string text;
        bool flag;
    } cases[] = {
        {"plain", "dev", true},
        {"upper case", "DEV", true},
        {"blanks and CR LF around", "   Dev  \r\n", true},
        {"inside a word", "developer mode", true},
        {"semicolon comment", "; dev", false},
        {"quote comment", "'dev", false},
        {"slash comment", "// dev", false},
        {"comment mark second", "x;dev", false},
        {"comment mark third counts as text", "ab;dev", true},
        {"comment mark after trimming", "   ;dev", false},
        {"comment line then flag line", "; dev\nrelease\n  dev\n", true},
        {"CR-only line ends", "; x\rdev\r", true},
        {"only comments and other words", "; dev\n' dev\nrelease\n", false},
        {"NUL bytes are ordinary characters", std::string("\0\0dev\0\n", 7), true},
        {"NUL before a comment mark", std::string("\0;dev", 5), false},
        {"split by a NUL", std::string("de\0v", 4), false},
        {"binary junk", std::string("\x7f" "ELF\x02\x01\x01\0\0\0\xff\xfe\x80", 13), false},
        {"empty lines", "\n\n\n", false},
    };
    // Each case is checked twice: through the text function directly, and through the file that
    // ResolveWorkingFolder reads.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DeveloperFlagFromText(c.text), c.flag);
        // And read from the file, as at start-up.
        writeFile(currentHome().appDir + "/__dev.txt", c.text);
        modFolders folders;
        folders.ResolveWorkingFolder(testShell());
        EXPECT_EQ(folders.DeveloperFlag(), c.flag);
    }
}

// Each of these files leaves the flag false. With no server file and no working folder, kind 6
// then falls back to Documents.
TEST(DeveloperFlag, UnreadableFilesLeaveItClear)
{
    const auto& home = currentHome();
    const std::string devFile = home.appDir + "/__dev.txt";
    struct Case {
        const char* name;
        void (*make)(const std::string&);
    } cases[] = {
        {"missing", [](const std::string&) {}},
        {"empty", [](const std::string& p) { writeFile(p, ""); }},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }},
        // Over the whole-file reader's limit: not read at all, however it starts.
        {"huge", [](const std::string& p) {
             writeFile(p, "dev\n");
             // 65 * 1024 * 1024 is 68,157,440 bytes; resize_file pads with zero bytes after
             // "dev\n", so the file still begins with a flag line.
             fs::resize_file(p, 65 * 1024 * 1024);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all rather than remove, because the "a folder" case leaves a directory at this
        // path.
        fs::remove_all(devFile);
        c.make(devFile);
        modFolders folders;
        folders.ResolveWorkingFolder(testShell());
        EXPECT_FALSE(folders.DeveloperFlag());
        EXPECT_EQ(folders.FolderLookup(6, Settings{}), home.documents);
    }
}

// ---- creating the working folder ----

void expectCompleteWorkingFolder(const std::string& folder)
{
    // Every name in modFolders::kSubfolders must exist as a directory inside the new working
    // folder.
    for (const char* sub : modFolders::kSubfolders) EXPECT_TRUE(fs::is_directory(folder + "/" + sub)) << sub;
}

// Event 1 creates the folder in Documents and event 2 on the Desktop. Success returns 0, and the
// object uses the new folder at once, with no second ResolveWorkingFolder.
TEST(CreateWorkingFolder, MakesItWithSubfoldersAndUsesIt)
{
    const auto& home = currentHome();
    struct Case {
        int event;
        std::string expected;
    } cases[] = {{1, home.documents + "/Pennix"}, {2, home.desktop + "/Pennix"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        for (const auto& base : {home.desktop, home.documents}) fs::remove_all(base + "/Pennix");
        modFolders folders;
        folders.ResolveWorkingFolder(testShell());
        ASSERT_FALSE(folders.HasWorkingFolder());
        std::string reason;
        // The reason is streamed so a failed create shows why.
        EXPECT_EQ(folders.CreateWorkingFolder(c.event, &reason), 0) << reason;
        EXPECT_EQ(folders.WorkingFolder(), c.expected);
        expectCompleteWorkingFolder(c.expected);
        EXPECT_EQ(folders.FolderLookup(6, Settings{}), c.expected + "/Logs");
        EXPECT_EQ(folders.FolderLookup(13, Settings{}), c.expected);
    }
}

// The target appears after the search, so only CreateWorkingFolder itself can notice it. It must
// return -1, give a reason, adopt nothing, add no subfolders and leave the files inside untouched.
TEST(CreateWorkingFolder, FailsWhenItExistsAndLeavesContentsAlone)
{
    const auto& home = currentHome();
    modFolders folders;
    folders.ResolveWorkingFolder(testShell());
    // Made after the search, as when the user makes it while the program runs.
    fs::create_directory(home.documents + "/Pennix");
    writeFile(home.documents + "/Pennix/keep.py", "print(1)");

    std::string reason;
    EXPECT_EQ(folders.CreateWorkingFolder(1, &reason), -1);
    EXPECT_NE(reason, "");
    EXPECT_FALSE(folders.HasWorkingFolder());
    EXPECT_EQ(readFile(home.documents + "/Pennix/keep.py"), "print(1)");
    EXPECT_FALSE(pathExists(home.documents + "/Pennix/Projects"));

    // A regular file at the Desktop target counts as existing too, and its contents survive.
    writeFile(home.desktop + "/Pennix", "a file of that name");
    EXPECT_EQ(folders.CreateWorkingFolder(2, &reason), -1);
    EXPECT_FALSE(folders.HasWorkingFolder());
    EXPECT_EQ(readFile(home.desktop + "/Pennix"), "a file of that name");
}

// Both parents are unusable here: the Desktop is a file and Documents is gone. After either
// failure there is still no working folder, so kind 6 keeps answering Documents.
TEST(CreateWorkingFolder, FailsWhenTheParentCannotHoldIt)
{
    const auto& home = currentHome();
    // A file where the Desktop folder should be defeats mkdir even for root.
    fs::remove_all(home.desktop);
    writeFile(home.desktop, "not a folder");
    // Documents missing altogether.
    fs::remove_all(home.documents);
    modFolders folders;
    folders.ResolveWorkingFolder(testShell());

    std::string reason;
    EXPECT_EQ(folders.CreateWorkingFolder(2, &reason), -1);
    // The reason names the folder it tried to make.
    EXPECT_NE(reason.find("Pennix"), std::string::npos) << reason;
    EXPECT_FALSE(folders.HasWorkingFolder());
    EXPECT_EQ(folders.CreateWorkingFolder(1, &reason), -1);
    EXPECT_FALSE(folders.HasWorkingFolder());
    EXPECT_EQ(folders.FolderLookup(6, Settings{}), home.documents);

    // Events other than 1 and 2 fail with -1.
    for (int event : {0, 3, -1}) EXPECT_EQ(folders.CreateWorkingFolder(event, &reason), -1) << event;
    // Called without a reason pointer, the failure is still reported through the return value.
    EXPECT_EQ(folders.CreateWorkingFolder(1), -1);  // no reason wanted
}

TEST(CreateWorkingFolder, ReadOnlyParentFailsForAnOrdinaryUser)
{
    // Root is skipped because its writes ignore the owner's permission bits.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
    const auto& home = currentHome();
    // replace leaves exactly owner read and execute, so entries can be listed but not created.
    fs::permissions(home.documents, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    modFolders folders;
    folders.ResolveWorkingFolder(testShell());
    EXPECT_EQ(folders.CreateWorkingFolder(1), -1);
    EXPECT_FALSE(folders.HasWorkingFolder());
}

// A companion program in the program's folder is copied into the new working folder with its bytes
// and owner execute bit, and the original stays in place.
TEST(CreateWorkingFolder, CopiesTheCompanionProgramWhenPresent)
{
    const auto& home = currentHome();
    // The explicit length 11 keeps the embedded NUL and the bytes after it in the file.
    writeFile(home.appDir + "/Quorvane.exe", std::string("MZ\0\x90program", 11));
    fs::permissions(home.appDir + "/Quorvane.exe", fs::perms::owner_exec, fs::perm_options::add);
    modFolders folders;
    folders.ResolveWorkingFolder(testShell());
    ASSERT_EQ(folders.CreateWorkingFolder(1), 0);
    const std::string copy = home.documents + "/Pennix/Quorvane.exe";
    EXPECT_EQ(readFile(copy), std::string("MZ\0\x90program", 11));
    EXPECT_NE(fs::status(copy).permissions() & fs::perms::owner_exec, fs::perms::none);
    // Still there and unchanged in the program's folder.
    EXPECT_EQ(readFile(home.appDir + "/Quorvane.exe"), std::string("MZ\0\x90program", 11));

    // Without it, nothing is copied; a folder of that name is no program.
    fs::remove(home.appDir + "/Quorvane.exe");
    // A directory under the program's name must not be copied.
    fs::create_directory(home.appDir + "/Quorvane.exe");
    // The same object can create a second working folder on the Desktop even though it already
    // uses the one in Documents.
    ASSERT_EQ(folders.CreateWorkingFolder(2), 0);
    EXPECT_FALSE(pathExists(home.desktop + "/Pennix/Quorvane.exe"));
    expectCompleteWorkingFolder(home.desktop + "/Pennix");
}

// ---- recent files ----

std::vector<std::string> entries(const modRecentFiles& recent)
{
    // Collects entries 0 to Count()-1, newest first.
    std::vector<std::string> list;
    for (int i = 0; i < recent.Count(); ++i) list.push_back(recent.Entry(i));
    return list;
}

// Copies every settings slot, empty ones included; Add writes all ten.
std::vector<std::string> keys(const Settings& settings)
{
    return {settings.RecentFiles.File.begin(), settings.RecentFiles.File.end()};
}

// Add returns true only when the list changed. Each change rewrites every settings slot, padding
// unused ones with empty strings.
TEST(RecentFiles, AddPutsNewPathsInFrontAndSkipsExactDuplicates)
{
    Settings settings;
    modRecentFiles recent;
    recent.Rebuild(settings);
    EXPECT_EQ(recent.Count(), 0);

    EXPECT_TRUE(recent.Add("/p/a.py", settings));
    EXPECT_TRUE(recent.Add("/p/b.py", settings));
    EXPECT_EQ(entries(recent), (std::vector<std::string>{"/p/b.py", "/p/a.py"}));
    EXPECT_EQ(keys(settings), (std::vector<std::string>{"/p/b.py", "/p/a.py", "", "", "", "", "", "", "", ""}));

    // Already listed: nothing moves and the settings stay as they were.
    EXPECT_FALSE(recent.Add("/p/a.py", settings));
    EXPECT_EQ(entries(recent), (std::vector<std::string>{"/p/b.py", "/p/a.py"}));
    EXPECT_EQ(settings.RecentFiles.File[0], "/p/b.py");

    // Letter case tells files apart on this file system.
    EXPECT_TRUE(recent.Add("/p/A.py", settings));
    EXPECT_EQ(entries(recent), (std::vector<std::string>{"/p/A.py", "/p/b.py", "/p/a.py"}));

    // Nothing that the settings file could not carry back.
    for (const std::string& bad : std::vector<std::string>{"", "   ", "/p/x\ny.py", "/p/x\ry.py", std::string("/p/x\0y", 6)})
        EXPECT_FALSE(recent.Add(bad, settings));
    // The empty path, the blank-only path, and paths holding LF, CR or NUL were all refused, so
    // the count stays at 3.
    EXPECT_EQ(recent.Count(), 3);
}

// The list holds ten entries. The eleventh Add drops /f1, so /f2 becomes the last entry; adding
// /f1 again then pushes /f2 out and leaves /f3 last.
TEST(RecentFiles, EleventhPushesTheOldestOut)
{
    Settings settings;
    modRecentFiles recent;
    for (int i = 1; i <= 11; ++i) EXPECT_TRUE(recent.Add("/f" + std::to_string(i), settings));
    EXPECT_EQ(recent.Count(), 10);
    EXPECT_EQ(recent.Entry(0), "/f11");
    EXPECT_EQ(recent.Entry(9), "/f2");
    EXPECT_EQ(settings.RecentFiles.File[0], "/f11");
    EXPECT_EQ(settings.RecentFiles.File[9], "/f2");
    EXPECT_FALSE(recent.Add("/f2", settings));  // still listed at the end
    EXPECT_TRUE(recent.Add("/f1", settings));   // fell off, so it is new again
    EXPECT_EQ(recent.Entry(9), "/f3");

    // Negative and too-large indexes give an empty string instead of failing.
    for (int index : {-1, 10, 11, 1 << 30}) EXPECT_EQ(recent.Entry(index), "") << index;
}

// Rebuild trims blanks around each path, drops empty and blank-only slots, and keeps the rest in
// order. Add then writes the list back compactly, so no gaps or old values stay in the later
// slots.
TEST(RecentFiles, RebuildSkipsBlanksAndAddLeavesNoStaleKeys)
{
    Settings settings;
    settings.RecentFiles.File = {"", "  /x.py  ", "   ", "/y.py", "", "", "", "", "", "/z.py"};
    modRecentFiles recent;
    recent.Rebuild(settings);
    EXPECT_EQ(entries(recent), (std::vector<std::string>{"/x.py", "/y.py", "/z.py"}));
    EXPECT_EQ(recent.Entry(3), "");

    EXPECT_TRUE(recent.Add("/n.py", settings));
    EXPECT_EQ(keys(settings), (std::vector<std::string>{"/n.py", "/x.py", "/y.py", "/z.py", "", "", "", "", "", ""}));

    // Rebuilding from what Add wrote gives the same list back.
    modRecentFiles again;
    again.Rebuild(settings);
    EXPECT_EQ(entries(again), entries(recent));
}

}  // namespace
}  // namespace pennix
