#pragma once
// Finding the Python interpreters on this machine, apart from any window: the scan of PATH and the
// usual install folders (no child process), the two list-line shapes, taking a path back out of a
// clicked line, the "--version" answer, and the session's side of the search (storing the chosen
// path and the first-start search that fills an empty PythonPath by itself).

#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace pennix {

struct Settings;

// One interpreter the scan found: the path under which it was first met, and its tag
// ("-3.11-64": the version from the resolved file's name, then the ELF word size).
struct InterpreterEntry {
    std::string path;
    std::string tag;
};

// Where the scan looks. `pathVariable` is PATH as the environment holds it; `home` the user's home
// ("" leaves out the folders under it); `standardFolders` adds /usr/local/bin, /usr/bin and
// /opt/conda/bin and the home folders after PATH (tests and benchmarks turn it off).
struct ScanPlaces {
    std::string pathVariable;
    std::string home;
    bool standardFolders = true;
};

// Each absolute PATH folder in order, then the standard folders; in each folder "python3", then
// "python3.N" (highest N first), then "python"; executable regular files after following links,
// each file (device, inode) once, under the first path it was met by. Relative, unreadable and
// repeated folders, dangling links and link loops are skipped. Never throws, starts no process.
std::vector<InterpreterEntry> ScanInterpreters(const ScanPlaces& places);

// The version in an interpreter's file name after "python" ("python3.11" -> "3.11",
// "python3" -> "3", "python" -> ""); "" when the rest is not digits and dots.
std::string VersionFromName(const std::string& fileName);
// 64 or 32 for an ELF file of that class, 0 for anything else or an unreadable file.
int ElfWordSize(const std::string& path);

// A scan line: a blank, the tag padded with blanks to 15 characters (at least two blanks after
// it), the path.
std::string FormatScanLine(const InterpreterEntry& entry);

// What a listed file looks like: whether it is a regular file (after following links), its size
// and its last-write time (seconds since the epoch).
struct FileFacts {
    bool regular = false;
    bool executable = false;
    std::int64_t size = 0;
    std::int64_t modified = 0;
};
FileFacts FileFactsOf(const std::string& path);

// A command's standard output cut into lines as it arrives: complete lines of up to kLineMax bytes
// are kept (a CR before the break dropped), a longer one is skipped whole however long it grows,
// and at most kLinesKept are kept, so memory stays small whatever the command prints.
class CommandOutputLines {
public:
    static constexpr std::size_t kLineMax = 4096;
    static constexpr std::size_t kLinesKept = 256;
    void Add(const std::string& chunk);
    // The output ended: a last line without a break counts too.
    void End();
    const std::vector<std::string>& lines() const noexcept { return lines_; }
    void Clear();

private:
    void Keep();
    std::string partial_;
    bool skipping_ = false;
    std::vector<std::string> lines_;
};

// A "which" line: path, "  | ", the date as MM/dd/yyyy (local time), "  ", the size, "B".
std::string FormatWhichLine(const std::string& path, const FileFacts& facts);

// The path in a clicked list line: from its first "/" to the end, control bytes (below 32, and
// 127) skipped, bytes from 128 up kept (UTF-8 names stay whole), ended by the first of | : * " < > ?,
// then without leading and trailing blanks. "" when the line holds no "/".
std::string TakePathFromLine(const std::string& line);

// "X.Y.Z" from the first "Python X.Y.Z" in an interpreter's "--version" output (standard output
// and error together); "" when there is none.
std::string ParseVersionOutput(const std::string& output);

// The status of a chosen file: name after the last "/", "  Ver:", version, "  Date:" MM/dd/yy
// (local time), "  Size:" bytes.
std::string FormatStatusLine(const std::string& path, const std::string& version, const FileFacts& facts);

// The interpreter the first-start search stores: the first "python3" met in a PATH folder, else
// the first found; "" when none was found.
std::string FirstStartChoice(const std::vector<InterpreterEntry>& found, const std::string& pathVariable);

// The window of the search, as the session opens it.
class InterpreterSearchWindow {
public:
    virtual ~InterpreterSearchWindow() = default;
    // Shows the search window 100 right of and 50 below the main window's top-left corner.
    virtual void ShowInterpreterSearch() = 0;
};

// Told when the stored interpreter path changed (an open Preferences window refreshes its box).
class InterpreterPathListener {
public:
    virtual ~InterpreterPathListener() = default;
    virtual void InterpreterPathChanged(const std::string& path) = 0;
};

// The session's side of the search. Its window port and listeners must be removed before they go.
class modInterpreterSearch {
public:
    using SectionWriter = std::function<void(std::uint32_t sections)>;

    modInterpreterSearch(Settings& settings, SectionWriter writer);
    // Waits for a first-start scan still going (it starts no process, so the wait is short).
    ~modInterpreterSearch();
    modInterpreterSearch(const modInterpreterSearch&) = delete;
    modInterpreterSearch& operator=(const modInterpreterSearch&) = delete;

    void setWindow(InterpreterSearchWindow* window) noexcept { window_ = window; }
    void addListener(InterpreterPathListener* listener);
    void removeListener(InterpreterPathListener* listener);

    // Opens the search window (nothing until a window is attached). False without one.
    bool pShow();
    // Stores `path` (also "") as [General] PythonPath, writes [General] at once and tells the
    // listeners.
    void pSetPath(const std::string& path);

    // Starts the first-start scan in the background when PythonPath is empty; does nothing when it
    // is set or a scan was started before. True when a scan started.
    bool pBeginFirstStartSearch(const ScanPlaces& places);
    // Takes a finished first-start scan's answer: stores its choice when PythonPath is still empty.
    // True when a path was stored. Call from a timer tick.
    bool pTick();
    bool firstStartPending() const noexcept { return scan_.valid(); }

private:
    Settings& settings_;
    SectionWriter writer_;
    InterpreterSearchWindow* window_ = nullptr;
    std::vector<InterpreterPathListener*> listeners_;
    bool firstStartBegun_ = false;
    std::future<std::string> scan_;
};

}  // namespace pennix
