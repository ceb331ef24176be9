/*
 * Keeps the day's run diary in diary_ and writes it whole after each entry. pCodeRunLog_Add,
 * ShowAll and GetSummary read the clock once and call EnsureDay. EnsureDay loads the file for that
 * date through PathFor whenever the path changes, keeping only bytes 32..127, CR and LF. Add
 * appends an entry built from description_, writes the diary and passes it to the viewer.
 * CodeRunStart only sets description_, which later entries repeat until the next start.
 */
#include "run/modCodeRunLog.h"

#include "files/modFileAccess.h"

#include <algorithm>
#include <ctime>

namespace pennix {

namespace {

// Fixed English names: the file name must not change with the user's locale.
constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool KeptByte(unsigned char c) noexcept
{
    return c >= 32 && c <= 127;
}

std::string TwoDigits(int value)
{
    std::string out(2, '0');
    // (value / 10) % 10 keeps only the last two digits, so the year 2026 is written as
    // TwoDigits(20) + TwoDigits(26).
    out[0] = static_cast<char>('0' + (value / 10) % 10);
    out[1] = static_cast<char>('0' + value % 10);
    return out;
}

void AppendKept(std::string& out, std::string_view text)
{
    for (const char c : text)
        if (KeptByte(static_cast<unsigned char>(c))) out.push_back(c);
}

}  // namespace

LocalTime SystemLocalTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    LocalTime out;
    if (localtime_r(&now, &parts) == nullptr) return out;
    out.year = parts.tm_year + 1900;
    out.month = parts.tm_mon + 1;
    out.day = parts.tm_mday;
    out.hour = parts.tm_hour;
    out.minute = parts.tm_min;
    out.second = parts.tm_sec;
    return out;
}

std::string RunLogTimeText(const LocalTime& time)
{
    const int hour = std::clamp(time.hour, 0, 23);
    const int minute = std::clamp(time.minute, 0, 59);
    // Hour 0 stays 0, so midnight reads "00:00A". Noon reads "12:00P", and 13 becomes "01" with P.
    const int shown = hour > 12 ? hour - 12 : hour;
    return TwoDigits(shown) + ":" + TwoDigits(minute) + (hour < 12 ? "A" : "P");
}

std::string RunLogDateText(const LocalTime& time)
{
    const int month = std::clamp(time.month, 1, 12);
    const int day = std::clamp(time.day, 1, 31);
    // The year is clamped to 0..9999 so that its two halves each fit two digits.
    const int year = std::clamp(time.year, 0, 9999);
    std::string out = kMonths[month - 1];
    out += TwoDigits(day);
    out += ',';
    out += TwoDigits(year / 100);
    out += TwoDigits(year % 100);
    return out;
}

std::string RunLogFileName(const std::string& user, const LocalTime& time)
{
    return "PennixLog(" + user + ")_" + RunLogDateText(time) + ".txt";
}

modCodeRunLog::modCodeRunLog(Clock clock, FolderSource logsFolder, std::string userName)
    : clock_(std::move(clock)), folder_(std::move(logsFolder)), user_(std::move(userName))
{
    // A missing FolderSource is left empty, so PathFor always gives "" and nothing is read or
    // written.
    if (!clock_) clock_ = SystemLocalTime;
}

std::string modCodeRunLog::PathFor(const LocalTime& now) const
{
    const std::string folder = folder_ ? folder_() : std::string();
    // No known folder is no file: never the file system's root.
    if (folder.empty()) return {};
    return folder + "/" + RunLogFileName(user_, now);
}

void modCodeRunLog::EnsureDay(const LocalTime& now)
{
    const std::string path = PathFor(now);
    // The same path means the same date and folder, so the diary in memory is already that file.
    if (loaded_ && path == loadedPath_) return;
    // Entries made while the folder was unknown were never written: they follow the file's content.
    std::string unwritten;
    if (loaded_ && loadedPath_.empty()) unwritten.swap(diary_);
    diary_.clear();
    std::int64_t size = 0;
    std::int64_t lines = 0;
    ByteBuffer bytes;
    // An empty file reads as -1, so it counts as missing.
    const std::int64_t got = path.empty() ? -1 : FileReadAll(path, bytes);
    if (got > 0) {
        size = got - 1;  // FileReadAll adds a closing 0
        diary_.reserve(static_cast<std::size_t>(size) + 65536);
        for (std::int64_t i = 0; i < size; ++i) {
            const unsigned char c = bytes[static_cast<std::size_t>(i)];
            // Lines are counted by CR bytes, so a file with LF-only line ends reports 0 lines.
            if (c == '\r') ++lines;
            if (KeptByte(c) || c == '\r' || c == '\n') diary_.push_back(static_cast<char>(c));
        }
    } else {
        diary_.reserve(65536);
    }
    diary_ += unwritten;
    // The startup figures come from the first load with a known folder only, and are 0 when that
    // file was missing or empty.
    if (!startupKnown_ && !path.empty()) {
        startupKnown_ = true;
        startupSize_ = size;
        startupLines_ = lines;
    }
    loaded_ = true;
    loadedPath_ = path;
}

int modCodeRunLog::pCodeRunLog_Add(RunLogKind kind, std::string_view text, std::int64_t number)
{
    const int k = static_cast<int>(kind);
    if (k < 0 || k > 4) return -1;
    const LocalTime now = clock_();
    EnsureDay(now);
    if (kind == RunLogKind::CodeRunStart) {
        description_.clear();
        AppendKept(description_, text);
        // For example, text "run.py" with number 120 gives "run.py  CharCnt=120", repeated in
        // every entry until the next CodeRunStart.
        description_ += "  CharCnt=" + std::to_string(number);
        return 0;
    }
    std::string entry = RunLogTimeText(now) + "  " + description_;
    if (kind == RunLogKind::CodeRunOk) entry += "  Run OK";
    entry += "\r\n";
    if (kind == RunLogKind::CodeErr) {
        std::size_t start = 0;
        // Using <= runs the loop once more when start reaches the end. So an empty text, or one
        // ending in CR LF, adds a final indented empty line.
        while (start <= text.size()) {
            std::size_t stop = text.find("\r\n", start);
            if (stop == std::string_view::npos) stop = text.size();
            entry += "        ";
            AppendKept(entry, text.substr(start, stop - start));
            entry += "\r\n";
            start = stop + 2;
        }
    } else {
        entry += "\r\n";
    }
    diary_ += entry;
    std::string reason;
    const std::string path = PathFor(now);
    if (path.empty())
        writeError_ = "The Logs folder is not known";
    else if (FileWriteAll(path, reinterpret_cast<const unsigned char*>(diary_.data()), diary_.size(), &reason) == 0)
        writeError_.clear();
    else
        writeError_ = reason.empty() ? std::string("write failed") : reason;
    // Every entry is counted, whether or not the write succeeded.
    ++adds_;
    if (viewer_) viewer_(diary_);
    return static_cast<int>(entry.size());
}

const std::string& modCodeRunLog::pCodeRunLog_ShowAll()
{
    EnsureDay(clock_());
    // Unlike after an Add, an empty diary is not passed to the viewer here.
    if (viewer_ && !diary_.empty()) viewer_(diary_);
    return diary_;
}

std::string modCodeRunLog::pCodeRunLog_GetSummary()
{
    const LocalTime now = clock_();
    EnsureDay(now);
    std::string out = "Code Run Log:\r\n";
    out += " FilePath: " + (folder_ ? folder_() : std::string()) + "\r\n";
    out += " FileName: " + RunLogFileName(user_, now) + "\r\n";
    // A missing file and an empty one both leave startupSize_ at 0, so both report No.
    if (startupSize_ > 0)
        out += " Opened at startup: Yes (" + std::to_string(startupSize_) + " bytes, " + std::to_string(startupLines_)
               + " lines)\r\n";
    else
        out += " Opened at startup: No\r\n";
    out += " Log Adds: " + std::to_string(adds_) + "\r\n";
    out += "\r\n";
    return out;
}

}  // namespace pennix
