#pragma once
// The process-wide settings record: one field per key of Pennix.ini, grouped by section. Member
// names are the section names without blanks; field names are the key names, except that a window's
// four place keys (PosX, PosY, Width, Height; in [G Code] ToolpathPosX ...) are one WindowPlace
// sub-record, so every window follows its place the same way. Any module reads and changes the
// fields directly, then asks modIniFileJX to write the affected sections.
// The initialisers below only keep fields determinate; the real defaults, bounds and file names
// live in modIniFileJX, whose defaults pass sets every field at load.

#include <array>
#include <cstdint>
#include <string>

namespace pennix {

// A window's outer place and size in 96-dpi pixels.
struct WindowPlace {
    std::int32_t PosX = 0;
    std::int32_t PosY = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool operator==(const WindowPlace&) const = default;
};

struct GeneralSettings {
    std::string ProgVer;
    std::string WriteDate;
    bool AutoReload = false;
    std::int32_t AutoReloadPer = 0;
    std::int32_t WriteDelayMs = 0;
    std::string PythonPath;
    std::string OptionsOveride;
    std::int32_t DocNumMax = 0;
    bool UserNameShow = false;
    std::int32_t NumberBase = 0;
};

struct StartupSettings {
    bool Fast = false;
    WindowPlace Place;
};

struct IDEModeSettings {
    std::int32_t Default = 0;
};

struct EditorSettings {
    std::int32_t ColorScheme = 0;
    std::int32_t ScrollStyle = 0;
    std::int32_t TabExpand = 0;
    bool AutoEnclosure = false;
    bool AutoQuote = false;
    bool AutoIndent = false;
    std::int32_t LineLenLimitShown = 0;
    std::int32_t LineLenLimit = 0;
    std::int32_t LineLenSplit = 0;
    std::int32_t PasteCharLimit = 0;
    bool MultiLineComment = false;
    std::int32_t BfrSize = 0;  // read from the file, never written back
    std::string Progress;
    std::int32_t ErrorHandling = 0;
    bool LineHighlighing = false;
};

struct ProjectsSettings {
    std::string Path;
    std::int32_t ExtDfltIdx = 0;
};

struct RecentFilesSettings {
    std::array<std::string, 10> File{};  // File[0] is the key File1, the most recent
};

struct ScreenshotsSettings {
    bool AutoClose = false;
    bool AutoCapture = false;
    std::int32_t AutoCaptureDelay = 0;
    bool ViewAutoClose = false;
};

struct AutoSaveSettings {
    bool SaveOnRun = false;
    std::int32_t TimedSave = 0;
};

struct AutoCompleteSettings {
    bool Enabled = false;
    bool RightClickInfo = false;
    std::int32_t Delay = 0;
    bool UseFile = false;
    std::string File;
};

struct SuperAdvancedFeatureSettings {
    std::int32_t Inactivity = 0;
    std::int32_t Mode = 0;
    bool HealthShow = false;
    bool VictoryShow = false;
};

struct SoundSettings {
    std::int32_t Mode = 0;
    bool Startup = false;
    bool Run = false;
    bool Error = false;
    bool Victory = false;
};

struct TerminalSettings {
    bool ClearOnRun = false;
    bool Shown = false;
    WindowPlace Place;
    std::int32_t Docking = 0;
    bool StopUsingName = false;
    std::string StopProcName;
};

struct RunLogSettings {
    bool Enable = false;
    bool Shown = false;
    WindowPlace Place;
};

struct ClipboardsSettings {
    std::int32_t Fontsize = 0;
    WindowPlace Place;
    bool Clpbrd1_Append = false;
    bool Clpbrd2_Append = false;
    bool Clpbrd3_Append = false;
    std::int32_t Clpbrd1_ColorOpt = 0;
    std::int32_t Clpbrd2_ColorOpt = 0;
    std::int32_t Clpbrd3_ColorOpt = 0;
};

struct OutlineSettings {
    std::int32_t Fontsize = 0;
    WindowPlace Place;
    std::int32_t ColorOpt = 0;
};

struct FileExplorerSettings {
    std::int32_t Fontsize = 0;
    WindowPlace Place;
    std::int32_t SplitPercent = 0;
    bool ShowFileAge = false;
    bool SortByDate = false;
    std::string FileTypeList;
    bool UseExtensions = false;
    std::string TypeExtensions;
};

struct GCodeSettings {
    WindowPlace Toolpath;  // keys ToolpathPosX, ToolpathPosY, ToolpathWidth, ToolpathHeight
    std::int32_t ToolDiaIdx = 0;
    std::int32_t SoundMode = 0;
};

// One of the three user colour schemes. While Set is false the other fields are neither
// defaulted, read nor written: they keep whatever they held.
struct CustomColorSchemeSettings {
    bool Set = false;
    std::string Name;
    std::string Background;
    std::string Normal;
    std::string Comment;
    std::string Keyword;
    std::string Function;
    std::string String;
    std::string Operator;
    std::string Bracket;
    std::string Number;
    std::string Selected;
    std::string SelectedBack;
    std::string LineNumBack;
    std::string LineNum;
};
using CustomColorScheme = CustomColorSchemeSettings;

struct BackupsSettings {
    bool AutoSave = false;
    std::int32_t AutoSaveMins = 0;
    std::int32_t FileNum = 0;
};

struct AutoCloseSettings {
    bool Enabled = false;
    std::string WindowName;
};

struct ComSettings {
    std::int32_t ComLast = 0;
    bool DTREnable = false;
    std::int32_t QueueIn = 0;   // read from the file, never written back
    std::int32_t QueueOut = 0;  // read from the file, never written back
    std::int32_t EnumCnt = 0;   // read from the file, never written back
    std::int32_t LastHnd = 0;
};

struct SerialMonitorSettings {
    // -1 means "not chosen yet"; the serial monitor checks each range itself.
    std::int32_t ComPort = 0;
    std::int32_t BaudRate = 0;
    std::int32_t Layout = 0;
    std::int32_t DataFormat = 0;
    std::int32_t RxMsgTerm = 0;
    std::int32_t TimeStamp = 0;
    std::int32_t TxMsgTerm = 0;
    bool TxSendOnEnter = false;
    std::int32_t TxMsgTrans = 0;
    std::int32_t RxColors = 0;
    std::int32_t TxColors = 0;
    bool Loopback = false;
};

struct CircuitPythonSettings {
    bool Enabled = false;
    std::string Drive;
    std::int32_t Baud = 0;  // 9600 or 115200 after every load
};

struct KeepAwakeSettings {
    bool Enabled = false;
    std::int32_t Period = 0;
    std::int32_t Method = 0;
    std::string KeyCode;
};

struct Settings {
    GeneralSettings General;
    StartupSettings Startup;
    IDEModeSettings IDEMode;
    EditorSettings Editor;
    ProjectsSettings Projects;
    RecentFilesSettings RecentFiles;
    ScreenshotsSettings Screenshots;
    AutoSaveSettings AutoSave;
    AutoCompleteSettings AutoComplete;
    SuperAdvancedFeatureSettings SuperAdvancedFeature;
    SoundSettings Sound;
    TerminalSettings Terminal;
    RunLogSettings RunLog;
    ClipboardsSettings Clipboards;
    OutlineSettings Outline;
    FileExplorerSettings FileExplorer;
    GCodeSettings GCode;
    std::array<CustomColorSchemeSettings, 3> CustomColorScheme{};  // index 0 is [Custom Color Scheme 1]
    BackupsSettings Backups;
    AutoCloseSettings AutoClose;
    ComSettings Com;
    SerialMonitorSettings SerialMonitor;
    CircuitPythonSettings CircuitPython;
    KeepAwakeSettings KeepAwake;
};

}  // namespace pennix
