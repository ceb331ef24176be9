#pragma once
// Where the system keeps its files: the working folder "Pennix" with its subfolders, the folder
// lookup by kind that every other module asks, the developer flag, and the recent-files list.

#include <array>
#include <string>

namespace pennix {

struct Settings;

// The desktop's special folders, each a full path without a trailing '/'.
struct ShellFolders {
    std::string desktop;    // the user's Desktop
    std::string documents;  // the user's Documents
    std::string appData;    // the application-data folder
    std::string appFolder;  // the program's folder (settings file, run.py, __dev.txt)
};

// Named folder kinds of FolderLookup (kinds 0, 8, 9, 10, 14 all give the Desktop; 3 is as 2).
enum FolderKind : int {
    kFolderDesktop = 0,
    kFolderApp = 1,
    kFolderProjectsChosen = 2,  // the settings' projects folder when it exists, else as kFolderProjects
    kFolderBackups = 4,
    kFolderClipboards = 5,
    kFolderLogs = 6,
    kFolderScreenshots = 7,
    kFolderProjects = 11,
    kFolderWorking = 13,  // the working folder, or Documents when there is none
};

class modFolders {
public:
    // Start-up: reads the developer flag from "<appFolder>/__dev.txt", takes the first of
    // desktop, documents, appData that holds a FOLDER named "Pennix" as the working folder
    // (none when no such folder exists), and notes whether appFolder holds "JXServer.exe" and
    // which of its subfolders Projects, Backups, Logs, Screenshots, Clipboards exist.
    // Calling it again forgets everything noted before.
    void ResolveWorkingFolder(const ShellFolders& shell);

    // The folder of a kind 0..14 without a trailing '/'; kinds below 0, 12 and above 14 give "".
    // Before ResolveWorkingFolder every answer is built from empty shell folders.
    std::string FolderLookup(int kind, const Settings& settings) const;

    // Makes the working folder: event 1 in Documents, event 2 on the Desktop; then its subfolders
    // Projects, Backups, Logs, Screenshots, Clipboards in that order, stopping at the first that
    // fails. Returns 0 on success: the new folder becomes the working folder (the caller then
    // writes [Projects]) and "Quorvane.exe" is copied into it from the program's folder when
    // present there, never over an existing copy. Returns -1 with the reason when "Pennix"
    // exists already, cannot be made, a subfolder fails, or the event is not 1 or 2; the
    // working folder is then left unset.
    int CreateWorkingFolder(int event, std::string* reason = nullptr);

    bool DeveloperFlag() const { return devFlag_; }
    bool HasWorkingFolder() const { return !workingFolder_.empty(); }
    const std::string& WorkingFolder() const { return workingFolder_; }  // "" when none

    // The names of the working folder's subfolders, in creation order.
    static constexpr std::array<const char*, 5> kSubfolders = {"Projects", "Backups", "Logs", "Screenshots",
                                                               "Clipboards"};

private:
    // Kinds 2-7 and 11 when the settings' projects folder does not apply; `sub` indexes kSubfolders.
    std::string SubfolderByRules(std::size_t sub) const;

    ShellFolders shell_;
    std::string workingFolder_;
    bool devFlag_ = false;
    bool hasServer_ = false;                      // "JXServer.exe" in the program's folder
    std::array<bool, kSubfolders.size()> appSub_{};  // which kSubfolders the program's folder holds
};

// The developer flag rule for the text of "__dev.txt": each line trimmed and lowered; a line
// with "'", "/" or ";" among its first two characters is a comment; any other line containing
// "dev" sets the flag. Any bytes are accepted (a NUL is an ordinary character).
bool DeveloperFlagFromText(const std::string& text);

// The recent-files list: up to ten full paths, most recent first, mirrored in
// [Recent Files] File1..File10 of the settings.
class modRecentFiles {
public:
    static constexpr int kMax = 10;

    // Rebuilds the list from the settings: the non-empty File1..File10 values, trimmed, in key order.
    void Rebuild(const Settings& settings);

    // Puts `path` in front. A path already listed (compared exactly, letter case included) or an
    // empty one changes nothing and gives false. Otherwise the oldest entry falls off a full list,
    // File1..FileN receive the list and the remaining keys are cleared, and the result is true:
    // the caller then writes [Recent Files].
    bool Add(const std::string& path, Settings& settings);

    int Count() const { return count_; }
    // The entry at `index`; "" outside 0..Count()-1.
    std::string Entry(int index) const;

private:
    std::array<std::string, kMax> files_{};
    int count_ = 0;
};

}  // namespace pennix
