// The shortcut table: every entry found by its keys, the modifiers that must not match, and the
// text a menu shows for a command.

#include "editor/modKeyTable.h"

#include "editor/modEditorKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace pennix;

namespace {

// Builds a failure label from the raw numbers, e.g. Describe(-1, 0) gives "key -1 mods 0".
std::string Describe(int key, int mods) { return "key " + std::to_string(key) + " mods " + std::to_string(mods); }

}  // namespace

// Each row is looked up by its exact key and modifiers and must also give the menu text of its
// command. Together the rows must cover the whole table: the Ctrl+Delete row expects
// "Shift+Delete" because that command's text comes from its Shift+Delete entry.
TEST(KeyTable, EveryEntryIsFoundByItsKeysAndShowsItsText)
{
    using M = MenuCommand;
    using E = EditorAction;
    // One table entry: the key code, the modifier mask, the command it must resolve to, and the
    // text ShortcutText must give for that command.
    const struct {
        int key;
        int mods;
        KeyCommand command;
        const char* text;
    } cases[] = {
        {'X', kMaskCtrl, E::Cut, "Ctrl+X"},
        {'C', kMaskCtrl, M::Copy, "Ctrl+C"},
        {'V', kMaskCtrl, M::Paste, "Ctrl+V"},
        {'Z', kMaskCtrl, M::Undo, "Ctrl+Z"},
        {'F', kMaskCtrl, M::Find, "Ctrl+F"},
        {'I', kMaskCtrl, E::LibraryInfo, "Ctrl+I"},
        {'D', kMaskCtrl, E::DamageScreen, "Ctrl+D"},
        {'O', kMaskCtrl, M::Open, "Ctrl+O"},
        {'S', kMaskCtrl, M::Save, "Ctrl+S"},
        {'S', kMaskCtrl | kMaskShift, M::SaveAs, "Ctrl+Shift+S"},
        {'L', kMaskCtrl, M::RunLog, "Ctrl+L"},
        {kKeyEquals, kMaskCtrl, M::ZoomIn, "Ctrl+="},
        {kKeyMinus, kMaskCtrl, M::ZoomOut, "Ctrl+-"},
        {'0', kMaskCtrl, M::ZoomReset, "Ctrl+0"},
        {kKeyBackspace, kMaskCtrl, E::DeleteWordBack, "Ctrl+Backspace"},
        {kKeyF5, 0, E::Run, "F5"},
        {'S', kMaskAlt, E::Screenshot, "Alt+S"},
        {'A', kMaskCtrl, E::SelectAll, "Ctrl+A"},
        {kKeyDelete, 0, E::DeleteForward, "Delete"},
        {kKeyDelete, kMaskShift, E::DeleteWordForward, "Shift+Delete"},
        {kKeyDelete, kMaskCtrl, E::DeleteWordForward, "Shift+Delete"},  // a command shows its first entry
        {kKeyLeft, kMaskShift, E::ExtendLeft, "Shift+Left"},
        {kKeyRight, kMaskShift, E::ExtendRight, "Shift+Right"},
        {kKeyUp, kMaskShift, E::ExtendUp, "Shift+Up"},
        {kKeyDown, kMaskShift, E::ExtendDown, "Shift+Down"},
        {kKeyLeft, kMaskCtrl, E::WordLeft, "Ctrl+Left"},
        {kKeyRight, kMaskCtrl, E::WordRight, "Ctrl+Right"},
        {kKeyHome, 0, E::LineStart, "Home"},
        {kKeyEnd, 0, E::LineEnd, "End"},
        {kKeyHome, kMaskCtrl, E::TextStart, "Ctrl+Home"},
        {kKeyEnd, kMaskCtrl, E::TextEnd, "Ctrl+End"},
        {kKeyPageUp, 0, E::PageUp, "PageUp"},
        {kKeyPageDown, 0, E::PageDown, "PageDown"},
    };
    // Collects each distinct (key, modifiers) pair so that a row copied twice into cases cannot
    // make the count checks pass.
    std::set<std::pair<int, int>> seen;
    for (const auto& c : cases) {
        // Tags any failure with the expected text, which names the row.
        SCOPED_TRACE(c.text);
        // KeyCommandFor returns an optional; wrapping the expected command makes a miss (nullopt)
        // fail rather than compare a wrong type.
        EXPECT_EQ(KeyCommandFor(c.key, c.mods), std::optional<KeyCommand>(c.command));
        EXPECT_EQ(ShortcutText(c.command), c.text);
        seen.emplace(c.key, c.mods);
    }
    // The table holds exactly these, each (key, modifiers) once.
    EXPECT_EQ(KeyTable().size(), std::size(cases));
    // If every pair is distinct and each one resolves, and the table has as many entries as there
    // are rows, then the table has no entries beyond these.
    EXPECT_EQ(seen.size(), std::size(cases));
}

// Looks up combinations that are not exact table entries, to pin down how extra, missing or
// unknown modifier bits are handled.
TEST(KeyTable, ExtraModifiersFollowTheDispatchRules)
{
    using M = MenuCommand;
    using E = EditorAction;
    const struct {
        int key;
        int mods;
        // std::nullopt means the combination must resolve to no command at all.
        std::optional<KeyCommand> command;
    } cases[] = {
        // Shift where the key has no Shift entry of its own changes nothing.
        {'O', kMaskCtrl | kMaskShift, M::Open},
        {'Z', kMaskCtrl | kMaskShift, M::Undo},
        {kKeyF5, kMaskShift, E::Run},
        {'S', kMaskAlt | kMaskShift, E::Screenshot},
        // Alt outranks Ctrl.
        {'S', kMaskAlt | kMaskCtrl, E::Screenshot},
        {'S', kMaskAlt | kMaskCtrl | kMaskShift, E::Screenshot},
        {'O', kMaskAlt | kMaskCtrl, std::nullopt},
        {'F', kMaskCtrl | kMaskAlt, std::nullopt},
        // A shortcut needs its own modifier.
        {'S', 0, std::nullopt},
        {'S', kMaskShift, std::nullopt},
        {'O', kMaskAlt, std::nullopt},
        {kKeyF5, kMaskCtrl, std::nullopt},
        {kKeyF5, kMaskAlt, std::nullopt},
        {kKeyBackspace, 0, std::nullopt},
        // Shift extends any movement; plain arrows are typed keys, not shortcuts.
        {kKeyHome, kMaskShift, E::LineStart},
        {kKeyPageDown, kMaskShift, E::PageDown},
        {kKeyLeft, kMaskCtrl | kMaskShift, E::WordLeft},
        {kKeyEnd, kMaskCtrl | kMaskShift, E::TextEnd},
        {kKeyDelete, kMaskCtrl | kMaskShift, E::DeleteWordForward},
        {'A', kMaskCtrl | kMaskShift, E::SelectAll},
        {kKeyLeft, 0, std::nullopt},
        {kKeyDown, 0, std::nullopt},
        {kKeyUp, kMaskCtrl, std::nullopt},
        {kKeyHome, kMaskAlt, std::nullopt},
        {'A', 0, std::nullopt},
        // Keys without a shortcut, and mask bits beyond the three, match nothing new.
        {'M', kMaskCtrl, std::nullopt},
        {'B', kMaskCtrl, std::nullopt},
        {kKeyF1, 0, std::nullopt},
        {kKeyKeypad0, kMaskCtrl, std::nullopt},
        {'C', kMaskCtrl | 8, M::Copy},
        {0, 0, std::nullopt},
        {-1, kMaskCtrl, std::nullopt},
    };
    // The rows have no names, so Describe supplies the failure message.
    for (const auto& c : cases) EXPECT_EQ(KeyCommandFor(c.key, c.mods), c.command) << Describe(c.key, c.mods);
}

// A command with no table entry, including one cast from a plain number, must give empty text
// rather than fail.
TEST(KeyTable, CommandsWithoutAShortcutShowNoText)
{
    for (const KeyCommand command : {KeyCommand(MenuCommand::New), KeyCommand(MenuCommand::Exit),
                                     KeyCommand(MenuCommand::Help), KeyCommand(static_cast<MenuCommand>(99))})
        EXPECT_EQ(ShortcutText(command), "");
}

TEST(KeyTable, OnlyEditingAndCaretActionsAreTheDocumentsOwn)
{
    using E = EditorAction;
    // The first group must not count as the document's own keys; the second group must.
    for (const E a : {E::Cut, E::LibraryInfo, E::DamageScreen, E::Run, E::Screenshot}) EXPECT_FALSE(IsDocumentKey(a));
    for (const E a : {E::DeleteWordBack, E::SelectAll, E::DeleteForward, E::ExtendDown, E::WordRight, E::LineStart,
                      E::TextEnd, E::PageDown})
        EXPECT_TRUE(IsDocumentKey(a));
}
