/*
 * Translates a key press by rules tried in order, and the first that yields a code wins: keypad
 * symbols while Qt reports the keypad modifier, then named keys, then Ctrl or Alt shortcuts read
 * from the Qt key value, and last plain typing read from the event's text through KeyForChar.
 */
#include "platform/KeyCodes.h"

#include <QKeyEvent>

namespace pennix {
namespace {

constexpr int kKeypadMultiply = 106;
constexpr int kKeypadAdd = 107;
constexpr int kKeypadSubtract = 109;
constexpr int kKeypadDecimal = 110;
constexpr int kKeypadDivide = 111;

int KeypadCode(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return kKeyKeypad0 + (key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Asterisk: return kKeypadMultiply;
    case Qt::Key_Plus: return kKeypadAdd;
    case Qt::Key_Minus: return kKeypadSubtract;
    case Qt::Key_Period:
    case Qt::Key_Comma: return kKeypadDecimal;
    case Qt::Key_Slash: return kKeypadDivide;
    default: return -1;  // not a keypad symbol: the key itself decides (arrows, Enter)
    }
}

int NamedKeyCode(int key)
{
    switch (key) {
    case Qt::Key_Backspace: return kKeyBackspace;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; it becomes Tab here, and TranslateKey forces the Shift bit
    // for it.
    case Qt::Key_Backtab: return kKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kKeyReturn;
    case Qt::Key_Shift: return kKeyShift;
    case Qt::Key_Control: return kKeyCtrl;
    case Qt::Key_Alt: return kKeyAlt;
    case Qt::Key_CapsLock: return kKeyCapsLock;
    case Qt::Key_Escape: return kKeyEsc;
    case Qt::Key_Space: return kKeySpace;
    case Qt::Key_Left: return kKeyLeft;
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Right: return kKeyRight;
    case Qt::Key_Down: return kKeyDown;
    case Qt::Key_Delete: return kKeyDelete;
    case Qt::Key_Home: return kKeyHome;
    case Qt::Key_End: return kKeyEnd;
    case Qt::Key_PageUp: return kKeyPageUp;
    case Qt::Key_PageDown: return kKeyPageDown;
    default: break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F16) return kKeyF1 + (key - Qt::Key_F1);
    return 0;
}

}  // namespace

KeyStroke TranslateKey(const QKeyEvent& event)
{
    KeyStroke stroke;
    const Qt::KeyboardModifiers mods = event.modifiers();
    const bool shift = mods.testFlag(Qt::ShiftModifier);
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    const bool alt = mods.testFlag(Qt::AltModifier);
    // This state holds for every path except typed letters, which set it from their case further
    // down.
    stroke.caps = (event.nativeModifiers() & kNativeLockMask) != 0 ? CapsLock::On : CapsLock::Off;
    const int ctrlAlt = (ctrl ? kMaskCtrl : 0) | (alt ? kMaskAlt : 0);
    const int key = event.key();

    // Checked first so keypad digits don't take the ordinary digit codes; keypad Enter or arrows
    // get -1 from KeypadCode and go on to the named keys.
    if (mods.testFlag(Qt::KeypadModifier)) {
        const int code = KeypadCode(key);
        if (code >= 0) {
            stroke.keyCode = code;
            stroke.shiftMask = (shift ? kMaskShift : 0) | ctrlAlt;
            return stroke;
        }
    }
    if (const int named = NamedKeyCode(key)) {
        stroke.keyCode = named;
        // Backtab carries the Shift bit even when no Shift modifier comes with it.
        stroke.shiftMask = (shift || key == Qt::Key_Backtab ? kMaskShift : 0) | ctrlAlt;
        return stroke;
    }

    if (ctrl || alt) {
        // The key names the shortcut: Ctrl+Shift+S is S, Ctrl+= is "=" whatever the text says.
        if (key >= 32 && key <= 126) {
            // Lower-case key values are raised to the capitals the table is asked for: 'a' (97)
            // becomes 'A' (65).
            const KeySymbol symbol = KeyForChar(static_cast<char>(key >= 'a' && key <= 'z' ? key - 32 : key));
            if (symbol.keyCode != 0) {
                stroke.keyCode = symbol.keyCode;
                const bool letter = key >= 'A' && key <= 'Z';
                // For a letter only the Shift key counts; for a symbol the table's own Shift bit
                // is added, so a key whose value is a shifted symbol carries Shift even when
                // pressed alone.
                stroke.shiftMask = ((letter ? shift : (symbol.shifted || shift)) ? kMaskShift : 0) | ctrlAlt;
            }
        }
        return stroke;
    }

    const QString text = event.text();
    if (text.size() != 1) return stroke;  // dead keys, input-method text: nothing typed
    const char16_t u = text[0].unicode();
    if (u < 32 || u > 126) return stroke;
    const auto c = static_cast<char>(u);
    const KeySymbol symbol = KeyForChar(c);
    if (symbol.keyCode == 0) return stroke;
    stroke.keyCode = symbol.keyCode;
    // An "A" typed without Shift means Caps Lock is on, so mask 0 and caps On; with Shift held it
    // gives caps Off.
    if (c >= 'A' && c <= 'Z') {
        stroke.shiftMask = shift ? kMaskShift : 0;
        // The letter's case shows what the platform's Caps Lock did; keep the pair consistent.
        stroke.caps = shift ? CapsLock::Off : CapsLock::On;
    } else if (c >= 'a' && c <= 'z') {
        stroke.shiftMask = shift ? kMaskShift : 0;
        stroke.caps = shift ? CapsLock::On : CapsLock::Off;
    } else {
        // The Shift bit follows the table, not the keyboard: a symbol that needs Shift in the
        // table gets it whether or not this layout needed Shift to type it.
        stroke.shiftMask = symbol.shifted ? kMaskShift : 0;
    }
    return stroke;
}

}  // namespace pennix
