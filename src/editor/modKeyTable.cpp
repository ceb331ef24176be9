/*
 * Maps key presses to commands and commands back to shortcut text, both from one static table
 * built once on first use. KeyCommandFor narrows the modifier mask, then scans the table for an
 * exact entry, and failing that, for the same key without Shift. ShortcutText scans the same table
 * for the first entry holding a command and spells out its modifiers and key, so a menu shows the
 * same binding that the dispatch finds. IsDocumentKey depends only on where an action sits in the
 * enum's declaration order.
 */
#include "editor/modKeyTable.h"

#include "editor/modEditorKeys.h"

namespace pennix {
namespace {

// Only these three bits take part in lookups; any other bit in a caller's mask is dropped before
// the table is searched.
constexpr int kModsUsed = kMaskShift | kMaskCtrl | kMaskAlt;

// Linear scan that returns the first entry matching both key and exact modifier set. The pointer
// is into the static table, so it stays valid for the life of the program; nullptr when nothing
// matches.
const KeyBinding* Find(int keyCode, int mods)
{
    for (const KeyBinding& binding : KeyTable())
        if (binding.keyCode == keyCode && binding.mods == mods) return &binding;
    return nullptr;
}

// Returns "" for a key it has no name for. F-keys are counted from kKeyF1, so kKeyF1 + 4 gives
// "F5".
std::string KeyName(int keyCode)
{
    if ((keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9')) return std::string(1, static_cast<char>(keyCode));
    if (keyCode >= kKeyF1 && keyCode <= kKeyF16) return std::string("F").append(std::to_string(keyCode - kKeyF1 + 1));
    switch (keyCode) {
    case kKeyEquals: return "=";
    case kKeyMinus: return "-";
    case kKeyBackspace: return "Backspace";
    case kKeyDelete: return "Delete";
    case kKeyHome: return "Home";
    case kKeyEnd: return "End";
    case kKeyPageUp: return "PageUp";
    case kKeyPageDown: return "PageDown";
    case kKeyLeft: return "Left";
    case kKeyRight: return "Right";
    case kKeyUp: return "Up";
    case kKeyDown: return "Down";
    default: return {};
    }
}

}  // namespace

const std::vector<KeyBinding>& KeyTable()
{
    // Order matters: ShortcutText returns a command's first entry, so the entry listed first is
    // the one menus display.
    static const std::vector<KeyBinding> table = {
        {'X', kMaskCtrl, EditorAction::Cut},
        {'C', kMaskCtrl, MenuCommand::Copy},
        {'V', kMaskCtrl, MenuCommand::Paste},
        {'Z', kMaskCtrl, MenuCommand::Undo},
        {'F', kMaskCtrl, MenuCommand::Find},
        {'I', kMaskCtrl, EditorAction::LibraryInfo},
        {'D', kMaskCtrl, EditorAction::DamageScreen},
        {'O', kMaskCtrl, MenuCommand::Open},
        {'S', kMaskCtrl, MenuCommand::Save},
        {'S', kMaskCtrl | kMaskShift, MenuCommand::SaveAs},
        {'L', kMaskCtrl, MenuCommand::RunLog},
        {kKeyEquals, kMaskCtrl, MenuCommand::ZoomIn},
        {kKeyMinus, kMaskCtrl, MenuCommand::ZoomOut},
        {'0', kMaskCtrl, MenuCommand::ZoomReset},
        {kKeyBackspace, kMaskCtrl, EditorAction::DeleteWordBack},
        {kKeyF5, 0, EditorAction::Run},
        {'S', kMaskAlt, EditorAction::Screenshot},
        // Keys every editor has. Plain arrows are not here: they are typed keys of the document.
        // Shift on any of these extends the selection; Ctrl+Shift finds the Ctrl entry.
        {'A', kMaskCtrl, EditorAction::SelectAll},
        {kKeyDelete, 0, EditorAction::DeleteForward},
        {kKeyDelete, kMaskShift, EditorAction::DeleteWordForward},
        {kKeyDelete, kMaskCtrl, EditorAction::DeleteWordForward},
        {kKeyLeft, kMaskShift, EditorAction::ExtendLeft},
        {kKeyRight, kMaskShift, EditorAction::ExtendRight},
        {kKeyUp, kMaskShift, EditorAction::ExtendUp},
        {kKeyDown, kMaskShift, EditorAction::ExtendDown},
        {kKeyLeft, kMaskCtrl, EditorAction::WordLeft},
        {kKeyRight, kMaskCtrl, EditorAction::WordRight},
        {kKeyHome, 0, EditorAction::LineStart},
        {kKeyEnd, 0, EditorAction::LineEnd},
        {kKeyHome, kMaskCtrl, EditorAction::TextStart},
        {kKeyEnd, kMaskCtrl, EditorAction::TextEnd},
        {kKeyPageUp, 0, EditorAction::PageUp},
        {kKeyPageDown, 0, EditorAction::PageDown},
    };
    return table;
}

// Compares enum positions, so every action declared after DeleteWordBack counts as a document key,
// including any new one added at the end.
bool IsDocumentKey(EditorAction action) noexcept
{
    return static_cast<int>(action) >= static_cast<int>(EditorAction::DeleteWordBack);
}

std::optional<KeyCommand> KeyCommandFor(int keyCode, int shiftMask)
{
    int mods = shiftMask & kModsUsed;
    // Alt wins over Ctrl: Ctrl+Alt+S is looked up as Alt+S and gives Screenshot.
    if ((mods & kMaskAlt) != 0) mods &= ~kMaskCtrl;
    if (const KeyBinding* exact = Find(keyCode, mods)) return exact->command;
    // Shift fallback: Ctrl+Shift+O has no entry of its own, so Shift is dropped and Ctrl+O (Open)
    // answers, while Ctrl+Shift+S matches SaveAs exactly and never gets here.
    if ((mods & kMaskShift) != 0) {
        if (const KeyBinding* unshifted = Find(keyCode, mods & ~kMaskShift)) return unshifted->command;
    }
    return std::nullopt;
}

std::string ShortcutText(const KeyCommand& command)
{
    for (const KeyBinding& binding : KeyTable()) {
        if (binding.command != command) continue;
        std::string text;
        // Modifiers are always written in the order Ctrl, Alt, Shift, whatever the mask bits, so
        // SaveAs reads "Ctrl+Shift+S".
        if ((binding.mods & kMaskCtrl) != 0) text += "Ctrl+";
        if ((binding.mods & kMaskAlt) != 0) text += "Alt+";
        if ((binding.mods & kMaskShift) != 0) text += "Shift+";
        return text + KeyName(binding.keyCode);
    }
    return {};
}

}  // namespace pennix
