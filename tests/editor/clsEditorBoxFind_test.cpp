/*
 * Tests clsEditorBox::pFind, the editor's search over a gap buffer. Buffer indexes past the gap
 * differ from text positions by the gap's width. The helpers move the gap by typing and deleting
 * one character, and they map indexes back to text positions. A table of cases is replayed with
 * the gap at every text position, checking the status string, the selection and the caret. Further
 * tests cover whole-word checks across the gap, one FindState carried between two documents,
 * FindHistory, and a randomized comparison with a plain search over the gap-free text.
 */
#include "editor/clsEditorBox.h"
#include "editor/modFind.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace pennix {
namespace {

// Moves the gap to text position `pos` by typing a character there and taking it back.
void PutGapAt(clsEditorBox& doc, std::int32_t pos)
{
    const std::string text = doc.pGetText();
    // When the gap starts at or before `pos`, that text position lies after the gap, so its buffer
    // index adds the gap width pGetPstGapPtr - pGetGapPtr. For example, with the gap at 2..10 and
    // pos 5 the caret goes to index 13.
    doc.pSetCaretPtr(doc.pGetGapPtr() <= pos ? pos + (doc.pGetPstGapPtr() - doc.pGetGapPtr()) : pos);
    // Typing at the caret brings the gap there, and deleting the typed character backwards
    // restores the text while the gap stays at `pos`. The two checks below confirm both.
    ASSERT_EQ(doc.pInsertText("x"), 1);
    ASSERT_EQ(doc.BfrTextDelete(-1), 1);
    ASSERT_EQ(doc.pGetText(), text);
    ASSERT_EQ(doc.pGetGapPtr(), pos);
}

std::int32_t TextPos(const clsEditorBox& doc, std::int32_t index)
{
    // Reverses the mapping. Indexes up to the gap start are already text positions, and later ones
    // lose the gap width, so with the gap at 2..10 index 13 is position 5.
    return index <= doc.pGetGapPtr() ? index : index - (doc.pGetPstGapPtr() - doc.pGetGapPtr());
}

// The selection as text positions (start, length); (-1, 0) without one.
std::pair<std::int32_t, std::int32_t> Selection(const clsEditorBox& doc)
{
    if (doc.pGetSelectedCharCnt() == 0) return {-1, 0};
    return {TextPos(doc, doc.pGetSlctStartPtr()), doc.pGetSelectedCharCnt()};
}

void Load(clsEditorBox& doc, const std::string& text)
{
    // Reinitialises the document with tab width 4 and a 400 limit as the EditorConfig fields, then
    // loads `text` as a sample file. The selection is cleared so each case starts with none.
    doc.pInit(0, "", "Untitled1.py", EditorConfig{4, 0, 400});
    ASSERT_GE(doc.pFileOpenSample(text, "Untitled1.py"), 0);
    doc.pClearSelection();
}

// One step of a case: the FindStep sent, the status string expected back, and the selection
// expected afterwards.
struct Step {
    FindStep step;
    std::string status;
    std::int32_t selStart;  // expected selection after the step; -1: none (as before the search)
    std::int32_t selLen;
};

struct FindCase {
    const char* what;
    std::string text;
    std::string term;
    FindOptions options;
    std::vector<Step> steps;  // the first is the new search
};

// Short names keep the case table readable: N starts a search, X steps forward and P steps back.
constexpr FindStep N = FindStep::New;
constexpr FindStep X = FindStep::Next;
constexpr FindStep P = FindStep::Previous;

std::vector<FindCase> Cases()
{
    // Option sets named after their case descriptions: exact letter case, whole words, and one
    // mismatched character allowed.
    const FindOptions plain;
    const FindOptions matchCase{true, false, 0};
    const FindOptions whole{false, true, 0};
    const FindOptions one{false, false, 1};
    // Statuses read "Ptr=<start> Line=<line> of <count> matches". For example, in "bath mash matt"
    // with one mismatch, mash (5) and matt (10) differ from math in one later letter. bath differs
    // in its first character, which must agree, so the count is 2. A Previous right after finding
    // 5 finds 5 again, and the next Previous wraps back to 10.
    return {
        {"wildcards, letter case ignored", "math Mith mash MESH", "m??h", plain,
         {{N, "Ptr=0 Line=0 of 4 matches", 0, 4}, {X, "Ptr=5 Line=0 of 4 matches", 5, 4},
          {X, "Ptr=10 Line=0 of 4 matches", 10, 4}, {X, "Ptr=15 Line=0 of 4 matches", 15, 4},
          {X, "Ptr=0 Line=0 of 4 matches", 0, 4}}},
        {"match case: Math does not find math", "math", "Math", matchCase, {{N, "No matches", -1, 0}}},
        {"match case finds the exact spelling", "math Math", "Math", matchCase, {{N, "Ptr=5 Line=0 of 1 matches", 5, 4}}},
        {"whole word skips amath and maths", "amath maths math", "math", whole,
         {{N, "Ptr=12 Line=0 of 1 matches", 12, 4}}},
        {"whole word at the text's start", "math amath", "math", whole, {{N, "Ptr=0 Line=0 of 1 matches", 0, 4}}},
        {"whole word at the text's end", "amath math", "math", whole, {{N, "Ptr=6 Line=0 of 1 matches", 6, 4}}},
        {"whole word: punctuation and line ends are no word characters", "(math)\nmath_", "math", whole,
         {{N, "Ptr=1 Line=0 of 2 matches", 1, 4}, {X, "Ptr=7 Line=1 of 2 matches", 7, 4}}},
        {"one mismatch: mash and matt, never bath, in both directions", "bath mash matt", "math", one,
         {{N, "Ptr=5 Line=0 of 2 matches", 5, 4}, {P, "Ptr=5 Line=0 of 2 matches", 5, 4},
          {P, "Ptr=10 Line=0 of 2 matches", 10, 4}, {P, "Ptr=5 Line=0 of 2 matches", 5, 4},
          {X, "Ptr=5 Line=0 of 2 matches", 5, 4}, {X, "Ptr=10 Line=0 of 2 matches", 10, 4}}},
        {"three occurrences: Next, wrap, Previous finds the same again", "abc x abc\nabc", "abc", plain,
         {{N, "Ptr=0 Line=0 of 3 matches", 0, 3}, {X, "Ptr=6 Line=0 of 3 matches", 6, 3},
          {X, "Ptr=10 Line=1 of 3 matches", 10, 3}, {X, "Ptr=0 Line=0 of 3 matches", 0, 3},
          {P, "Ptr=0 Line=0 of 3 matches", 0, 3}, {P, "Ptr=10 Line=1 of 3 matches", 10, 3},
          {P, "Ptr=6 Line=0 of 3 matches", 6, 3}}},
        {"51 characters", "abc", std::string(51, 'a'), plain, {{N, "Error", -1, 0}, {X, "Error", -1, 0}}},
        {"50 characters are searched", std::string(50, 'a'), std::string(50, 'a'), plain,
         {{N, "Ptr=0 Line=0 of 1 matches", 0, 50}}},
        {"empty term", "abc", "", plain, {{N, "Error", -1, 0}, {X, "Error", -1, 0}}},
        {"not in the text", "abc", "abd", plain, {{N, "No matches", -1, 0}, {P, "No matches", -1, 0}}},
        {"longer than the text", "ab", "abc", plain, {{N, "No matches", -1, 0}}},
        {"empty text", "", "a", plain, {{N, "No matches", -1, 0}, {X, "No matches", -1, 0}}},
        {"a match never spans the wrap", "th math ma", "math", plain,
         {{N, "Ptr=3 Line=0 of 1 matches", 3, 4}, {X, "Ptr=3 Line=0 of 1 matches", 3, 4},
          {P, "Ptr=3 Line=0 of 1 matches", 3, 4}, {P, "Ptr=3 Line=0 of 1 matches", 3, 4}}},
        {"a match ending the text wraps rather than failing", "x math", "math", plain,
         {{N, "Ptr=2 Line=0 of 1 matches", 2, 4}, {X, "Ptr=2 Line=0 of 1 matches", 2, 4}}},
        {"a failed candidate's second character starts again", "aab", "ab", plain,
         {{N, "Ptr=1 Line=0 of 1 matches", 1, 2}}},
        {"overlaps: counted without overlap, stepped from the next start", "aaaa", "aa", plain,
         {{N, "Ptr=0 Line=0 of 2 matches", 0, 2}, {X, "Ptr=2 Line=0 of 2 matches", 2, 2},
          {X, "Ptr=0 Line=0 of 2 matches", 0, 2}, {X, "Ptr=2 Line=0 of 2 matches", 2, 2},
          {P, "Ptr=2 Line=0 of 2 matches", 2, 2}, {P, "Ptr=0 Line=0 of 2 matches", 0, 2}}},
        {"the wildcard takes a line end", "ab\ncd", "b?c", plain, {{N, "Ptr=1 Line=0 of 1 matches", 1, 3}}},
        {"a term character outside 32..126 finds nothing", "a\tb", "a\tb", plain, {{N, "No matches", -1, 0}}},
        {"the first character must agree, the wildcard does", "xbc abc", "?bd", one,
         {{N, "Ptr=0 Line=0 of 2 matches", 0, 3}, {X, "Ptr=4 Line=0 of 2 matches", 4, 3}}},
        {"three mismatches", "qwert mxyzt", "mabct", FindOptions{false, false, 3},
         {{N, "Ptr=6 Line=0 of 1 matches", 6, 5}}},
    };
}

// Each case, with the gap at every text position: the statuses, the selection (exactly the
// matched characters), the caret after the match.
TEST(EditorFind, PartCasesWithTheGapAnywhere)
{
    // Every case runs once per gap position 0..n with a fresh FindState, so a result that depends
    // on where the gap lies fails under the SCOPED_TRACE naming that gap and step.
    for (const FindCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        clsEditorBox doc;
        Load(doc, c.text);
        const std::string text = doc.pGetText();
        const auto n = static_cast<std::int32_t>(text.size());
        for (std::int32_t gap = 0; gap <= n; ++gap) {
            SCOPED_TRACE("gap at " + std::to_string(gap));
            PutGapAt(doc, gap);
            doc.pClearSelection();
            FindState state;
            state.term = c.term;
            state.options = c.options;
            // `before` holds the selection left by the last successful step. A failing step
            // (selStart -1) must leave it as it is, including the initial no-selection.
            std::pair<std::int32_t, std::int32_t> before{-1, 0};
            for (std::size_t i = 0; i < c.steps.size(); ++i) {
                SCOPED_TRACE("step " + std::to_string(i));
                const Step& s = c.steps[i];
                const FindResult r = doc.pFind(state, s.step);
                EXPECT_EQ(r.status, s.status);
                const auto sel = Selection(doc);
                if (s.selStart < 0) {
                    EXPECT_EQ(sel, before) << "the selection stays";
                    continue;
                }
                EXPECT_EQ(sel, std::make_pair(s.selStart, s.selLen));
                EXPECT_EQ(doc.pGetSelectedText(), text.substr(static_cast<std::size_t>(s.selStart), s.selLen));
                // After a match the caret sits at the match's end. As a buffer index it may equal
                // either gap edge but must not fall strictly inside the gap.
                EXPECT_EQ(TextPos(doc, doc.pGetCaretPtr()), s.selStart + s.selLen);
                EXPECT_FALSE(doc.pGetCaretPtr() > doc.pGetGapPtr() && doc.pGetCaretPtr() < doc.pGetPstGapPtr())
                    << "caret inside the gap";
                before = sel;
            }
            EXPECT_EQ(doc.pGetGapPtr(), gap) << "finding never moves the gap";
        }
    }
}

TEST(EditorFind, WholeWordNeighboursAreTextCharactersAcrossTheGap)
{
    clsEditorBox doc;
    Load(doc, "maths math");
    FindState state;
    state.term = "math";
    state.options.wholeWord = true;
    // For each gap position 0..10 of "maths math", the 's' after the first "math" still counts as
    // its neighbour when the gap separates them, so only position 6 is a whole word.
    for (std::int32_t gap = 0; gap <= 10; ++gap) {
        PutGapAt(doc, gap);
        EXPECT_EQ(doc.pFind(state, FindStep::New).status, "Ptr=6 Line=0 of 1 matches") << "gap at " << gap;
    }
}

// Edits and another, shorter document between steps never leave the next start outside the text.
TEST(EditorFind, NextStartFollowsAShorterText)
{
    clsEditorBox longDoc, shortDoc;
    Load(longDoc, "x ab ab ab ab ab ab");
    Load(shortDoc, "ab x");
    FindState state;
    state.term = "ab";
    // A new search starts from the text's beginning, and the first "ab" is at 2.
    EXPECT_EQ(longDoc.pFind(state, FindStep::New).matchPos, 2);
    // The matches sit at 2, 5, 8, 11, 14 and 17, so five Next steps reach 17 and leave nextStart
    // at its end, 19. That lies past the end of the four-character shortDoc.
    for (int i = 0; i < 5; ++i) longDoc.pFind(state, FindStep::Next);
    ASSERT_EQ(state.nextStart, 19);
    // Next from 19 in "ab x" has no start left after it and wraps to the match at 0 instead of
    // failing.
    EXPECT_EQ(shortDoc.pFind(state, FindStep::Next).status, "Ptr=0 Line=0 of 1 matches");
    for (int i = 0; i < 5; ++i) longDoc.pFind(state, FindStep::Next);
    // Whatever nextStart the further longDoc steps leave, a Previous in the shorter document must
    // still find its only match.
    EXPECT_EQ(shortDoc.pFind(state, FindStep::Previous).status, "Ptr=0 Line=0 of 1 matches");
}

TEST(EditorFind, HistoryKeepsTenDistinctTermsNewestFirst)
{
    FindHistory h;
    for (int i = 0; i < 10; ++i) {
        // Add returns true only when it stores the term, so an immediate repeat is refused.
        EXPECT_TRUE(h.Add("t" + std::to_string(i)));
        EXPECT_FALSE(h.Add("t" + std::to_string(i))) << "a duplicate";
    }
    EXPECT_TRUE(h.Count() == 10);
    // Once ten terms are held an eleventh is refused rather than pushing one out, and the empty
    // string is refused too.
    EXPECT_FALSE(h.Add("eleventh"));
    EXPECT_FALSE(h.Add(""));
    const std::vector<std::string> list = h.List();
    ASSERT_EQ(list.size(), 10u);
    // List gives the newest first: t9 was added last and t0 first.
    EXPECT_EQ(list.front(), "t9");
    EXPECT_EQ(list.back(), "t0");

    FindHistory cased;
    EXPECT_TRUE(cased.Add("Math"));
    // Duplicates are judged case-sensitively, so "math" is stored beside "Math".
    EXPECT_TRUE(cased.Add("math")) << "case is kept";
}

// ---- differential test against a plain search over the gap-free text ----

bool Agrees(char t, char c, bool matchCase)
{
    // A wildcard term character or an identical byte agrees. Otherwise, without match case, ASCII
    // capitals are folded by adding 32, so 'A' agrees with 'a'.
    if (t == kFindWildcard || t == c) return true;
    auto lower = [](char x) { return x >= 'A' && x <= 'Z' ? static_cast<char>(x + 32) : x; };
    return !matchCase && lower(t) == lower(c);
}

// Only letters and digits are word characters here, so '_', punctuation, spaces and line ends all
// bound a word.
bool Word(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

std::vector<std::int32_t> PlainMatches(const std::string& text, const std::string& term, const FindOptions& o)
{
    std::vector<std::int32_t> starts;
    // Every start where the term fits is tried. The first character must agree outright, each
    // later disagreement counts as a miss, and the candidate fails once misses exceed
    // maxMismatches.
    for (std::size_t p = 0; p + term.size() <= text.size(); ++p) {
        int miss = 0;
        bool ok = Agrees(term[0], text[p], o.matchCase);
        for (std::size_t i = 1; ok && i < term.size(); ++i)
            if (!Agrees(term[i], text[p + i], o.matchCase) && ++miss > o.maxMismatches) ok = false;
        // Whole word rejects a candidate whose character just before or just after is a word
        // character. The text's two ends count as boundaries.
        if (ok && o.wholeWord && ((p > 0 && Word(text[p - 1])) || (p + term.size() < text.size() && Word(text[p + term.size()]))))
            ok = false;
        // Overlapping starts are all kept here; the count below drops overlaps.
        if (ok) starts.push_back(static_cast<std::int32_t>(p));
    }
    return starts;
}

TEST(EditorFind, AgreesWithAPlainSearch)
{
    std::mt19937 rng(20261212);
    auto pick = [&](const std::string& from) { return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)]; };
    auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    int found = 0;
    for (int round = 0; round < 400; ++round) {
        std::string text;
        // Short random texts (0..23 characters) and terms (1..4) drawn from small alphabets make
        // matches, case folds, wildcards and line ends frequent. The options and six Next/Previous
        // steps are random too.
        const int len = below(24);
        for (int i = 0; i < len; ++i) text += pick("abAB 1\n");
        std::string term;
        const int termLen = 1 + below(4);
        for (int i = 0; i < termLen; ++i) term += pick("abAB?1 ");
        const FindOptions o{below(2) == 1, below(2) == 1, below(4)};
        std::vector<FindStep> steps;
        for (int i = 0; i < 6; ++i) steps.push_back(below(2) ? FindStep::Next : FindStep::Previous);

        clsEditorBox doc;
        Load(doc, text);
        const std::string docText = doc.pGetText();  // line ends as the document holds them
        const std::vector<std::int32_t> all = PlainMatches(docText, term, o);
        std::int32_t total = 0, end = 0;
        // The expected total counts matches greedily without overlap: a start counts only at or
        // after the end of the previous counted match. For "aaaa" and "aa" the starts 0, 1 and 2
        // give 0 and 2, a total of 2.
        for (const std::int32_t s : all)
            if (s >= end) ++total, end = s + termLen;
        const auto n = static_cast<std::int32_t>(docText.size());
        for (std::int32_t gap = 0; gap <= n; ++gap) {
            SCOPED_TRACE("text \"" + docText + "\" term \"" + term + "\" gap " + std::to_string(gap));
            PutGapAt(doc, gap);
            FindState state;
            state.term = term;
            state.options = o;
            const FindResult first = doc.pFind(state, FindStep::New);
            ASSERT_EQ(first.result, total);
            if (total == 0) continue;
            ++found;
            // `next` models the search's next start. After New it is the first match's end, and
            // Next takes the first start at or after it, wrapping to the first match.
            std::int32_t expect = all.front(), next = expect + termLen;
            ASSERT_EQ(first.matchPos, expect);
            for (const FindStep step : steps) {
                if (step == FindStep::Next) {
                    auto it = std::find_if(all.begin(), all.end(), [&](std::int32_t s) { return s >= next; });
                    expect = it != all.end() ? *it : all.front();
                    next = expect + termLen;
                } else {
                    // Previous takes the last match ending at or before `next`, wrapping to the
                    // last match. Because a match sets `next` to its end, a Previous right after
                    // it finds the same match again. After a Previous, `next` becomes that match's
                    // start.
                    auto it = std::find_if(all.rbegin(), all.rend(), [&](std::int32_t s) { return s + termLen <= next; });
                    expect = it != all.rend() ? *it : all.back();
                    next = expect;
                }
                const FindResult r = doc.pFind(state, step);
                ASSERT_EQ(r.result, total);
                ASSERT_EQ(r.matchPos, expect);
                ASSERT_EQ(Selection(doc), std::make_pair(expect, termLen));
            }
        }
    }
    EXPECT_GT(found, 1000) << "the random cases must find something often enough to mean anything";
}

}  // namespace
}  // namespace pennix
