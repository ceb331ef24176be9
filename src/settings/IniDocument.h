#pragma once
// A settings file as text: lines grouped into sections of key lines, with every other line
// (comments, blank lines, lines before the first section, lines of no known form) kept as it was.
// Pure and in memory; reading and writing the file is the caller's business.
//
// Reading rules: lines end in CR LF or a lone LF (mixed, and a last line without a break, are
// fine). A line whose first non-blank character is "[" and that holds a "]" opens a section named
// by the text between them. Inside a section, a line holding "=" whose name before the first "="
// is not empty is a key line. A line whose first non-blank character is ";" is a comment.
// Names match without regard to ASCII letter case and to blanks (space, tab) around them. Where a
// section or a key occurs twice, the first one counts, for lookups and for in-place replacement.
// Any bytes parse: NUL, binary and very long lines are kept as line content.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pennix {

// Longest text value that reading keeps; longer values are cut here.
inline constexpr std::size_t kIniValueMax = 4096;

class IniDocument {
public:
    IniDocument() = default;

    static IniDocument parse(std::string_view bytes);

    // The raw text after the first "=" of the first matching key line in the first matching
    // section, or nothing when either is missing. The view lives until the next change.
    std::optional<std::string_view> find(std::string_view section, std::string_view key) const;
    bool hasSection(std::string_view section) const;

    // Sets one key as the platform's profile writer does:
    // - the first matching key line of the first matching section is replaced in place;
    // - otherwise a new key line goes right after the section's last key line (or right after the
    //   section line when it has none), so blank lines and comments before the next section stay;
    // - a missing section is added at the end, after one empty line when the document does not
    //   already end with one, followed by the key line.
    // The line is written as key, "=", value with no blanks around "=". CR, LF and NUL in the
    // value are written as blanks, so no value can start a new line, key or section.
    // Names that could not be read back as themselves are refused and nothing changes: a section
    // holding "]", CR, LF or NUL; a key that is blank, holds "=", CR, LF or NUL, or begins (after
    // blanks) with ";" or "[". Returns 1 when the key line was written, -1 when refused.
    int set(std::string_view section, std::string_view key, std::string_view value);

    // Every line followed by CR LF. An empty document gives an empty text.
    std::string serialize() const;

    std::size_t lineCount() const { return m_lines.size(); }

private:
    enum class LineKind { Other, Section, Key };
    struct Line {
        std::string text;
        LineKind kind = LineKind::Other;
        std::size_t nameBegin = 0;  // section or key name within text, blanks trimmed
        std::size_t nameLength = 0;
        std::string_view name() const { return std::string_view(text).substr(nameBegin, nameLength); }
    };

    static Line classify(std::string text, bool insideSection);
    // Index into m_sectionLines of the first section of that name, or npos.
    std::size_t findSection(std::string_view section) const;
    // Line index of the first key line of that name in the section, or npos.
    std::size_t findKey(std::size_t sectionSlot, std::string_view key) const;
    std::size_t sectionEnd(std::size_t sectionSlot) const;
    void insertLine(std::size_t at, Line line);

    std::vector<Line> m_lines;
    std::vector<std::size_t> m_sectionLines;  // line index of every section line, in order
};

// Cleans a raw value the way the profile reader does: blanks trimmed; one pair of enclosing quotes
// (both " or both ') removed; at most kIniValueMax bytes kept; blanks trimmed again; then a double
// quote left at either end becomes a blank and blanks are trimmed once more.
// Returns nothing when the value is empty before that last quote step, which callers treat as
// a missing key (the default applies).
std::optional<std::string> CleanIniValue(std::string_view raw);

// The text to write for a text value so that CleanIniValue gives the value back. A value that,
// blanks trimmed, begins or ends with a quote (" or ') is wrapped in one more pair of double
// quotes, and a double quote at either of its ends is first set off by a blank and a double quote
// that the reader's last step takes away ('x' is written "'x'", "q" as "" "q" ""). Any other
// value is returned unchanged, so such files stay byte for byte as before. What cannot come back:
// blanks around the value, CR, LF and NUL (written as blanks), the empty text (the caller writes
// a blank, read as the default) and bytes past kIniValueMax - 4.
std::string QuoteIniValue(std::string_view value);

}  // namespace pennix
