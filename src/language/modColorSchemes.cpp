/*
 * Keeps the editor's current colours (m_current) and fills them either from the built-in table or
 * from one of the 1-based custom slots in Settings::CustomColorScheme, whose colours are stored as
 * "#RRGGBB" texts. It also drives the custom-scheme editor. EditorOpen normalises every slot and
 * snapshots it into m_saved. Edits set a slot's status to 2 and show at once through the m_changed
 * callback. SaveCustom marks a slot 3 and refreshes its snapshot. EditorClose restores only the
 * slots still at 2 and then reloads Editor.ColorScheme. Methods that change stored records return
 * kSec bit flags for them.
 */
#include "language/modColorSchemes.h"

#include "language/modColorConversions.h"
#include "settings/modIniFileJX.h"

namespace pennix {
namespace {

// Order must match the role numbers 0..12 used by every switch below and by ColorRole.
constexpr const char* kRoleNames[kColorRoleCount] = {
    "Background", "Normal",   "Comment",  "Keyword",  "Function",     "String",  "Operator",
    "Bracket",    "Number",   "Selected", "SelectedBack", "LineNumBack", "LineNum",
};

constexpr const char* kBuiltInNames[kBuiltInSchemeCount] = {
    "Dark Mode", "Light Mode", "Infrared", "Vomit", "Pastels", "Super Blue",
};

// One row per kBuiltInNames entry, with columns in role order. Light, Band and the shades are not
// stored here; BuiltInScheme derives them.
constexpr std::uint32_t kBuiltIn[kBuiltInSchemeCount][kColorRoleCount] = {
    {0x141414, 0x9CDCFE, 0x608B4D, 0xC586C0, 0xDCDCAA, 0xCE9178, 0xD4D4D4, 0xFFD700, 0xB5CEA8, 0xFFFFFF, 0x264F78,
     0x19191E, 0xDCDCDC},
    {0xFFFFFF, 0x000000, 0x228A22, 0x249090, 0x800080, 0xD86C00, 0x0000FF, 0x0000C0, 0x003838, 0xFFFFFF, 0x53A5A5,
     0xF0F0F0, 0x101010},
    {0x000000, 0x140000, 0x190000, 0x140000, 0x0F0000, 0x0F0000, 0x190000, 0x140000, 0x1E0000, 0xFFFFFF, 0x0000C8,
     0x000000, 0x140000},
    {0xB57602, 0xDCAB03, 0xDCCC03, 0xC29D1D, 0xCD7D12, 0xD3980C, 0xD8BE07, 0xEDD331, 0xFDC35C, 0xFFFFFF, 0x0000C8,
     0xAB6C02, 0xDCB402},
    {0x795677, 0xF2DA56, 0xFFD98C, 0x99D0D3, 0xF7CCD6, 0xA0D468, 0xCBE5CC, 0xA8D7D9, 0xE7A2C1, 0xFFFFFF, 0x0000C8,
     0x6F4C6D, 0x140A1E},
    {0x000028, 0x00C8FF, 0x0000B4, 0x005AC8, 0x0028BE, 0x00C8E6, 0x000096, 0x0014A0, 0x0064D7, 0xFFFFFF, 0x0000C8,
     0x000032, 0x00DCFF},
};

// Colours a never-saved slot starts with when the editor opens.
constexpr const char* kCustomDefaults[kColorRoleCount] = {
    "#141414", "#FF6060", "#FF8000", "#FFFF00", "#00FF00", "#00FF80", "#00FFFF",
    "#0000C0", "#C000C0", "#FFFFFF", "#0000FF", "#1A1A1A", "#D0D0D0",
};

// Defaults of the settings file's keys, used when a stored text is not a colour.
const char* StoredDefault(int role)
{
    // These differ from kCustomDefaults. They replace any stored text that HexToColor rejects, so
    // a slot always holds a readable code afterwards.
    switch (static_cast<ColorRole>(role)) {
    case ColorRole::Background: return "#202020";
    case ColorRole::SelectedBack: return "#404040";
    case ColorRole::LineNumBack: return "#282828";
    default: return "#FFFFFF";
    }
}

// Indexed by m_status: 0 an unset slot given defaults at editor opening, 1 a set slot as loaded, 2
// edited since then, 3 saved.
constexpr const char* kStatusTexts[4] = {"Default values", "Values from .ini", "Edits not saved", "Edits saved"};

// Slot 2 gives "Custom Color Scheme 2".
std::string DefaultName(int slot) { return "Custom Color Scheme " + std::to_string(slot); }

bool ValidRole(int role) { return role >= 0 && role < kColorRoleCount; }

}  // namespace

// Role numbers follow kRoleNames. Any other number gives null, so callers either check ValidRole
// first or loop only over 0..kColorRoleCount-1.
std::string* CustomSchemeField(CustomColorSchemeSettings& r, int role)
{
    switch (role) {
    case 0: return &r.Background;
    case 1: return &r.Normal;
    case 2: return &r.Comment;
    case 3: return &r.Keyword;
    case 4: return &r.Function;
    case 5: return &r.String;
    case 6: return &r.Operator;
    case 7: return &r.Bracket;
    case 8: return &r.Number;
    case 9: return &r.Selected;
    case 10: return &r.SelectedBack;
    case 11: return &r.LineNumBack;
    case 12: return &r.LineNum;
    default: return nullptr;
    }
}

// The const_cast only lets both overloads share one switch; nothing is written through the
// pointer.
const std::string* CustomSchemeField(const CustomColorSchemeSettings& r, int role)
{
    return CustomSchemeField(const_cast<CustomColorSchemeSettings&>(r), role);
}

// An out-of-range role reads as 0, i.e. black.
std::uint32_t EditorColorsRole(const EditorColors& c, int role)
{
    switch (role) {
    case 0: return c.Background;
    case 1: return c.Normal;
    case 2: return c.Comment;
    case 3: return c.Keyword;
    case 4: return c.Function;
    case 5: return c.String;
    case 6: return c.Operator;
    case 7: return c.Bracket;
    case 8: return c.Number;
    case 9: return c.Selected;
    case 10: return c.SelectedBack;
    case 11: return c.LineNumBack;
    case 12: return c.LineNum;
    default: return 0;
    }
}

void EditorColorsSetRole(EditorColors& c, int role, std::uint32_t colour)
{
    // Only the low 24 bits are kept, so what is stored and derived never carries stray high bits.
    // An out-of-range role changes nothing.
    colour &= 0xFFFFFF;
    switch (role) {
    case 0: c.Background = colour; break;
    case 1: c.Normal = colour; break;
    case 2: c.Comment = colour; break;
    case 3: c.Keyword = colour; break;
    case 4: c.Function = colour; break;
    case 5: c.String = colour; break;
    case 6: c.Operator = colour; break;
    case 7: c.Bracket = colour; break;
    case 8: c.Number = colour; break;
    case 9: c.Selected = colour; break;
    case 10: c.SelectedBack = colour; break;
    case 11: c.LineNumBack = colour; break;
    case 12: c.LineNum = colour; break;
    default: break;
    }
}

// Class codes 2..9 have their own colours. Codes 0 and 1, and any other code, are drawn in Normal.
std::uint32_t EditorColorsForClass(const EditorColors& c, int classCode)
{
    switch (classCode) {
    case 2: return c.Keyword;
    case 3: return c.Function;
    case 4: return c.Comment;
    case 5: return c.String;
    case 6: return c.Operator;
    case 7: return c.Bracket;
    case 8: return c.Number;
    case 9: return c.Selected;
    default: return c.Normal;
    }
}

// Must run after any role changes, since Band and the shades are computed from Background, LineNum
// and LineNumBack. For 0x141414 the lightness is 20, so the background is dark; Band raises that
// by 70% to 34, giving 0x222222.
void EditorColorsDerive(EditorColors& c)
{
    c.Light = pColorConversions_IsLight(c.Background);
    c.Band = pColorConversions_ScaleLightness(c.Background, c.Light ? -10 : 70, 0);
    c.LineNumShade70 = pColorConversions_ShiftContrast(c.LineNum, 70);
    c.LineNumShade20 = pColorConversions_ShiftContrast(c.LineNum, 20);
    c.LineNumBackShade20 = pColorConversions_ShiftContrast(c.LineNumBack, 20);
    c.StatusBack = c.Light ? 0xC0C0C0 : 0x202060;
    c.StatusText = c.Light ? 0x000020 : 0xF0F0F0;
}

EditorColors BuiltInScheme(int index)
{
    // An unknown index falls back to the first row, "Dark Mode".
    if (index < 0 || index >= kBuiltInSchemeCount) index = 0;
    EditorColors c;
    for (int role = 0; role < kColorRoleCount; ++role) EditorColorsSetRole(c, role, kBuiltIn[index][role]);
    EditorColorsDerive(c);
    return c;
}

const char* ColorRoleName(int role) { return ValidRole(role) ? kRoleNames[role] : ""; }

// Colours are "Dark Mode" until a scheme is loaded or applied.
modColorSchemes::modColorSchemes(Settings& settings) : m_settings(settings), m_current(BuiltInScheme(0)) {}

CustomColorSchemeSettings* modColorSchemes::Record(int slot)
{
    // Slots are 1-based; slot n is element n - 1 of CustomColorScheme.
    if (slot < 1 || slot > kCustomSchemeCount) return nullptr;
    return &m_settings.CustomColorScheme[static_cast<std::size_t>(slot - 1)];
}

const CustomColorSchemeSettings* modColorSchemes::Record(int slot) const
{
    return const_cast<modColorSchemes*>(this)->Record(slot);
}

void modColorSchemes::Notify()
{
    // Without a callback nothing is told; the callback receives the colours just made current.
    if (m_changed) m_changed(m_current);
}

// Indices below kBuiltInSchemeCount are built in. Others map to slot index -
// kCustomSchemeFirstIndex + 1, so kCustomSchemeFirstIndex itself is slot 1. Returns 1 when colours
// were taken, 0 when Dark Mode was used instead.
int modColorSchemes::pEditorSyntaxColor_LoadScheme(int index)
{
    if (index >= 0 && index < kBuiltInSchemeCount) {
        m_current = BuiltInScheme(index);
        return 1;
    }
    const int slot = index - kCustomSchemeFirstIndex + 1;
    CustomColorSchemeSettings* r = Record(slot);
    if (r == nullptr || !r->Set) {
        // No colours to take: draw "Dark Mode" rather than whatever was loaded before.
        m_current = BuiltInScheme(0);
        return 0;
    }
    // The name is cut in the stored record itself, not only in what is shown.
    if (r->Name.size() > kCustomSchemeNameMax) r->Name.resize(kCustomSchemeNameMax);
    EditorColors c;
    for (int role = 0; role < kColorRoleCount; ++role) {
        std::string& text = *CustomSchemeField(*r, role);
        std::int32_t colour = pColorConversions_HexToColor(text);
        if (colour < 0) {
            // The slot keeps a valid code so the editor window shows and saves one.
            text = StoredDefault(role);
            colour = pColorConversions_HexToColor(text);
        }
        EditorColorsSetRole(c, role, static_cast<std::uint32_t>(colour));
    }
    EditorColorsDerive(c);
    m_current = c;
    return 1;
}

// A negative index reloads the stored Editor.ColorScheme without changing it and returns 0.
// Otherwise the index is stored and kSecEditor is returned. Listeners are told even when the load
// fell back to Dark Mode.
std::uint32_t modColorSchemes::ApplyScheme(int index)
{
    std::uint32_t flags = 0;
    if (index >= 0) {
        m_settings.Editor.ColorScheme = index;
        flags |= kSecEditor;
    }
    pEditorSyntaxColor_LoadScheme(m_settings.Editor.ColorScheme);
    Notify();
    return flags;
}

std::vector<std::string> modColorSchemes::pEditorSyntaxColor_GetBuiltInNames()
{
    return {std::begin(kBuiltInNames), std::end(kBuiltInNames)};
}

int modColorSchemes::pEditorSyntaxColor_GetCustomCount() const
{
    int n = 0;
    // Only set slots count, and GetCustomNames lists them in slot order. With unset slots in
    // between, a name's list position is not its slot number minus one.
    for (const auto& r : m_settings.CustomColorScheme) n += r.Set ? 1 : 0;
    return n;
}

std::vector<std::string> modColorSchemes::pEditorSyntaxColor_GetCustomNames() const
{
    std::vector<std::string> out;
    for (const auto& r : m_settings.CustomColorScheme)
        if (r.Set) out.push_back(r.Name.substr(0, kCustomSchemeNameMax));
    return out;
}

std::string modColorSchemes::pEditorSyntaxColor_GetColorName(int role) { return ColorRoleName(role); }

std::string modColorSchemes::pEditorSyntaxColor_GetCustomName(int slot) const
{
    const CustomColorSchemeSettings* r = Record(slot);
    return r ? r->Name.substr(0, kCustomSchemeNameMax) : std::string();
}

void modColorSchemes::pEditorSyntaxColor_SetCustomName(int slot, const std::string& text)
{
    CustomColorSchemeSettings* r = Record(slot);
    if (r == nullptr) return;
    // Marks the slot edited; the drawn colours are untouched because a name has none.
    r->Name = text.substr(0, kCustomSchemeNameMax);
    m_status[static_cast<std::size_t>(slot - 1)] = 2;
}

std::string modColorSchemes::pEditorSyntaxColor_GetCustomColor(int slot, int role) const
{
    const CustomColorSchemeSettings* r = Record(slot);
    if (r == nullptr || !ValidRole(role)) return {};
    return *CustomSchemeField(*r, role);
}

int modColorSchemes::pEditorSyntaxColor_SetCustomSchemeColor(int slot, int role, std::uint32_t colour)
{
    CustomColorSchemeSettings* r = Record(slot);
    // The text is stored as "#RRGGBB", and the same colour also goes into m_current so the change
    // shows at once. Returns 0, changing nothing, for a bad slot or role.
    if (r == nullptr || !ValidRole(role)) return 0;
    *CustomSchemeField(*r, role) = pColorConversions_ColorToText(colour & 0xFFFFFF);
    EditorColorsSetRole(m_current, role, colour);
    EditorColorsDerive(m_current);
    m_status[static_cast<std::size_t>(slot - 1)] = 2;
    Notify();
    return 1;
}

int modColorSchemes::pEditorSyntaxColor_GetCustomStatusCode(int slot) const
{
    // -1 for a slot outside 1..kCustomSchemeCount, otherwise a code 0..3.
    if (Record(slot) == nullptr) return -1;
    return m_status[static_cast<std::size_t>(slot - 1)];
}

std::string modColorSchemes::pEditorSyntaxColor_GetCustomStatus(int slot) const
{
    const int code = pEditorSyntaxColor_GetCustomStatusCode(slot);
    return code < 0 ? std::string() : kStatusTexts[code];
}

// The stored texts are left as they are; an unreadable one is replaced by its StoredDefault only
// in the colours shown.
void modColorSchemes::pEditorSyntaxColor_PreviewCustom(int slot)
{
    CustomColorSchemeSettings* r = Record(slot);
    if (r == nullptr) return;
    EditorColors c;
    for (int role = 0; role < kColorRoleCount; ++role) {
        const std::int32_t colour = pColorConversions_HexToColor(*CustomSchemeField(*r, role));
        const std::int32_t fallback = pColorConversions_HexToColor(StoredDefault(role));
        EditorColorsSetRole(c, role, static_cast<std::uint32_t>(colour >= 0 ? colour : fallback));
    }
    EditorColorsDerive(c);
    m_current = c;
    Notify();
}

std::uint32_t modColorSchemes::pEditorSyntaxColor_SaveCustom(int slot)
{
    CustomColorSchemeSettings* r = Record(slot);
    if (r == nullptr) return 0;
    // Set becomes true here, so a slot first filled with defaults in the editor counts as a scheme
    // from now on.
    r->Set = true;
    if (r->Name.size() > kCustomSchemeNameMax) r->Name.resize(kCustomSchemeNameMax);
    const auto i = static_cast<std::size_t>(slot - 1);
    m_status[i] = 3;
    // A later Cancel or Close goes back to what is now saved, not to the state at opening.
    m_saved[i].record = *r;
    m_saved[i].status = 3;
    // Slot 3 gives kSecCustomColorScheme1 << 2. The drawn colours are not changed.
    return kSecCustomColorScheme1 << (slot - 1);
}

void modColorSchemes::pEditorSyntaxColor_EditorOpen()
{
    for (int slot = 1; slot <= kCustomSchemeCount; ++slot) {
        // Slots 1..kCustomSchemeCount always have a record, so this pointer is never null.
        CustomColorSchemeSettings& r = *Record(slot);
        const auto i = static_cast<std::size_t>(slot - 1);
        if (r.Set) {
            if (r.Name.size() > kCustomSchemeNameMax) r.Name.resize(kCustomSchemeNameMax);
            for (int role = 0; role < kColorRoleCount; ++role) {
                std::string& text = *CustomSchemeField(r, role);
                if (pColorConversions_HexToColor(text) < 0) text = StoredDefault(role);
            }
            m_status[i] = 1;
        } else {
            // Unset slots get the default name and kCustomDefaults written into their records, but
            // Set stays false until SaveCustom.
            r.Name = DefaultName(slot);
            for (int role = 0; role < kColorRoleCount; ++role) *CustomSchemeField(r, role) = kCustomDefaults[role];
            m_status[i] = 0;
        }
        // The snapshot is taken after normalising, so a restore goes back to the normalised
        // record, not the raw stored one.
        m_saved[i].record = r;
        m_saved[i].status = m_status[i];
    }
    m_editing = true;
    // Opening the editor always shows slot 1's colours.
    pEditorSyntaxColor_PreviewCustom(1);
}

void modColorSchemes::pEditorSyntaxColor_RestoreCustom(int slot)
{
    CustomColorSchemeSettings* r = Record(slot);
    // Does nothing outside an editing session, since m_saved is only filled by EditorOpen.
    if (r == nullptr || !m_editing) return;
    const auto i = static_cast<std::size_t>(slot - 1);
    *r = m_saved[i].record;
    m_status[i] = m_saved[i].status;
}

std::uint32_t modColorSchemes::pEditorSyntaxColor_EditorClose()
{
    if (m_editing) {
        // Only slots still at status 2 are rolled back; saved (3) and untouched (0, 1) slots keep
        // their records.
        for (int slot = 1; slot <= kCustomSchemeCount; ++slot)
            if (m_status[static_cast<std::size_t>(slot - 1)] == 2) pEditorSyntaxColor_RestoreCustom(slot);
    }
    m_editing = false;
    // Reloads the stored scheme, replacing any preview. Because the index is -1, no flag is set
    // and the result is always 0.
    return ApplyScheme(-1);
}

}  // namespace pennix
