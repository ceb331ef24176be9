#pragma once
// The key shortcuts as data: one table maps a key and its modifiers to a command, the key dispatch
// looks keys up here, and a menu shows an item's shortcut from the same table. Key codes and
// modifier masks are those of modEditorKeys.h.

#include "ui/MenuCodes.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace pennix {

// Shortcuts whose work has no number in the menus.
enum class EditorAction {
    Cut,             // the selection to the desktop clipboard
    LibraryInfo,     // library information for the word at the caret
    DamageScreen,
    Run,
    Screenshot,      // the screenshot window
    DeleteWordBack,  // the document's own word-back delete
    // The document's own editing and caret keys (see IsDocumentKey): Shift held with a movement
    // extends the selection from its anchor.
    SelectAll,
    DeleteForward,      // the selection, else the character after the caret
    DeleteWordForward,  // the selection, else the word after the caret
    ExtendLeft,         // Shift+arrows
    ExtendRight,
    ExtendUp,
    ExtendDown,
    WordLeft,
    WordRight,
    LineStart,  // first non-blank, then column 0
    LineEnd,
    TextStart,
    TextEnd,
    PageUp,
    PageDown,
};

// True for the actions the document carries out from the key itself (clsEditorBox::pKeyPress):
// DeleteWordBack and every action after it.
bool IsDocumentKey(EditorAction action) noexcept;

// What a shortcut does: a menu command where the menus have one, else an editor action.
using KeyCommand = std::variant<MenuCommand, EditorAction>;

struct KeyBinding {
    int keyCode = 0;
    int mods = 0;  // kMaskShift, kMaskCtrl, kMaskAlt
    KeyCommand command;
};

// Every shortcut, one entry per (key, modifiers); a command's first entry is the one menus show.
const std::vector<KeyBinding>& KeyTable();

// The command of a key pressed with `shiftMask`. Alt outranks Ctrl (Ctrl is ignored while Alt is
// held), and an entry without Shift also answers with Shift held unless the key has an entry with
// Shift of its own (Ctrl+Shift+O opens, Ctrl+Shift+S saves as). Other mask bits are ignored.
// nullopt when the key has no command with these modifiers.
std::optional<KeyCommand> KeyCommandFor(int keyCode, int shiftMask);

// The shortcut shown for a command, as "Ctrl+S", "Ctrl+Shift+S", "Alt+S", "F5", "Ctrl+=";
// "" when it has none.
std::string ShortcutText(const KeyCommand& command);

}  // namespace pennix
