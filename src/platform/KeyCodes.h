#pragma once
// Turns a Qt key press into the editor's key code, Caps Lock state and shift mask
// (editor/modEditorKeys.h). A printable symbol becomes the code and Shift bit that type that
// symbol in the editor's key table, so any keyboard layout types what its keys show; with Ctrl
// or Alt held the key, not its text, decides. Keypad keys map outside the table (they type
// nothing); keys without a code give 0.

#include "editor/modEditorKeys.h"

class QKeyEvent;

namespace pennix {

struct KeyStroke {
    int keyCode = 0;  // 0: no key the editor knows
    CapsLock caps = CapsLock::Off;
    int shiftMask = 0;
};

KeyStroke TranslateKey(const QKeyEvent& event);

// The X11 lock bit of an event's native modifiers (LockMask).
inline constexpr unsigned kNativeLockMask = 0x2;

}  // namespace pennix
