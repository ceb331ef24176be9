// The built-in help topics. Lines stay within about 75 characters; a heading made by
// HelpHeadingLine becomes a sub-topic of the help window's list, so no other line may hold a dash
// directly followed by '>'.
#include "ui/modHelp.h"

#include <cstdio>
#include <initializer_list>

namespace pennix {

namespace {

using Lines = std::initializer_list<const char*>;

// Appends the lines in the order given, each through AddLine. An "" entry is stored as a bare CR
// LF, and every other entry gets its leading space and CR LF there.
void Add(HelpTextBuffer& b, Lines lines)
{
    for (const char* line : lines) b.AddLine(line);
}

// Every topic starts here. Start empties the buffer and sets the title that the caption shows, so
// anything written before Begin is lost. Next comes the title line and then one empty line. For
// "Find" that is " FIND " centred in '=' to 75 characters.
void Begin(HelpTextBuffer& b, const char* title)
{
    b.Start(title);
    b.AddLine(HelpTitleLine(title));
    b.AddLine("");
}

// The empty line keeps the heading apart from the paragraph above it. HelpHeadingLine puts "> "
// and " <" around the name just after a dash, which is the pattern HelpBuildIndex scans for. Each
// call therefore adds one sub-topic, named by the trimmed name, at the line the heading lands on.
// The index looks at no more than 32 characters after the '>', so names must stay short.
void Heading(HelpTextBuffer& b, const char* name)
{
    b.AddLine("");
    b.AddLine(HelpHeadingLine(name));
}

// Help types 0 and 2 both show this topic. It has no Heading calls and no dash followed by '>', so
// HelpBuildIndex finds no sub-topics in it.
void General(HelpTextBuffer& b)
{
    Begin(b, "General");
    Add(b, {
        "Pennix edits and runs programs. What Run does depends on the kind of the",
        "active document, set by its file name:",
        "",
        "  .py    Python: local mode",
        "  .mpy   Circuit Python: hardware mode",
        "  .nc    CNC G-code: the toolpath viewer",
        "  other  plain text: nothing to run",
        "",
        "LOCAL MODE (Python)",
        "  F5, the Run button or the menu saves your program as \"run.py\" in the",
        "  program's folder and starts the Python interpreter on it as a hidden",
        "  child process. Its output appears in the Terminal window: standard",
        "  output in green, errors in red. What you type into the Terminal's",
        "  input line goes to your program's standard input.",
        "  When the program stops with an error, the failing line is marked in",
        "  the editor and two windows point at it. Every run is written to the",
        "  daily run log (Ctrl+L).",
        "  Pennix must know where the interpreter is: see \"Compiler Path\".",
        "",
        "HARDWARE MODE (Circuit Python)",
        "  Upload writes your program as \"code.py\" onto the board's USB drive",
        "  (set the drive letter in Preferences). The board restarts the program",
        "  by itself and its serial output is shown in the Terminal. Use the",
        "  Terminal's \"Connect\" button to choose the board's serial port.",
        "",
        "More help: the buttons above, and the help button (?) in the title bar",
        "of each window.",
    });
}

// The list dashes here are followed by a space, not '>', so the index does not take them for
// headings.
void Terminal(HelpTextBuffer& b)
{
    Begin(b, "Terminal");
    Add(b, {
        "The Terminal shows what your program prints while it runs.",
        "",
        "LOCAL MODE (Python)",
        "  Your program runs as a hidden child process connected to Pennix by",
        "  three anonymous pipes: standard input, standard output and standard",
        "  error. The Terminal looks at the pipes every 15 milliseconds.",
        "    - standard output is shown in green,",
        "    - standard error (tracebacks, error messages) in red,",
        "    - the command line that started the run in white,",
        "    - Pennix's own messages in yellow.",
        "  Type into the input line at the bottom and press Enter: the text is",
        "  written to your program's standard input (for input()).",
        "  The run ends when the program exits or both output pipes close.",
        "  \"Stop\" ends a program that keeps running.",
        "",
        "HARDWARE MODE (Circuit Python)",
        "  The board's serial output is shown as it arrives, line by line.",
        "  Lines after a traceback are shown in red. \"Connect\" opens the",
        "  serial connection window to choose the port; the status bar shows the",
        "  port, the baud rate and the bytes and lines received.",
        "",
        "OTHER CONTROLS",
        "  \"Clear\" empties the Terminal and removes the error mark.",
        "  The zoom buttons change the text size from 50% to 300%.",
        "  The gear button sets docking (to the right of or under the editor),",
        "  clearing at each run and how a running program is stopped.",
    });
}

// "View > Clipboards" has a space before the '>', so it does not match the heading pattern and
// stays plain text.
void Clipboards(HelpTextBuffer& b)
{
    Begin(b, "Clipboards");
    Add(b, {
        "THE SYSTEM CLIPBOARD",
        "  Ctrl+C, Ctrl+X and Ctrl+V copy, cut and paste through the system",
        "  clipboard, shared with every other program. It holds one text.",
        "",
        "THE THREE LOCAL CLIPBOARDS",
        "  Pennix keeps three clipboards of its own. Right-click a selection in",
        "  the editor and choose \"Copy To Clipboard 1\", \"2\" or \"3\"; choose",
        "  \"Paste From Clipboard 1\", \"2\" or \"3\" to insert one at the caret.",
        "  \"Show Clipboard\" (or View > Clipboards) shows all three. Each header",
        "  counts the lines, the bytes and the copies (\"Pastes\") it received.",
        "  \"Clear\" empties one clipboard.",
        "",
        "APPEND MODE",
        "  In append mode (the default) every copy is added to the end of the",
        "  clipboard with a line break, so a clipboard can collect many pieces;",
        "  pasting inserts them all. A clipboard holds at most 60,000 characters",
        "  in this mode; a copy that does not fit is refused with a notice.",
        "  In replace mode each copy replaces what was there.",
        "",
        "COLOURS AND SIZE",
        "  The gear button opens \"Clipboard Properties\": the font size, the",
        "  mode and the text colour of each clipboard.",
        "",
        "SAVE ALL",
        "  \"Save All\" writes all non-empty clipboards to one text file, named",
        "  with the time and date, each under a \"# Clipboard n\" line.",
        "  The clipboards are emptied when Pennix ends.",
    });
}

// A plain topic with no headings. Its upper-case section names are ordinary lines, not sub-topics.
void FileExplorer(HelpTextBuffer& b)
{
    Begin(b, "File Explorer");
    Add(b, {
        "The File Explorer browses the folders of your projects. It starts in",
        "the Projects folder.",
        "",
        "BROWSING",
        "  The header shows the folder listed. Click a folder to enter it, \"..\"",
        "  to go up one level. Files show their date and, optionally, their age.",
        "  Double-click a file to open it as a document in the editor.",
        "",
        "PREVIEW",
        "  Clicking a file shows its start in the preview on the right, coloured",
        "  like the editor. Only the printable characters (codes 32 to 126),",
        "  carriage return, line feed and tab are shown; other bytes are left",
        "  out, so a binary file cannot disturb the preview.",
        "",
        "SETTINGS",
        "  The gear button opens the properties: the font size, the kinds of",
        "  files listed (or your own list of extensions), showing file ages and",
        "  sorting by date.",
        "",
        "SPLITTER",
        "  Drag the bar between the list and the preview to share the width",
        "  between them (the list takes 30% to 80%). Pennix remembers it.",
    });
}

// The title written here is "Compiler/Interpreter Path", not the button caption "Compiler Path".
// The window caption and the '=' title line both use this longer title.
void CompilerPath(HelpTextBuffer& b)
{
    Begin(b, "Compiler/Interpreter Path");
    Add(b, {
        "To run a Python program Pennix starts the Python interpreter, so it",
        "must know the full path of the interpreter's program file. Without it",
        "Run cannot start anything.",
        "",
        "SETTING THE PATH",
        "  Open Preferences (the gear button) and look at \"Compiler /",
        "  Interpreter Path\". \"Find Paths\" opens the interpreter search: it",
        "  asks the system which interpreters are installed and lists them.",
        "  Click a line to see the file's details, then \"OK\" to use it.",
        "  At the first start Pennix searches once by itself.",
        "",
        "OPTIONS",
        "  Pennix starts the interpreter with \"-u\" (unbuffered output, so you",
        "  see prints at once). \"Options overide\" replaces these options.",
        "",
        "NO PYTHON YET?",
        "  Install Python from its official site, then use \"Find Paths\".",
    });
}

// Shown for help type 7, which has no topic button in kHelpTopicButtons.
void Outline(HelpTextBuffer& b)
{
    Begin(b, "Outline");
    Add(b, {
        "The Outline lists the classes and functions of the active document,",
        "one per line, in the order they appear, with their line numbers.",
        "",
        "  Click an entry to jump to its line: the editor shows and highlights",
        "  the line.",
        "  \"Refresh\" rebuilds the list after you have edited the document.",
        "  The list follows the active document when you change tabs.",
        "",
        "The font size and the list colour are kept in the settings file",
        "([Outline] Fontsize and ColorOpt); the window keeps its place and size.",
    });
}

// This is the only topic in this file with headings: thirteen Heading calls, well under the 31
// sub-topics the index keeps. The list follows the order of the calls, and HelpFindSubTopic
// matches these names in any letter case. A heading past the 31st would still be in the text but
// missing from the list.
void Preferences(HelpTextBuffer& b)
{
    Begin(b, "Preferences");
    Add(b, {
        "Preferences sets how the editor behaves. Every change takes effect at",
        "once and is saved to Pennix.ini a moment later. Click a category at",
        "the top to jump to its part below.",
    });
    Heading(b, "Editor Mode");
    Add(b, {
        "  The mode a new document starts in: Python, Circuit Python, CNC",
        "  G-code or Text. Opening a file sets the mode from its extension.",
    });
    Heading(b, "Compiler Path");
    Add(b, {
        "  The full path of the Python interpreter that Run starts. \"Find",
        "  Paths\" lists the interpreters installed on this machine; pick one.",
        "  \"Options overide\" replaces the interpreter options (normally -u).",
        "  The status line shows whether the file exists and its version.",
    });
    Heading(b, "Editor");
    Add(b, {
        "  Tab Expand: how many spaces a Tab key inserts (1 to 4).",
        "  Auto add ) and ]: typing ( or [ adds the closing bracket.",
        "  Auto add quotes: typing a quote adds the closing quote.",
        "  Auto indent: Enter starts the new line at the indent of the last.",
        "  Multi-line comment: how the comment command marks several lines.",
    });
    Heading(b, "Super Advanced Features");
    Add(b, {
        "  After the chosen time without typing, the editor plays an effect",
        "  (Digital Rain, Bouncy House or Mosh Pit). Any key stops it.",
        "  Health Bar shows a score of your typing, runs and errors.",
        "  Victory shows a pop-up after a run without errors.",
    });
    Heading(b, "Auto Complete");
    Add(b, {
        "  While you type, a list of matching library functions opens after",
        "  the chosen delay. Enabled turns it on; \"Use below file\" takes the",
        "  library list from your own file (\"Open File\" chooses it). The",
        "  status line tells whether the file was read.",
    });
    Heading(b, "Projects Folder");
    Add(b, {
        "  The folder that Open, Save and the File Explorer start in. \"Select",
        "  Folder\" chooses it; the status line tells whether it exists. Without",
        "  one, the Projects folder in the Pennix working folder is used.",
    });
    Heading(b, "Editor Appearance");
    Add(b, {
        "  The style of the scroll bars (Bubble or Flat) and whether the line",
        "  holding the caret is highlighted.",
    });
    Heading(b, "Sound");
    Add(b, {
        "  Key sounds: none, on every key press, or on deletes and cuts; and",
        "  the start-up, error and victory sounds. \"Set Sound Type\" chooses",
        "  the instrument.",
    });
    Heading(b, "Auto Save");
    Add(b, {
        "  Upon Run saves the document before each run. Timed Save saves",
        "  changed documents every 5, 10 or 15 minutes.",
    });
    Heading(b, "Circuit Python");
    Add(b, {
        "  The drive of the board's USB drive, where Upload writes code.py, and",
        "  the baud rate of its serial port.",
    });
    Heading(b, "Process Auto Close");
    Add(b, {
        "  Before each run, end the programs whose window titles begin with",
        "  the given name (a plot window left open by the last run, say).",
    });
    Heading(b, "Keep Awake");
    Add(b, {
        "  Keeps the computer from sleeping by pressing a harmless key (Scroll",
        "  Lock by default) every 10 to 120 minutes.",
    });
    Heading(b, "Custom Color Scheme");
    Add(b, {
        "  \"Set Custom Color Scheme\" opens the editor of the three custom",
        "  colour schemes. \"View Pennix.ini\" opens the settings file.",
    });
}

void Find(HelpTextBuffer& b)
{
    Begin(b, "Find");
    Add(b, {
        "Find searches the active document as you type: every change of the",
        "search text searches again from the top, selects the first match and",
        "shows how many there are. \"Find Next\" and \"Find Previous\" step from",
        "match to match and wrap around at either end of the document.",
        "",
        "WILDCARD",
        "  A ? in the search text matches any one character: \"pr?nt\" finds",
        "  \"print\" and \"prant\".",
        "",
        "OPTIONS",
        "  Match case: upper and lower case letters must match exactly.",
        "  Whole word only: a match may not be part of a longer word.",
        "  Maximum character mismatches (0 to 3): a match may differ from the",
        "  search text in up to this many characters, to find misspellings.",
        "",
        "HISTORY",
        "  The search box's list holds the last 10 search texts of this run.",
        "  Selecting text before opening Find takes it as the search text.",
    });
}

// Indexed by the character code. AsciiCell reads this table only for codes below 32, so its 32
// entries cover every lookup. The longest name, "SYN synchronous idle", is 20 characters and fits
// the 22-column field.
const char* const kControlNames[32] = {
    "NUL null",          "SOH start of heading", "STX start of text",   "ETX end of text",
    "EOT end of transm.", "ENQ enquiry",         "ACK acknowledge",     "BEL bell",
    "BS  backspace",     "TAB horizontal tab",   "LF  line feed",       "VT  vertical tab",
    "FF  form feed",     "CR  carriage return",  "SO  shift out",       "SI  shift in",
    "DLE data link esc.", "DC1 device ctrl 1",   "DC2 device ctrl 2",   "DC3 device ctrl 3",
    "DC4 device ctrl 4", "NAK neg. acknowledge", "SYN synchronous idle", "ETB end of block",
    "CAN cancel",        "EM  end of medium",    "SUB substitute",      "ESC escape",
    "FS  file separator", "GS  group separator", "RS  record separator", "US  unit separator",
};

// Every branch produces exactly 31 characters: the decimal code right-aligned in 3, two spaces,
// two upper-case hex digits, then a 22-column text. This keeps the right-hand cell of a row in a
// fixed column, and the 64-byte buffer has room for it and its terminator. For example, 10 gives "
// 10  0A  LF  line feed" padded to 31.
std::string AsciiCell(int code)
{
    char cell[64];
    if (code < 32) {
        // Control codes 0 to 31 show their name from kControlNames, starting in column 9.
        std::snprintf(cell, sizeof cell, "%3d  %02X  %-22s", code, code, kControlNames[code]);
    } else if (code == 32) {
        std::snprintf(cell, sizeof cell, "%3d  %02X  %-22s", code, code, "space");
    } else if (code == 127) {
        std::snprintf(cell, sizeof cell, "%3d  %02X  %-22s", code, code, "DEL delete");
    } else if (code == '"') {
        // Two apostrophes stand for the quote and are swapped once the topic is written.
        std::snprintf(cell, sizeof cell, "%3d  %02X  %-22s", code, code, "''");
    } else {
        // A printable character sits in column 10, one place right of where the names start, with
        // 20 spaces after it to keep the width at 31. For example, 65 gives " 65  41   A" followed
        // by 20 blanks.
        std::snprintf(cell, sizeof cell, "%3d  %02X   %c%-20s", code, code, static_cast<char>(code), "");
    }
    return cell;
}

// Row r pairs code r with code r + 64, so the 64 rows cover 0 to 127. The left column holds the
// control codes, the space and the punctuation and digits. The right column holds the letters and
// ends with DEL.
void AsciiTable(HelpTextBuffer& b)
{
    Begin(b, "ASCII Table");
    b.AddLine("Dec  Hex  Character                 Dec  Hex  Character");
    b.AddLine("---  ---  ---------                 ---  ---  ---------");
    for (int code = 0; code < 64; ++code) {
        std::string line = AsciiCell(code) + "  " + AsciiCell(code + 64);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        b.AddLine(line);
    }
    // Both strings are 2 characters long, as Replace requires. The table holds "''" only in row
    // 34, so exactly one replacement is made. The double quote then lands in column 10, like every
    // other printable character.
    b.Replace("''", " \"");
}

// A fixed list; the keys are written in lower case after "Ctrl+".
void KeyShortcuts(HelpTextBuffer& b)
{
    Begin(b, "Key Shortcuts");
    Add(b, {
        "Ctrl+c  Copy",
        "Ctrl+x  Cut",
        "Ctrl+v  Paste",
        "Ctrl+z  Undo",
        "Ctrl+f  Find",
        "Ctrl+o  Open",
        "Ctrl+s  Save",
        "Ctrl+l  Run Log",
        "Ctrl+i  Info",
        "Ctrl+b  Bouncy House",
        "Ctrl+m  Mosh Pit",
        "Ctrl+d  Ducky",
        "Ctrl++  Zoom In",
        "Ctrl+-  Zoom Out",
        "Ctrl+0  Zoom to 100%",
        "F5      Run",
    });
}

// Shown for help type 13. Like most topics it has no headings, so its index is empty.
void CustomColorScheme(HelpTextBuffer& b)
{
    Begin(b, "Custom Color Scheme");
    Add(b, {
        "Besides the built-in colour schemes, Pennix keeps three custom schemes",
        "of your own (1, 2 and 3).",
        "",
        "  Choose the scheme with the option buttons \"1\", \"2\" or \"3\" and give",
        "  it a name of up to 30 characters.",
        "  Each of the 13 rows sets one colour: Background, Normal, Comment,",
        "  Keyword, Function, String, Operator, Bracket, Number, Selected,",
        "  SelectedBack, LineNumBack and LineNum. Type a code such as #FF8000",
        "  or press \"Set\" to pick the colour.",
        "  While this window is open, the colours are tried on the open",
        "  documents at once.",
        "  \"Save changes\" stores the scheme in Pennix.ini; \"Cancel changes\"",
        "  goes back to the stored colours.",
        "  Choose the custom scheme in the menu's colour scheme list to use it.",
    });
}

// Help type 15. The colour classes 1 to 9 listed here are help text only; nothing in this file
// uses them.
void EditorDiagnostics(HelpTextBuffer& b)
{
    Begin(b, "Editor Diagnostics");
    Add(b, {
        "Editor Diagnostics is a console for looking inside the editor. While it",
        "is open, the editor sends it a dump of the active document after each",
        "edit and redraw.",
        "",
        "  The list chooses the dump: the text buffer only (TextBfr), the",
        "  colour buffer only (ColorBfr) or both.",
        "  The text buffer dump shows the buffer with its gap, the gap pointers",
        "  and the caret; the colour dump shows the colour class of each",
        "  character (1 Normal, 2 Keyword, 3 Function, 4 Comment, 5 String,",
        "  6 Operator, 7 Bracket, 8 Number, 9 Selected).",
        "  \"Pause\" stops taking dumps; \"Log\" keeps a numbered list of them",
        "  instead of only the latest; \"Clear\" empties the log.",
    });
}

}  // namespace

// Start("") runs first, so a help type without a topic leaves an empty text and an empty title
// instead of the previous topic. Each topic's Begin then calls Start again with its own title.
void HelpWriteTopic(int helpType, HelpTextBuffer& buffer)
{
    buffer.Start("");
    // Types 1, 12, 14 and any value not listed reach the default and write nothing.
    switch (helpType) {
    case 0: case 2: General(buffer); break;
    case 3: Terminal(buffer); break;
    case 4: Clipboards(buffer); break;
    case 5: FileExplorer(buffer); break;
    case 6: CompilerPath(buffer); break;
    case 7: Outline(buffer); break;
    case 8: Preferences(buffer); break;
    case 9: Find(buffer); break;
    case 10: AsciiTable(buffer); break;
    case 11: KeyShortcuts(buffer); break;
    case 13: CustomColorScheme(buffer); break;
    case 15: EditorDiagnostics(buffer); break;
    default: break;
    }
}

}  // namespace pennix
