/*
 * Parses settings text into classified lines, answers lookups, applies edits in place and writes
 * the text back with CR LF. parse splits the bytes into lines and runs each through classify,
 * recording the line index of every section line in m_sectionLines. findSection, findKey and
 * sectionEnd use that index to bound a section's lines, and insertLine keeps the index in step
 * with every insertion. set checks both names, adds a missing section at the end, then replaces or
 * inserts the key line. CleanIniValue and QuoteIniValue are the reading and writing halves of a
 * text value's quoting.
 */
#include "settings/IniDocument.h"

#include <algorithm>

namespace pennix {
namespace {

constexpr std::size_t npos = std::string::npos;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Blanks are trimmed and only A to Z fold to lower case, so " Editor " matches "editor" while
// other bytes must be equal.
bool sameName(std::string_view a, std::string_view b)
{
    a = trimBlanks(a);
    b = trimBlanks(b);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

// Each CR, LF and NUL becomes a space, so the length stays the same and the value stays on one
// line.
std::string sanitized(std::string_view value)
{
    std::string out(value);
    for (char& c : out)
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    return out;
}

bool holdsAny(std::string_view s, std::string_view bytes)
{
    return s.find_first_of(bytes) != std::string_view::npos;
}

// CR, LF and NUL would end or corrupt the line; "]" would end the name when read back.
bool writableSection(std::string_view section)
{
    // The view is built with an explicit length of 4 so that the NUL is part of the set; a plain
    // literal would stop at it.
    return !holdsAny(section, std::string_view("]\r\n\0", 4));
}

bool writableKey(std::string_view key)
{
    key = trimBlanks(key);
    // A leading ";" reads as a comment, a leading "[" as a section once the value holds a "]".
    return !key.empty() && key.front() != ';' && key.front() != '[' &&
           !holdsAny(key, std::string_view("=\r\n\0", 4));
}

bool isQuote(char c) { return c == '"' || c == '\''; }

}  // namespace

// Key lines are recognised only once a section line has been seen, so "a=b" before the first
// section stays Other. A "[" line without "]" falls through and can still become a key line inside
// a section.
IniDocument::Line IniDocument::classify(std::string text, bool insideSection)
{
    Line line;
    line.text = std::move(text);
    const std::string_view t = line.text;
    std::size_t first = 0;
    while (first < t.size() && isBlank(t[first])) ++first;
    if (first == t.size() || t[first] == ';') return line;
    if (t[first] == '[') {
        // The name is the text between "[" and the first "]" with blanks trimmed; "[]" gives a
        // section with an empty name.
        const std::size_t close = t.find(']', first + 1);
        if (close != npos) {
            std::size_t b = first + 1;
            std::size_t e = close;
            while (b < e && isBlank(t[b])) ++b;
            while (e > b && isBlank(t[e - 1])) --e;
            line.kind = LineKind::Section;
            line.nameBegin = b;
            line.nameLength = e - b;
            return line;
        }
    }
    if (!insideSection) return line;
    const std::size_t eq = t.find('=', first);
    if (eq == npos) return line;
    std::size_t e = eq;
    while (e > first && isBlank(t[e - 1])) --e;
    if (e == first) return line;  // "=value" names no key
    line.kind = LineKind::Key;
    line.nameBegin = first;
    line.nameLength = e - first;
    return line;
}

IniDocument IniDocument::parse(std::string_view bytes)
{
    IniDocument doc;
    // One slot per LF plus one; this overshoots by one when the text ends with LF.
    doc.m_lines.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    bool insideSection = false;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        // next is taken before end is replaced, so a last line without LF runs to the end of the
        // bytes.
        const std::size_t next = end == npos ? bytes.size() : end + 1;
        if (end == npos) end = bytes.size();
        std::string_view text = bytes.substr(pos, end - pos);
        // Only one trailing CR is removed, so "a\r\r\n" keeps one CR in the line.
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        Line line = classify(std::string(text), insideSection);
        // Once any section line has been seen, insideSection stays true for the rest of the text.
        if (line.kind == LineKind::Section) {
            insideSection = true;
            doc.m_sectionLines.push_back(doc.m_lines.size());
        }
        doc.m_lines.push_back(std::move(line));
        pos = next;
    }
    return doc;
}

std::size_t IniDocument::findSection(std::string_view section) const
{
    // The scan runs in file order, so the first of duplicate sections wins.
    for (std::size_t slot = 0; slot < m_sectionLines.size(); ++slot)
        if (sameName(m_lines[m_sectionLines[slot]].name(), section)) return slot;
    return npos;
}

std::size_t IniDocument::sectionEnd(std::size_t sectionSlot) const
{
    // A section's lines run up to the next section line or, for the last section, to the end of
    // the document.
    return sectionSlot + 1 < m_sectionLines.size() ? m_sectionLines[sectionSlot + 1] : m_lines.size();
}

std::size_t IniDocument::findKey(std::size_t sectionSlot, std::string_view key) const
{
    const std::size_t end = sectionEnd(sectionSlot);
    // The scan starts after the section line itself and stops at the section's end, so a key in a
    // later section with the same name is never found here.
    for (std::size_t i = m_sectionLines[sectionSlot] + 1; i < end; ++i)
        if (m_lines[i].kind == LineKind::Key && sameName(m_lines[i].name(), key)) return i;
    return npos;
}

bool IniDocument::hasSection(std::string_view section) const { return findSection(section) != npos; }

std::optional<std::string_view> IniDocument::find(std::string_view section, std::string_view key) const
{
    const std::size_t slot = findSection(section);
    if (slot == npos) return std::nullopt;
    const std::size_t i = findKey(slot, key);
    if (i == npos) return std::nullopt;
    const std::string_view text = m_lines[i].text;
    // Searching from the end of the name finds the first "=" of the line, since the name was cut
    // before it. The text after it is not trimmed: "Key = v " gives " v ".
    return text.substr(text.find('=', m_lines[i].nameBegin + m_lines[i].nameLength) + 1);
}

void IniDocument::insertLine(std::size_t at, Line line)
{
    // Section indices at or after the insertion point shift by one first; the new section's index
    // then goes in at its sorted place.
    for (auto& sectionLine : m_sectionLines)
        if (sectionLine >= at) ++sectionLine;
    const bool isSection = line.kind == LineKind::Section;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    if (isSection) m_sectionLines.insert(std::upper_bound(m_sectionLines.begin(), m_sectionLines.end(), at), at);
}

int IniDocument::set(std::string_view section, std::string_view key, std::string_view value)
{
    // Names are checked before anything changes, so a refusal leaves the document untouched.
    if (!writableSection(section) || !writableKey(key)) return -1;
    std::string text = std::string(trimBlanks(key)) + "=" + sanitized(value);
    std::size_t slot = findSection(section);
    if (slot == npos) {
        // The empty line goes at the very end, so no section index has to shift. An empty document
        // gets no leading empty line.
        if (!m_lines.empty() && !m_lines.back().text.empty()) m_lines.push_back(Line{});
        std::string header(1, '[');
        header += sanitized(trimBlanks(section));
        header += ']';
        insertLine(m_lines.size(), classify(std::move(header), false));
        // The section was missing before, so the first match is now the one just added.
        slot = findSection(section);
    }
    const std::size_t existing = findKey(slot, key);
    if (existing != npos) {
        m_lines[existing] = classify(std::move(text), true);
        return 1;
    }
    // at starts right after the section line and moves past each key line. For example, with the
    // section at 4, keys at 5 and 6 and a blank at 7, the new line goes in at 7, before the blank.
    std::size_t at = m_sectionLines[slot] + 1;
    const std::size_t end = sectionEnd(slot);
    for (std::size_t i = at; i < end; ++i)
        if (m_lines[i].kind == LineKind::Key) at = i + 1;
    insertLine(at, classify(std::move(text), true));
    return 1;
}

std::string IniDocument::serialize() const
{
    std::size_t total = 0;
    // Two extra bytes per line for CR LF.
    for (const auto& line : m_lines) total += line.text.size() + 2;
    std::string out;
    out.reserve(total);
    for (const auto& line : m_lines) {
        out += line.text;
        out += "\r\n";
    }
    return out;
}

std::optional<std::string> CleanIniValue(std::string_view raw)
{
    std::string_view v = trimBlanks(raw);
    // One pair is removed only when both ends hold the same quote character and there are at least
    // two characters.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    // The value is cut to kIniValueMax bytes and then trimmed again, since the cut can leave
    // blanks at the end.
    v = trimBlanks(v.substr(0, std::min(v.size(), kIniValueMax)));
    if (v.empty()) return std::nullopt;
    std::string out(v);
    // A '"' at either end becomes a blank. For example, "\" x" becomes "  x" and is then trimmed
    // to "x".
    const bool front = out.front() == '"';
    const bool back = out.back() == '"';
    if (front) out.front() = ' ';
    if (back) out.back() = ' ';
    if (front || back) out = std::string(trimBlanks(out));
    return out;
}

std::string QuoteIniValue(std::string_view value)
{
    const std::string_view v = trimBlanks(value);
    // A value with no quote at either end is returned as given, untrimmed.
    if (v.empty() || (!isQuote(v.front()) && !isQuote(v.back()))) return std::string(value);
    // The outer pair goes in the reader's pair step; a '"' set off by a blank goes in its last
    // step, which runs once, so the value's own quotes stay.
    std::string out = "\"";
    // Tracing 'x': no '"' at either end, so the result is "'x'"; the reader's pair step strips the
    // outer quotes and gives 'x' back.
    if (v.front() == '"') out += "\" ";
    out += v;
    if (v.back() == '"') out += " \"";
    out += '"';
    return out;
}

}  // namespace pennix
