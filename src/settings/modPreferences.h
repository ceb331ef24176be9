#pragma once
// What the Preferences window decides without a screen: the period and key-code checks, the status
// texts, the "Updated" stamp, which setting each check box, list and text box edits, the waiting
// set of sections and the pending text check, and the interpreter's version query. The window turns
// events into calls here; its two 2-second timers call pSaveTimerFired and pCheckTimerFired.
// Every write goes through the writer given at construction (the session's settings writer).

#include "platform/ChildProcess.h"
#include "settings/SettingsRecord.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pennix {

// ---- value checks ----

// [Keep Awake] Period from the typed text: blanks around are ignored; an optional sign and decimal
// digits are a number (clamped to 10..120, however large); anything else, empty included, gives 60.
int PrefsPeriodFromText(const std::string& text);
// [Keep Awake] KeyCode from the typed text: trimmed, 1 to 10 characters, a leading "0x" (either
// case), "h" (either case) or "#" dropped, the rest read as hexadecimal and clamped to 0..255;
// anything unreadable (empty rest, other characters, too long) gives 0x91. The result is "0x"
// and the value in upper-case digits without leading zeros ("0xFF", "0xA", "0x0").
std::string PrefsKeyCodeFromText(const std::string& text);
// "Updated hh:mm:ssA" or "...P" (P from noon on), the hour on the 12-hour clock (0 and 12 show
// as 12). Out-of-range fields are shown clamped to their range.
std::string PrefsUpdatedText(int hour, int minute, int second);

// ---- status texts ----

constexpr std::uint32_t kPrefsGreen = 0x00A000;
constexpr std::uint32_t kPrefsRed = 0xFF0000;

struct PrefsStatus {
    std::string text;
    std::uint32_t colour = kPrefsRed;  // 0xRRGGBB
    bool operator==(const PrefsStatus&) const = default;
};

// Whether `path` names a regular file after following links (a folder, a FIFO, a dangling link or
// an empty text do not).
bool PrefsInterpreterExists(const std::string& path);
// The interpreter box status: for an existing file its name (after the last "/"), "  Ver:" and
// `version` (may be empty while it is being asked), "  Date:" and its modification date as
// MM/dd/yy in local time, "  Size:" and its size in bytes, green; otherwise "Not Found", red.
PrefsStatus PrefsInterpreterStatus(const std::string& path, const std::string& version);
// The projects folder status: "Using \Projects" green when `path` is empty, "Valid Path" green
// when it names a folder, "Invalid Path" red otherwise.
PrefsStatus PrefsProjectsStatus(const std::string& path);
// A typed interpreter path: 0 when it (trimmed) names an executable regular file after following
// links; -1 otherwise, with the reason for the status line in `reason`.
int PrefsCheckInterpreterPath(const std::string& text, std::string* reason);
// "X.Y.Z" from "Python X.Y.Z" anywhere in an interpreter's --version output; "" when absent.
std::string PrefsVersionFromOutput(const std::string& output);

// ---- which setting each control edits ----

// Check boxes by index (chkValue): 0..4, 6..13, 15 and 14 (Keep Awake Enabled) edit a yes/no
// setting; 5 only shows [Circuit Python] Enabled. Returns the field and its section flag, or null
// for an index that edits nothing.
bool* PrefsCheckField(Settings& settings, int index, std::uint32_t* section);
// Lists by index (cboValue 0..9): the row to select for the current setting, -1 for none (a value
// with no row, e.g. Inactivity 7 or a Baud other than 9600 and 115200). -1 for an unknown list.
int PrefsListRow(const Settings& settings, int index);
// Stores the chosen row of list `index` (list index, index + 1 for Tab Expand, 9600 or 115200 for
// Baud) and returns its section flag; 0 when the index or row is out of range (nothing stored).
std::uint32_t PrefsListStore(Settings& settings, int index, int row);
// Text boxes 1..5 (options, drive, auto-complete file, projects path, window name): the field and
// its section flag; null for the others (0 interpreter path, 6 period, 7 key code are checked).
std::string* PrefsTextField(Settings& settings, int index, std::uint32_t* section);

// ---- paging ----

// The page of each frame when the frames are stacked in order, `gap` pixels apart, on pages
// `available` pixels tall: a frame that does not fit below the last one starts the next page (one
// taller than a page gets a page of its own). A frame of height 0 or less is hidden: page -1.
std::vector<int> PrefsPages(const std::vector<int>& heights, int gap, int available);

// ---- what the window asks of its host ----

// The host's side of Preferences: writing settings and the windows Preferences opens. The
// operations of windows not built yet do nothing by default.
class PreferencesHost {
public:
    virtual ~PreferencesHost() = default;
    // Writes these sections (SectionFlag bits) of the settings file.
    virtual void WriteSettings(std::uint32_t sections) = 0;
    // Settings the open documents and the view show have changed (auto-edit flags, tab width,
    // scroll style, line highlight, default mode): refresh what shows them.
    virtual void EditorSettingsChanged() {}
    // "Find Paths" and the path box's search: the interpreter search window.
    virtual void ShowInterpreterSearch() {}
    // "Set Custom Color Scheme": the colour-scheme editor beside the Preferences window.
    virtual void ShowColorSchemeEditor() {}
    // "View Pennix.ini": the settings file in the desktop's text editor; 0, or -1 (swallowed).
    virtual int OpenSettingsFile() { return -1; }
    // "Open File": choose the auto-complete library file.
    virtual void AutoCompleteOpenFile() {}
    // "Set Sound Type": the sound properties at (left, top) from Preferences.
    virtual void ShowSoundProps(int /*left*/, int /*top*/) {}
    // A help icon: topic 8 opened at `section` ("" for the whole topic), at (left, top).
    virtual void ShowHelp(int /*topic*/, const std::string& /*section*/, int /*left*/, int /*top*/) {}
};

// ---- the interpreter's version, asked in the background ----

// Runs "<path> --version" (no shell, standard input from /dev/null) and reads its answer while the
// window's timer calls pPoll. The child is ended when the answer is complete, when the time limit
// passes or when the query goes; it never blocks the caller.
class PrefsVersionQuery {
public:
    static constexpr int kLimitMs = 2000;
    explicit PrefsVersionQuery(ChildProcessFactory makeChild);
    ~PrefsVersionQuery();
    PrefsVersionQuery(const PrefsVersionQuery&) = delete;
    PrefsVersionQuery& operator=(const PrefsVersionQuery&) = delete;

    // Starts a query for `path` (ending any earlier one). Only an executable regular file is
    // started; otherwise the query is done at once with no version. 1 when a child runs, 0 when not.
    int pStart(const std::string& path);
    // Reads what the child wrote; `elapsedMs` is the time since the last poll. Returns true once,
    // when the query has finished (answered, ended, or timed out); `version()` then holds the result.
    bool pPoll(int elapsedMs);
    bool running() const { return child_ != nullptr; }
    const std::string& path() const { return path_; }
    const std::string& version() const { return version_; }
    // The running child's process (and group) id, 0 when none runs.
    int pid() const { return child_ ? child_->pid() : 0; }
    // Ends a running child at once.
    void pCancel();

private:
    ChildProcessFactory makeChild_;
    std::unique_ptr<ChildProcess> child_;
    std::string path_;
    std::string output_;
    std::string version_;
    int elapsedMs_ = 0;
};

// ---- the window's state ----

class modPreferences {
public:
    using SectionWriter = std::function<void(std::uint32_t sections)>;
    enum class TextCheck { None, Period, KeyCode };

    modPreferences(Settings& settings, SectionWriter writer);

    Settings& settings() { return settings_; }

    // A check box or list changed: its section joins the waiting set (the caller restarts the save
    // timer).
    void pSettingChanged(std::uint32_t section) { waiting_ |= section; }
    std::uint32_t waiting() const { return waiting_; }
    // The save timer fired (and every close): each waiting section (bits 0..29, lowest first) is
    // written on its own and the set emptied. Returns the number of sections written.
    int pSaveTimerFired();

    // A keystroke in the period or key-code box: the check waits for the text (caller restarts the
    // check timer).
    void pTextCheckArm(TextCheck which, const std::string& text);
    TextCheck pendingCheck() const { return pending_; }
    // The check timer fired (and every close): stores the checked value, adds [Keep Awake] to the
    // waiting set, and returns the text to put back into the box ("" when no check was pending).
    std::string pCheckTimerFired();

    // A text box 1..5 edited (typing, or a text set by code): the trimmed text is stored and its
    // section written at once. Returns the section written, 0 for another index.
    std::uint32_t pTextChanged(int index, const std::string& text);
    // The interpreter path box committed (Enter or leaving it): a path naming an executable file is
    // stored in [General] PythonPath and [General] written (returns 0); anything else stores nothing
    // and returns -1 with the reason.
    int pInterpreterPathEntered(const std::string& text, std::string* reason);

private:
    Settings& settings_;
    SectionWriter writer_;
    std::uint32_t waiting_ = 0;
    TextCheck pending_ = TextCheck::None;
    std::string pendingText_;
};

}  // namespace pennix
