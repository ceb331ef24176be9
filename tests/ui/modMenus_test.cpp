// The menus as data: every menu bar entry with its number, the pop-up code lists and their greying,
// the shortcut texts from the key table, and the rule that closes the menu bar.
#include "ui/modMenus.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace pennix {
namespace {

// One line per entry: "title/caption|kind|number[,sub]|enabled|checked|visible|shortcut".
std::vector<std::string> Walk(const std::vector<MenuBarMenu>& menus)
{
    // Each entry yields one line, plus a second "NO PICTURE:" copy for any non-separator entry
    // whose icon is empty. The expected list in the first test holds no such lines, so comparing
    // against it also checks that every non-separator entry has a picture.
    std::vector<std::string> out;
    // The walk is a std::function so the lambda can call itself for children. The path grows by
    // caption plus "/", so a recent file whose caption starts with "/" shows the double slash in
    // "&File/Open Recent//home/a/one.py".
    std::function<void(const std::string&, const std::vector<MenuBarItem>&)> walk =
        [&](const std::string& path, const std::vector<MenuBarItem>& items) {
            for (const MenuBarItem& item : items) {
                std::ostringstream line;
                line << path << item.caption << '|';
                switch (item.kind) {
                // Command entries print the command as an integer and their subIndex. Entries that
                // share one command, such as the five code samples (6,0 to 6,4), differ only in
                // the sub number.
                case MenuBarItem::Kind::Command: line << "cmd " << ToInt(item.command) << ',' << item.subIndex; break;
                case MenuBarItem::Kind::Scheme: line << "scheme " << item.scheme; break;
                case MenuBarItem::Kind::Submenu: line << "sub"; break;
                case MenuBarItem::Kind::Separator: line << "-"; break;
                case MenuBarItem::Kind::Inert: line << "none"; break;
                }
                // Booleans stream as 0 or 1 in the order enabled, checked, visible. So "101" is
                // enabled, unchecked and visible, "001" is greyed, and "111" is the checked
                // scheme.
                line << '|' << item.enabled << item.checked << item.visible << '|' << item.shortcut;
                out.push_back(line.str());
                if (item.kind != MenuBarItem::Kind::Separator && item.icon.empty()) out.push_back("NO PICTURE: " + line.str());
                // Every entry is recursed into, separators included; an entry with no children
                // adds nothing.
                walk(path + item.caption + "/", item.children);
            }
        };
    // Each top-level title plus "/" is the root path of its entries, e.g. "&File/".
    for (const MenuBarMenu& menu : menus) walk(menu.title + "/", menu.items);
    return out;
}

TEST(MenuBar, EveryEntryCarriesItsNumberPictureAndShortcut)
{
    // A default state has no selection, which greys Copy ("001"), and checks Dark Mode ("111"). It
    // has no custom schemes, so the Color Scheme menu shows its two separators back to back.
    MenuBarState state;
    // "R&D" comes back as "R&&D", with the ampersand from the data doubled the way CaptionFromData
    // does it.
    state.recentFiles = {"/home/a/one.py", "/home/a/R&D.py"};
    // Command numbers do not follow menu order: Close Document is 4 after File Explorer's 8, and
    // Color Picker is 19 ahead of Serial Terminal's 27. Eject Floppy and Load From Cassette are
    // inert but enabled, while Tip of the Day and Customer Testimonials are inert and greyed
    // ("100").
    const std::vector<std::string> expected = {
        "&File/New|cmd 0,0|101|", "&File/Open...|cmd 1,0|101|Ctrl+O", "&File/-|-|101|", "&File/Save|cmd 2,0|101|Ctrl+S",
        "&File/Save As...|cmd 3,0|101|Ctrl+Shift+S", "&File/-|-|101|", "&File/Open Code Sample|sub|101|",
        "&File/Open Code Sample/Python: Sine Wave Plot|cmd 6,0|101|",
        "&File/Open Code Sample/Python: Plutonium Pit Implosion|cmd 6,1|101|",
        "&File/Open Code Sample/Circuit Python: Blink With Print|cmd 6,2|101|",
        "&File/Open Code Sample/GCode: KWT|cmd 6,3|101|", "&File/Open Code Sample/Code of Hammurabi|cmd 6,4|101|",
        "&File/Open Recent|sub|101|", "&File/Open Recent//home/a/one.py|cmd 7,0|101|",
        "&File/Open Recent//home/a/R&&D.py|cmd 7,1|101|", "&File/File Explorer|cmd 8,0|101|", "&File/-|-|101|",
        "&File/Close Document|cmd 4,0|101|", "&File/-|-|101|", "&File/Open Folder|sub|101|",
        "&File/Open Folder/Projects|cmd 9,0|101|", "&File/Open Folder/This PC|cmd 9,1|101|", "&File/-|-|101|",
        "&File/Eject Floppy|none|101|", "&File/Load From Cassette|none|101|", "&File/-|-|101|",
        "&File/E&xit|cmd 5,0|101|",
        "Edit/Copy|cmd 10,0|001|Ctrl+C", "Edit/Paste|cmd 11,0|101|Ctrl+V", "Edit/Undo|cmd 12,0|101|Ctrl+Z",
        "Edit/Find|cmd 13,0|101|Ctrl+F",
        "View/Zoom In (Enlarge Font)|cmd 14,0|101|Ctrl+=", "View/Zoom Out (Ensmall Font)|cmd 15,0|101|Ctrl+-",
        "View/Zoom Reset|cmd 16,0|101|Ctrl+0", "View/-|-|101|", "View/Terminal|cmd 20,0|101|",
        "View/Clipboards|cmd 21,0|101|", "View/Outline|cmd 22,0|101|", "View/File Explorer|cmd 23,0|101|",
        "View/Run Log|cmd 24,0|101|Ctrl+L", "View/Ducky|cmd 25,0|101|", "View/AI Assistant|cmd 26,0|101|",
        "View/-|-|101|", "View/Color Picker|cmd 19,0|101|", "View/Serial Terminal|cmd 27,0|101|",
        "View/Preferences|cmd 17,0|101|", "View/Compiler/ Interpreter Search|cmd 18,0|101|",
        "View/Sound Properties|cmd 32,0|101|", "View/-|-|101|", "View/Command Prompt/Window|cmd 28,0|101|",
        "View/PowerShell Prompt/Window|cmd 29,0|101|", "View/System - Windows List|cmd 33,0|101|",
        "View/System - Process List|cmd 34,0|101|", "View/-|-|101|", "View/Sound Diagnostics|cmd 31,0|101|",
        "View/Editor Diagnostics|cmd 30,0|101|",
        "Color Scheme/Dark Mode|scheme 0|111|", "Color Scheme/Light Mode|scheme 1|101|",
        "Color Scheme/Infrared|scheme 2|101|", "Color Scheme/Vomit|scheme 3|101|", "Color Scheme/Pastels|scheme 4|101|",
        "Color Scheme/Super Blue|scheme 5|101|", "Color Scheme/-|-|101|", "Color Scheme/-|-|101|",
        "Color Scheme/Setup Custom Scheme|cmd 44,0|101|",
        "Super Advanced Features/Bouncy House|cmd 35,0|101|", "Super Advanced Features/Mosh Pit|cmd 36,0|101|",
        "Super Advanced Features/Dance|cmd 37,0|101|", "Super Advanced Features/Digital Rain|cmd 38,0|101|",
        "Super Advanced Features/Swiss Cheeze|cmd 39,0|101|", "Super Advanced Features/Bouncing Logo|cmd 40,0|101|",
        "Super Advanced Features/Running Amongus|cmd 41,0|101|", "Super Advanced Features/-|-|101|",
        "Super Advanced Features/Color Shifting|cmd 42,0|101|", "Super Advanced Features/-|-|101|",
        "Super Advanced Features/Stop Super Advanced Feature|cmd 43,0|101|",
        "&Help/&Help|cmd 53,0|101|", "&Help/&About|cmd 54,0|101|", "&Help/&Tip of the Day|none|100|",
        "&Help/&Customer Testimonials|none|100|", "&Help/General Diagnostics|cmd 57,0|101|",
    };
    // The whole flattened list is compared at once, so an added, dropped or reordered entry
    // anywhere fails this test.
    EXPECT_EQ(Walk(BuildMenuBar(state)), expected);
}

TEST(MenuBar, GreyingFollowsTheRecentListAndTheSelection)
{
    // Each case gives the recent list and selection flag, the expected greying of Open Recent and
    // Copy, and how many recent entries Open Recent holds.
    const struct {
        std::vector<std::string> recent;
        bool selection;
        bool recentEnabled, copyEnabled;
        std::size_t recentItems;
    } cases[] = {
        {{}, false, false, false, 0},
        {{"/a.py"}, true, true, true, 1},
        {{"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9", "/10"}, false, true, false, 10},
    };
    // A fresh state per case keeps one case's recent list from leaking into the next.
    for (const auto& c : cases) {
        MenuBarState state;
        state.recentFiles = c.recent;
        state.selection = c.selection;
        const std::vector<MenuBarMenu> menus = BuildMenuBar(state);
        // Index 7 counts File's separators: New 0, Open 1, separator 2, Save 3, Save As 4,
        // separator 5, Open Code Sample 6, Open Recent 7. The ASSERT stops the case before its
        // checks would read the wrong entry.
        const MenuBarItem& recent = menus[0].items[7];
        ASSERT_EQ(recent.caption, "Open Recent");
        // An empty recent list greys Open Recent. With ten files all ten are listed, so the
        // builder trims nothing at ten.
        EXPECT_EQ(recent.enabled, c.recentEnabled);
        EXPECT_EQ(recent.children.size(), c.recentItems);
        // Menu 1 is Edit, and Copy is its first entry. Its greying follows only the selection
        // flag, not the recent list.
        ASSERT_EQ(menus[1].items[0].caption, "Copy");
        EXPECT_EQ(menus[1].items[0].enabled, c.copyEnabled);
    }
}

// The "Color Scheme" menu as "caption:scheme:checked" (separators "-", the setup item "setup").
std::vector<std::string> SchemeLines(const MenuBarState& state)
{
    // Index 3 is Color Scheme, after File, Edit and View. A Command entry there is only the setup
    // item and is shown by its command number. Every other non-separator entry is a scheme shown
    // as caption, scheme number and an "x" when checked.
    std::vector<std::string> out;
    const std::vector<MenuBarMenu> menus = BuildMenuBar(state);
    for (const MenuBarItem& item : menus[3].items) {
        if (item.kind == MenuBarItem::Kind::Separator) out.push_back("-");
        else if (item.kind == MenuBarItem::Kind::Command) out.push_back("setup:" + std::to_string(ToInt(item.command)));
        else out.push_back(item.caption + ":" + std::to_string(item.scheme) + ":" + (item.checked ? "x" : ""));
    }
    return out;
}

TEST(MenuBar, ColorSchemeMenuListsSetCustomSchemesAndChecksTheActiveOne)
{
    // The built-in schemes are numbered 0 to 5, none checked here. The loop below adds the one
    // "x".
    const std::vector<std::string> builtIn = {"Dark Mode:0:", "Light Mode:1:", "Infrared:2:", "Vomit:3:",
                                              "Pastels:4:", "Super Blue:5:"};
    const struct {
        // Custom names sit in three slots that map by position to schemes 6, 7 and 8. "Mine" in
        // slot 0 is scheme 6, "Tom & Jerry" in slot 2 is 8, and an unset slot is left out of the
        // menu.
        std::array<std::optional<std::string>, 3> custom;
        int active;
        int checkedLine;                   // index of the line that must be checked
        std::vector<std::string> customs;  // the lines between the separators
    } cases[] = {
        {{}, 1, 1, {}},
        {{"Mine", std::nullopt, "Tom & Jerry"}, 8, 8, {"Mine:6:", "Tom && Jerry:8:"}},
        {{"Mine", std::nullopt, std::nullopt}, 7, 0, {"Mine:6:"}},  // slot 2 not set: Dark Mode shows
        {{}, 42, 0, {}},
        {{}, -1, 0, {}},
    };
    for (const auto& c : cases) {
        MenuBarState state;
        state.customNames = c.custom;
        state.activeScheme = c.active;
        std::vector<std::string> want = builtIn;
        want.push_back("-");
        want.insert(want.end(), c.customs.begin(), c.customs.end());
        want.push_back("-");
        want.push_back("setup:44");
        want[static_cast<std::size_t>(c.checkedLine)] += "x";
        // The active scheme number is printed on failure, since the cases are otherwise hard to
        // tell apart.
        EXPECT_EQ(SchemeLines(state), want) << "active " << c.active;
    }
}

TEST(MenuBar, CaptionsFromDataShowTheirAmpersands)
{
    // Every ampersand is doubled, including ones already paired: "&&" becomes "&&&&". Slashes and
    // the empty string pass through unchanged.
    const std::pair<std::string, std::string> cases[] = {{"", ""}, {"a&b", "a&&b"}, {"&&", "&&&&"}, {"/x/R&D/&.py", "/x/R&&D/&&.py"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(CaptionFromData(in), out);
}

std::string Codes(const std::vector<PopUpEntry>& entries)
{
    // Each entry becomes its code followed by suffixes in fixed order: h when hidden, g when
    // greyed, x when checked. Entries are separated by single spaces, so "12g" is a visible,
    // greyed, unchecked entry 12.
    std::string out;
    for (const PopUpEntry& e : entries) {
        if (!out.empty()) out += ' ';
        out += std::to_string(e.code);
        if (!e.visible) out += 'h';
        if (!e.enabled) out += 'g';
        if (e.checked) out += 'x';
    }
    return out;
}

TEST(PopUpMenus, CodeListsByKindWithGreyingAndChecks)
{
    // "none" is a default state. "full" has a selection, text on the Windows clipboard, local
    // clipboards 1 and 3 filled but 2 empty, and stay-on-top set.
    PopUpState none;
    PopUpState full;
    full.selection = true;
    full.clipboardText = true;
    full.localClipboard = {true, false, true};
    full.stayOnTop = true;
    const struct {
        PopUpMenuKind kind;
        bool libInfo, devFlag;
        // The state is held by reference. The arrays "none" and "full" above are declared before
        // the cases, so they outlive them.
        const PopUpState& state;
        const char* expected;
    } cases[] = {
        {PopUpMenuKind::Editor, false, false, none,
         "3 1 4g 5g 6g 7g 1 8g 9g 10g 1 11g 12g 13g 1 35 34 1 14 1 16 17 1 18 19 20"},
        {PopUpMenuKind::Editor, true, false, full, "3 1 4 5 6 7 1 8 9 10 1 11 12g 13 1 35 34 1 14 15 1 16 17 1 18 19 20"},
        {PopUpMenuKind::Tab, false, false, none, "23 24 1 25 1 26 1 27 28"},
        {PopUpMenuKind::Frame, false, false, none, "33 34 35 36 37 46 38 39 42 43 40 41 44"},
        {PopUpMenuKind::Frame, false, true, full, "33 34 35 36 37 46 38 39 42 43 40 41 44x 45"},
        {PopUpMenuKind::Terminal, false, false, none, "21 5 22"},
    };
    for (const auto& c : cases) {
        // PopUpCodes picks the code list for the kind. libInfo adds 15 after 14 in the editor
        // list, and devFlag adds 45 at the end of the frame list. PopUpMenuBuild then greys and
        // checks entries from the state. In "full", only 12 stays greyed because local clipboard 2
        // is empty, and 44 is checked by stay-on-top.
        const std::vector<int> codes = PopUpCodes(c.kind, c.libInfo, c.devFlag);
        EXPECT_EQ(Codes(PopUpMenuBuild(codes, c.kind, c.state)), c.expected) << static_cast<int>(c.kind);
    }
}

TEST(PopUpMenus, CaptionsUnknownCodesAndTheEntryLimit)
{
    // The whole catalogue.
    const std::pair<int, const char*> captions[] = {
        {1, "-"}, {3, "Undo"}, {4, "Cut  (Windows clipboard)"}, {5, "Copy  (Windows clipboard)"},
        {6, "Paste  (Windows clipboard)"}, {7, "Delete"}, {8, "Copy To Clipboard 1"}, {9, "Copy To Clipboard 2"},
        {10, "Copy To Clipboard 3"}, {11, "Paste From Clipboard 1"}, {12, "Paste From Clipboard 2"},
        {13, "Paste From Clipboard 3"}, {14, "Find"}, {15, "Show Library Info"}, {16, "Comment Line or Block"},
        {17, "Uncomment Line or Block"}, {18, "Insert Blank Line"}, {19, "Insert 2 Blank Lines"},
        {20, "Insert 3 Blank Lines"}, {23, "Save"}, {24, "Save As"}, {25, "Close"}, {26, "Open Folder"},
        {27, "Move Tab Left"}, {28, "Move Tab Right"}, {33, "Show File Explorer"}, {34, "Show Outline"},
        {35, "Show Clipboard"}, {36, "Show Terminal"}, {37, "Show Run Log"}, {38, "Show AI Assistant"},
        {39, "Show Ducky"}, {40, "Show Health Bar"}, {41, "Show Health Items"}, {42, "Show Bouncing Logo"},
        {43, "Show Amongus"}, {44, "Keep this window On Top"}, {45, "Embed Audio"},
        {46, "Show G-Code Toolpath Viewer"}};
    // Codes 4 to 6 carry two spaces before "(Windows clipboard)", and the comparison is exact.
    for (const auto& [code, caption] : captions) EXPECT_EQ(PopUpCaption(code), caption) << code;
    // The catalogue has no captions for 21 and 22, even though the terminal list uses them.
    for (const int code : {0, 2, 21, 22, 29, 30, 31, 32, 47, -1}) EXPECT_EQ(PopUpCaption(code), std::nullopt) << code;

    // Unknown codes 2 and 99 stay in place but hidden and still enabled, so the known entries keep
    // their positions.
    EXPECT_EQ(Codes(PopUpMenuBuild({3, 2, 99, 14}, PopUpMenuKind::Editor, {})), "3 2h 99h 14");
    // The terminal kind gives 21, 5 and 22 their own captions. Code 5 reads "Copy" there, not the
    // catalogue's Windows-clipboard caption.
    const std::vector<PopUpEntry> terminal = PopUpMenuBuild({21, 5, 22}, PopUpMenuKind::Terminal, {});
    ASSERT_EQ(terminal.size(), 3u);
    EXPECT_EQ(terminal[0].caption, "Clear");
    EXPECT_EQ(terminal[1].caption, "Copy");
    EXPECT_EQ(terminal[2].caption, "Copy All");

    // Twenty-nine entries build in full. Thirty gives an empty list, not one cut down to the
    // limit.
    EXPECT_EQ(PopUpMenuBuild(std::vector<int>(29, 14), PopUpMenuKind::Editor, {}).size(), 29u);
    EXPECT_TRUE(PopUpMenuBuild(std::vector<int>(30, 14), PopUpMenuKind::Editor, {}).empty());
    // Every entry of the largest frame list, the devFlag one with 45, must carry an icon.
    for (const PopUpEntry& e : PopUpMenuBuild(PopUpCodes(PopUpMenuKind::Frame, false, true), PopUpMenuKind::Frame, {}))
        EXPECT_FALSE(e.icon.empty()) << e.code;
}

TEST(MenuAutoHide, FiftyOneTicksAwayCloseFiftyDoNot)
{
    // The window spans x 100 to 534 and y 50 to 72. The near band adds 50 to the right and 150
    // below, up to x 584 and y 222 inclusive. There is no margin to the left or above, so (99, 60)
    // and (300, 49) are away.
    const MenuRect window{100, 50, 434, 22};
    // Near: left edge to 50 right of the right edge, top to 150 below the bottom.
    const struct {
        int x, y;
        bool near;
    } points[] = {{100, 50, true}, {584, 222, true}, {585, 100, false}, {300, 223, false},
                  {99, 60, false}, {300, 49, false}, {2000, 2000, false}};
    for (const auto& p : points) {
        MenuAutoHide hide;
        // Fifty ticks away never close the menu bar. The 51st closes it only if the point is away;
        // near points never close it.
        for (int i = 0; i < 50; ++i) ASSERT_FALSE(hide.Tick(p.x, p.y, window, {})) << i;
        EXPECT_EQ(hide.Tick(p.x, p.y, window, {}), !p.near) << p.x << "," << p.y;
    }

    // Coming back within the time starts the count again.
    MenuAutoHide hide;
    // Forty ticks away, then one near tick, reset the count. After that, 50 more away ticks stay
    // open and the 51st closes, 91 away ticks in all.
    for (int i = 0; i < 40; ++i) hide.Tick(900, 900, window, {});
    EXPECT_FALSE(hide.Tick(120, 60, window, {}));
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(hide.Tick(900, 900, window, {}));
    EXPECT_TRUE(hide.Tick(900, 900, window, {}));
}

TEST(MenuAutoHide, PointerOverAnOpenDropDownCountsAsNear)
{
    const MenuRect window{100, 50, 434, 22};
    // The drop-down spans x 150 to 410 and y 72 to 672. It covers (200, 600), which lies far below
    // the window's near band at y 222.
    const MenuRect dropDown{150, 72, 260, 600};  // "View" reaches far below the near band
    MenuAutoHide hide;
    // Two hundred ticks, four times the limit, never close the bar while the pointer is over an
    // open drop-down.
    for (int i = 0; i < 200; ++i) ASSERT_FALSE(hide.Tick(200, 600, window, {dropDown})) << i;
    // The same point with the drop-down closed is away.
    for (int i = 0; i < 50; ++i) ASSERT_FALSE(hide.Tick(200, 600, window, {}));
    EXPECT_TRUE(hide.Tick(200, 600, window, {}));
}

}  // namespace
}  // namespace pennix
