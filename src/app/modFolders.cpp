/*
 * Works out where the program keeps its folders, and keeps the recent-files list.
 * ResolveWorkingFolder must run first. It records the shell folders, a developer flag read from
 * __dev.txt, the first "Pennix" folder found, and which subfolders sit in the program folder.
 * FolderLookup and SubfolderByRules then answer from that stored state. CreateWorkingFolder makes
 * a working folder with its subfolders and records it, and modRecentFiles mirrors the settings'
 * recent entries newest first.
 */
#include "app/modFolders.h"

#include "files/modFileAccess.h"
#include "settings/SettingsRecord.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace pennix {
namespace {

constexpr const char* kWorkingFolderName = "Pennix";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string trimmed(const std::string& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlank(text[first])) ++first;
    while (last > first && isBlank(text[last - 1])) --last;
    // All-blank text leaves first equal to last, so the result is an empty string.
    return text.substr(first, last - first);
}

// An empty folder means "unknown", so nothing is looked up at the root by accident.
std::string inFolder(const std::string& folder, const std::string& name)
{
    return folder.empty() ? std::string() : folder + "/" + name;
}

// A lone "/" is kept so the root stays the root, while "/a//" becomes "/a".
std::string withoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The reason is stored only when the caller passed somewhere to put it, and -1 is
// CreateWorkingFolder's failure result.
int fail(std::string* reason, const std::string& text)
{
    if (reason != nullptr) *reason = text;
    return -1;
}

}  // namespace

// Lines split at CR or LF, so a CRLF pair yields an empty line that is skipped harmlessly. Each
// line is trimmed and lowercased, and the first line containing "dev" decides, so "  DEV  " gives
// true.
bool DeveloperFlagFromText(const std::string& text)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::string line = trimmed(text.substr(start, end - start));
        start = end + 1;
        for (char& c : line) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        // A comment sign in either of the first two characters skips the line, so "; dev" and
        // "x/dev" are both ignored.
        if (line.substr(0, 2).find_first_of("'/;") != std::string::npos) continue;
        if (line.find("dev") != std::string::npos) return true;
    }
    return false;
}

// Every derived field is cleared first, so a second call keeps nothing from an earlier one.
void modFolders::ResolveWorkingFolder(const ShellFolders& shell)
{
    shell_ = shell;
    workingFolder_.clear();
    devFlag_ = false;
    hasServer_ = false;
    appSub_.fill(false);

    if (const std::string devFile = inFolder(shell.appFolder, "__dev.txt"); !devFile.empty()) {
        // FileReadAll refuses what is not a regular file or is over its size limit: the flag then stays clear.
        ByteBuffer bytes;
        const auto count = FileReadAll(devFile, bytes);
        if (count > 0) devFlag_ = DeveloperFlagFromText(std::string(bytes.begin(), bytes.begin() + (count - 1)));
    }

    // Desktop is preferred, then documents, then app data, and the first existing "Pennix" folder
    // wins.
    for (const std::string* folder : {&shell.desktop, &shell.documents, &shell.appData}) {
        const std::string candidate = inFolder(*folder, kWorkingFolderName);
        if (!candidate.empty() && FolderExists(candidate)) {
            workingFolder_ = candidate;
            break;
        }
    }

    // Without a program folder the server and subfolder flags stay false from the reset above.
    if (shell.appFolder.empty()) return;
    hasServer_ = FileExists(inFolder(shell.appFolder, "JXServer.exe"));
    for (std::size_t i = 0; i < kSubfolders.size(); ++i) appSub_[i] = FolderExists(inFolder(shell.appFolder, kSubfolders[i]));
}

// The developer flag wins over everything. A server file uses the program's own subfolder only if
// it exists, else the program folder. Otherwise a working folder's subfolder is used, without
// checking that it exists, and the documents folder comes last.
std::string modFolders::SubfolderByRules(std::size_t sub) const
{
    if (devFlag_) return shell_.appFolder;
    if (hasServer_) return appSub_[sub] ? inFolder(shell_.appFolder, kSubfolders[sub]) : shell_.appFolder;
    if (HasWorkingFolder()) return inFolder(workingFolder_, kSubfolders[sub]);
    return shell_.documents;
}

// Kinds 2 and 3 prefer the settings' projects path when that folder exists. Unknown kinds give an
// empty string, which inFolder treats as unknown.
std::string modFolders::FolderLookup(int kind, const Settings& settings) const
{
    switch (kind) {
    case 0:
    case 8:
    case 9:
    case 10:
    case 14:
        return shell_.desktop;
    case kFolderApp:
        return shell_.appFolder;
    case 2:
    case 3:
        if (!settings.Projects.Path.empty() && FolderExists(settings.Projects.Path))
            return withoutTrailingSlash(settings.Projects.Path);
        return SubfolderByRules(0);
    case kFolderProjects:
        return SubfolderByRules(0);
    case kFolderBackups:
        return SubfolderByRules(1);
    case kFolderLogs:
        return SubfolderByRules(2);
    case kFolderScreenshots:
        return SubfolderByRules(3);
    case kFolderClipboards:
        return SubfolderByRules(4);
    case kFolderWorking:
        return HasWorkingFolder() ? workingFolder_ : shell_.documents;
    default:
        return {};
    }
}

int modFolders::CreateWorkingFolder(int event, std::string* reason)
{
    // Event 1 creates the folder in documents and event 2 on the desktop.
    const std::string* base = event == 1 ? &shell_.documents : event == 2 ? &shell_.desktop : nullptr;
    if (base == nullptr) return fail(reason, "unknown creation event " + std::to_string(event));
    if (base->empty()) return fail(reason, "the folder to create it in is not known");

    const std::string folder = inFolder(*base, kWorkingFolderName);
    // mkdir, unlike create_directory, reports a folder that is there already as a failure.
    if (::mkdir(folder.c_str(), 0777) != 0) return fail(reason, folder + ": " + std::strerror(errno));
    // If a subfolder fails, the folder already made stays on disk and workingFolder_ is left
    // unchanged.
    for (const char* sub : kSubfolders) {
        const std::string path = inFolder(folder, sub);
        if (::mkdir(path.c_str(), 0777) != 0) return fail(reason, path + ": " + std::strerror(errno));
    }
    // This is recorded only once every subfolder exists.
    workingFolder_ = folder;

    // copy_file keeps the program's permission bits, which a byte copy would lose. A failed copy
    // does not undo a working folder that is otherwise complete.
    if (const std::string program = inFolder(shell_.appFolder, "Quorvane.exe"); !program.empty()) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(program, ec))
            std::filesystem::copy_file(program, inFolder(folder, "Quorvane.exe"),
                                       std::filesystem::copy_options::skip_existing, ec);
    }
    return 0;
}

// Blank entries are skipped and later ones close up. Settings " a", "", "b" give "a", "b" with a
// count of 2, and at most kMax are kept.
void modRecentFiles::Rebuild(const Settings& settings)
{
    files_.fill({});
    count_ = 0;
    for (const auto& value : settings.RecentFiles.File) {
        std::string entry = trimmed(value);
        if (!entry.empty() && count_ < kMax) files_[static_cast<std::size_t>(count_++)] = std::move(entry);
    }
}

bool modRecentFiles::Add(const std::string& path, Settings& settings)
{
    // The settings reader trims values, so an untrimmed entry would not come back as written; a
    // line break or NUL would break the settings file itself.
    const std::string entry = trimmed(path);
    if (entry.empty() || entry.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) return false;
    for (int i = 0; i < count_; ++i) {
        if (files_[static_cast<std::size_t>(i)] == entry) return false;
    }

    // When the list is full the count stays at kMax, and the shift below overwrites the oldest
    // entry.
    if (count_ < kMax) ++count_;
    for (int i = count_ - 1; i > 0; --i) files_[static_cast<std::size_t>(i)] = files_[static_cast<std::size_t>(i - 1)];
    files_[0] = entry;

    // The whole list is written back, and settings slots past the count are emptied.
    for (std::size_t i = 0; i < settings.RecentFiles.File.size(); ++i)
        settings.RecentFiles.File[i] = static_cast<int>(i) < count_ && i < files_.size() ? files_[i] : std::string();
    return true;
}

// An out-of-range index gives an empty string rather than a stale slot.
std::string modRecentFiles::Entry(int index) const
{
    if (index < 0 || index >= count_) return {};
    return files_[static_cast<std::size_t>(index)];
}

}  // namespace pennix
