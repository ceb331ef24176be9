#pragma once
// Auto-complete's data and rules: the library table (built in, or parsed from a library file), the
// data source status the Preferences window shows, the library lookup behind the editor's period
// trigger and right-click, and the pending pop-up's delay. The list windows are the main window's;
// this module reaches them through AutoCompleteWindows.
//
// Library text (8-bit): CR, LF and CR LF each end a line; a last line without an end counts too;
// only the first 100 characters of a line count; blank lines are skipped (but counted).
//   "[abbr]"            begins a library (at most 16; a 17th ends the parse)
//   a line with "import" (any case)   the library's import line (a later one replaces it)
//   ".call(x)  text"    a function line (at most 32 per library; later ones and their lines dropped)
//   any other line      an information line of the library's last stored function (dropped when
//                       there is none); consecutive ones are joined with CR LF
// The first ten lines (blank ones counted), or the whole text when it is shorter, must hold a
// library and a function line, else the parse fails with 3 "Library Not Found" or 4 "Function Not
// Found". A failed parse never replaces the table in use.

#include "settings/SettingsRecord.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pennix {

inline constexpr int kAutoCompleteLibsMax = 16;
inline constexpr int kAutoCompleteFuncsMax = 32;
inline constexpr int kAutoCompleteLineMax = 100;
inline constexpr std::int64_t kAutoCompleteFileMax = 100000;

// Parse and read results; the numbers are the status texts' codes.
enum class AutoCompleteError { None = 0, FileTooLong = 1, FileReadError = 2, LibraryNotFound = 3, FunctionNotFound = 4 };

// "No Errors", "File Too Long", "File Read Error", "Library Not Found", "Function Not Found".
const char* AutoCompleteErrorText(AutoCompleteError code) noexcept;

struct AutoCompleteLibrary {
    std::string abbreviation;           // trimmed, without "[" and "]"
    std::string importLine;             // "" when the library has none
    std::vector<std::string> funcLines; // as written, at most 32
    std::vector<std::string> infos;     // one per function line, lines joined with CR LF
};

struct AutoCompleteTable {
    std::vector<AutoCompleteLibrary> libraries;
    int lines = 0;      // lines read (blank ones too) until the parse ended
    int funcs = 0;      // stored function lines
    int infoLines = 0;  // stored information lines
    AutoCompleteError error = AutoCompleteError::None;
};

// Parses library text. Never fails on bad input: NUL and other bytes are text like any other.
AutoCompleteTable AutoCompleteParse(std::string_view data);

// The built-in data: 147 lines, each followed by CR (six libraries).
const std::string& AutoCompleteBuiltInData();

// Reads a library file into `data`. FileTooLong for a regular file over 100000 bytes; FileReadError
// for a missing, empty or unreadable file and for anything that is not a regular file (folders,
// FIFOs and devices are never opened).
AutoCompleteError AutoCompleteReadFile(const std::string& path, std::string& data);

// The name a function line inserts: from after its "." through the first space or "(", whichever
// comes first, that character included; without either, everything after the ".".
// ".sin(x)  sine" -> "sin(", ".pi   returns PI" -> "pi ", ".show()" -> "show(".
std::string AutoCompleteFuncName(const std::string& funcLine);

// Data source status: 0 none, 1 built in, 2 file at start-up, 3 file at setup, 4 file errors at
// start-up, 5 file errors at setup.
struct AutoCompleteStatus {
    std::string text;
    std::uint32_t colour = 0;  // 0xRRGGBB
};
inline constexpr std::uint32_t kAutoCompleteGreen = 0x00A000;
inline constexpr std::uint32_t kAutoCompleteDarkRed = 0xA00000;

// The windows the module opens; the main window implements them. Positions are pixels of the
// editor view's surface; the windows appear 10 pixels below.
class AutoCompleteWindows {
public:
    virtual ~AutoCompleteWindows() = default;
    // Starts the pop-up delay timer with this interval, or stops it for 0.
    virtual void AutoCompleteTimerSet(int intervalMs) = 0;
    // Shows the list window of the selected library at surface pixel (x, y).
    virtual void AutoCompleteShowList(int x, int y) = 0;
    // Closes the list and information windows when they are shown.
    virtual void AutoCompleteCloseAll() = 0;
};

class modAutoComplete {
public:
    explicit modAutoComplete(const AutoCompleteSettings& settings) : settings_(settings) {}

    // The windows (null: none); must outlive their use here.
    void setWindows(AutoCompleteWindows* windows) noexcept { windows_ = windows; }

    // Start-up: the built-in data unless `UseFile` is on and `File` names something; a file that
    // cannot be read or parsed leaves no libraries at all (status 4).
    void pAutoComplete_Startup();
    // The Preferences window's file choice: a failed read (returns -1) or parse keeps the data in
    // use and sets status 5; a good file replaces it and sets status 3. Returns 0 after a read.
    int pAutoComplete_LoadFile(const std::string& path);

    int status() const noexcept { return status_; }
    AutoCompleteStatus pAutoComplete_GetStatus() const;
    const AutoCompleteTable& table() const noexcept { return table_; }

    // Selects the library the word names (trimmed, cut before a "." that is not its first
    // character, any letter case; the last match wins). Returns its 1-based number, 0 for none (the
    // selection is kept), -1 for an empty word.
    int pAutoComplete_FindLibrary(const std::string& word);
    int selected() const noexcept { return selected_; }

    // The pop-up delay: remembers (x, y) and starts the timer (Delay x 200 ms, 50 ms for Delay 0).
    void pAutoComplete_TimerStart(int x, int y);
    // Stops a pending pop-up.
    void pAutoComplete_TimerStop();
    bool timerPending() const noexcept { return pending_ != 0; }
    // The delay ran out: the library selected at TimerStart opens at the remembered position.
    void pAutoComplete_TimerFired();
    // Selects library `library` (1-based) and shows the list at (x, y).
    void pAutoComplete_ShowAt(int x, int y, int library);
    void pAutoComplete_ShowRemembered();
    void pAutoComplete_RememberPos(int x, int y) noexcept
    {
        x_ = x;
        y_ = y;
    }
    int rememberedX() const noexcept { return x_; }
    int rememberedY() const noexcept { return y_; }
    void pAutoComplete_CloseAll();

    // The selected library; "" and 0 without one, "" for an index out of range.
    std::string pAutoComplete_GetImportLine() const;
    int pAutoComplete_GetFuncCount() const;
    std::string pAutoComplete_GetFuncLine(int index, bool nameOnly) const;
    std::string pAutoComplete_GetFuncInfo(int index) const;

    // The delay in milliseconds for the current `Delay` setting.
    int DelayMs() const noexcept;

private:
    const AutoCompleteLibrary* Selected() const noexcept;

    const AutoCompleteSettings& settings_;
    AutoCompleteWindows* windows_ = nullptr;
    AutoCompleteTable table_;
    int status_ = 0;
    AutoCompleteError statusError_ = AutoCompleteError::None;
    int selected_ = 0;
    int pending_ = 0;  // the library a running delay will open (0: none pending)
    int x_ = 0;
    int y_ = 0;
};

}  // namespace pennix
