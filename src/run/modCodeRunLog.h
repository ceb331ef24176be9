#pragma once
// The code run log: a plain-text diary of the day's local runs, one entry when a run ends cleanly,
// one when it ends with a decoded error, one when the interpreter cannot be started. The diary is
// the content of today's file "PennixLog(<user>)_<Mmmdd,yyyy>.txt" in the Logs folder, loaded on
// first use and written back whole (temporary file + rename) after every entry.
//
// Each entry takes one clock reading, used for both its time and the file's date. On a new date
// the diary becomes that day's file (loaded, or empty); the earlier day's file is left untouched.
// A missing or unwritable Logs folder is not reported and never created: the diary stays in
// memory and the next entry writes it again. While the Logs folder is not known ("" from the
// folder source) nothing is read or written; once it is, that day's file is loaded and the entries
// made meanwhile follow its content.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace pennix {

enum class RunLogKind : int { Info = 0, ShellError = 1, CodeErr = 2, CodeRunOk = 3, CodeRunStart = 4 };

// A local time reading. Month 1..12, hour 0..23.
struct LocalTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The machine's local time now (localtime_r).
LocalTime SystemLocalTime();

// "03:45P": hours before noon "00".."11" with "A", noon "12", afternoon "01".."11", with "P".
// Values out of range are clamped.
std::string RunLogTimeText(const LocalTime& time);
// "Dec05,2026": fixed English month abbreviation, two-digit day, comma, four-digit year.
std::string RunLogDateText(const LocalTime& time);
// "PennixLog(" + user + ")_" + date + ".txt".
std::string RunLogFileName(const std::string& user, const LocalTime& time);

class modCodeRunLog {
public:
    using Clock = std::function<LocalTime()>;
    // The Logs folder without a trailing '/', asked anew for every load and write ("" when none).
    using FolderSource = std::function<std::string()>;
    // Receives the whole diary after every entry while a viewer is set.
    using Viewer = std::function<void(const std::string& diary)>;

    modCodeRunLog(Clock clock, FolderSource logsFolder, std::string userName);

    // Adds a record:
    //  CodeRunStart: sets the run description to `text` + "  CharCnt=" + `number`; no entry.
    //  CodeRunOk:    time, two spaces, run description, "  Run OK", CR LF, CR LF.
    //  CodeErr:      time, two spaces, run description, CR LF, then each line of `text` (the decoded
    //                message: error text, CR LF, two spaces, code line) behind 8 spaces, CR LF.
    //  ShellError, Info: time, two spaces, run description, CR LF, CR LF (`text` is not written).
    // Entry texts keep the bytes 32..127 only. Returns the entry's byte count (0 for CodeRunStart,
    // -1 for a kind out of range); a failed write does not change the result.
    int pCodeRunLog_Add(RunLogKind kind, std::string_view text, std::int64_t number);
    // Loads today's diary when needed, and gives it to the viewer when it is not empty. Returns it.
    const std::string& pCodeRunLog_ShowAll();
    // "Code Run Log:", " FilePath: <Logs folder>", " FileName: <today's file>", " Opened at startup:
    // Yes (N bytes, M lines)" or " Opened at startup: No", " Log Adds: <n>", each ending in CR LF,
    // then one more CR LF.
    std::string pCodeRunLog_GetSummary();

    void setViewer(Viewer viewer) { viewer_ = std::move(viewer); }
    // The log's clock read now: other stamps of the session share it, so tests set one time.
    LocalTime pNow() const { return clock_(); }

    const std::string& diary() const noexcept { return diary_; }
    int adds() const noexcept { return adds_; }
    // The reason of the last failed write, "" after a successful one.
    const std::string& lastWriteError() const noexcept { return writeError_; }
    const std::string& runDescription() const noexcept { return description_; }

private:
    // Makes the diary the file of `now`'s date in the current Logs folder, loading it when that path
    // differs from the loaded one.
    void EnsureDay(const LocalTime& now);
    // "" while the Logs folder is not known.
    std::string PathFor(const LocalTime& now) const;

    Clock clock_;
    FolderSource folder_;
    std::string user_;
    Viewer viewer_;

    std::string diary_;
    bool loaded_ = false;
    std::string loadedPath_;  // "" while the folder was not known
    bool startupKnown_ = false;
    std::int64_t startupSize_ = 0;
    std::int64_t startupLines_ = 0;
    std::string description_;
    int adds_ = 0;
    std::string writeError_;
};

}  // namespace pennix
