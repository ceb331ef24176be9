/*
 * Finds the Python interpreters on this machine and keeps the chosen one in the settings.
 * ScanInterpreters first collects folders: the absolute PATH entries, then optionally the standard
 * and home folders. It lists each folder's python names, keeps executable regular files once per
 * (device, inode), and tags each with the version from its resolved name and its ELF class.
 * Helpers turn entries, "which" results and "--version" output into list and status lines, and
 * CommandOutputLines buffers a command's output into bounded lines. modInterpreterSearch stores a
 * path, writes [General] and tells listeners. Its first-start scan runs in a std::async task that
 * pTick polls.
 */
#include "run/modInterpreterSearch.h"

#include "settings/SettingsRecord.h"
#include "settings/modIniFileJX.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <set>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <glob.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pennix {

namespace {

// Column that FormatScanLine pads the tag to, so that paths line up.
constexpr std::size_t kTagWidth = 15;

// Returns the text after the last '/', the whole string when there is none, and "" for a path
// ending in '/'.
std::string BaseName(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool AllDigits(const std::string& s)
{
    // An empty string is not all digits, so a bare "python3." is never taken as a minor version.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// PATH's absolute entries in order, each once.
std::vector<std::string> PathFolders(const std::string& pathVariable)
{
    std::vector<std::string> folders;
    std::size_t start = 0;
    // `<=` also visits the empty entry after a trailing ':'. Example: "/usr/bin::/bin/" gives
    // "/usr/bin", then "" which is dropped, then "/bin".
    while (start <= pathVariable.size()) {
        auto end = pathVariable.find(':', start);
        if (end == std::string::npos) end = pathVariable.size();
        std::string folder = pathVariable.substr(start, end - start);
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        // Relative entries, entries holding a NUL byte and repeats are left out, and the first
        // position of each folder wins.
        if (!folder.empty() && folder.front() == '/' && folder.find('\0') == std::string::npos &&
            std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
        start = end + 1;
    }
    return folders;
}

// The interpreter names in one folder, in the order they are offered.
std::vector<std::string> CandidateNames(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return names;
    bool python3 = false;
    bool python = false;
    std::vector<std::pair<unsigned long, std::string>> minors;
    while (const dirent* entry = ::readdir(dir)) {
        const char* n = entry->d_name;
        // The cheap first-letter test rejects most directory entries before the string compare.
        if (n[0] != 'p' || std::strncmp(n, "python", 6) != 0) continue;
        const std::string name(n);
        if (name == "python3") {
            python3 = true;
        } else if (name == "python") {
            python = true;
        } else if (name.rfind("python3.", 0) == 0) {
            // The text after "python3." must be all digits, so "python3.11-config" is skipped. The
            // 6-digit limit keeps std::stoul from throwing on a huge number.
            const std::string minor = name.substr(8);
            if (AllDigits(minor) && minor.size() <= 6) minors.emplace_back(std::stoul(minor), name);
        }
    }
    ::closedir(dir);
    // Offer order is python3, then python3.N from the highest N down, then python.
    if (python3) names.push_back("python3");
    // The minors are sorted by number, not by text, so python3.12 comes before python3.9.
    std::sort(minors.begin(), minors.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& m : minors) names.push_back(std::move(m.second));
    if (python) names.push_back("python");
    return names;
}

std::string ResolvedName(const std::string& path)
{
    char buffer[PATH_MAX];
    // Following links means a "python3" link to "python3.11" is tagged 3.11. When realpath fails,
    // the name of the path as given is used.
    if (::realpath(path.c_str(), buffer) == nullptr) return BaseName(path);
    return BaseName(buffer);
}

std::string LocalDate(std::int64_t seconds, const char* format)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm {};
    // Returns "" when the time cannot be converted or the formatted text does not fit in 32 bytes,
    // in which case strftime returns 0.
    if (::localtime_r(&t, &tm) == nullptr) return {};
    char out[32];
    return std::strftime(out, sizeof out, format, &tm) > 0 ? std::string(out) : std::string();
}

// `places` is taken by value, so the background task works on its own copy.
std::string ScanForFirstStart(ScanPlaces places)
{
    return FirstStartChoice(ScanInterpreters(places), places.pathVariable);
}

}  // namespace

std::vector<InterpreterEntry> ScanInterpreters(const ScanPlaces& places)
{
    std::vector<std::string> folders = PathFolders(places.pathVariable);
    // Extra folders are appended after PATH and only when PATH does not already hold them, so PATH
    // order always decides first.
    if (places.standardFolders) {
        std::vector<std::string> more = {"/usr/local/bin", "/usr/bin"};
        // Home-based folders are added only for an absolute home; an empty or relative home leaves
        // them out.
        if (!places.home.empty() && places.home.front() == '/') {
            more.push_back(places.home + "/.local/bin");
            glob_t found {};
            const std::string pattern = places.home + "/.pyenv/versions/*/bin";
            // Every pyenv version's bin folder is added in the order glob returns them. globfree
            // runs whether or not glob matched.
            if (::glob(pattern.c_str(), GLOB_ONLYDIR, nullptr, &found) == 0)
                for (std::size_t i = 0; i < found.gl_pathc; ++i) more.emplace_back(found.gl_pathv[i]);
            ::globfree(&found);
            more.push_back(places.home + "/miniconda3/bin");
            more.push_back(places.home + "/anaconda3/bin");
        }
        more.push_back("/opt/conda/bin");
        for (auto& folder : more)
            if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
    }

    std::vector<InterpreterEntry> found;
    // A file reached by several paths (hard links, symlinked folders) is listed once, under the
    // first path it was met by.
    std::set<std::pair<dev_t, ino_t>> seen;
    for (const std::string& folder : folders) {
        for (const std::string& name : CandidateNames(folder)) {
            // Avoids a double slash ("//python3") when the folder is the root.
            const std::string path = folder == "/" ? "/" + name : folder + "/" + name;
            struct stat st {};
            // stat follows links: a dangling link or a loop fails here and is skipped.
            if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            // Executable for the real user ID; a file without execute permission is dropped.
            if (::access(path.c_str(), X_OK) != 0) continue;
            if (!seen.insert({st.st_dev, st.st_ino}).second) continue;
            // Example: "/usr/bin/python3" resolving to "python3.11" on a 64-bit ELF gives
            // "-3.11-64". A resolved name that does not parse gives just "-".
            std::string tag = "-" + VersionFromName(ResolvedName(path));
            if (const int bits = ElfWordSize(path)) tag += "-" + std::to_string(bits);
            found.push_back({path, std::move(tag)});
        }
    }
    return found;
}

std::string VersionFromName(const std::string& fileName)
{
    // rfind at position 0 works as a starts-with test.
    if (fileName.rfind("python", 0) != 0) return {};
    const std::string rest = fileName.substr(6);
    // An empty rest ("python") passes the check and yields "".
    if (!std::all_of(rest.begin(), rest.end(), [](unsigned char c) { return std::isdigit(c) || c == '.'; })) return {};
    return rest;
}

int ElfWordSize(const std::string& path)
{
    // O_NONBLOCK: a FIFO put in the file's place must not hold the scan.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return 0;
    unsigned char head[5] = {};
    const ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    // The first four bytes must be the ELF magic. Byte 4 is the ELF class: 1 means 32-bit, 2 means
    // 64-bit. A short read gives 0.
    if (got != 5 || head[0] != 0x7f || head[1] != 'E' || head[2] != 'L' || head[3] != 'F') return 0;
    return head[4] == 2 ? 64 : head[4] == 1 ? 32 : 0;
}

std::string FormatScanLine(const InterpreterEntry& entry)
{
    std::string tag = entry.tag;
    // Example: an 8-byte tag gets 7 blanks (15 in all); a 14-byte tag would overflow, so it gets
    // the minimum of 2.
    tag.append(tag.size() + 2 > kTagWidth ? 2 : kTagWidth - tag.size(), ' ');
    return " " + tag + entry.path;
}

FileFacts FileFactsOf(const std::string& path)
{
    FileFacts facts;
    struct stat st {};
    // An empty path, a failed stat or a non-regular file returns the all-false default facts.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return facts;
    facts.regular = true;
    facts.executable = ::access(path.c_str(), X_OK) == 0;
    facts.size = static_cast<std::int64_t>(st.st_size);
    facts.modified = static_cast<std::int64_t>(st.st_mtime);
    return facts;
}

void CommandOutputLines::Add(const std::string& chunk)
{
    for (const char c : chunk) {
        if (c == '\n') {
            // Lines inside the output are kept even when empty. A line being skipped is dropped at
            // its break, and the next line starts clean.
            if (!skipping_) Keep();
            partial_.clear();
            skipping_ = false;
        } else if (!skipping_) {
            // A line of exactly kLineMax bytes is kept. A further byte before the break clears it
            // and skips the rest.
            if (partial_.size() < kLineMax) {
                partial_.push_back(c);
            } else {
                partial_.clear();
                skipping_ = true;
            }
        }
    }
}

void CommandOutputLines::End()
{
    // A trailing piece without a break counts only when non-empty, so output ending in '\n' adds
    // no extra empty line.
    if (!skipping_ && !partial_.empty()) Keep();
    partial_.clear();
    skipping_ = false;
}

void CommandOutputLines::Clear()
{
    partial_.clear();
    skipping_ = false;
    lines_.clear();
}

void CommandOutputLines::Keep()
{
    if (!partial_.empty() && partial_.back() == '\r') partial_.pop_back();
    // After kLinesKept lines, later lines are dropped and the earliest are kept.
    if (lines_.size() < kLinesKept) lines_.push_back(partial_);
}

std::string FormatWhichLine(const std::string& path, const FileFacts& facts)
{
    return path + "  | " + LocalDate(facts.modified, "%m/%d/%Y") + "  " + std::to_string(facts.size) + "B";
}

std::string TakePathFromLine(const std::string& line)
{
    // Example: "/usr/bin/python3  | …" stops at '|', and the trailing blanks are trimmed, giving
    // "/usr/bin/python3".
    const auto start = line.find('/');
    if (start == std::string::npos) return {};
    std::string path;
    for (std::size_t i = start; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c < 32 || c == 127) continue;
        if (std::strchr("|:*\"<>?", static_cast<char>(c)) != nullptr) break;
        path.push_back(static_cast<char>(c));
    }
    // A path of only blanks returns "".
    const auto first = path.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = path.find_last_not_of(' ');
    return path.substr(first, last - first + 1);
}

std::string ParseVersionOutput(const std::string& output)
{
    static const std::string kPrefix = "Python ";
    // Each "Python " occurrence is tried in turn, and the first one with three numeric parts wins.
    // "Python 3.12" is passed over, and "Python 3.11.4rc1" gives "3.11.4".
    for (std::size_t at = output.find(kPrefix); at != std::string::npos; at = output.find(kPrefix, at + 1)) {
        std::size_t i = at + kPrefix.size();
        std::string version;
        int parts = 0;
        while (parts < 3) {
            std::size_t j = i;
            while (j < output.size() && std::isdigit(static_cast<unsigned char>(output[j]))) ++j;
            // A part with no digits or more than 9 digits rejects this occurrence.
            if (j == i || j - i > 9) break;
            version += (parts ? "." : "") + output.substr(i, j - i);
            ++parts;
            i = j;
            // A dot is required only between parts, so nothing after the third part is checked.
            if (parts < 3) {
                if (i >= output.size() || output[i] != '.') break;
                ++i;
            }
        }
        if (parts == 3) return version;
    }
    return {};
}

std::string FormatStatusLine(const std::string& path, const std::string& version, const FileFacts& facts)
{
    return BaseName(path) + "  Ver:" + version + "  Date:" + LocalDate(facts.modified, "%m/%d/%y") +
           "  Size:" + std::to_string(facts.size);
}

std::string FirstStartChoice(const std::vector<InterpreterEntry>& found, const std::string& pathVariable)
{
    const std::vector<std::string> folders = PathFolders(pathVariable);
    for (const InterpreterEntry& entry : found) {
        if (BaseName(entry.path) != "python3") continue;
        const std::string folder = entry.path.substr(0, entry.path.find_last_of('/'));
        // The folder is the path up to its last '/'. For "/python3" that is empty, which maps to
        // "/" to match PATH's root entry.
        if (std::find(folders.begin(), folders.end(), folder.empty() ? "/" : folder) != folders.end()) return entry.path;
    }
    // Since found lists PATH folders first, this fallback still prefers a PATH interpreter.
    return found.empty() ? std::string() : found.front().path;
}

// ---- the session's side ----

modInterpreterSearch::modInterpreterSearch(Settings& settings, SectionWriter writer)
    : settings_(settings), writer_(std::move(writer))
{
}

modInterpreterSearch::~modInterpreterSearch()
{
    // Blocks until a background scan still owned here returns, so the task does not outlive the
    // object.
    if (scan_.valid()) scan_.wait();
}

void modInterpreterSearch::addListener(InterpreterPathListener* listener)
{
    // Null and already-registered listeners are ignored.
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void modInterpreterSearch::removeListener(InterpreterPathListener* listener)
{
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

bool modInterpreterSearch::pShow()
{
    if (window_ == nullptr) return false;
    window_->ShowInterpreterSearch();
    return true;
}

void modInterpreterSearch::pSetPath(const std::string& path)
{
    settings_.General.PythonPath = path;
    // Without a writer, the new path changes only the in-memory settings.
    if (writer_) writer_(kSecGeneral);
    const auto listeners = listeners_;  // a listener may remove itself
    for (InterpreterPathListener* listener : listeners) listener->InterpreterPathChanged(path);
}

bool modInterpreterSearch::pBeginFirstStartSearch(const ScanPlaces& places)
{
    // Runs at most once per object, even when the scan found nothing; an already set PythonPath
    // starts no scan.
    if (firstStartBegun_ || !settings_.General.PythonPath.empty()) return false;
    firstStartBegun_ = true;
    // A slow folder on PATH (a network mount) must not hold the window: scan on a thread of its own.
    scan_ = std::async(std::launch::async, ScanForFirstStart, places);
    return true;
}

bool modInterpreterSearch::pTick()
{
    // A zero timeout keeps the timer tick from blocking. After get() the future is invalid, so
    // later ticks return false and firstStartPending turns false.
    if (!scan_.valid() || scan_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    const std::string choice = scan_.get();
    // A path the user set meanwhile (Preferences, the search window) is never replaced.
    if (choice.empty() || !settings_.General.PythonPath.empty()) return false;
    pSetPath(choice);
    return true;
}

}  // namespace pennix
