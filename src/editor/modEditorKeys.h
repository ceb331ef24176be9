#pragma once
// The editor's keyboard vocabulary: key codes, the key tables that turn a key into a character,
// the reverse table the platform uses to name a typed symbol's key, and the text scans behind
// double click, triple click, Ctrl+Backspace and the "." of auto-complete. Scans read text
// positions through the gap buffer, so no result depends on where the gap stands.

#include "editor/GapBuffer.h"

#include <cstdint>
#include <string>

namespace pennix {

// Key codes as the editor receives them.
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyReturn = 13;
inline constexpr int kKeyShift = 16;
inline constexpr int kKeyCtrl = 17;
inline constexpr int kKeyAlt = 18;
inline constexpr int kKeyCapsLock = 20;
inline constexpr int kKeyEsc = 27;
inline constexpr int kKeySpace = 32;
inline constexpr int kKeyPageUp = 33;
inline constexpr int kKeyPageDown = 34;
inline constexpr int kKeyEnd = 35;
inline constexpr int kKeyHome = 36;
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyDown = 40;
inline constexpr int kKeyDelete = 46;
inline constexpr int kKeyKeypad0 = 96;  // keypad keys lie outside the key tables
inline constexpr int kKeyF1 = 112;
inline constexpr int kKeyF5 = 116;
inline constexpr int kKeyF16 = 127;
inline constexpr int kKeyEquals = 187;
inline constexpr int kKeyMinus = 189;

// Shift mask bits.
inline constexpr int kMaskShift = 1;
inline constexpr int kMaskCtrl = 2;
inline constexpr int kMaskAlt = 4;

// Mouse buttons.
inline constexpr int kButtonLeft = 1;
inline constexpr int kButtonRight = 2;

enum class CapsLock { Off, On };

// The character a key types: digits, punctuation 186..192 and 219..222, letters (Caps Lock
// inverts the case Shift gives), space, carriage return (13) and tab (9). 0 for every other key
// code, including the keypad's.
char KeyTableChar(int keyCode, CapsLock caps, int shiftMask) noexcept;

// The key and Shift state that type `c` through KeyTableChar (letters as typed with Caps Lock
// off). keyCode 0 when no key types it (control and non-ASCII characters).
struct KeySymbol {
    int keyCode = 0;
    bool shifted = false;
};
KeySymbol KeyForChar(char c) noexcept;

// The characters a double click takes as one word: letters, digits, "_", ",", "@", "\" and ".".
bool IsWordChar(unsigned char c) noexcept;

// A run of text positions, end exclusive; empty when start == end.
struct TextRange {
    std::int32_t start = 0;
    std::int32_t end = 0;
    bool empty() const noexcept { return start >= end; }
};

// The word around text position `pos`: empty unless the character at `pos` is a word character;
// otherwise up to 50 word characters back from it and 50 forward from it (with it), never past a
// line end.
TextRange WordAt(const GapBuffer& text, std::int32_t pos) noexcept;
// The line holding `pos`, its line end included: back to after the previous line end (at most
// 100 characters), forward through its own line end (at most 100 characters).
TextRange LineAt(const GapBuffer& text, std::int32_t pos) noexcept;
// Where Ctrl+Right goes from `pos`: past the run of letters, digits and "_" (or of other symbols)
// it stands on, then past the spaces after it; a line end is a stop of its own, crossed alone.
std::int32_t WordRightPos(const GapBuffer& text, std::int32_t pos) noexcept;
// Where Ctrl+Left goes from `pos`: back over spaces, then over the run before them; a line end is
// crossed alone.
std::int32_t WordLeftPos(const GapBuffer& text, std::int32_t pos) noexcept;
// How many characters Ctrl+Delete takes after `pos`: forward to the line end, stopping at a space
// once a non-space was passed, at most 100; at a line end, the line end alone (the lines join).
std::int32_t WordForwardCount(const GapBuffer& text, std::int32_t pos) noexcept;
// How many characters Ctrl+Backspace takes before `pos`: back to the previous line end, stopping
// at a space once a non-space was passed, at most 100.
std::int32_t WordBackCount(const GapBuffer& text, std::int32_t pos) noexcept;
// The whole run of letters A-Z and a-z directly before `pos`, in text order; "" when the run is
// longer than 10 letters (such a word names no library: "xstatistics" is not "statistics").
std::string LettersBefore(const GapBuffer& text, std::int32_t pos);

}  // namespace pennix
