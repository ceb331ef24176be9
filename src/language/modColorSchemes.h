#pragma once
// Editor colour schemes: six built-in schemes, three custom slots stored in the settings record
// ([Custom Color Scheme 1..3]), the 13 current colours and what the view derives from them.
//
// Scheme indices: 0 "Dark Mode", 1 "Light Mode", 2 "Infrared", 3 "Vomit", 4 "Pastels",
// 5 "Super Blue", 6..8 custom slots 1..3. Custom slot numbers in this interface are 1..3; a slot
// outside that range does nothing (getters give "" or -1). Role indices are 0..12 in the order of
// ColorRole; a role outside it does nothing.
//
// The settings file belongs to the main window: operations that change the settings record return
// the SectionFlag bits (settings/modIniFileJX.h) to write, and the caller passes them to
// IniFileWriteSections.

#include "settings/SettingsRecord.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pennix {

constexpr int kColorRoleCount = 13;
constexpr int kBuiltInSchemeCount = 6;
constexpr int kCustomSchemeCount = 3;
constexpr int kCustomSchemeFirstIndex = 6;
constexpr std::size_t kCustomSchemeNameMax = 30;

enum class ColorRole {
    Background = 0,
    Normal,
    Comment,
    Keyword,
    Function,
    String,
    Operator,
    Bracket,
    Number,
    Selected,
    SelectedBack,
    LineNumBack,
    LineNum,
};

// What the editor view draws with: the 13 scheme colours (0xRRGGBB) plus the derived shades.
struct EditorColors {
    std::uint32_t Background = 0x141414;
    std::uint32_t Normal = 0x9CDCFE;
    std::uint32_t Comment = 0x608B4D;
    std::uint32_t Keyword = 0xC586C0;
    std::uint32_t Function = 0xDCDCAA;
    std::uint32_t String = 0xCE9178;
    std::uint32_t Operator = 0xD4D4D4;
    std::uint32_t Bracket = 0xFFD700;
    std::uint32_t Number = 0xB5CEA8;
    std::uint32_t Selected = 0xFFFFFF;
    std::uint32_t SelectedBack = 0x264F78;
    std::uint32_t LineNumBack = 0x19191E;
    std::uint32_t LineNum = 0xDCDCDC;

    // Derived by EditorColorsDerive.
    std::uint32_t Band = 0x222222;  // current-line shade
    bool Light = false;             // background lightness 128 or more
    // Gutter shades: moved in lightness, darker for a colour of lightness 128 or more, else lighter.
    std::uint32_t LineNumShade70 = 0;      // LineNum moved 70
    std::uint32_t LineNumShade20 = 0;      // LineNum moved 20
    std::uint32_t LineNumBackShade20 = 0;  // LineNumBack moved 20
    // Status bar: light grey with dark blue text on a light background, else dark blue with
    // near-white text; its own pair, not the gutter's, so it reads alike in every scheme.
    std::uint32_t StatusBack = 0x202060;
    std::uint32_t StatusText = 0xF0F0F0;
};

// Role colour 0..12; 0 for a role outside that range.
std::uint32_t EditorColorsRole(const EditorColors& colors, int role);
void EditorColorsSetRole(EditorColors& colors, int role, std::uint32_t colour);

// Colour of a class code: 1 Normal, 2 Keyword, 3 Function, 4 Comment, 5 String, 6 Operator,
// 7 Bracket, 8 Number, 9 Selected; any other code gives Normal.
std::uint32_t EditorColorsForClass(const EditorColors& colors, int classCode);

// Fills Band (background lightness x1.7 below 128, x0.9 otherwise), Light, the three gutter
// shades and the status bar pair from the 13 role colours.
void EditorColorsDerive(EditorColors& colors);

// The complete colours of built-in scheme 0..5 (derived fields filled); "Dark Mode" for any other
// index.
EditorColors BuiltInScheme(int index);

// Role names 0..12 as the settings keys spell them ("Background" .. "LineNum"); "" out of range.
const char* ColorRoleName(int role);

class modColorSchemes {
public:
    // Called after anything changes the current colours (load, edit, preview): the owner re-colours
    // the open documents.
    using ColorsChanged = std::function<void(const EditorColors&)>;

    explicit modColorSchemes(Settings& settings);

    void setColorsChanged(ColorsChanged callback) { m_changed = std::move(callback); }

    const EditorColors& currentColors() const { return m_current; }

    // Sets the current colours from scheme 0..8 and returns 1. Indices 9 and 10, an unset custom
    // slot, or any other index load "Dark Mode" (returns 0); the settings stay untouched. Invalid
    // colour texts in a set slot are replaced in the record by that key's default first.
    int pEditorSyntaxColor_LoadScheme(int index);

    // Applying a scheme: with index >= 0, stores it as [Editor] ColorScheme; then loads
    // ColorScheme and tells the owner. Returns the sections to write (kSecEditor when stored).
    std::uint32_t ApplyScheme(int index = -1);

    static std::vector<std::string> pEditorSyntaxColor_GetBuiltInNames();
    static int pEditorSyntaxColor_GetBuiltInCount() { return kBuiltInSchemeCount; }
    int pEditorSyntaxColor_GetCustomCount() const;
    // Names of the defined slots, in slot order.
    std::vector<std::string> pEditorSyntaxColor_GetCustomNames() const;
    static int pEditorSyntaxColor_GetColorCount() { return kColorRoleCount; }
    static std::string pEditorSyntaxColor_GetColorName(int role);

    std::string pEditorSyntaxColor_GetCustomName(int slot) const;
    // Cut to 30 characters; sets status 2 "Edits not saved".
    void pEditorSyntaxColor_SetCustomName(int slot, const std::string& text);
    // "#RRGGBB", or "" out of range.
    std::string pEditorSyntaxColor_GetCustomColor(int slot, int role) const;
    // Stores the colour's "#RRGGBB" in the slot, makes it the current colour of the role, tells
    // the owner, and sets status 2. Returns 1, or 0 for a slot or role out of range.
    int pEditorSyntaxColor_SetCustomSchemeColor(int slot, int role, std::uint32_t colour);
    // 0 "Default values", 1 "Values from .ini", 2 "Edits not saved", 3 "Edits saved".
    int pEditorSyntaxColor_GetCustomStatusCode(int slot) const;
    std::string pEditorSyntaxColor_GetCustomStatus(int slot) const;
    // Makes the slot's 13 colours current and tells the owner.
    void pEditorSyntaxColor_PreviewCustom(int slot);
    // Marks the slot defined, sets status 3 and returns its section bit to write (0 out of range).
    // What is saved becomes what a later RestoreCustom puts back, so the file and memory agree.
    std::uint32_t pEditorSyntaxColor_SaveCustom(int slot);
    // Begin editing: defined slots get status 1, undefined ones the default name and colours with
    // status 0; a copy of all three is kept for RestoreCustom. Slot 1 is previewed.
    void pEditorSyntaxColor_EditorOpen();
    // End editing: every slot with unsaved edits (status 2) is restored, then ColorScheme is
    // applied again (which ends the preview). Returns the sections to write (0: the index is kept).
    std::uint32_t pEditorSyntaxColor_EditorClose();
    // Puts the slot back as it was at EditorOpen (or at its last SaveCustom since), status included.
    void pEditorSyntaxColor_RestoreCustom(int slot);

    bool editing() const { return m_editing; }

private:
    struct Slot {
        CustomColorSchemeSettings record;
        int status = 0;
    };
    CustomColorSchemeSettings* Record(int slot);
    const CustomColorSchemeSettings* Record(int slot) const;
    void Notify();

    Settings& m_settings;
    EditorColors m_current;
    std::array<int, kCustomSchemeCount> m_status{};
    std::array<Slot, kCustomSchemeCount> m_saved{};
    bool m_editing = false;
    ColorsChanged m_changed;
};

// The text of a slot record's role (its field), or nullptr out of range.
std::string* CustomSchemeField(CustomColorSchemeSettings& record, int role);
const std::string* CustomSchemeField(const CustomColorSchemeSettings& record, int role);

}  // namespace pennix
