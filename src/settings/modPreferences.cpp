/*
 * Turns typed text into checked setting values, builds the status texts for the interpreter and
 * projects folder, maps each control index to a Settings field and its section flag, splits frames
 * into pages and asks an interpreter for its version through a child process. modPreferences
 * gathers section flags in waiting_ and writes each through the writer when the save timer fires.
 * Period and key-code edits wait in pending_ until the check timer, which stores them and adds
 * [Keep Awake] to the waiting set. Text boxes and the interpreter path are written at once
 * instead. PrefsVersionQuery needs pStart first, then pPoll until it returns true.
 */
#include "settings/modPreferences.h"

#include "settings/modIniFileJX.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

namespace pennix {
namespace {

constexpr int kPeriodDefault = 60;
constexpr int kPeriodMin = 10;
constexpr int kPeriodMax = 120;
// Key code used whenever the typed key-code text cannot be read.
constexpr unsigned kKeyCodeDefault = 0x91;

// Strips spaces, tabs, CR and LF from both ends only; an all-blank text gives an empty string.
std::string Trim(const std::string& text)
{
    const auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && blank(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && blank(static_cast<unsigned char>(text[e - 1]))) --e;
    return text.substr(b, e - b);
}

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    std::size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        // Each text character is lower-cased before comparing, so the prefix must be given in
        // lower case; a text shorter than the prefix fails.
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

std::string Hex(unsigned value)
{
    char buffer[16];
    // Upper-case digits with no leading zeros: 255 gives "0xFF", 0 gives "0x0".
    std::snprintf(buffer, sizeof buffer, "0x%X", value);
    return buffer;
}

}  // namespace

int PrefsPeriodFromText(const std::string& text)
{
    const std::string t = Trim(text);
    std::size_t i = 0;
    bool negative = false;
    // At most one sign is taken; a bare "+" or "-" falls to the default on the next line.
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    if (i == t.size()) return kPeriodDefault;
    long long value = 0;
    for (; i < t.size(); ++i) {
        // Any non-digit, as in "12a" or "1.5", gives the default 60 rather than a partial number.
        if (!std::isdigit(static_cast<unsigned char>(t[i]))) return kPeriodDefault;
        // A number too long to hold still clamps, it is not "not a number".
        value = std::min<long long>(value * 10 + (t[i] - '0'), 1000000);
    }
    if (negative) value = -value;
    // Examples: "-5" becomes -5 and clamps to 10; "999999999999" stops at 1000000 and clamps to
    // 120; " 45 " gives 45.
    return static_cast<int>(std::clamp<long long>(value, kPeriodMin, kPeriodMax));
}

std::string PrefsKeyCodeFromText(const std::string& text)
{
    std::string t = Trim(text);
    // The length is checked before the prefix is dropped, so "0x" plus 8 digits passes but any
    // 11-character text does not.
    if (t.empty() || t.size() > 10) return Hex(kKeyCodeDefault);
    // "0x" is tried before "h" and "#", and only one prefix is ever removed.
    if (StartsWithNoCase(t, "0x"))
        t.erase(0, 2);
    else if (StartsWithNoCase(t, "h") || t[0] == '#')
        t.erase(0, 1);
    // A prefix alone, such as "0x" or "#", leaves nothing to read and gives the default.
    if (t.empty()) return Hex(kKeyCodeDefault);
    unsigned long long value = 0;
    for (char c : t) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return Hex(kKeyCodeDefault);
        // Letter digits map from 10 up, so 'B' or 'b' gives 11.
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        value = value * 16 + static_cast<unsigned>(digit);  // at most 10 digits: fits 64 bits
    }
    // Example: "1FF" reads as 511 and clamps to 255, giving "0xFF"; "0A" gives "0xA".
    return Hex(static_cast<unsigned>(std::min<unsigned long long>(value, 255)));
}

std::string PrefsUpdatedText(int hour, int minute, int second)
{
    hour = std::clamp(hour, 0, 23);
    minute = std::clamp(minute, 0, 59);
    second = std::clamp(second, 0, 59);
    // Hour 0 shows as 12 A, 12 as 12 P and 13 as 1 P.
    const int h12 = hour % 12 == 0 ? 12 : hour % 12;
    char buffer[32];
    // Example: (13, 5, 9) gives "Updated 01:05:09P".
    std::snprintf(buffer, sizeof buffer, "Updated %02d:%02d:%02d%c", h12, minute, second, hour >= 12 ? 'P' : 'A');
    return buffer;
}

bool PrefsInterpreterExists(const std::string& path)
{
    struct stat st {};
    // stat follows links, so a link to a regular file counts; the empty check comes first so stat
    // never sees "".
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

PrefsStatus PrefsInterpreterStatus(const std::string& path, const std::string& version)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {"Not Found", kPrefsRed};
    std::tm local{};
    const std::time_t mtime = st.st_mtime;
    localtime_r(&mtime, &local);
    char date[32];  // wide enough for any int the format could print
    // tm_mon counts from 0, hence the +1; tm_year counts from 1900, and %100 keeps two digits.
    std::snprintf(date, sizeof date, "%02d/%02d/%02d", local.tm_mon + 1, local.tm_mday, local.tm_year % 100);
    const std::size_t slash = path.find_last_of('/');
    // With no "/" the whole path is the name.
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return {name + "  Ver:" + version + "  Date:" + date + "  Size:" + std::to_string(st.st_size), kPrefsGreen};
}

PrefsStatus PrefsProjectsStatus(const std::string& path)
{
    // An empty path means the default folder and is shown green without touching the file system.
    if (path.empty()) return {"Using \\Projects", kPrefsGreen};
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return {"Valid Path", kPrefsGreen};
    return {"Invalid Path", kPrefsRed};
}

int PrefsCheckInterpreterPath(const std::string& text, std::string* reason)
{
    const std::string path = Trim(text);
    // Stores the reason only when a pointer was given, and always yields -1.
    const auto fail = [reason](const char* why) {
        if (reason != nullptr) *reason = why;
        return -1;
    };
    if (path.empty()) return fail("Type the full path of an interpreter");
    struct stat st {};
    // The order of the checks decides which reason is reported: missing, then not a regular file,
    // then not executable.
    if (::stat(path.c_str(), &st) != 0) return fail("No such file");
    if (!S_ISREG(st.st_mode)) return fail("Not a file");
    if (::access(path.c_str(), X_OK) != 0) return fail("Not an executable file");
    return 0;
}

std::string PrefsVersionFromOutput(const std::string& output)
{
    static const std::string kTag = "Python ";
    // Every occurrence of the tag is tried in turn, so a malformed first match does not hide a
    // later good one.
    for (std::size_t at = output.find(kTag); at != std::string::npos; at = output.find(kTag, at + 1)) {
        std::size_t i = at + kTag.size();
        const std::size_t start = i;
        int dots = 0;
        bool digitSeen = false;
        while (i < output.size()) {
            const unsigned char c = static_cast<unsigned char>(output[i]);
            if (std::isdigit(c)) {
                digitSeen = true;
            } else if (c == '.' && digitSeen && dots < 2) {
                ++dots;
                digitSeen = false;
            } else {
                break;
            }
            ++i;
        }
        if (dots == 2 && digitSeen) return output.substr(start, i - start);
    }
    return {};
}

bool* PrefsCheckField(Settings& s, int index, std::uint32_t* section)
{
    struct Entry {
        bool* field;
        std::uint32_t section;
    };
    // The lambda is called at once and picks a pointer into `s`, valid for as long as `s` lives.
    const Entry entry = [&]() -> Entry {
        switch (index) {
        case 0: return {&s.Editor.AutoEnclosure, kSecEditor};
        case 1: return {&s.Editor.AutoQuote, kSecEditor};
        case 2: return {&s.Editor.AutoIndent, kSecEditor};
        case 3: return {&s.AutoComplete.Enabled, kSecAutoComplete};
        case 4: return {&s.AutoComplete.UseFile, kSecAutoComplete};
        case 5: return {&s.CircuitPython.Enabled, 0};  // shown, never stored
        case 6: return {&s.Editor.MultiLineComment, kSecEditor};
        case 7: return {&s.AutoSave.SaveOnRun, kSecAutoSave};
        case 8: return {&s.SuperAdvancedFeature.HealthShow, kSecSuperAdvancedFeature};
        case 9: return {&s.SuperAdvancedFeature.VictoryShow, kSecSuperAdvancedFeature};
        case 10: return {&s.AutoClose.Enabled, kSecAutoClose};
        case 11: return {&s.Sound.Startup, kSecSound};
        case 12: return {&s.Sound.Error, kSecSound};
        case 13: return {&s.Sound.Victory, kSecSound};
        case 14: return {&s.KeepAwake.Enabled, kSecKeepAwake};
        case 15: return {&s.Editor.LineHighlighing, kSecEditor};
        // An unknown index gives a null field and section 0.
        default: return {nullptr, 0};
        }
    }();
    if (section != nullptr) *section = entry.section;
    return entry.field;
}

namespace {

// Lists whose row is the setting itself: the field, the number of rows and the section.
struct ListEntry {
    std::int32_t* field;
    int rows;
    std::uint32_t section;
};

// The row count bounds both the row shown and the row stored, so both functions agree on the valid
// range.
ListEntry ListFor(Settings& s, int index)
{
    switch (index) {
    case 0: return {&s.SuperAdvancedFeature.Inactivity, 7, kSecSuperAdvancedFeature};
    case 1: return {&s.SuperAdvancedFeature.Mode, 3, kSecSuperAdvancedFeature};
    case 2: return {&s.Editor.TabExpand, 4, kSecEditor};  // row + 1
    case 3: return {&s.Editor.ErrorHandling, 2, kSecEditor};
    case 4: return {&s.Sound.Mode, 3, kSecSound};
    case 5: return {&s.CircuitPython.Baud, 2, kSecCircuitPython};  // 9600 or 115200
    case 6: return {&s.AutoComplete.Delay, 11, kSecAutoComplete};
    case 7: return {&s.Editor.ScrollStyle, 2, kSecEditor};
    case 8: return {&s.AutoSave.TimedSave, 4, kSecAutoSave};
    case 9: return {&s.IDEMode.Default, 4, kSecIDEMode};
    default: return {nullptr, 0, 0};
    }
}

}  // namespace

int PrefsListRow(const Settings& settings, int index)
{
    // The field is only read here, never written.
    const ListEntry entry = ListFor(const_cast<Settings&>(settings), index);
    if (entry.field == nullptr) return -1;
    int row = *entry.field;
    // Tab Expand stores row + 1, so a stored 1 is row 0 and 4 is row 3.
    if (index == 2) row -= 1;
    // Baud is mapped by value; any other baud gives no row.
    if (index == 5) row = *entry.field == 9600 ? 0 : *entry.field == 115200 ? 1 : -1;
    // A stored value outside 0..rows-1, e.g. Inactivity 7 with 7 rows, selects nothing.
    return row >= 0 && row < entry.rows ? row : -1;
}

std::uint32_t PrefsListStore(Settings& settings, int index, int row)
{
    const ListEntry entry = ListFor(settings, index);
    // Returning 0 tells the caller there is no section to add to the waiting set.
    if (entry.field == nullptr || row < 0 || row >= entry.rows) return 0;
    int value = row;
    if (index == 2) value = row + 1;
    if (index == 5) value = row == 0 ? 9600 : 115200;
    *entry.field = value;
    return entry.section;
}

std::string* PrefsTextField(Settings& s, int index, std::uint32_t* section)
{
    std::string* field = nullptr;
    std::uint32_t flag = 0;
    switch (index) {
    case 1: field = &s.General.OptionsOveride; flag = kSecGeneral; break;
    case 2: field = &s.CircuitPython.Drive; flag = kSecCircuitPython; break;
    case 3: field = &s.AutoComplete.File; flag = kSecAutoComplete; break;
    case 4: field = &s.Projects.Path; flag = kSecProjects; break;
    case 5: field = &s.AutoClose.WindowName; flag = kSecAutoClose; break;
    default: break;
    }
    if (section != nullptr) *section = flag;
    return field;
}

std::vector<int> PrefsPages(const std::vector<int>& heights, int gap, int available)
{
    std::vector<int> pages(heights.size(), -1);
    int page = 0;
    int used = 0;  // pixels taken on the current page
    for (std::size_t i = 0; i < heights.size(); ++i) {
        // Hidden frames keep page -1 and take neither height nor gap.
        if (heights[i] <= 0) continue;
        // The first frame on a page needs no gap above it.
        const int need = used == 0 ? heights[i] : used + gap + heights[i];
        // used > 0 keeps a frame taller than a page on the empty page it starts. Example: heights
        // {100, 100, 300}, gap 10, available 250 give {0, 0, 1}, since 210 fits but 520 does not.
        if (used > 0 && need > available) {
            ++page;
            used = heights[i];
        } else {
            used = need;
        }
        pages[i] = page;
    }
    return pages;
}

// ---- PrefsVersionQuery ----

PrefsVersionQuery::PrefsVersionQuery(ChildProcessFactory makeChild) : makeChild_(std::move(makeChild)) {}

// Destroying the query ends any running child.
PrefsVersionQuery::~PrefsVersionQuery() { pCancel(); }

void PrefsVersionQuery::pCancel()
{
    // Kill comes before reset so the child is ended, not just let go.
    if (child_) child_->Kill();
    child_.reset();
}

int PrefsVersionQuery::pStart(const std::string& path)
{
    // Any earlier child is ended and all state cleared; path_ is set even when no child starts.
    pCancel();
    path_ = path;
    output_.clear();
    version_.clear();
    elapsedMs_ = 0;
    // Without a factory or with a path that fails the check, no child runs and running() is false.
    if (!makeChild_ || PrefsCheckInterpreterPath(path, nullptr) != 0) return 0;
    child_ = makeChild_();
    // A child that is missing or fails to start is dropped and the call returns 0.
    if (!child_ || child_->Start(path, {"--version"}, ChildStdin::DevNull) != 0) {
        child_.reset();
        return 0;
    }
    return 1;
}

bool PrefsVersionQuery::pPoll(int elapsedMs)
{
    if (!child_) return false;
    // Negative elapsed times are ignored, so the total only grows.
    elapsedMs_ += std::max(elapsedMs, 0);
    // A chatty or broken interpreter must not fill memory: the version is in the first bytes.
    constexpr std::size_t kKeep = 4096;
    bool open = false;
    // Both streams are read, since the version may come on either.
    for (ChildStream stream : {ChildStream::Stdout, ChildStream::Stderr}) {
        std::string chunk;
        const std::int64_t got = child_->Read(stream, chunk, 4096);
        // Only a non-negative Read result marks the child as still open.
        if (got >= 0) open = true;
        if (output_.size() < kKeep) output_ += chunk.substr(0, kKeep - output_.size());
    }
    // The version is parsed again each poll over all kept output, so an answer split across polls
    // is still found.
    version_ = PrefsVersionFromOutput(output_);
    const bool exited = child_->Exited();
    // Finishes when a version is found, when no stream is open and the child has exited, or at
    // kLimitMs.
    if (!version_.empty() || (!open && exited) || elapsedMs_ >= kLimitMs) {
        pCancel();  // the whole group goes, whatever it started
        return true;
    }
    return false;
}

// ---- modPreferences ----

modPreferences::modPreferences(Settings& settings, SectionWriter writer)
    : settings_(settings), writer_(std::move(writer))
{
}

int modPreferences::pSaveTimerFired()
{
    // A section is counted even when there is no writer.
    int written = 0;
    // Only bits 0..29 are scanned; any higher bit is cleared below without being written.
    for (int bit = 0; bit < 30; ++bit) {
        const std::uint32_t flag = 1u << bit;
        if ((waiting_ & flag) == 0) continue;
        if (writer_) writer_(flag);
        ++written;
    }
    waiting_ = 0;
    return written;
}

void modPreferences::pTextCheckArm(TextCheck which, const std::string& text)
{
    // A keystroke in the other box first settles the one still waiting.
    if (pending_ != TextCheck::None && pending_ != which) pCheckTimerFired();
    // Arming the same box again just replaces the waiting text.
    pending_ = which;
    pendingText_ = text;
}

std::string modPreferences::pCheckTimerFired()
{
    const TextCheck which = pending_;
    // Cleared first, so a second call without a new arm returns "".
    pending_ = TextCheck::None;
    std::string shown;
    if (which == TextCheck::Period) {
        settings_.KeepAwake.Period = PrefsPeriodFromText(pendingText_);
        // The shown text is the clamped value: "5" puts back "10".
        shown = std::to_string(settings_.KeepAwake.Period);
    } else if (which == TextCheck::KeyCode) {
        settings_.KeepAwake.KeyCode = PrefsKeyCodeFromText(pendingText_);
        shown = settings_.KeepAwake.KeyCode;
    } else {
        return {};
    }
    pendingText_.clear();
    // [Keep Awake] is written at the next save timer, not here.
    waiting_ |= kSecKeepAwake;
    return shown;
}

std::uint32_t modPreferences::pTextChanged(int index, const std::string& text)
{
    std::uint32_t section = 0;
    std::string* field = PrefsTextField(settings_, index, &section);
    if (field == nullptr) return 0;
    *field = Trim(text);
    if (writer_) writer_(section);
    return section;
}

int modPreferences::pInterpreterPathEntered(const std::string& text, std::string* reason)
{
    if (PrefsCheckInterpreterPath(text, reason) != 0) return -1;
    // On success the trimmed path is stored; on failure nothing was changed.
    settings_.General.PythonPath = Trim(text);
    if (writer_) writer_(kSecGeneral);
    return 0;
}

}  // namespace pennix
