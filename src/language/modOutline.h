#pragma once
// The outline's scan: the classes and functions of a text, found by a plain search for "class "
// and "def " (not by parsing, so the words count inside longer words, comments and strings too).
// It walks the gap buffer's two halves in place; nothing here knows where the gap sits.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pennix {

struct OutlineItem {
    std::int32_t line = 0;  // 1-based line on which the name ends
    std::string text;       // "Class    " or "Function " and the name as read (line ends kept)
};

inline constexpr std::size_t kOutlineMaxItems = 50;
inline constexpr std::size_t kOutlineMaxName = 100;

// All classes in text order, then all functions, at most kOutlineMaxItems in all. A name is what
// follows the keyword up to the next ":" (a ":" straight after the keyword is skipped), cut at
// kOutlineMaxName characters; a name still open at the end of the text is kept as read, an empty
// one is dropped. The text is `front` followed by `back`.
std::vector<OutlineItem> ScanOutline(std::span<const unsigned char> front, std::span<const unsigned char> back);

// The list row: the line as at least four digits, two spaces, the item text with each line end
// shown as a blank ("0012  Function area(self, r)").
std::string OutlineEntryText(const OutlineItem& item);

// The line a row jumps to: its digits up to the first space; -1 when the row starts with a space
// or that prefix is not a number.
std::int32_t OutlineEntryLine(const std::string& entry);

}  // namespace pennix
