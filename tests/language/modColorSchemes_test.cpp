/*
 * Tests modColorSchemes against a real settings file. Loaded writes Pennix.ini into the test's
 * program folder, reads it with modIniFileJX into one shared Settings record, and hooks the
 * colours-changed callback to count notifications and keep the last colours sent. The tests cover
 * the built-in schemes and their derived shades, the fallback to "Dark Mode" for indices with no
 * colours, per-key fallback for invalid stored codes, and the custom scheme editor's open,
 * preview, edit, save, restore and close cycle. Files are checked through IniFileWriteSections
 * with the section flags that the scheme calls return.
 */
#include "language/modColorSchemes.h"

#include "language/modColorConversions.h"
#include "settings/modIniFileJX.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

namespace pennix {
namespace {

using test::currentHome;

std::string iniPath() { return currentHome().appDir + "/Pennix.ini"; }

// The settings record loaded from a real Pennix.ini in the test's program folder.
struct Loaded {
    Settings settings;
    // settings is declared first so that it is built before the reader and the schemes object,
    // which both take it by reference.
    modIniFileJX ini{settings};
    modColorSchemes schemes{settings};
    int notified = 0;
    EditorColors last;

    // The file is written before the load, and the callback is set only after it, so loading sends
    // no notification.
    explicit Loaded(const std::string& iniText)
    {
        test::writeFile(iniPath(), iniText);
        ini.IniFileLoad(currentHome().appDir, "Jan 02 2025 10:11:12");
        schemes.setColorsChanged([this](const EditorColors& c) {
            ++notified;
            last = c;
        });
    }
};

TEST(ColorSchemes, BuiltInSchemesAndDerivedShades)
{
    const EditorColors dark = BuiltInScheme(0);
    EXPECT_EQ(dark.Background, 0x141414u);
    // The dark band is ScaleLightness(0x141414, 70, 0): 20 x 1.7 = 34, which is 22. The light band
    // is white scaled by -10, which is E6.
    EXPECT_EQ(dark.Band, 0x222222u);
    EXPECT_FALSE(dark.Light);
    const EditorColors light = BuiltInScheme(1);
    EXPECT_EQ(light.Band, 0xE6E6E6u);
    EXPECT_TRUE(light.Light);
    // The line-number shades are not stored; they come from ShiftContrast on the base greys.
    EXPECT_EQ(light.LineNumShade70, pColorConversions_ShiftContrast(0x101010, 70));
    EXPECT_EQ(light.LineNumBackShade20, pColorConversions_ShiftContrast(0xF0F0F0, 20));
    // "Vomit" looks bright but its lightness (92) makes it a dark scheme with a lighter band.
    const EditorColors vomit = BuiltInScheme(3);
    EXPECT_FALSE(vomit.Light);
    EXPECT_EQ(vomit.Band, 0xFDB93Bu);
    EXPECT_EQ(BuiltInScheme(5).LineNum, 0x00DCFFu);

    // Token class numbers map to scheme colours; class 0 falls back to Normal.
    EXPECT_EQ(EditorColorsForClass(dark, 2), 0xC586C0u);
    EXPECT_EQ(EditorColorsForClass(dark, 4), 0x608B4Du);
    EXPECT_EQ(EditorColorsForClass(dark, 9), 0xFFFFFFu);
    EXPECT_EQ(EditorColorsForClass(dark, 0), dark.Normal);
    EXPECT_EQ(modColorSchemes::pEditorSyntaxColor_GetBuiltInNames(),
              (std::vector<std::string>{"Dark Mode", "Light Mode", "Infrared", "Vomit", "Pastels", "Super Blue"}));
    EXPECT_EQ(modColorSchemes::pEditorSyntaxColor_GetColorName(10), "SelectedBack");
    // Role names run from 0 to 12; 13 is past the end and gives an empty string.
    EXPECT_EQ(modColorSchemes::pEditorSyntaxColor_GetColorName(13), "");
}

// Scheme indices with no colours behind them load "Dark Mode" and leave the file's value alone.
TEST(ColorSchemes, IndexWithoutColoursLoadsDarkModeWithoutWriting)
{
    // With six built-ins at 0–5, indices 6 and 8 name custom slots 1 and 3, which are marked unset
    // here. Indices 9 and 10 lie past the last slot.
    for (int index : {9, 10, 6, 8}) {
        const std::string text = "[Editor]\r\nColorScheme=" + std::to_string(index) +
                                 "\r\n[Custom Color Scheme 1]\r\nSet=n\r\n[Custom Color Scheme 3]\r\nSet=n\r\n";
        Loaded l(text);
        // Light Mode is loaded first so that the apply visibly changes the colours; across both
        // calls exactly one notification is expected.
        l.schemes.pEditorSyntaxColor_LoadScheme(1);
        // No argument and flags of 0 mean nothing needs writing: the stored index stays as it was
        // and the file stays byte for byte the same.
        EXPECT_EQ(l.schemes.ApplyScheme(), 0u) << index;
        EXPECT_EQ(l.schemes.currentColors().Background, 0x141414u) << index;
        EXPECT_EQ(l.schemes.currentColors().Keyword, 0xC586C0u) << index;
        EXPECT_EQ(l.notified, 1);
        EXPECT_EQ(l.settings.Editor.ColorScheme, index);
        EXPECT_EQ(test::readFile(iniPath()), text);
    }
}

TEST(ColorSchemes, InvalidStoredColoursFallBackToTheKeyDefault)
{
    // Index 7 selects custom slot 2. Each bad code (wrong digit, a name, too short, too long,
    // empty) falls back to that role's own default, not to "Dark Mode": the background becomes
    // 202020, not 141414. The name is cut to 30 characters.
    Loaded l("[Editor]\r\nColorScheme=7\r\n[Custom Color Scheme 2]\r\nSet=y\r\n"
             "Name=A name that is far longer than thirty characters\r\n"
             "Background=#GG0000\r\nNormal=red\r\nComment=#12345\r\nKeyword=#00ff00\r\n"
             "SelectedBack=#FF60601\r\nLineNumBack=\r\n");
    l.schemes.ApplyScheme();
    const EditorColors& c = l.schemes.currentColors();
    EXPECT_EQ(c.Background, 0x202020u);
    EXPECT_EQ(c.Normal, 0xFFFFFFu);
    EXPECT_EQ(c.Comment, 0xFFFFFFu);
    EXPECT_EQ(c.Keyword, 0x00FF00u);
    EXPECT_EQ(c.SelectedBack, 0x404040u);
    EXPECT_EQ(c.LineNumBack, 0x282828u);
    // The band is derived from the fallback background, not from the bad text.
    EXPECT_EQ(c.Band, pColorConversions_ScaleLightness(0x202020, 70, 0));
    // The slot now holds valid codes, so the editor window shows and saves them.
    EXPECT_EQ(l.schemes.pEditorSyntaxColor_GetCustomColor(2, 0), "#202020");
    EXPECT_EQ(l.schemes.pEditorSyntaxColor_GetCustomColor(2, 2), "#FFFFFF");
    EXPECT_EQ(l.schemes.pEditorSyntaxColor_GetCustomName(2), "A name that is far longer than");
    // Only slot 2 is marked Set, so the count and the name list hold one entry.
    EXPECT_EQ(l.schemes.pEditorSyntaxColor_GetCustomCount(), 1);
    EXPECT_EQ(l.schemes.pEditorSyntaxColor_GetCustomNames(), std::vector<std::string>{"A name that is far longer than"});
}

TEST(ColorSchemes, ApplyStoresTheIndexAndAsksForTheEditorSection)
{
    Loaded l("[Editor]\r\nColorScheme=0\r\n");
    // A built-in index is stored in the settings, and the editor section flag tells the caller
    // what to write; 4 is "Pastels".
    EXPECT_EQ(l.schemes.ApplyScheme(4), static_cast<std::uint32_t>(kSecEditor));
    EXPECT_EQ(l.settings.Editor.ColorScheme, 4);
    EXPECT_EQ(l.last.Background, 0x795677u);
    // 0 means the write succeeded.
    ASSERT_EQ(l.ini.IniFileWriteSections(kSecEditor), 0);
    EXPECT_NE(test::readFile(iniPath()).find("ColorScheme=4"), std::string::npos);
}

TEST(ColorSchemes, EditorOpenGivesDefaultsAndStatuses)
{
    // Only slot 3 is in the file, and only its background; slots 1 and 2 are absent.
    Loaded l("[Custom Color Scheme 3]\r\nSet=y\r\nName=Mine\r\nBackground=#010203\r\n");
    l.schemes.pEditorSyntaxColor_EditorOpen();
    EXPECT_EQ(l.schemes.pEditorSyntaxColor_GetCustomStatus(1), "Default values");
    EXPECT_EQ(l.schemes.pEditorSyntaxColor_GetCustomStatus(3), "Values from .ini");
    // An absent slot is named after its section title and gets default colours, with Normal at
    // FF6060.
    EXPECT_EQ(l.schemes.pEditorSyntaxColor_GetCustomName(2), "Custom Color Scheme 2");
    EXPECT_EQ(l.schemes.pEditorSyntaxColor_GetCustomColor(1, 1), "#FF6060");
    EXPECT_EQ(l.schemes.pEditorSyntaxColor_GetCustomColor(3, 0), "#010203");
    // Slot 1 is previewed on opening.
    EXPECT_EQ(l.last.Normal, 0xFF6060u);
    EXPECT_EQ(l.last.Background, 0x141414u);
}

// Save marks the slot, and the settings file then holds Set=y, Name and the 13 role keys; the menu
// then shows the same colours as the preview did.
TEST(ColorSchemes, SaveWritesTheSlotAndTheMenuShowsThePreview)
{
    // Role 3 is Keyword, as the preview check below shows.
    Loaded l("[Editor]\r\nColorScheme=0\r\n[Custom Color Scheme 2]\r\nSet=n\r\n");
    l.schemes.pEditorSyntaxColor_EditorOpen();
    l.schemes.pEditorSyntaxColor_PreviewCustom(2);
    l.schemes.pEditorSyntaxColor_SetCustomName(2, "Night");
    l.schemes.pEditorSyntaxColor_SetCustomSchemeColor(2, 3, 0x12ab34);
    EXPECT_EQ(l.schemes.pEditorSyntaxColor_GetCustomStatus(2), "Edits not saved");
    const EditorColors preview = l.schemes.currentColors();
    EXPECT_EQ(preview.Keyword, 0x12AB34u);
    // Saving returns the slot's own section flag rather than writing the file itself.
    const std::uint32_t flags = l.schemes.pEditorSyntaxColor_SaveCustom(2);
    EXPECT_EQ(flags, static_cast<std::uint32_t>(kSecCustomColorScheme2));
    EXPECT_EQ(l.schemes.pEditorSyntaxColor_GetCustomStatus(2), "Edits saved");
    ASSERT_EQ(l.ini.IniFileWriteSections(flags), 0);
    const std::string file = test::readFile(iniPath());
    // Set, Name and Background come first, in that order; unedited roles keep their defaults, so
    // LineNum is D0D0D0.
    EXPECT_NE(file.find("[Custom Color Scheme 2]\r\nSet=y\r\nName=Night\r\nBackground=#141414\r\n"), std::string::npos)
        << file;
    EXPECT_NE(file.find("Keyword=#12AB34"), std::string::npos);
    EXPECT_NE(file.find("LineNum=#D0D0D0"), std::string::npos);

    // Closing ends the preview and reapplies the stored scheme, index 0.
    l.schemes.pEditorSyntaxColor_EditorClose();
    EXPECT_EQ(l.last.Background, 0x141414u);
    EXPECT_EQ(l.last.Keyword, 0xC586C0u);  // the preview ended: "Dark Mode" again
    EXPECT_EQ(l.schemes.ApplyScheme(7), static_cast<std::uint32_t>(kSecEditor));

    // A fresh start from the file shows the saved scheme exactly as the preview did.
    Settings fresh;
    // A separate Settings and reader prove that the colours come from the file, not from state
    // left over in l.
    modIniFileJX ini(fresh);
    ini.IniFileLoad(currentHome().appDir, "now");
    modColorSchemes schemes(fresh);
    schemes.pEditorSyntaxColor_LoadScheme(7);
    const EditorColors c = schemes.currentColors();
    // Every role is compared, and the derived Band too.
    for (int role = 0; role < kColorRoleCount; ++role)
        EXPECT_EQ(EditorColorsRole(c, role), EditorColorsRole(preview, role)) << role;
    EXPECT_EQ(c.Band, preview.Band);
}

TEST(ColorSchemes, CancelAfterSeveralEditsRestoresTheSlotStatusIncluded)
{
    Loaded l("[Custom Color Scheme 1]\r\nSet=y\r\nName=Kept\r\nNormal=#102030\r\n");
    l.schemes.pEditorSyntaxColor_EditorOpen();
    // A snapshot taken after opening, which Restore must bring back.
    const CustomColorSchemeSettings before = l.settings.CustomColorScheme[0];
    // Role 12 is the last role, so the edits touch both ends of the range.
    l.schemes.pEditorSyntaxColor_SetCustomSchemeColor(1, 1, 0xFFFFFF);
    l.schemes.pEditorSyntaxColor_SetCustomSchemeColor(1, 12, 0x000000);
    l.schemes.pEditorSyntaxColor_SetCustomName(1, "Changed");
    l.schemes.pEditorSyntaxColor_RestoreCustom(1);
    const CustomColorSchemeSettings& after = l.settings.CustomColorScheme[0];
    EXPECT_EQ(after.Name, "Kept");
    for (int role = 0; role < kColorRoleCount; ++role)
        EXPECT_EQ(*CustomSchemeField(after, role), *CustomSchemeField(before, role)) << role;
    EXPECT_EQ(l.schemes.pEditorSyntaxColor_GetCustomStatus(1), "Values from .ini");
}

// Close puts back unsaved edits so the documents show what the settings file holds.
TEST(ColorSchemes, CloseRestoresUnsavedSlotsAndReappliesTheCurrentScheme)
{
    // Stored index 6 is slot 1. Slot 1 gets an unsaved edit, slot 2 (absent from the file) an
    // unsaved edit, and slot 3 an edit that is saved.
    Loaded l("[Editor]\r\nColorScheme=6\r\n[Custom Color Scheme 1]\r\nSet=y\r\nName=One\r\nNormal=#102030\r\n");
    l.schemes.pEditorSyntaxColor_EditorOpen();
    l.schemes.pEditorSyntaxColor_SetCustomSchemeColor(1, 1, 0xABCDEF);
    l.schemes.pEditorSyntaxColor_SetCustomSchemeColor(2, 1, 0x111111);
    l.schemes.pEditorSyntaxColor_SetCustomSchemeColor(3, 1, 0x222222);
    l.schemes.pEditorSyntaxColor_SaveCustom(3);
    // Close returns no flags: the saved slot's flag was already returned by SaveCustom.
    EXPECT_EQ(l.schemes.pEditorSyntaxColor_EditorClose(), 0u);
    EXPECT_EQ(l.schemes.pEditorSyntaxColor_GetCustomColor(1, 1), "#102030");
    EXPECT_EQ(l.schemes.pEditorSyntaxColor_GetCustomColor(3, 1), "#222222");
    // The unsaved edit left slot 2 unmarked; the save marked slot 3.
    EXPECT_FALSE(l.settings.CustomColorScheme[1].Set);
    EXPECT_TRUE(l.settings.CustomColorScheme[2].Set);
    // The reapplied scheme 6 shows slot 1's value from the file, not its edit.
    EXPECT_EQ(l.last.Normal, 0x102030u);
    EXPECT_FALSE(l.schemes.editing());
}

TEST(ColorSchemes, OutOfRangeSlotsAndRolesDoNothing)
{
    Loaded l("");
    l.schemes.pEditorSyntaxColor_EditorOpen();
    // Slots run from 1 to 3 and roles from 0 to 12; calls outside those ranges return 0 or an
    // empty string and change nothing.
    EXPECT_EQ(l.schemes.pEditorSyntaxColor_SetCustomSchemeColor(0, 1, 0), 0);
    EXPECT_EQ(l.schemes.pEditorSyntaxColor_SetCustomSchemeColor(4, 1, 0), 0);
    EXPECT_EQ(l.schemes.pEditorSyntaxColor_SetCustomSchemeColor(1, 13, 0), 0);
    EXPECT_EQ(l.schemes.pEditorSyntaxColor_SaveCustom(4), 0u);
    EXPECT_EQ(l.schemes.pEditorSyntaxColor_GetCustomColor(1, -1), "");
    EXPECT_EQ(l.schemes.pEditorSyntaxColor_GetCustomStatus(0), "");
    // A negative index loads nothing, and the dark background stays.
    EXPECT_EQ(l.schemes.pEditorSyntaxColor_LoadScheme(-3), 0);
    EXPECT_EQ(l.schemes.currentColors().Background, 0x141414u);
}

}  // namespace
}  // namespace pennix
