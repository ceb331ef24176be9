/*
 * Turns application state into plain descriptions of the menu bar and the right-click menus, for a
 * separate layer to draw. BuildMenuBar puts together six menus from MenuBarState, and every
 * command item gets its shortcut text from the key table. A pop-up menu is built in two steps.
 * PopUpCodes picks the integer codes for a menu kind, then PopUpMenuBuild resolves each code
 * through kCatalogue and sets whether it is enabled from PopUpState. MenuAutoHide keeps a count
 * across calls to Tick: the number of consecutive ticks the pointer has spent away from the menu.
 */
#include "ui/modMenus.h"

#include "editor/modKeyTable.h"

namespace pennix {
namespace {

using Kind = MenuBarItem::Kind;
using C = MenuCommand;

// FileMenu reads all five captions in order and gives each item its position as subIndex. Two
// items share C::OpenSample and are told apart only by that index.
const char* const kSampleCaptions[] = {"Python: Sine Wave Plot", "Python: Plutonium Pit Implosion",
                                       "Circuit Python: Blink With Print", "GCode: KWT", "Code of Hammurabi"};
const char* const kBuiltInSchemes[] = {"Dark Mode", "Light Mode", "Infrared", "Vomit", "Pastels", "Super Blue"};
// The schemes are numbered from this count: built-in ones 0 to 5, custom slots 6 to 8. It must
// match the six names above.
constexpr int kBuiltInCount = 6;

// The shortcut text comes from ShortcutText for the same command, so the menus show whatever key
// the key table holds for it.
MenuBarItem Cmd(const char* caption, C command, const char* icon, int subIndex = 0)
{
    MenuBarItem item;
    item.caption = caption;
    item.command = command;
    item.subIndex = subIndex;
    item.icon = icon;
    item.shortcut = ShortcutText(KeyCommand{command});
    return item;
}

MenuBarItem Sep()
{
    MenuBarItem item;
    item.kind = Kind::Separator;
    item.caption = "-";
    return item;
}

// Inert items carry no command. HelpMenu passes visible false to keep an item in the list but
// hidden.
MenuBarItem Inert(const char* caption, const char* icon, bool visible = true)
{
    MenuBarItem item;
    item.kind = Kind::Inert;
    item.caption = caption;
    item.icon = icon;
    item.visible = visible;
    return item;
}

MenuBarItem Sub(const char* caption, const char* icon, std::vector<MenuBarItem> children)
{
    MenuBarItem item;
    item.kind = Kind::Submenu;
    item.caption = caption;
    item.icon = icon;
    item.children = std::move(children);
    return item;
}

// The recent-file items are created with empty captions and named in a second loop. Each item's
// subIndex is its position in state.recentFiles.
MenuBarMenu FileMenu(const MenuBarState& state)
{
    std::vector<MenuBarItem> samples;
    for (int i = 0; i < 5; ++i) samples.push_back(Cmd(kSampleCaptions[i], C::OpenSample, "sample", i));
    std::vector<MenuBarItem> recent;
    for (std::size_t i = 0; i < state.recentFiles.size(); ++i)
        recent.push_back(Cmd("", C::OpenRecent, "recent", static_cast<int>(i)));
    // Names are escaped with CaptionFromData, so a '&' in a file name shows as itself instead of
    // marking an accelerator.
    for (std::size_t i = 0; i < state.recentFiles.size(); ++i) recent[i].caption = CaptionFromData(state.recentFiles[i]);
    MenuBarItem recentItem = Sub("Open Recent", "recent", std::move(recent));
    // With no recent files the submenu is still listed, but disabled.
    recentItem.enabled = !state.recentFiles.empty();
    return {"&File",
            {Cmd("New", C::New, "new"), Cmd("Open...", C::Open, "open"), Sep(), Cmd("Save", C::Save, "save"),
             Cmd("Save As...", C::SaveAs, "saveas"), Sep(), Sub("Open Code Sample", "sample", std::move(samples)),
             std::move(recentItem), Cmd("File Explorer", C::FileExplorer, "explorer"), Sep(),
             Cmd("Close Document", C::CloseDocument, "close"), Sep(),
             Sub("Open Folder", "folder",
                 {Cmd("Projects", C::OpenFolder, "folder", 0), Cmd("This PC", C::OpenFolder, "computer", 1)}),
             Sep(), Inert("Eject Floppy", "floppy"), Inert("Load From Cassette", "cassette"), Sep(),
             Cmd("E&xit", C::Exit, "exit")}};
}

MenuBarMenu EditMenu(const MenuBarState& state)
{
    MenuBarItem copy = Cmd("Copy", C::Copy, "copy");
    // Copy is enabled only while there is a selection. Paste, Undo and Find are always enabled.
    copy.enabled = state.selection;
    return {"Edit", {std::move(copy), Cmd("Paste", C::Paste, "paste"), Cmd("Undo", C::Undo, "undo"),
                     Cmd("Find", C::Find, "find")}};
}

MenuBarMenu ViewMenu()
{
    return {"View",
            {Cmd("Zoom In (Enlarge Font)", C::ZoomIn, "zoomin"), Cmd("Zoom Out (Ensmall Font)", C::ZoomOut, "zoomout"),
             Cmd("Zoom Reset", C::ZoomReset, "zoomreset"), Sep(), Cmd("Terminal", C::Terminal, "terminal"),
             Cmd("Clipboards", C::Clipboards, "clipboard"), Cmd("Outline", C::Outline, "outline"),
             Cmd("File Explorer", C::ViewFileExplorer, "explorer"), Cmd("Run Log", C::RunLog, "runlog"),
             Cmd("Ducky", C::Ducky, "duck"), Cmd("AI Assistant", C::AiAssistant, "assistant"), Sep(),
             Cmd("Color Picker", C::ColorPicker, "picker"), Cmd("Serial Terminal", C::SerialMonitor, "serial"),
             Cmd("Preferences", C::Preferences, "prefs"),
             Cmd("Compiler/ Interpreter Search", C::InterpreterSearch, "search"),
             Cmd("Sound Properties", C::SoundProperties, "sound"), Sep(),
             Cmd("Command Prompt/Window", C::CommandPrompt, "console"),
             Cmd("PowerShell Prompt/Window", C::PowerShell, "shell"),
             Cmd("System - Windows List", C::WindowsList, "windows"),
             Cmd("System - Process List", C::ProcessList, "processes"), Sep(),
             Cmd("Sound Diagnostics", C::SoundDiagnostics, "diagnostics"),
             Cmd("Editor Diagnostics", C::EditorDiagnostics, "diagnostics")}};
}

MenuBarMenu SchemeMenu(const MenuBarState& state)
{
    // Computed once, so exactly one scheme item is checked, even when activeScheme is out of
    // range.
    const int checked = CheckedSchemeItem(state);
    std::vector<MenuBarItem> items;
    auto scheme = [&](std::string caption, int index) {
        MenuBarItem item;
        item.kind = Kind::Scheme;
        item.caption = std::move(caption);
        item.scheme = index;
        item.checked = index == checked;
        item.icon = "scheme";
        items.push_back(std::move(item));
    };
    for (int i = 0; i < kBuiltInCount; ++i) scheme(kBuiltInSchemes[i], i);
    items.push_back(Sep());
    // Only slots that hold a name get an item, and the scheme value is kBuiltInCount + slot. With
    // slot 1 empty, the menu lists scheme 6 and then 8, so an item's position is not its scheme
    // number.
    for (int slot = 0; slot < 3; ++slot)
        if (state.customNames[static_cast<std::size_t>(slot)])
            scheme(CaptionFromData(*state.customNames[static_cast<std::size_t>(slot)]), kBuiltInCount + slot);
    items.push_back(Sep());
    items.push_back(Cmd("Setup Custom Scheme", C::ColorSchemeEditor, "schemesetup"));
    return {"Color Scheme", std::move(items)};
}

MenuBarMenu EffectsMenu()
{
    return {"Super Advanced Features",
            {Cmd("Bouncy House", C::BouncyHouse, "effect"), Cmd("Mosh Pit", C::MoshPit, "effect"),
             Cmd("Dance", C::Dance, "effect"), Cmd("Digital Rain", C::DigitalRain, "effect"),
             Cmd("Swiss Cheeze", C::SwissCheese, "effect"), Cmd("Bouncing Logo", C::BouncingLogo, "logo"),
             Cmd("Running Amongus", C::RunningFigure, "runner"), Sep(),
             Cmd("Color Shifting", C::ColorShifting, "scheme"), Sep(),
             Cmd("Stop Super Advanced Feature", C::StopEffects, "stop")}};
}

MenuBarMenu HelpMenu()
{
    // The two hidden Inert items add no entries a user can see, but they still count as positions
    // in the list.
    return {"&Help",
            {Cmd("&Help", C::Help, "help"), Cmd("&About", C::About, "about"),
             Inert("&Tip of the Day", "help", false), Inert("&Customer Testimonials", "help", false),
             Cmd("General Diagnostics", C::GeneralDiagnostics, "diagnostics")}};
}

struct CatalogueEntry {
    PopUpItem item;
    const char* caption;
    const char* icon;
};

using P = PopUpItem;

// Searched by code, so the order of entries here has no effect on any menu's order. The menus'
// order comes from PopUpCodes.
const CatalogueEntry kCatalogue[] = {
    {P::Separator, "-", ""},
    {P::Undo, "Undo", "undo"},
    {P::Cut, "Cut  (Windows clipboard)", "cut"},
    {P::Copy, "Copy  (Windows clipboard)", "copy"},
    {P::Paste, "Paste  (Windows clipboard)", "paste"},
    {P::Delete, "Delete", "delete"},
    {P::CopyToClipboard1, "Copy To Clipboard 1", "clipcopy"},
    {P::CopyToClipboard2, "Copy To Clipboard 2", "clipcopy"},
    {P::CopyToClipboard3, "Copy To Clipboard 3", "clipcopy"},
    {P::PasteFromClipboard1, "Paste From Clipboard 1", "clippaste"},
    {P::PasteFromClipboard2, "Paste From Clipboard 2", "clippaste"},
    {P::PasteFromClipboard3, "Paste From Clipboard 3", "clippaste"},
    {P::Find, "Find", "find"},
    {P::LibraryInfo, "Show Library Info", "info"},
    {P::CommentLines, "Comment Line or Block", "comment"},
    {P::UncommentLines, "Uncomment Line or Block", "uncomment"},
    {P::InsertBlankLine, "Insert Blank Line", "blankline"},
    {P::Insert2BlankLines, "Insert 2 Blank Lines", "blankline"},
    {P::Insert3BlankLines, "Insert 3 Blank Lines", "blankline"},
    {P::Save, "Save", "save"},
    {P::SaveAs, "Save As", "saveas"},
    {P::Close, "Close", "close"},
    {P::OpenFolder, "Open Folder", "folder"},
    {P::MoveTabLeft, "Move Tab Left", "left"},
    {P::MoveTabRight, "Move Tab Right", "right"},
    {P::ShowFileExplorer, "Show File Explorer", "explorer"},
    {P::ShowOutline, "Show Outline", "outline"},
    {P::ShowClipboard, "Show Clipboard", "clipboard"},
    {P::ShowTerminal, "Show Terminal", "terminal"},
    {P::ShowRunLog, "Show Run Log", "runlog"},
    {P::ShowAiAssistant, "Show AI Assistant", "assistant"},
    {P::ShowDucky, "Show Ducky", "duck"},
    {P::ShowHealthBar, "Show Health Bar", "health"},
    {P::ShowHealthItems, "Show Health Items", "health"},
    {P::ShowBouncingLogo, "Show Bouncing Logo", "logo"},
    {P::ShowRunningFigure, "Show Amongus", "runner"},
    {P::KeepOnTop, "Keep this window On Top", "ontop"},
    {P::EmbedAudio, "Embed Audio", "picture"},
    {P::ShowToolpathViewer, "Show G-Code Toolpath Viewer", "toolpath"},
};

// Linear search comparing ToInt of each entry. Returns nullptr for a code with no entry, which
// PopUpMenuBuild turns into an invisible entry.
const CatalogueEntry* Catalogued(int code)
{
    for (const CatalogueEntry& entry : kCatalogue)
        if (ToInt(entry.item) == code) return &entry;
    return nullptr;
}

bool PopUpEnabled(PopUpItem item, const PopUpState& state)
{
    switch (item) {
    case P::Cut: case P::Copy: case P::Delete:
    case P::CopyToClipboard1: case P::CopyToClipboard2: case P::CopyToClipboard3: return state.selection;
    case P::Paste: return state.clipboardText;
    case P::PasteFromClipboard1: case P::PasteFromClipboard2: case P::PasteFromClipboard3:
        // This relies on the three PasteFromClipboard values being consecutive:
        // PasteFromClipboard1 maps to localClipboard[0] and the third to [2].
        return state.localClipboard[static_cast<std::size_t>(ToInt(item) - ToInt(P::PasteFromClipboard1))];
    default: return true;
    }
}

}  // namespace

// Doubles each '&' so data text is shown literally. For example, "R&D.py" becomes "R&&D.py", and
// text without '&' is returned unchanged.
std::string CaptionFromData(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        out += c;
        if (c == '&') out += '&';
    }
    return out;
}

// Falls back to 0, the first built-in scheme, for an index below 0 or above 8. It also falls back
// for a custom slot with no name. For example, activeScheme 7 with customNames[1] empty gives 0.
int CheckedSchemeItem(const MenuBarState& state)
{
    const int index = state.activeScheme;
    if (index >= 0 && index < kBuiltInCount) return index;
    if (index >= kBuiltInCount && index < kBuiltInCount + 3 &&
        state.customNames[static_cast<std::size_t>(index - kBuiltInCount)])
        return index;
    return 0;
}

std::vector<MenuBarMenu> BuildMenuBar(const MenuBarState& state)
{
    // The menu order in the bar: File, Edit, View, Color Scheme, Super Advanced Features, Help.
    return {FileMenu(state), EditMenu(state), ViewMenu(), SchemeMenu(state), EffectsMenu(), HelpMenu()};
}

std::vector<int> PopUpCodes(PopUpMenuKind kind, bool libraryInfo, bool developerFlag)
{
    switch (kind) {
    case PopUpMenuKind::Editor: {
        std::vector<int> codes = {3, 1, 4, 5, 6, 7, 1, 8, 9, 10, 1, 11, 12, 13, 1, 35, 34, 1, 14};
        // The optional code is inserted before the final group of codes, not at the end.
        if (libraryInfo) codes.push_back(15);
        for (const int code : {1, 16, 17, 1, 18, 19, 20}) codes.push_back(code);
        return codes;
    }
    case PopUpMenuKind::Tab: return {23, 24, 1, 25, 1, 26, 1, 27, 28};
    case PopUpMenuKind::Frame: {
        std::vector<int> codes = {33, 34, 35, 36, 37, 46, 38, 39, 42, 43, 40, 41, 44};
        // Here the optional code goes at the very end of the list.
        if (developerFlag) codes.push_back(45);
        return codes;
    }
    case PopUpMenuKind::Terminal: return {21, 5, 22};
    }
    // Reached only for a kind value outside the four cases, and gives an empty menu.
    return {};
}

std::optional<std::string> PopUpCaption(int code)
{
    if (const CatalogueEntry* entry = Catalogued(code)) return std::string(entry->caption);
    return std::nullopt;
}

std::vector<PopUpEntry> PopUpMenuBuild(const std::vector<int>& codes, PopUpMenuKind kind, const PopUpState& state)
{
    // A list longer than kPopUpEntries gives an empty menu rather than a shortened one.
    if (codes.size() > static_cast<std::size_t>(kPopUpEntries)) return {};
    std::vector<PopUpEntry> entries;
    entries.reserve(codes.size());
    for (const int code : codes) {
        PopUpEntry entry;
        entry.code = code;
        if (kind == PopUpMenuKind::Terminal) {
            // The Terminal's own fixed menu: its captions, always enabled.
            entry.caption = code == ToInt(P::TerminalClear) ? "Clear"
                            : code == ToInt(P::Copy)        ? "Copy"
                            : code == ToInt(P::TerminalCopyAll) ? "Copy All"
                                                                : "";
            entry.visible = !entry.caption.empty();
            // Any code other than the two named ones gets the "copyall" icon. An unknown code also
            // gets an empty caption and so is hidden.
            entry.icon = code == ToInt(P::TerminalClear) ? "clear" : code == ToInt(P::Copy) ? "copy" : "copyall";
            entries.push_back(std::move(entry));
            continue;
        }
        const CatalogueEntry* known = Catalogued(code);
        // An unknown code still gets an entry, hidden and without a caption, so each entry stays
        // at the same position as its code in `codes`.
        entry.visible = known != nullptr;
        if (known != nullptr) {
            entry.caption = known->caption;
            entry.icon = known->icon;
            entry.enabled = PopUpEnabled(known->item, state);
            // Only the KeepOnTop entry can be checked, and only while state.stayOnTop is set.
            entry.checked = known->item == P::KeepOnTop && state.stayOnTop;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// "Near" means inside the window's rectangle, widened to the right by kNearRight and downward by
// kNearBelow, with inclusive edges. It also means inside any open drop-down. Each near tick resets
// away_ to 0. Tick returns true on the (kAwayTicksMax + 1)th consecutive away tick, and on every
// away tick after that until the pointer comes near again. ticks_ counts every call, near or not.
bool MenuAutoHide::Tick(int x, int y, const MenuRect& window, const std::vector<MenuRect>& openDropDowns)
{
    ++ticks_;
    bool near = x >= window.left && x <= window.left + window.width + kNearRight && y >= window.top &&
                y <= window.top + window.height + kNearBelow;
    for (const MenuRect& drop : openDropDowns) near = near || drop.contains(x, y);
    if (near) {
        away_ = 0;
        return false;
    }
    ++away_;
    return away_ > kAwayTicksMax;
}

}  // namespace pennix
