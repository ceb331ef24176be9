/*
 * Turns key codes into the characters they type and back, and scans the gap buffer for the words,
 * lines and letter runs that clicks, Ctrl-key moves and deletions, and auto-complete use.
 * KeyTableChar and KeyForChar share the same punctuation tables. A character that KeyForChar finds
 * therefore types again through KeyTableChar with the returned Shift state and Caps Lock off.
 * Every scan first clamps its position into the text and reads only through CharAt and CharCnt.
 * The click, deletion and letter scans also stop at fixed limits.
 */
#include "editor/modEditorKeys.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace pennix {
namespace {

constexpr char kDigitsShifted[] = ")!@#$%^&*(";
// Each punctuation table is indexed by key code minus its first code, and each shifted table pairs
// entry for entry with its unshifted one.
constexpr char kPunct186[] = ";=,-./`";
constexpr char kPunct186Shifted[] = ":+<_>?~";
constexpr char kPunct219[] = "[\\]'";
constexpr char kPunct219Shifted[] = "{|}\"";
constexpr std::int32_t kWordScanMax = 50;
constexpr std::int32_t kLineScanMax = 100;
constexpr std::int32_t kWordBackMax = 100;
constexpr std::int32_t kLettersMax = 10;

bool IsAsciiLetter(unsigned char c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Character classes for moving by words: a run of one class is one word.
enum class WordClass { Space, LineEnd, Name, Symbol };
// Only '\r' ends a line here; a '\n' falls through to Symbol.
WordClass ClassOf(unsigned char c) noexcept
{
    if (c == ' ' || c == '\t') return WordClass::Space;
    if (c == '\r') return WordClass::LineEnd;
    if (IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_') return WordClass::Name;
    return WordClass::Symbol;
}

}  // namespace

char KeyTableChar(int keyCode, CapsLock caps, int shiftMask) noexcept
{
    const bool shift = (shiftMask & kMaskShift) != 0;
    if (keyCode >= '0' && keyCode <= '9') return shift ? kDigitsShifted[keyCode - '0'] : static_cast<char>(keyCode);
    if (keyCode >= 186 && keyCode <= 192) return (shift ? kPunct186Shifted : kPunct186)[keyCode - 186];
    if (keyCode >= 219 && keyCode <= 222) return (shift ? kPunct219Shifted : kPunct219)[keyCode - 219];
    if (keyCode >= 'A' && keyCode <= 'Z') {
        // Shift and Caps Lock cancel each other out: Shift+A with Caps Lock on types "a".
        const bool upper = shift != (caps == CapsLock::On);
        return static_cast<char>(upper ? keyCode : keyCode + ('a' - 'A'));
    }
    if (keyCode == kKeySpace || keyCode == kKeyReturn || keyCode == kKeyTab) return static_cast<char>(keyCode);
    return 0;
}

KeySymbol KeyForChar(char ch) noexcept
{
    const auto c = static_cast<unsigned char>(ch);
    if (c >= '0' && c <= '9') return {c, false};
    if (c >= 'a' && c <= 'z') return {c - ('a' - 'A'), false};
    if (c >= 'A' && c <= 'Z') return {c, true};
    if (c == ' ') return {kKeySpace, false};
    for (int i = 0; i < 10; ++i)
        if (kDigitsShifted[i] == ch) return {'0' + i, true};
    for (int i = 0; i < 7; ++i) {
        if (kPunct186[i] == ch) return {186 + i, false};
        if (kPunct186Shifted[i] == ch) return {186 + i, true};
    }
    for (int i = 0; i < 4; ++i) {
        if (kPunct219[i] == ch) return {219 + i, false};
        if (kPunct219Shifted[i] == ch) return {219 + i, true};
    }
    // Characters found in no table, such as tab and carriage return, come back with keyCode 0.
    return {};
}

bool IsWordChar(unsigned char c) noexcept
{
    return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == ',' || c == '@' || c == '\\' || c == '.';
}

TextRange WordAt(const GapBuffer& text, std::int32_t pos) noexcept
{
    // A position at or past the end, or on a non-word character such as a line end, gives an empty
    // range at pos.
    if (pos < 0 || pos >= text.CharCnt() || !IsWordChar(text.CharAt(pos))) return {pos, pos};
    // The back scan counts only characters before pos, and the forward scan includes pos itself,
    // so a range can span up to 100 characters.
    std::int32_t start = pos;
    while (start > 0 && pos - start < kWordScanMax && IsWordChar(text.CharAt(start - 1))) --start;
    std::int32_t end = pos;
    while (end < text.CharCnt() && end - pos < kWordScanMax && IsWordChar(text.CharAt(end))) ++end;
    return {start, end};
}

TextRange LineAt(const GapBuffer& text, std::int32_t pos) noexcept
{
    pos = std::max(0, std::min(pos, text.CharCnt()));
    std::int32_t start = pos;
    while (start > 0 && pos - start < kLineScanMax && text.CharAt(start - 1) != '\r') --start;
    std::int32_t end = pos;
    while (end < text.CharCnt() && end - pos < kLineScanMax) {
        // The post-increment takes the line end into the range before stopping: for "ab\rcd" and
        // pos 1 the range is {0, 3}.
        if (text.CharAt(end++) == '\r') break;
    }
    return {start, end};
}

std::int32_t WordRightPos(const GapBuffer& text, std::int32_t pos) noexcept
{
    const std::int32_t end = text.CharCnt();
    pos = std::max(0, std::min(pos, end));
    if (pos == end) return pos;
    const WordClass first = ClassOf(text.CharAt(pos));
    // A line end is crossed alone, without the spaces that follow it.
    if (first == WordClass::LineEnd) return pos + 1;
    // On "foo  bar" from 0, the run ends at 3 and the space loop ends at 5. Starting on a space
    // skips only the spaces.
    if (first != WordClass::Space)
        while (pos < end && ClassOf(text.CharAt(pos)) == first) ++pos;
    while (pos < end && ClassOf(text.CharAt(pos)) == WordClass::Space) ++pos;
    return pos;
}

std::int32_t WordLeftPos(const GapBuffer& text, std::int32_t pos) noexcept
{
    pos = std::max(0, std::min(pos, text.CharCnt()));
    if (pos == 0) return 0;
    // A line end directly before pos is crossed alone. If one sits right before a run of spaces,
    // the move stops just after it once the spaces are skipped.
    if (ClassOf(text.CharAt(pos - 1)) == WordClass::LineEnd) return pos - 1;
    while (pos > 0 && ClassOf(text.CharAt(pos - 1)) == WordClass::Space) --pos;
    if (pos == 0) return 0;
    const WordClass run = ClassOf(text.CharAt(pos - 1));
    if (run == WordClass::LineEnd) return pos;
    while (pos > 0 && ClassOf(text.CharAt(pos - 1)) == run) --pos;
    return pos;
}

std::int32_t WordForwardCount(const GapBuffer& text, std::int32_t pos) noexcept
{
    pos = std::max(0, std::min(pos, text.CharCnt()));
    const std::int32_t room = text.CharCnt() - pos;
    if (room > 0 && text.CharAt(pos) == '\r') return 1;
    std::int32_t count = 0;
    bool passedWord = false;
    while (count < room && count < kWordBackMax) {
        const unsigned char c = text.CharAt(pos + count);
        if (c == '\r') break;
        // Only ' ' counts as a space here, not tab: "  ab cd" from 0 gives 4, the two leading
        // spaces plus "ab".
        if (c == ' ' && passedWord) break;
        if (c != ' ') passedWord = true;
        ++count;
    }
    return count;
}

std::int32_t WordBackCount(const GapBuffer& text, std::int32_t pos) noexcept
{
    pos = std::max(0, std::min(pos, text.CharCnt()));
    std::int32_t count = 0;
    bool passedWord = false;
    while (pos - count > 0 && count < kWordBackMax) {
        const unsigned char c = text.CharAt(pos - count - 1);
        // A line end directly before pos makes the count 0.
        if (c == '\r') break;
        if (c == ' ' && passedWord) break;
        if (c != ' ') passedWord = true;
        ++count;
    }
    return count;
}

std::string LettersBefore(const GapBuffer& text, std::int32_t pos)
{
    pos = std::max(0, std::min(pos, text.CharCnt()));
    std::int32_t start = pos;
    // One letter past the limit is enough to know the run is too long: the scan stays short in a
    // large document.
    while (start > 0 && pos - start <= kLettersMax && IsAsciiLetter(text.CharAt(start - 1))) --start;
    // The scan stops one letter past the limit, so 11 letters give "" while 10 are returned whole.
    if (pos - start > kLettersMax) return {};
    std::string out;
    for (std::int32_t i = start; i < pos; ++i) out.push_back(static_cast<char>(text.CharAt(i)));
    return out;
}

}  // namespace pennix
