/*
 * Builds the auto-complete table of libraries, each with an import line, function lines and the
 * information text under each function, from built-in data or a file, and serves it through
 * modAutoComplete. AutoCompleteReadFile applies the size limits and AutoCompleteParse reads the
 * text line by line. status_ records the table's source or failure (1 built-in, 2 file at startup,
 * 3 file at setup, 4 and 5 errors), which GetStatus turns into text and colour. selected_ is a
 * 1-based library number, pending_ holds the library to show when the delay timer fires, and the
 * getters read the selected library or return empty values.
 */
#include "language/modAutoComplete.h"

#include "files/modFileAccess.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace pennix {
namespace {

std::string Trim(std::string_view s)
{
    // Only spaces and tabs count as blanks; other whitespace is kept.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// A case-insensitive search anywhere in the line, so "from x IMPORT y" matches, and so does any
// longer word that contains "import".
bool ContainsImport(std::string_view line)
{
    static constexpr std::string_view kWord = "import";
    if (line.size() < kWord.size()) return false;
    for (std::size_t i = 0; i + kWord.size() <= line.size(); ++i) {
        std::size_t k = 0;
        while (k < kWord.size() && std::tolower(static_cast<unsigned char>(line[i + k])) == kWord[k]) ++k;
        if (k == kWord.size()) return true;
    }
    return false;
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string Counts(const AutoCompleteTable& t)
{
    char buf[96];
    // For 7 lines, 1 library, 3 functions and 5 information lines this gives "  Lines=007  Libs=1
    // Funcs=3  InfoLines=05".
    std::snprintf(buf, sizeof buf, "  Lines=%03d  Libs=%d  Funcs=%d  InfoLines=%02d", t.lines,
                  static_cast<int>(t.libraries.size()), t.funcs, t.infoLines);
    return buf;
}

}  // namespace

const char* AutoCompleteErrorText(AutoCompleteError code) noexcept
{
    switch (code) {
    case AutoCompleteError::None: return "No Errors";
    case AutoCompleteError::FileTooLong: return "File Too Long";
    case AutoCompleteError::FileReadError: return "File Read Error";
    case AutoCompleteError::LibraryNotFound: return "Library Not Found";
    case AutoCompleteError::FunctionNotFound: return "Function Not Found";
    }
    // A value outside the enum falls back to the read-error text.
    return "File Read Error";
}

AutoCompleteTable AutoCompleteParse(std::string_view data)
{
    AutoCompleteTable t;
    bool checked = false;
    // Whether information lines have a function to belong to: not before a library's first stored
    // function, nor after a function line over the limit.
    bool funcOpen = false;
    bool anyFunc = false;
    // Fails with LibraryNotFound when no "[" line was seen yet, otherwise with FunctionNotFound
    // when no function line was stored.
    const auto check = [&]() {
        checked = true;
        if (t.libraries.empty()) t.error = AutoCompleteError::LibraryNotFound;
        else if (!anyFunc) t.error = AutoCompleteError::FunctionNotFound;
    };

    std::size_t pos = 0;
    while (pos < data.size()) {
        std::size_t end = pos;
        while (end < data.size() && data[end] != '\r' && data[end] != '\n') ++end;
        std::string_view line = data.substr(pos, end - pos);
        // One line end: CR LF, CR or LF.
        pos = end;
        if (pos < data.size()) {
            // "\r\n" counts as one line end and "\n\r" as two. Text after the last end still
            // counts as a line, but a trailing end adds no empty line, e.g. "a\r\nb" and
            // "a\r\nb\r\n" both give 2 lines.
            if (data[pos] == '\r' && pos + 1 < data.size() && data[pos + 1] == '\n') ++pos;
            ++pos;
        }
        ++t.lines;
        // The cut comes before any test, so the markers and "import" are only seen within the
        // first kAutoCompleteLineMax characters.
        if (line.size() > static_cast<std::size_t>(kAutoCompleteLineMax)) line = line.substr(0, kAutoCompleteLineMax);

        if (!line.empty()) {
            if (line.front() == '[') {
                // A library header past the limit ends the parse; everything after it is dropped.
                if (static_cast<int>(t.libraries.size()) >= kAutoCompleteLibsMax) break;
                std::string abbr;
                // Every bracket is removed, not only the outer pair, then blanks are trimmed: "[
                // ma]th ]" gives "math".
                for (char c : line)
                    if (c != '[' && c != ']') abbr.push_back(c);
                t.libraries.push_back({Trim(abbr), {}, {}, {}});
                funcOpen = false;
            } else if (!t.libraries.empty()) {
                AutoCompleteLibrary& lib = t.libraries.back();
                // The import test comes first, so a "." line or an information line that contains
                // "import" replaces the import line; the last such line wins.
                if (ContainsImport(line)) {
                    lib.importLine = std::string(line);
                } else if (line.front() == '.') {
                    // A function past the limit sets funcOpen false, so its information lines are
                    // dropped as well.
                    funcOpen = static_cast<int>(lib.funcLines.size()) < kAutoCompleteFuncsMax;
                    if (funcOpen) {
                        lib.funcLines.emplace_back(line);
                        lib.infos.emplace_back();
                        ++t.funcs;
                        anyFunc = true;
                    }
                } else if (funcOpen) {
                    std::string& info = lib.infos.back();
                    // Several information lines are joined with "\r\n".
                    if (!info.empty()) info += "\r\n";
                    info += line;
                    ++t.infoLines;
                }
            }
        }
        // The check runs once, after the tenth line (blank lines included), so a file whose first
        // 10 lines hold no library or no function is rejected early; shorter files are checked at
        // the end.
        if (!checked && t.lines == 10) {
            check();
            if (t.error != AutoCompleteError::None) return t;
        }
    }
    if (!checked) check();
    return t;
}

AutoCompleteError AutoCompleteReadFile(const std::string& path, std::string& data)
{
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(path, ec);
    // A missing path, a status error or anything but a regular file is a read error.
    if (ec || !std::filesystem::is_regular_file(st)) return AutoCompleteError::FileReadError;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return AutoCompleteError::FileReadError;
    if (size > static_cast<std::uintmax_t>(kAutoCompleteFileMax)) return AutoCompleteError::FileTooLong;
    ByteBuffer bytes;
    // FileReadAll refuses empty and non-regular files (a path swapped for a FIFO is never opened).
    const std::int64_t got = FileReadAll(path, bytes);
    // The data length is taken as got - 1, so a result of 1 or less means no data.
    if (got <= 1) return AutoCompleteError::FileReadError;
    // The file may have grown since the size check.
    if (got - 1 > kAutoCompleteFileMax) return AutoCompleteError::FileTooLong;
    data.assign(reinterpret_cast<const char*>(bytes.data()), static_cast<std::size_t>(got - 1));
    return AutoCompleteError::None;
}

std::string AutoCompleteFuncName(const std::string& funcLine)
{
    // Strings shorter than two characters give an empty name; the first character is always
    // skipped.
    if (funcLine.size() < 2) return {};
    const std::size_t stop = funcLine.find_first_of(" (", 1);
    if (stop == std::string::npos) return funcLine.substr(1);
    return funcLine.substr(1, stop);
}

// ---- modAutoComplete ----

void modAutoComplete::pAutoComplete_Startup()
{
    selected_ = 0;
    // The built-in data is used when the file option is off or its path is blank; the built-in
    // table is not checked for errors.
    if (!settings_.UseFile || Trim(settings_.File).empty()) {
        table_ = AutoCompleteParse(AutoCompleteBuiltInData());
        status_ = 1;
        statusError_ = AutoCompleteError::None;
        return;
    }
    std::string data;
    AutoCompleteError error = AutoCompleteReadFile(Trim(settings_.File), data);
    AutoCompleteTable parsed;
    if (error == AutoCompleteError::None) {
        parsed = AutoCompleteParse(data);
        error = parsed.error;
    }
    if (error != AutoCompleteError::None) {
        // A failed startup file leaves an empty table, so the getters return nothing.
        table_ = AutoCompleteTable{};
        status_ = 4;
        statusError_ = error;
        return;
    }
    table_ = std::move(parsed);
    status_ = 2;
    statusError_ = AutoCompleteError::None;
}

int modAutoComplete::pAutoComplete_LoadFile(const std::string& path)
{
    std::string data;
    const AutoCompleteError readError = AutoCompleteReadFile(path, data);
    // Any read or parse failure keeps the current table and only records status 5; read errors
    // return -1 and parse errors return 0, the same as success.
    if (readError != AutoCompleteError::None) {
        status_ = 5;
        statusError_ = readError;
        return -1;
    }
    AutoCompleteTable parsed = AutoCompleteParse(data);
    if (parsed.error != AutoCompleteError::None) {
        status_ = 5;
        statusError_ = parsed.error;
        return 0;
    }
    // The timer and lists are dropped before the table is replaced, since they refer to the old
    // libraries.
    pAutoComplete_TimerStop();
    pAutoComplete_CloseAll();
    table_ = std::move(parsed);
    selected_ = 0;
    status_ = 3;
    statusError_ = AutoCompleteError::None;
    return 0;
}

AutoCompleteStatus modAutoComplete::pAutoComplete_GetStatus() const
{
    switch (status_) {
    case 1: return {"Embedded Data Used" + Counts(table_), kAutoCompleteGreen};
    case 2: return {"File Read At Startup" + Counts(table_), kAutoCompleteGreen};
    case 3: return {"File Read At Setup" + Counts(table_), kAutoCompleteGreen};
    case 4: return {std::string("File Errors At Startup  ") + AutoCompleteErrorText(statusError_), kAutoCompleteDarkRed};
    case 5: return {std::string("File Errors At Setup  ") + AutoCompleteErrorText(statusError_), kAutoCompleteDarkRed};
    default: return {"None", 0x000000};
    }
}

int modAutoComplete::pAutoComplete_FindLibrary(const std::string& word)
{
    std::string w = Trim(word);
    if (w.empty()) return -1;
    const std::size_t dot = w.find('.');
    // Text from the first dot on is cut unless the dot comes first, e.g. "Math.sq" searches for
    // "Math".
    if (dot != std::string::npos && dot > 0) w.resize(dot);
    int found = 0;
    for (std::size_t i = 0; i < table_.libraries.size(); ++i) {
        // Case is ignored and a later match overwrites an earlier one, so the last library with
        // that abbreviation wins.
        if (SameIgnoringCase(w, table_.libraries[i].abbreviation)) found = static_cast<int>(i) + 1;
    }
    // No match returns 0 and leaves selected_ as it was; a blank word returns -1.
    if (found > 0) selected_ = found;
    return found;
}

int modAutoComplete::DelayMs() const noexcept
{
    const int delay = std::clamp(settings_.Delay, 0, 10);
    // Delay is clamped to 0..10; 0 gives 50 ms, otherwise 200 ms per step, e.g. 3 gives 600 ms and
    // 10 gives 2000 ms.
    return delay == 0 ? 50 : delay * 200;
}

void modAutoComplete::pAutoComplete_TimerStart(int x, int y)
{
    pAutoComplete_RememberPos(x, y);
    // The library is captured now, so a later FindLibrary does not change what this timer shows.
    pending_ = selected_;
    if (windows_ != nullptr) windows_->AutoCompleteTimerSet(DelayMs());
}

void modAutoComplete::pAutoComplete_TimerStop()
{
    // Clearing pending_ makes a tick that still arrives show nothing.
    pending_ = 0;
    if (windows_ != nullptr) windows_->AutoCompleteTimerSet(0);
}

void modAutoComplete::pAutoComplete_TimerFired()
{
    // pending_ is read before TimerStop clears it.
    const int library = pending_;
    pAutoComplete_TimerStop();
    if (library > 0) pAutoComplete_ShowAt(x_, y_, library);
}

void modAutoComplete::pAutoComplete_ShowAt(int x, int y, int library)
{
    // Library numbers are 1-based; 0 or any number past the table is ignored and leaves selected_
    // unchanged.
    if (library < 1 || library > static_cast<int>(table_.libraries.size())) return;
    selected_ = library;
    pAutoComplete_RememberPos(x, y);
    if (windows_ != nullptr) windows_->AutoCompleteShowList(x, y);
}

void modAutoComplete::pAutoComplete_ShowRemembered()
{
    pAutoComplete_ShowAt(x_, y_, selected_);
}

void modAutoComplete::pAutoComplete_CloseAll()
{
    if (windows_ != nullptr) windows_->AutoCompleteCloseAll();
}

const AutoCompleteLibrary* modAutoComplete::Selected() const noexcept
{
    // selected_ of 0 (none) or a number outside the current table gives no library.
    if (selected_ < 1 || selected_ > static_cast<int>(table_.libraries.size())) return nullptr;
    return &table_.libraries[static_cast<std::size_t>(selected_ - 1)];
}

std::string modAutoComplete::pAutoComplete_GetImportLine() const
{
    const AutoCompleteLibrary* lib = Selected();
    return lib ? lib->importLine : std::string();
}

int modAutoComplete::pAutoComplete_GetFuncCount() const
{
    const AutoCompleteLibrary* lib = Selected();
    return lib ? static_cast<int>(lib->funcLines.size()) : 0;
}

std::string modAutoComplete::pAutoComplete_GetFuncLine(int index, bool nameOnly) const
{
    const AutoCompleteLibrary* lib = Selected();
    if (lib == nullptr || index < 0 || index >= static_cast<int>(lib->funcLines.size())) return {};
    const std::string& line = lib->funcLines[static_cast<std::size_t>(index)];
    return nameOnly ? AutoCompleteFuncName(line) : line;
}

std::string modAutoComplete::pAutoComplete_GetFuncInfo(int index) const
{
    const AutoCompleteLibrary* lib = Selected();
    // infos runs parallel to funcLines, so a function's index also picks its information text.
    if (lib == nullptr || index < 0 || index >= static_cast<int>(lib->infos.size())) return {};
    return lib->infos[static_cast<std::size_t>(index)];
}

}  // namespace pennix
