// The main window's key translation: Qt key events as keyboards send them, to the editor's key
// codes, Caps Lock state and shift mask.

#include "platform/KeyCodes.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace pennix;

// Each row builds a key press, translates it and checks the key code; rows with a code then check
// the shift mask and Caps Lock state, and plain printable rows also check that the key table types
// the key's text back.
TEST(KeyTranslation, EventsBecomeTheEditorsKeyCodes)
{
    // A code of 0 marks keys that must get no key code: the accented letter, the dead key,
    // input-method text with key 0, and Insert; their mask and caps are not checked.
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        QString text;
        quint32 native;
        int code;
        int mask;
        CapsLock caps;
    } cases[] = {
        {"shifted digit symbol", Qt::Key_At, Qt::ShiftModifier, "@", 0, '2', kMaskShift, CapsLock::Off},
        {"slash", Qt::Key_Slash, Qt::NoModifier, "/", 0, 191, 0, CapsLock::Off},
        {"colon from any layout", Qt::Key_Colon, Qt::NoModifier, ":", 0, 186, kMaskShift, CapsLock::Off},
        {"letter with Shift", Qt::Key_Q, Qt::ShiftModifier, "Q", 0, 'Q', kMaskShift, CapsLock::Off},
        {"letter under Caps Lock", Qt::Key_Q, Qt::NoModifier, "Q", kNativeLockMask, 'Q', 0, CapsLock::On},
        {"Shift under Caps Lock", Qt::Key_Q, Qt::ShiftModifier, "q", kNativeLockMask, 'Q', kMaskShift, CapsLock::On},
        {"Ctrl+Shift+S", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "\x13", 0, 'S', kMaskShift | kMaskCtrl,
         CapsLock::Off},
        {"Ctrl+=", Qt::Key_Equal, Qt::ControlModifier, "=", 0, 187, kMaskCtrl, CapsLock::Off},
        {"Ctrl+-", Qt::Key_Minus, Qt::ControlModifier, "-", 0, 189, kMaskCtrl, CapsLock::Off},
        {"Ctrl+0", Qt::Key_0, Qt::ControlModifier, "0", 0, '0', kMaskCtrl, CapsLock::Off},
        {"Alt+S", Qt::Key_S, Qt::AltModifier, "s", 0, 'S', kMaskAlt, CapsLock::Off},
        {"Backtab", Qt::Key_Backtab, Qt::ShiftModifier, "", 0, kKeyTab, kMaskShift, CapsLock::Off},
        {"F5", Qt::Key_F5, Qt::NoModifier, "", 0, kKeyF5, 0, CapsLock::Off},
        {"F16", Qt::Key_F16, Qt::NoModifier, "", 0, kKeyF16, 0, CapsLock::Off},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", 0, kKeyReturn, 0, CapsLock::Off},
        {"keypad digit", Qt::Key_7, Qt::KeypadModifier, "7", 0, kKeyKeypad0 + 7, 0, CapsLock::Off},
        {"keypad arrow", Qt::Key_Left, Qt::KeypadModifier, "", 0, kKeyLeft, 0, CapsLock::Off},
        {"Caps Lock alone", Qt::Key_CapsLock, Qt::NoModifier, "", 0, kKeyCapsLock, 0, CapsLock::Off},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, "\x7f", 0, kKeyDelete, 0, CapsLock::Off},
        {"accented letter", Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("\xc3\xa9"), 0, 0, 0, CapsLock::Off},
        {"dead key", Qt::Key_Dead_Circumflex, Qt::NoModifier, "", 0, 0, 0, CapsLock::Off},
        {"input-method text", 0, Qt::NoModifier, "ab", 0, 0, 0, CapsLock::Off},
        {"Home", Qt::Key_Home, Qt::NoModifier, "", 0, kKeyHome, 0, CapsLock::Off},
        {"Shift+End", Qt::Key_End, Qt::ShiftModifier, "", 0, kKeyEnd, kMaskShift, CapsLock::Off},
        {"Ctrl+Page Up", Qt::Key_PageUp, Qt::ControlModifier, "", 0, kKeyPageUp, kMaskCtrl, CapsLock::Off},
        {"keypad Page Down", Qt::Key_PageDown, Qt::KeypadModifier, "", 0, kKeyPageDown, 0, CapsLock::Off},
        {"Insert has no code", Qt::Key_Insert, Qt::NoModifier, "", 0, 0, 0, CapsLock::Off},
    };
    for (const auto& c : cases) {
        // Scan code and virtual key are 0, and the native modifiers carry kNativeLockMask only in
        // the Caps Lock rows, so the translation works from the Qt key, modifiers, text and that
        // lock bit alone.
        QKeyEvent event(QEvent::KeyPress, c.key, c.mods, 0, 0, c.native, c.text);
        const KeyStroke stroke = TranslateKey(event);
        EXPECT_EQ(stroke.keyCode, c.code) << c.name;
        if (c.code == 0) continue;
        EXPECT_EQ(stroke.shiftMask, c.mask) << c.name;
        EXPECT_EQ(stroke.caps, c.caps) << c.name;
        // What the key table makes of it is what the key showed.
        const char typed = KeyTableChar(stroke.keyCode, stroke.caps, stroke.shiftMask);
        // Only a single printable ASCII text (32 to 126) with no Ctrl, Alt or keypad modifier is
        // compared, so those rows and empty or multi-character texts skip this check.
        if (c.text.size() == 1 && c.text[0].unicode() >= 32 && c.text[0].unicode() < 127 && !(c.mods & Qt::ControlModifier) &&
            !(c.mods & Qt::AltModifier) && !(c.mods & Qt::KeypadModifier)) {
            // With Caps Lock on and Shift held the Q key showed "q", so the table must give lower
            // case there; the shifted digit row must give "@" from code '2'.
            EXPECT_EQ(QString(QChar(typed)), c.text) << c.name;
        }
    }
}
