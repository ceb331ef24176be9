#pragma once
// Find: searching a document's text for a term of up to kFindTermMax characters, with the wildcard
// "?" (any one character), letter case ignored or kept, whole words only, and up to three tolerated
// mismatches; the one find state all documents share; the history of terms of this run.
//
// The scan walks the gap buffer's two halves in place (a FindText). Every position it takes or
// gives is a text position (0 .. size, gap bytes not counted), so nothing shown or carried to the
// next step depends on where the gap sits.
//
// The match rule, the same in both directions: a match of a term of length L at text position p
// covers characters p .. p + L - 1; the term's first character agrees (equal, or the wildcard);
// each other character agrees or counts as a mismatch, and at most maxMismatches may. Without
// matchCase the letters A..Z and a..z agree with each other. Whole word: the nearest text
// characters before and after the match are each absent (the text's start or end) or not an ASCII
// letter or digit. Every position is tried as a start; a match never runs past the text's end nor
// wraps to its start. A term holding a character outside 32..126 finds nothing.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pennix {

inline constexpr std::size_t kFindTermMax = 50;
inline constexpr int kFindMismatchMax = 3;
inline constexpr char kFindWildcard = '?';
inline constexpr std::size_t kFindHistoryMax = 10;

struct FindOptions {
    bool matchCase = false;
    bool wholeWord = false;
    int maxMismatches = 0;  // used clamped to 0..kFindMismatchMax
};

// The search's steps: a new search (count all, take the first), Find Next, Find Previous.
enum class FindStep : int { New = 0, Next = 1, Previous = 2 };

// A text as the gap buffer holds it: `front` followed by `back`.
struct FindText {
    std::span<const unsigned char> front;
    std::span<const unsigned char> back;
    std::int32_t size() const noexcept { return static_cast<std::int32_t>(front.size() + back.size()); }
    // The character at a text position; 0 outside 0 .. size - 1.
    unsigned char at(std::int32_t pos) const noexcept;
};

// The outcome of one scan.
struct FindScan {
    std::int32_t result = -1;   // -1 error (empty term or one over kFindTermMax), 0 no match, else the total
    std::int32_t matchPos = -1; // the match taken (text position), -1 without one
};

// One scan step over `text` (see the match rule above).
//   New: the total and the first match.
//   Next: the total and the first match starting at or after `nextStart`; none there: the first
//     match of the text (the wrap).
//   Previous: the total and the last match ending at or before `nextStart`; none there: the last
//     match of the text.
// `nextStart` is clamped into 0 .. size first. The total counts matches left to right without
// overlap (each counted match's end is where the next may start). A term longer than the text
// finds nothing (0).
FindScan ScanFind(const FindText& text, std::string_view term, const FindOptions& options, FindStep step,
                  std::int32_t nextStart);

// The find state, one for the whole program (kept by the document table, never saved).
struct FindState {
    std::string term;
    std::int32_t stepCount = 0;  // 1 after a new search, plus 1 for each Next or Previous
    std::int32_t total = 0;      // the document's number of matches at the last scan
    std::int32_t nextStart = 0;  // text position the next step starts from
    bool backward = false;
    bool stepMode = false;       // false for a new search, true for Next and Previous
    FindOptions options;
    std::int32_t matchPos = -1;  // text position of the last match taken, -1 none
    std::int32_t matchLine = -1; // its zero-based line
};

// What one step reports: the scan's result, the status text and, when a match was taken, where.
struct FindResult {
    std::int32_t result = -1;  // as FindScan::result
    std::string status;        // "Error", "No matches" or "Ptr=<pos> Line=<line> of <total> matches"
    std::int32_t matchPos = -1;
    std::int32_t matchLength = 0;
    std::int32_t matchLine = -1;
};

// The status texts.
std::string FindStatusText(std::int32_t result, std::int32_t matchPos, std::int32_t matchLine);

// Up to kFindHistoryMax distinct terms of this run.
class FindHistory {
public:
    // Ignores an empty term, a term already held (same characters, case kept) and every term once
    // kFindHistoryMax are held. Returns true when the term was added.
    bool Add(const std::string& term);
    // The held terms, the one added last first.
    std::vector<std::string> List() const;
    std::size_t Count() const noexcept { return m_terms.size(); }

private:
    std::vector<std::string> m_terms;  // in the order added
};

}  // namespace pennix
