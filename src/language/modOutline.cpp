/*
 * Lists the class and function names of a text held as two spans, and turns each one into a list
 * row and back into a line number. ScanOutline runs ScanFor once per keyword over front and then
 * back as one stream, so a keyword or name split across the gap is still found. Both passes add to
 * one vector that stops at kOutlineMaxItems.
 */
#include "language/modOutline.h"

#include <cstdio>
#include <string_view>

namespace pennix {

namespace {

constexpr unsigned char kCr = '\r';

// One pass for one keyword, appending to `items` until the table is full.
void ScanFor(std::string_view pattern, std::string_view label, std::span<const unsigned char> front,
             std::span<const unsigned char> back, std::vector<OutlineItem>& items)
{
    // Only carriage returns are counted, so an item's line is lineEnds + 1 at the moment its name
    // ends.
    std::int32_t lineEnds = 0;
    std::size_t matched = 0;
    bool inName = false;
    std::string name;
    auto finish = [&] {
        if (items.size() < kOutlineMaxItems) items.push_back({lineEnds + 1, std::string(label) + name});
        name.clear();
        inName = false;
    };
    auto step = [&](unsigned char c) {
        if (inName) {
            if (c == ':') {
                if (!name.empty()) finish();
                return;  // a colon straight after the keyword is skipped
            }
            if (name.size() < kOutlineMaxName) {
                name.push_back(static_cast<char>(c));
                // The return keeps the counting below from seeing this carriage return a second
                // time.
                if (c == kCr) ++lineEnds;
                return;
            }
            finish();  // full: this character is looked at as ordinary text below
        }
        if (c == kCr) ++lineEnds;
        // After a mismatch the same character is tried again as the pattern's first one, so
        // "cclass " still matches from its second c.
        if (static_cast<unsigned char>(pattern[matched]) != c) matched = 0;
        if (static_cast<unsigned char>(pattern[matched]) == c && ++matched == pattern.size()) {
            matched = 0;
            inName = true;
        }
    };
    for (unsigned char c : front) step(c);
    for (unsigned char c : back) step(c);
    if (inName && !name.empty()) finish();
}

}  // namespace

std::vector<OutlineItem> ScanOutline(std::span<const unsigned char> front, std::span<const unsigned char> back)
{
    std::vector<OutlineItem> items;
    ScanFor("class ", "Class    ", front, back, items);
    if (items.size() < kOutlineMaxItems) ScanFor("def ", "Function ", front, back, items);
    return items;
}

std::string OutlineEntryText(const OutlineItem& item)
{
    char number[16];
    // The number is padded to four digits and grows wider when it needs to: 12 gives "0012", 12345
    // gives "12345".
    std::snprintf(number, sizeof number, "%04d", static_cast<int>(item.line));
    std::string entry = number;
    entry += "  ";
    entry += item.text;
    for (char& c : entry)
        if (c == '\r' || c == '\n') c = ' ';
    return entry;
}

std::int32_t OutlineEntryLine(const std::string& entry)
{
    const std::size_t end = entry.find(' ');
    const std::size_t len = end == std::string::npos ? entry.size() : end;
    // At most nine digits are read, so the largest value is 999999999 and the sum always fits an
    // int32.
    if (len == 0 || len > 9) return -1;
    std::int32_t line = 0;
    for (std::size_t i = 0; i < len; ++i) {
        if (entry[i] < '0' || entry[i] > '9') return -1;
        line = line * 10 + (entry[i] - '0');
    }
    return line;
}

}  // namespace pennix
