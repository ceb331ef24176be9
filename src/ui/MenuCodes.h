#pragma once
// The numbers of the menus: the commands of the menu bar (what the main window's pMenuEvents
// dispatches), the item codes every pop-up menu is built from, and the kinds of pop-up menu. The
// underlying values are the numbers the menus send, so tables and stored values keep them.

namespace pennix {

// A command of the menu bar, key shortcuts and buttons. Numbers missing here (45..52, 55, 56) are
// not commands; a value outside this list only hides the menu.
enum class MenuCommand : int {
    New = 0,
    Open = 1,
    Save = 2,
    SaveAs = 3,
    CloseDocument = 4,
    Exit = 5,
    OpenSample = 6,       // sub-index: the code sample
    OpenRecent = 7,       // sub-index: the entry of the recent-files list
    FileExplorer = 8,     // from the File menu
    OpenFolder = 9,       // sub-index 0 the Projects folder, 1 the computer's top folder
    Copy = 10,            // desktop clipboard
    Paste = 11,           // desktop clipboard
    Undo = 12,
    Find = 13,
    ZoomIn = 14,
    ZoomOut = 15,
    ZoomReset = 16,
    Preferences = 17,
    InterpreterSearch = 18,
    ColorPicker = 19,
    Terminal = 20,
    Clipboards = 21,
    Outline = 22,
    ViewFileExplorer = 23,  // from the View menu
    RunLog = 24,
    Ducky = 25,
    AiAssistant = 26,
    SerialMonitor = 27,
    CommandPrompt = 28,
    PowerShell = 29,
    EditorDiagnostics = 30,
    SoundDiagnostics = 31,
    SoundProperties = 32,
    WindowsList = 33,
    ProcessList = 34,
    BouncyHouse = 35,
    MoshPit = 36,
    Dance = 37,
    DigitalRain = 38,
    SwissCheese = 39,
    BouncingLogo = 40,
    RunningFigure = 41,
    ColorShifting = 42,
    StopEffects = 43,
    ColorSchemeEditor = 44,
    Help = 53,
    About = 54,
    GeneralDiagnostics = 57,
};

// The item codes of the pop-up menus (one catalogue for every right-click menu). Codes 2 and
// 29..32 are unused.
enum class PopUpItem : int {
    Separator = 1,
    // the editor's text area
    Undo = 3,
    Cut = 4,                 // desktop clipboard
    Copy = 5,                // desktop clipboard; also the terminal's "Copy"
    Paste = 6,               // desktop clipboard
    Delete = 7,
    CopyToClipboard1 = 8,    // 8..10: local clipboards 1..3
    CopyToClipboard2 = 9,
    CopyToClipboard3 = 10,
    PasteFromClipboard1 = 11,  // 11..13: local clipboards 1..3
    PasteFromClipboard2 = 12,
    PasteFromClipboard3 = 13,
    Find = 14,
    LibraryInfo = 15,
    CommentLines = 16,
    UncommentLines = 17,
    InsertBlankLine = 18,    // 18..20: one, two or three blank lines
    Insert2BlankLines = 19,
    Insert3BlankLines = 20,
    // the terminal
    TerminalClear = 21,
    TerminalCopyAll = 22,
    // a document tab
    Save = 23,
    SaveAs = 24,
    Close = 25,
    OpenFolder = 26,
    MoveTabLeft = 27,
    MoveTabRight = 28,
    // the window frame (34 and 35 also in the editor's menu)
    ShowFileExplorer = 33,
    ShowOutline = 34,
    ShowClipboard = 35,
    ShowTerminal = 36,
    ShowRunLog = 37,
    ShowAiAssistant = 38,
    ShowDucky = 39,
    ShowHealthBar = 40,
    ShowHealthItems = 41,
    ShowBouncingLogo = 42,
    ShowRunningFigure = 43,
    KeepOnTop = 44,
    EmbedAudio = 45,
    ShowToolpathViewer = 46,
};

// Which menu a pop-up item was chosen from.
enum class PopUpMenuKind : int { Editor = 0, Tab = 1, Frame = 2, Terminal = 3 };

constexpr int ToInt(MenuCommand command) noexcept { return static_cast<int>(command); }
constexpr int ToInt(PopUpItem item) noexcept { return static_cast<int>(item); }

}  // namespace pennix
