// The keys every editor has, on a real document through pKeyPress and the real key table: Delete,
// Home/End, Ctrl+Home/End, Page Up/Down, Shift selections, Ctrl+Left/Right, Ctrl+A. Texts are
// written with "|" for the caret and "^" for the selection's anchor (the end the caret is not at).

#include "editor/clsEditorBox.h"
#include "editor/modEditorKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace pennix {
namespace {

// A key and its modifier mask for pKeyPress; mask defaults to 0, so {kKeyDelete} is a plain press
// and {kKeyDelete, C} adds Ctrl.
struct Press {
    int key;
    int mask = 0;
};

// Short names keep each case on one line; masks combine with |, as in C | S for Ctrl+Shift.
constexpr int S = kMaskShift;
constexpr int C = kMaskCtrl;

// Load calls pInit before every case, so the cases share one clsEditorBox but each starts from a
// fresh pInit.
class EditorKeys : public ::testing::Test {
protected:
    // Loads `marked` (markers taken out) and puts the caret and the selection where they stand.
    void Load(const std::string& marked, std::int32_t linesInView)
    {
        // Each marker records how many text characters came before it, which is its position in
        // the unmarked text: "a^bc|d" gives text "abcd", anchor 1 and caret 3.
        std::string text;
        std::int32_t caret = -1;
        std::int32_t anchor = -1;
        for (const char c : marked) {
            if (c == '|') caret = static_cast<std::int32_t>(text.size());
            else if (c == '^') anchor = static_cast<std::int32_t>(text.size());
            else text.push_back(c);
        }
        // The caret marker is required; the anchor stays -1 when absent, which means no selection.
        ASSERT_GE(caret, 0) << marked;
        doc.pInit(0, "", "Untitled1.py", EditorConfig{});
        // An empty start such as "|" skips the open and the gap move below, leaving the document
        // as pInit made it.
        if (!text.empty()) {
            ASSERT_EQ(doc.pFileOpenSample(text, "Untitled1.py"), static_cast<std::int64_t>(text.size()));
        }
        // Leave the gap inside the text so that no result can depend on where it stands.
        doc.pSetCaretPtr(Idx(static_cast<std::int32_t>(text.size()) / 2));
        // Typing one character and deleting it backward leaves the text unchanged but the gap at
        // text.size()/2: for "abcd" the gap ends at position 2.
        if (!text.empty()) {
            ASSERT_EQ(doc.pInsertText("x"), 1);
            ASSERT_EQ(doc.BfrTextDelete(-1), 1);
        }
        // The last value is the case's count of lines in view, which sets how far Page Up and Page
        // Down move.
        doc.pSetViewPlace({0, 0, linesInView});
        // Idx is called only now because it reads the current gap; pSelect takes the anchor first
        // and the caret second.
        if (anchor >= 0) doc.pSelect(Idx(anchor), Idx(caret));
        else doc.pSetCaretPtr(Idx(caret));
        // Reading the state back must reproduce the input, which checks the marker parsing and
        // that the editor put the caret and selection where asked.
        ASSERT_EQ(Marked(), marked);
    }
    // Positions before the gap are unchanged and the rest are shifted past it: with the gap from 2
    // to 10, position 1 stays 1 and position 3 becomes 11.
    std::int32_t Idx(std::int32_t pos) const
    {
        return pos < doc.pGetGapPtr() ? pos : pos + (doc.pGetPstGapPtr() - doc.pGetGapPtr());
    }
    // Inverse of Idx; both edges of the gap map to one position, so with the gap from 2 to 10
    // indexes 2 and 10 both give 2, and 11 gives 3.
    std::int32_t Pos(std::int32_t index) const
    {
        return index <= doc.pGetGapPtr() ? index : index - (doc.pGetPstGapPtr() - doc.pGetGapPtr());
    }
    // The text with the caret and the anchor marked.
    std::string Marked() const
    {
        const std::string text = doc.pGetText();
        const std::int32_t caret = Pos(doc.pGetCaretPtr());
        std::int32_t anchor = -1;
        // With a selection the caret must sit at one of its ends, and the anchor is taken as the
        // other end.
        if (doc.pGetSlctLen() != 0) {
            const std::int32_t start = Pos(doc.pGetSlctStartPtr());
            const std::int32_t end = Pos(doc.pGetSlctEndPtr());
            EXPECT_TRUE(caret == start || caret == end);
            anchor = caret == start ? end : start;
        }
        std::string out;
        // The loop runs one past the last character so that markers at the text's end are still
        // written; at a shared position the anchor goes first.
        for (std::int32_t i = 0; i <= static_cast<std::int32_t>(text.size()); ++i) {
            if (i == anchor) out.push_back('^');
            if (i == caret) out.push_back('|');
            if (i < static_cast<std::int32_t>(text.size())) out.push_back(text[static_cast<std::size_t>(i)]);
        }
        return out;
    }
    static std::string Unmarked(std::string s)
    {
        // Strips both markers so a start text can be compared with the document after the undos.
        std::erase(s, '|');
        std::erase(s, '^');
        return s;
    }

    clsEditorBox doc;
};

TEST_F(EditorKeys, EachKeyMovesSelectsOrDeletesAndEachEditIsOneUndoStep)
{
    const struct Case {
        const char* name;
        const char* start;
        std::vector<Press> keys;
        const char* expected;
        // Checked three ways: new undo entries, new edits, and that undoing this many times gives
        // back the start text.
        int undoSteps;
        std::int32_t linesInView = 3;
    } cases[] = {
        // Delete
        {"delete the next character", "ab|cd", {{kKeyDelete}}, "ab|d", 1},
        {"delete at the end", "abcd|", {{kKeyDelete}}, "abcd|", 0},
        {"delete joins lines", "ab|\rcd", {{kKeyDelete}}, "ab|cd", 1},
        {"delete the selection", "a^bc|d", {{kKeyDelete}}, "a|d", 1},
        {"delete a backward selection", "a|bc^d", {{kKeyDelete}}, "a|d", 1},
        {"ctrl+delete the word after", "x = |foo bar", {{kKeyDelete, C}}, "x = | bar", 1},
        {"shift+delete the spaces and word", "|   foo bar", {{kKeyDelete, S}}, "| bar", 1},
        {"ctrl+delete at a line end joins", "ab|\rcd", {{kKeyDelete, C}}, "ab|cd", 1},
        {"ctrl+delete stops at the line end", "a|bc\rd", {{kKeyDelete, C}}, "a|\rd", 1},
        {"shift+delete a selection", "^ab|c", {{kKeyDelete, S}}, "|c", 1},
        {"two deletes, two steps", "|abc", {{kKeyDelete}, {kKeyDelete}}, "|c", 2},
        // Home and End
        {"home to the first non-blank", "a\r    pr|int", {{kKeyHome}}, "a\r    |print", 0},
        {"home twice to column 0", "a\r    pr|int", {{kKeyHome}, {kKeyHome}}, "a\r|    print", 0},
        {"home a third time", "    pr|int", {{kKeyHome}, {kKeyHome}, {kKeyHome}}, "    |print", 0},
        {"home from column 0", "|    x", {{kKeyHome}}, "    |x", 0},
        {"home inside the indent", "  |  x", {{kKeyHome}}, "    |x", 0},
        {"home on a blank line", "a\r  |  ", {{kKeyHome}}, "a\r    |", 0},
        {"end", "a|bc\rd", {{kKeyEnd}}, "abc|\rd", 0},
        {"end of the last line", "a\rb|cd", {{kKeyEnd}}, "a\rbcd|", 0},
        {"ctrl+home", "ab\rc|d", {{kKeyHome, C}}, "|ab\rcd", 0},
        {"ctrl+end", "a|b\rcd", {{kKeyEnd, C}}, "ab\rcd|", 0},
        {"a move clears the selection", "a^bc|d", {{kKeyHome}}, "|abcd", 0},
        // Page Up and Page Down: a page of three lines in view is two lines; one goal column with
        // Up and Down
        {"page down", "abc|d\rx\rabcd\rabcd\rabcd", {{kKeyPageDown}}, "abcd\rx\rabc|d\rabcd\rabcd", 0},
        {"page down keeps the goal column", "abc|d\rx\rabcd\rabcd\rabcd", {{kKeyDown}, {kKeyPageDown}},
         "abcd\rx\rabcd\rabc|d\rabcd", 0},
        {"page down stops on the last line", "abcd\rx\rabcd\rab|cd\rabcd", {{kKeyPageDown}}, "abcd\rx\rabcd\rabcd\rab|cd", 0},
        {"page down on the last line goes to the end", "abcd\rx\rabcd\rabcd\rab|cd", {{kKeyPageDown}, {kKeyPageDown}},
         "abcd\rx\rabcd\rabcd\rabcd|", 0},
        {"page up", "abcd\rx\rabcd\rabcd\rab|cd", {{kKeyPageUp}}, "abcd\rx\rab|cd\rabcd\rabcd", 0},
        {"page up stops on the first line", "abcd\rx|\rabcd\rabcd\rabcd", {{kKeyPageUp}}, "a|bcd\rx\rabcd\rabcd\rabcd", 0},
        {"page up on the first line goes to the start", "ab|cd\rx", {{kKeyPageUp}}, "|abcd\rx", 0},
        {"a one-line view pages by one line", "ab|c\rabc\rabc", {{kKeyPageDown}}, "abc\rab|c\rabc", 0, 1},
        {"a tall view pages to the end", "ab|c\rabc\rabc", {{kKeyPageDown}}, "abc\rabc\rab|c", 0, 40},
        // Shift extends from the anchor
        {"shift+right twice", "a|bcd", {{kKeyRight, S}, {kKeyRight, S}}, "a^bc|d", 0},
        {"shift+left twice", "ab|cd", {{kKeyLeft, S}, {kKeyLeft, S}}, "|ab^cd", 0},
        {"shift+left back over the anchor", "a^bc|d", {{kKeyLeft, S}, {kKeyLeft, S}, {kKeyLeft, S}}, "|a^bcd", 0},
        {"shift at the text's start", "|ab", {{kKeyLeft, S}, {kKeyUp, S}}, "|ab", 0},
        {"shift+down keeps the column", "a|bc\rdef", {{kKeyDown, S}}, "a^bc\rd|ef", 0},
        {"shift+up", "abc\rde|f", {{kKeyUp, S}}, "ab|c\rde^f", 0},
        {"shift+end", "a|bc\rd", {{kKeyEnd, S}}, "a^bc|\rd", 0},
        {"shift+home", "  ab|c", {{kKeyHome, S}}, "  |ab^c", 0},
        {"ctrl+shift+end", "a|b\rc", {{kKeyEnd, C | S}}, "a^b\rc|", 0},
        {"ctrl+shift+home", "a\rb|c", {{kKeyHome, C | S}}, "|a\rb^c", 0},
        {"shift+page down", "a|bc\rabc\rabc", {{kKeyPageDown, S}}, "a^bc\rabc\ra|bc", 0},
        {"home, shift+end, delete", "a\r  b|c\rd", {{kKeyHome}, {kKeyEnd, S}, {kKeyDelete}}, "a\r  |\rd", 1},
        {"a plain arrow ends the selection", "a^bc|d", {{kKeyRight}}, "abcd|", 0},
        // Words
        {"ctrl+right over a name", "|foo.bar  baz", {{kKeyRight, C}}, "foo|.bar  baz", 0},
        {"ctrl+right over symbols and spaces", "foo|.bar  baz", {{kKeyRight, C}, {kKeyRight, C}}, "foo.bar  |baz", 0},
        {"ctrl+right crosses a line end alone", "ab|\r  cd", {{kKeyRight, C}}, "ab\r|  cd", 0},
        {"ctrl+right at the end", "ab|", {{kKeyRight, C}}, "ab|", 0},
        {"ctrl+left over spaces and a name", "x = foo   |", {{kKeyLeft, C}}, "x = |foo   ", 0},
        {"ctrl+left crosses a line end alone", "ab\r|cd", {{kKeyLeft, C}}, "ab|\rcd", 0},
        {"ctrl+left stops after a line end", "ab\r   |cd", {{kKeyLeft, C}}, "ab\r|   cd", 0},
        {"ctrl+shift+right selects a word", "|foo bar", {{kKeyRight, C | S}}, "^foo |bar", 0},
        {"ctrl+shift+left selects back", "foo bar|", {{kKeyLeft, C | S}}, "foo |bar^", 0},
        // Select all, then typing replaces it as typing over any selection does
        {"ctrl+a", "ab|\rc", {{'A', C}}, "^ab\rc|", 0},
        {"ctrl+a then typing", "ab|\rc", {{'A', C}, {'X'}}, "x|", 2},
        {"ctrl+a then delete", "ab|\rc", {{'A', C}, {kKeyDelete}}, "|", 1},
        {"ctrl+a in an empty document", "|", {{'A', C}, {kKeyDelete}}, "|", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.start, c.linesInView);
        // A failed ASSERT inside Load returns only from Load, so the test stops here instead of
        // pressing keys on a half-loaded document.
        if (HasFailure()) return;
        // Counts are taken after Load so that its own open, insert and delete are not counted as
        // steps of the case.
        const int undoBefore = doc.pGetUndoCount();
        const int editsBefore = doc.pGetEditCnt();
        // CapsLock is off and no Shift is passed, so the 'X' press types a lower-case x, as
        // "ctrl+a then typing" expects.
        for (const Press& p : c.keys) doc.pKeyPress(p.key, CapsLock::Off, p.mask);
        EXPECT_EQ(Marked(), c.expected);
        EXPECT_EQ(doc.pGetUndoCount() - undoBefore, c.undoSteps);
        EXPECT_EQ(doc.pGetEditCnt() - editsBefore, c.undoSteps);
        // For cases with no steps nothing is undone, so the check below confirms the keys left the
        // text as it was.
        for (int i = 0; i < c.undoSteps; ++i) doc.pUndo();
        EXPECT_EQ(doc.pGetText(), Unmarked(c.start));
    }
}

// The view turns a page with the caret, so the caret keeps its row; at the ends the view stops.
TEST_F(EditorKeys, PageKeysTellTheLinesMovedForTheViewToScroll)
{
    std::string text;
    // Fifty lines ending in \r give 51 lines, the last one empty, and the caret starts at the very
    // end.
    for (int i = 0; i < 50; ++i) text += "line\r";
    Load(text + "|", 11);
    doc.pKeyPress(kKeyHome, CapsLock::Off, kMaskCtrl);
    doc.pKeyPress(kKeyPageDown, CapsLock::Off, 0);
    EXPECT_EQ(doc.pGetLastKey().kind, CaretKey::Page);
    EXPECT_EQ(doc.pGetLastKey().lineBefore, 0);
    EXPECT_EQ(doc.pGetCaretLine(), 10);
    doc.pKeyPress(kKeyPageUp, CapsLock::Off, 0);
    EXPECT_EQ(doc.pGetLastKey().lineBefore, 10);
    EXPECT_EQ(doc.pGetCaretLine(), 0);
    // A key that is not a page key is reported as Other.
    doc.pKeyPress(kKeyEnd, CapsLock::Off, 0);
    EXPECT_EQ(doc.pGetLastKey().kind, CaretKey::Other);
}

}  // namespace
}  // namespace pennix
