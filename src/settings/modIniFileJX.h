#pragma once
// The settings file Pennix.ini: the only code that knows its sections, keys, kinds, defaults and
// bounds, and the only code that reads or writes it. Values live in the Settings record; a module
// that changes some asks IniFileWriteSections for the affected sections.
//
// Value kinds in the file:
// - yes/no: written "y"/"n"; read true when the value holds "y" or "Y" anywhere, else false when it
//   holds "n" or "N", else the default.
// - integer: written in decimal. Read strictly: an optional sign ("+5" is accepted as 5) and decimal
//   digits only, within 32 bits; anything else ("abc", "1.5", "1e3", "0x10", "1,000", empty) gives
//   the key's default, unclamped. A number outside the key's bounds is clamped to them. Bounds
//   apply only to reading, never to values a module sets in memory. Four read-only keys
//   ([Editor] BfrSize, [Com] QueueIn, QueueOut, EnumCnt) are read but never written.
// - text: written unchanged (an empty text as a single blank, so the key line stays; CR, LF and
//   NUL as blanks, so a value cannot add lines); read cleaned as CleanIniValue says, at most 4096
//   bytes.
// A custom colour scheme whose Set is false has only Set defaulted, read and written.
//
// No failure is shown to the user: a missing, unreadable or broken file leaves the defaults (or
// the current values) in force and the program runs on.

#include "settings/SettingsRecord.h"

#include <cstdint>
#include <functional>
#include <string>

namespace pennix {

// One bit per section of the file, for IniFileWriteSections. Bits 4 and 16 name no section.
enum SectionFlag : std::uint32_t {
    kSecGeneral = 1u << 0,
    kSecStartup = 1u << 1,
    kSecSound = 1u << 2,
    kSecProjects = 1u << 3,
    kSecSuperAdvancedFeature = 1u << 5,
    kSecCom = 1u << 6,
    kSecEditor = 1u << 7,
    kSecSerialMonitor = 1u << 8,
    kSecTerminal = 1u << 9,
    kSecCircuitPython = 1u << 10,
    kSecClipboards = 1u << 11,
    kSecOutline = 1u << 12,
    kSecRecentFiles = 1u << 13,
    kSecAutoComplete = 1u << 14,
    kSecBackups = 1u << 15,
    kSecFileExplorer = 1u << 17,
    kSecAutoSave = 1u << 18,
    kSecAutoClose = 1u << 19,
    kSecRunLog = 1u << 20,
    kSecScreenshots = 1u << 21,
    kSecKeepAwake = 1u << 22,
    kSecIDEMode = 1u << 23,
    kSecGCode = 1u << 24,
    kSecCustomColorScheme1 = 1u << 25,
    kSecCustomColorScheme2 = 1u << 26,
    kSecCustomColorScheme3 = 1u << 27,
    kSecAll = 0x0FFEFFEFu,  // every section bit above
};

class modIniFileJX {
public:
    explicit modIniFileJX(Settings& settings);

    // Path := appFolder + "/Pennix.ini", kept for the run. WriteDate's default := nowText. Applies
    // every default; when the file exists and can be read, reads it and runs the after-load
    // actions ([Circuit Python] Baud other than 9600 or 115200 becomes 115200; the auto reload is
    // armed when [General] AutoReload is on). Remembers whether the file exists ("found"). An
    // existing file that cannot be read (a folder, no permission, over 64 MB) leaves the defaults.
    void IniFileLoad(const std::string& appFolder, const std::string& nowText);

    // Only when the file was not found at load: writes the skeleton (the header line and every
    // section line, no keys; errors ignored) and arms the full write two ticks later.
    void IniFileCreate();

    // Writes every key of the selected sections (flags of SectionFlag; other bits are ignored) when
    // the file exists, checked afresh; does nothing when it does not. The file is read afresh so
    // outside edits, unknown keys and unknown lines survive, the keys are set by the profile-writer
    // rules (IniDocument::set), and the result replaces the file in one atomic write. An existing
    // file that cannot be read is left alone (-1). Writing all sections ends with the Baud rule.
    // Returns 0 on success or when there is nothing to do, -1 on failure (lastError() says why;
    // the file is unchanged).
    int IniFileWriteSections(std::uint32_t flags);

    // Call every 100 ms. Drives the armed full write and, with AutoReload on, the check every
    // AutoReloadPer seconds: when the file's modification time or size has changed, apply every
    // default, read it again and run the after-load actions. A missing or unreadable file keeps
    // the current values until it can be read again.
    void IniFileTick();

    // The settings file in the desktop's text editor, through `open` (the platform's opener for a
    // path): only when the file was found at the last check. 0, or -1 when it was not found or
    // `open` failed (the caller swallows it: nothing is shown).
    int IniFileOpenInEditor(const std::function<int(const std::string&)>& open) const;

    // "Ini File:", " Path: " and the path, " Found: " and True or False, lines joined by CR LF.
    std::string IniFileDiagText() const;

    const std::string& filePath() const { return m_path; }
    bool fileFound() const { return m_found; }

    // State of the tick's countdown, for tests and diagnostics.
    bool countdownOn() const { return m_countdownOn; }
    int countdownPeriod() const { return m_period; }
    bool fullWritePending() const { return m_fullWritePending; }
    // Reason of the last failed write, empty before any failure.
    const std::string& lastError() const { return m_lastError; }

    // The skeleton text that IniFileCreate writes.
    static std::string SkeletonText();

    // What the auto reload compares: modification time in nanoseconds and size.
    struct FileStamp {
        bool valid = false;
        std::int64_t mtimeNs = 0;
        std::int64_t size = 0;
        bool operator==(const FileStamp&) const = default;
    };

private:
    void ApplyDefaults();
    void AfterRead(const FileStamp& stamp);
    void CheckReload();

    Settings& m_settings;
    std::string m_path;
    std::string m_writeDateDefault;
    bool m_found = false;
    bool m_createDue = false;  // not found at load, and not created yet
    bool m_fullWritePending = false;
    bool m_countdownOn = false;
    int m_period = 0;
    int m_counter = 0;
    FileStamp m_stamp;
    std::string m_lastError;
};

}  // namespace pennix
