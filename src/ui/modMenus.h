#pragma once
// The menus as data: what the menu bar and every pop-up menu hold (captions, order, numbers,
// greying, check marks, pictures, shortcut texts), built from the state they depend on, and the
// rule that closes the menu bar when the mouse stays away. The windows only show these lists and
// send back the numbers of the chosen entries.

#include "ui/MenuCodes.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace pennix {

// ---- the menu bar ----

struct MenuBarItem {
    enum class Kind {
        Command,    // sends (command, subIndex)
        Scheme,     // applies colour scheme `scheme` (0..8)
        Submenu,    // opens `children`
        Separator,
        Inert,      // shown, does nothing when chosen
    };
    Kind kind = Kind::Command;
    std::string caption;    // "&" marks the access key; captions from data have it doubled
    MenuCommand command = MenuCommand::New;
    int subIndex = 0;
    int scheme = -1;
    bool enabled = true;
    bool checked = false;
    bool visible = true;
    std::string icon;       // a picture name of the shared set ("" for none)
    std::string shortcut;   // "Ctrl+O"; shown, never registered (the key dispatch owns keys)
    std::vector<MenuBarItem> children;
};

struct MenuBarMenu {
    std::string title;
    std::vector<MenuBarItem> items;
};

// What the menu bar shows depends on.
struct MenuBarState {
    std::vector<std::string> recentFiles;                  // most recent first
    std::array<std::optional<std::string>, 3> customNames; // the Name of each set custom scheme slot
    int activeScheme = 0;                                  // [Editor] ColorScheme as stored
    bool selection = false;                                // the active document has a selection
};

// The whole menu bar, titles in order.
std::vector<MenuBarMenu> BuildMenuBar(const MenuBarState& state);

// The scheme the "Color Scheme" menu checks: the stored index when it names a shown item, else
// "Dark Mode" (0), which the editor shows then.
int CheckedSchemeItem(const MenuBarState& state);

// A caption made from data (a path, a scheme name): every "&" doubled so it shows as itself.
std::string CaptionFromData(const std::string& text);

// ---- pop-up menus ----

// The pop-up menus hold at most this many entries; a longer code list is not built.
constexpr int kPopUpEntries = 29;

struct PopUpState {
    bool selection = false;                 // the active document has a selection
    bool clipboardText = false;             // the system clipboard holds non-empty text
    std::array<bool, 3> localClipboard{};   // local clipboard 1..3 is not empty
    bool stayOnTop = false;                 // the main window stays on top (code 44's check)
};

struct PopUpEntry {
    int code = 0;
    std::string caption;
    bool enabled = true;
    bool checked = false;
    bool visible = true;  // false for a code not in the catalogue
    std::string icon;
    bool separator() const { return code == ToInt(PopUpItem::Separator); }
};

// The code list of a menu kind in order. `libraryInfo` adds item 15 after "Find" (editor menu);
// `developerFlag` adds item 45 at the end (frame menu).
std::vector<int> PopUpCodes(PopUpMenuKind kind, bool libraryInfo = false, bool developerFlag = false);

// The entries for a code list: captions, greying and check marks by the catalogue's rules (the
// Terminal's fixed menu by its own captions). Empty when the list is longer than kPopUpEntries.
std::vector<PopUpEntry> PopUpMenuBuild(const std::vector<int>& codes, PopUpMenuKind kind, const PopUpState& state);

// The catalogue's caption of a code; nullopt for a code not in it.
std::optional<std::string> PopUpCaption(int code);

// ---- closing the menu bar when the mouse stays away ----

struct MenuRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool contains(int x, int y) const { return x >= left && x < left + width && y >= top && y < top + height; }
};

// One tick every 100 ms while the menu bar is shown. The pointer is near when it lies from the
// window's left edge to 50 pixels right of it and from its top to 150 pixels below it, or over an
// open drop-down (which may reach much further down). More than 50 ticks in a row away close it.
class MenuAutoHide {
public:
    static constexpr int kAwayTicksMax = 50;
    static constexpr int kNearRight = 50;
    static constexpr int kNearBelow = 150;

    void Reset() { away_ = 0; ticks_ = 0; }
    // True on the first tick (the menu window takes the keyboard then).
    bool FirstTick() const { return ticks_ == 1; }
    // One tick with the pointer at (x, y), screen pixels. True when the menu must close now.
    bool Tick(int x, int y, const MenuRect& window, const std::vector<MenuRect>& openDropDowns);
    int awayTicks() const { return away_; }

private:
    int away_ = 0;
    int ticks_ = 0;
};

}  // namespace pennix
