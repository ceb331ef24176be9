/*
 * Tests clsEditorBox's input handling: keystrokes through the key tables, caret movement, block
 * comment and indent commands, mouse clicks placed by the view's hit test, and the clipboards.
 * FakeServices stands in for the EditorServices the document calls and records clipboard traffic,
 * messages, SystemAsterisk calls, health reports, auto-complete timer calls and pop-up requests,
 * so tests can assert on them. The EditorInput fixture loads text, moves the gap with an insert
 * and a Backspace, and maps between text positions and buffer indexes. It types strings by looking
 * up the key for each character. Line ends inside the document are '\r'.
 */
#include "editor/clsEditorBox.h"
#include "editor/modEditorView.h"
#include "editor/modEditorKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace pennix {
namespace {

// The world a document talks to, recorded.
struct FakeServices : EditorServices {
    std::string clipboard;
    bool clipboardRefuses = false;
    bool clipboardMissing = false;
    std::vector<std::string> local[4];
    std::vector<MessageId> messages;
    int asterisks = 0;
    std::vector<int> inserted;
    int backspaces = 0;
    std::vector<int> pastes;
    std::vector<std::string> libraries{"math"};
    std::vector<std::string> timerStarts;
    int timerStops = 0;
    std::vector<std::string> libInfo;
    std::vector<std::tuple<int, int, bool>> popUps;

    // Returns -1 with a reason while clipboardRefuses is set; otherwise it stores the text and
    // returns 1. The Cut test relies on the refusal to leave the document untouched.
    int ClipboardSetText(const std::string& text, std::string* reason) override
    {
        if (clipboardRefuses) {
            if (reason) *reason = "refused";
            return -1;
        }
        clipboard = text;
        return 1;
    }
    // While clipboardMissing is set it reports -1 and an empty text; otherwise it returns the
    // stored text and its length.
    int ClipboardGetText(std::string& text) override
    {
        text = clipboardMissing ? "" : clipboard;
        return clipboardMissing ? -1 : static_cast<int>(text.size());
    }
    void LocalClipboardAdd(int n, const std::string& text) override { local[n].push_back(text); }
    // The clipboard's whole content (here the copies one after another) and its character count.
    bool LocalClipboardGet(int n, std::string& text) override
    {
        text.clear();
        for (const std::string& copy : local[n]) text += copy;
        return !text.empty();
    }
    // Counts characters rather than copies by joining the copies exactly as LocalClipboardGet
    // does.
    int LocalClipboardCount(int n) override
    {
        std::string text;
        LocalClipboardGet(n, text);
        return static_cast<int>(text.size());
    }
    // Each call is counted. In the tests below this counter rises once per refused keystroke or
    // paste.
    void SystemAsterisk() override { ++asterisks; }
    void RaiseMessage(MessageId number, const std::string&) override { messages.push_back(number); }
    // The health reports keep each count, so a test can see that nine keys gave nine
    // single-character insertions.
    void HealthTextInserted(int count) override { inserted.push_back(count); }
    void HealthBackspace() override { ++backspaces; }
    void HealthPaste(int length) override { pastes.push_back(length); }
    // Only words listed in `libraries`, which holds just "math" by default, count as library
    // names.
    bool AutoCompleteIsLibrary(const std::string& word) override
    {
        return std::find(libraries.begin(), libraries.end(), word) != libraries.end();
    }
    void AutoCompleteTimerStart(const std::string& word, int, int) override { timerStarts.push_back(word); }
    void AutoCompleteTimerStop() override { ++timerStops; }
    void ShowLibInfo(const std::string& word, int, int) override { libInfo.push_back(word); }
    void EditorPopUpRequest(int x, int y, bool lib) override { popUps.emplace_back(x, y, lib); }
};

// Surface geometry used by the mouse tests: text origin (40, 50), 8 x 10 pixel cells. The view's
// hit test turns pixels into the places the document's mouse calls take.
struct Geometry {
    int originX = 40;
    int originY = 50;
    int charWidth = 8;
    int lineHeight = 10;
};
constexpr Geometry kGeometry;
int px(int column) { return kGeometry.originX + column * kGeometry.charWidth + 1; }
int py(int line) { return kGeometry.originY + line * kGeometry.lineHeight + 3; }
ViewLayout MouseLayout()
{
    ViewLayout l;
    // The rectangle is placed so that its origin plus kTextMarginLeft and kTextMarginTop is the
    // text origin (40, 50) named above.
    l.text = {kGeometry.originX - kTextMarginLeft, kGeometry.originY - kTextMarginTop, 600, 400};
    l.charWidth = kGeometry.charWidth;
    l.lineHeight = kGeometry.lineHeight;
    return l;
}

class EditorInput : public ::testing::Test {
protected:
    // Every test starts with an empty default document already bound to the fake services.
    EditorInput() { Load(""); }

    void Load(const std::string& text, EditorConfig cfg = EditorConfig{})
    {
        // Each load reinitialises the same document with `cfg` and binds the services again. An
        // empty text skips the sample load and leaves the freshly initialised empty document.
        doc.pInit(0, "", "Untitled1.py", cfg);
        doc.pSetServices(&services);
        if (!text.empty()) {
            ASSERT_GE(doc.pFileOpenSample(text, "Untitled1.py"), 0);
        }
    }
    EditorConfig Aids()
    {
        EditorConfig cfg;
        // Auto enclosure, auto quote and auto indent are switched on; every other field keeps its
        // default.
        cfg.AutoEnclosure = cfg.AutoQuote = cfg.AutoIndent = true;
        return cfg;
    }
    // Buffer index of a text position, wherever the gap is.
    std::int32_t Idx(std::int32_t pos) const
    {
        // Text positions before the gap start are already indexes, and from the gap start on they
        // shift by the gap width. The strict < maps the position at the gap start to the gap's end
        // index.
        return pos < doc.pGetGapPtr() ? pos : pos + (doc.pGetPstGapPtr() - doc.pGetGapPtr());
    }
    std::int32_t CaretPos() const
    {
        const std::int32_t c = doc.pGetCaretPtr();
        // Maps the caret index back to a text position. An index equal to the gap start and one
        // equal to the gap end give the same position.
        return c <= doc.pGetGapPtr() ? c : c - (doc.pGetPstGapPtr() - doc.pGetGapPtr());
    }
    // Leaves the gap at text position `pos` (an insert and a Backspace there).
    void GapAt(std::int32_t pos)
    {
        // Idx puts the caret at or past the gap end. The insert brings the gap there and Backspace
        // removes the 'x', so the text is unchanged and the gap begins at `pos`.
        doc.pSetCaretPtr(Idx(pos));
        ASSERT_EQ(doc.pInsertText("x"), 1);
        ASSERT_EQ(doc.BfrTextDelete(-1), 1);
        ASSERT_EQ(doc.pGetGapPtr(), pos);
    }
    void Select(std::int32_t anchor, std::int32_t caret) { doc.pSelect(Idx(anchor), Idx(caret)); }
    TextPoint At(int x, int y) const { return HitTestText(MouseLayout(), doc.pGetViewPlace(), x, y); }
    std::int32_t Key(int code, int mask = 0, CapsLock caps = CapsLock::Off) { return doc.pKeyPress(code, caps, mask); }
    // '\r' is sent as Return. Every other character goes through KeyForChar and is pressed with
    // Shift when the table says so; the test fails for a character no key types.
    void Type(const std::string& keys)
    {
        for (const char c : keys) {
            if (c == '\r') {
                Key(kKeyReturn);
                continue;
            }
            const KeySymbol k = KeyForChar(c);
            ASSERT_NE(k.keyCode, 0) << c;
            Key(k.keyCode, k.shifted ? kMaskShift : 0);
        }
    }
    std::string Selected() const
    {
        std::string all = doc.pGetText();
        const std::int32_t gap = doc.pGetPstGapPtr() - doc.pGetGapPtr();
        auto pos = [&](std::int32_t i) { return i <= doc.pGetGapPtr() ? i : i - gap; };
        // Cuts the selection out of pGetText by mapping its start and end indexes to text
        // positions around the gap.
        return all.substr(pos(doc.pGetSlctStartPtr()), pos(doc.pGetSlctEndPtr()) - pos(doc.pGetSlctStartPtr()));
    }

    FakeServices services;
    clsEditorBox doc;
};

// ---- key tables ----

TEST(EditorKeyTables, KeysGiveTheirCharacters)
{
    struct Case {
        int code;
        CapsLock caps;
        int mask;
        char expected;
    } cases[] = {
        {'2', CapsLock::Off, kMaskShift, '@'},  {'2', CapsLock::Off, 0, '2'},    {'0', CapsLock::Off, kMaskShift, ')'},
        {222, CapsLock::Off, kMaskShift, '"'},  {222, CapsLock::Off, 0, '\''},  {'A', CapsLock::On, kMaskShift, 'a'},
        {'A', CapsLock::On, 0, 'A'},            {'A', CapsLock::Off, 0, 'a'},   {'Z', CapsLock::Off, kMaskShift, 'Z'},
        {186, CapsLock::Off, kMaskShift, ':'},  {191, CapsLock::Off, 0, '/'},   {192, CapsLock::Off, kMaskShift, '~'},
        {220, CapsLock::Off, 0, '\\'},          {220, CapsLock::Off, kMaskShift, '|'}, {187, CapsLock::On, 0, '='},
        {32, CapsLock::Off, kMaskShift, ' '},   {13, CapsLock::Off, 0, '\r'},   {9, CapsLock::Off, kMaskShift, '\t'},
        {kKeyKeypad0 + 5, CapsLock::Off, 0, 0}, {106, CapsLock::Off, 0, 0},     {kKeyDelete, CapsLock::Off, 0, 0},
        {193, CapsLock::Off, 0, 0},             {218, CapsLock::Off, 0, 0},     {223, CapsLock::Off, 0, 0},
    };
    // Each code, Caps Lock state and mask must give the listed character, where 0 means the key
    // types nothing. For example, Caps Lock with Shift on 'A' gives 'a'.
    for (const Case& c : cases)
        EXPECT_EQ(KeyTableChar(c.code, c.caps, c.mask), c.expected) << "code " << c.code << " mask " << c.mask;
}

TEST(EditorKeyTables, EveryPrintableCharacterHasTheKeyThatTypesIt)
{
    // Every printable ASCII character must round-trip: the key and shift that KeyForChar gives,
    // fed back to KeyTableChar, type it again.
    for (int ch = 32; ch <= 126; ++ch) {
        const KeySymbol k = KeyForChar(static_cast<char>(ch));
        ASSERT_NE(k.keyCode, 0) << static_cast<char>(ch);
        EXPECT_EQ(KeyTableChar(k.keyCode, CapsLock::Off, k.shifted ? kMaskShift : 0), static_cast<char>(ch));
    }
    // NUL, newline, DEL and a byte above 127 have no key.
    for (const char c : {'\0', '\n', '\x7f', '\xe9'}) EXPECT_EQ(KeyForChar(c).keyCode, 0);
}

// ---- typing ----

TEST_F(EditorInput, TypingEditsByTheTablesAndEachKeyIsOneUndoStep)
{
    Type("x = 'a'");
    Key('A', kMaskShift, CapsLock::On);  // Caps Lock inverts: "a"
    Key('B', 0, CapsLock::On);           // "B"
    Key(kKeyKeypad0 + 1);                // keypad types nothing
    Key('B', kMaskCtrl);                 // Ctrl with a letter of no shortcut does nothing
    // Only nine keystrokes change the text: the seven typed characters and the two Caps Lock
    // letters. The keypad key and Ctrl+B do nothing, so the edit count, the undo count and the
    // health reports all see nine single-character edits.
    EXPECT_EQ(doc.pGetText(), "x = 'a'aB");
    EXPECT_EQ(doc.pGetUndoCount(), 9);
    EXPECT_EQ(doc.pGetEditCnt(), 9);
    EXPECT_EQ(services.inserted, std::vector<int>(9, 1));
    Key(kKeyBackspace);
    EXPECT_EQ(doc.pGetText(), "x = 'a'a");
    EXPECT_EQ(services.backspaces, 1);
    // Undo brings back the B that Backspace removed, so the Backspace was an undo step of its own.
    doc.pUndo();
    EXPECT_EQ(doc.pGetText(), "x = 'a'aB");
}

TEST_F(EditorInput, CtrlBackspaceTakesTheWordAndTheSpacesAfterIt)
{
    Load("if x:\rfoo bar   ");
    // The caret starts after the trailing spaces, so Ctrl+Backspace removes "bar" with the three
    // spaces after it. Shift+Backspace then removes "foo " the same way.
    Key(kKeyBackspace, kMaskCtrl);
    EXPECT_EQ(doc.pGetText(), "if x:\rfoo ");
    Key(kKeyBackspace, kMaskShift);
    EXPECT_EQ(doc.pGetText(), "if x:\r");
    Key(kKeyBackspace, kMaskCtrl);  // stops at the line end
    EXPECT_EQ(doc.pGetText(), "if x:\r");
}

TEST_F(EditorInput, TypingOverASelectionIsTwoUndoSteps)
{
    Load("hello world");
    // With the gap inside the selection, replacing "world" by X is recorded as a deletion and an
    // insertion, which are undone one at a time.
    GapAt(8);
    const int before = doc.pGetUndoCount();
    Select(6, 11);
    Type("X");
    EXPECT_EQ(doc.pGetText(), "hello X");
    EXPECT_EQ(doc.pGetUndoCount(), before + 2);
    doc.pUndo();
    EXPECT_EQ(doc.pGetText(), "hello ");
    doc.pUndo();
    EXPECT_EQ(doc.pGetText(), "hello world");
}

TEST_F(EditorInput, ARefusedKeystrokeCountsNoEditAndKeepsTheUndoRing)
{
    EditorConfig cfg;
    cfg.LineLenLimit = 5;
    Load("abcde", cfg);
    // Each of the 60 z keys would make the five-character line longer than LineLenLimit. Each is
    // refused with one SystemAsterisk call and changes neither the edit count nor the undo ring.
    for (int i = 0; i < 60; ++i) Type("z");
    EXPECT_EQ(doc.pGetText(), "abcde");
    EXPECT_EQ(doc.pGetEditCnt(), 0);
    EXPECT_EQ(doc.pGetUndoCount(), 0);
    EXPECT_EQ(services.asterisks, 60);
    Key(kKeyReturn);  // a line end still goes in
    EXPECT_EQ(doc.pGetText(), "abcde\r");
    // So does auto-indent's Enter, with its indent, after a full line.
    cfg.AutoIndent = true;
    Load("", cfg);
    Type("if x:\r");
    EXPECT_EQ(doc.pGetText(), "if x:\r    ");
    EXPECT_EQ(services.asterisks, 60);
}

TEST_F(EditorInput, EscClearsTheSelection)
{
    Load("abc\rdef");
    Select(1, 3);
    EXPECT_EQ(Selected(), "bc");
    Key(kKeyEsc);
    EXPECT_EQ(doc.pGetSlctLen(), 0);
    EXPECT_EQ(doc.pGetText(), "abc\rdef");
}

TEST_F(EditorInput, TypingAids)
{
    struct Case {
        const char* name;
        std::string start;
        int selFrom, selTo;  // -1: no selection, caret at the end
        std::string keys;
        std::string expected;
        int caret;
    } cases[] = {
        {"enclosure", "", -1, -1, "f(", "f()", 2},
        {"bracket", "", -1, -1, "[", "[]", 1},
        {"enclosure over selection", "a bc d", 2, 4, "(", "a () d", 3},
        {"quote", "", -1, -1, "\"", "\"\"", 1},
        {"single quote", "", -1, -1, "'", "''", 1},
        {"indent after colon", "", -1, -1, "if x:\ry\rz", "if x:\r    y\r    z", 17},
        {"no indent without colon", "", -1, -1, "x\ry", "x\ry", 3},
    };
    // Each case reloads with the aids on. In "indent after colon" the expected caret 17 is the
    // full length of "if x:\r    y\r    z", so the indent carries on to the line after y.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.start, Aids());
        if (c.selFrom >= 0) Select(c.selFrom, c.selTo);
        Type(c.keys);
        EXPECT_EQ(doc.pGetText(), c.expected);
        EXPECT_EQ(CaretPos(), c.caret);
    }
}

TEST_F(EditorInput, AutoIndentStopsAtBackspaceEscAndLeft)
{
    // Backspace, Esc and a Left (undone by a Right) each end the pending indent, so the next Enter
    // leaves the new line with no indent.
    for (const int stop : {kKeyBackspace, kKeyEsc, kKeyLeft}) {
        SCOPED_TRACE(stop);
        EditorConfig cfg;
        cfg.AutoIndent = true;
        Load("", cfg);
        Type("if x:\r");
        EXPECT_TRUE(doc.pGetIndentState());
        Key(stop);
        if (stop == kKeyLeft) Key(kKeyRight);
        Type("\r");
        const std::string text = doc.pGetText();
        EXPECT_EQ(text.substr(text.rfind('\r') + 1), "") << "no indent after the stop key";
    }
}

TEST_F(EditorInput, AidsOffTypePlainCharacters)
{
    // With the default configuration no aid applies, so every typed character goes in as it is.
    Load("");
    Type("f(\"[':\r");
    EXPECT_EQ(doc.pGetText(), "f(\"[':\r");
}

// ---- caret ----

TEST_F(EditorInput, ArrowsStayInsideTheTextWhereverTheGapIs)
{
    Load("ab\rcd");
    // For each gap position, Right at the text's end and Left at its start leave the caret in
    // place. Three Rights from 0 reach position 3 just after the line end, so the x lands before
    // "cd". Backspace then restores the text for the next round.
    for (const int gap : {0, 2, 5}) {
        GapAt(gap);
        doc.pSetCaretPtr(Idx(5));
        Key(kKeyRight);
        EXPECT_EQ(CaretPos(), 5);
        doc.pSetCaretPtr(0);
        Key(kKeyLeft);
        EXPECT_EQ(CaretPos(), 0);
        Key(kKeyRight);
        Key(kKeyRight);
        Key(kKeyRight);
        EXPECT_EQ(CaretPos(), 3) << "gap at " << gap;
        Type("x");
        EXPECT_EQ(doc.pGetText(), "ab\rxcd");
        Key(kKeyBackspace);
    }
}

TEST_F(EditorInput, UpAndDownKeepTheGoalColumn)
{
    Load("long line here\rab\ranother long one\r");
    // The caret starts at column 9 of "long line here". Down to "ab" clamps it to column 2, but
    // the goal column 9 is kept for the next Down.
    doc.pSetCaretPtr(doc.pGetPosFromLineCol(0, 9));
    Key(kKeyDown);
    EXPECT_EQ(doc.pGetCaretLine(), 1);
    EXPECT_EQ(doc.pGetCaretColumn(), 2);
    Key(kKeyDown);
    EXPECT_EQ(doc.pGetCaretColumn(), 9);
    Key(kKeyDown);
    EXPECT_EQ(doc.pGetCaretLine(), 3);
    EXPECT_EQ(doc.pGetCaretColumn(), 0);
    Key(kKeyDown);  // the last line: nothing
    EXPECT_EQ(doc.pGetCaretLine(), 3);
    Key(kKeyUp);
    EXPECT_EQ(doc.pGetCaretColumn(), 9) << "the goal survives a short line";
    Key(kKeyLeft);
    Key(kKeyUp);
    EXPECT_EQ(doc.pGetCaretColumn(), 2) << "a left move starts a new series";
    // An undo puts the caret at the undone edit; Down goes on from there.
    doc.pSetCaretPtr(doc.pGetPosFromLineCol(1, 1));
    Type("z");
    doc.pSetCaretPtr(doc.pGetPosFromLineCol(0, 12));
    Key(kKeyDown);
    EXPECT_EQ(doc.pGetCaretColumn(), 3);
    doc.pUndo();
    EXPECT_EQ(doc.pGetCaretLine(), 1);
    EXPECT_EQ(doc.pGetCaretColumn(), 1);
    Key(kKeyDown);
    EXPECT_EQ(doc.pGetCaretLine(), 2);
    EXPECT_EQ(doc.pGetCaretColumn(), 1);
}

// ---- block commands ----

struct BlockCase {
    const char* name;
    int selFrom, selTo;  // text positions; the caret ends the selection
    std::string keysOrAction;  // "#", "/", "\t", "comment", "uncomment"
    std::string expected;
    int caret;  // -1: not checked
};

TEST_F(EditorInput, BlockCommandsChangeExactlyTheLinesThatBeginInTheSelection)
{
    const std::string text = "a1\rb2\rc3\rd4\re5";
    const BlockCase cases[] = {
        {"lines 2-4 with their line ends", 3, 12, "comment", "a1\r#b2\r#c3\r#d4\re5", 15},
        {"first three lines", 0, 9, "comment", "#a1\r#b2\r#c3\rd4\re5", 12},
        {"typed # over lines 2-3", 3, 9, "#", "a1\r#b2\r#c3\rd4\re5", 11},
        {"typed / over lines 2-3", 3, 9, "/", "a1\r//b2\r//c3\rd4\re5", 13},
        {"tab over lines 2-3", 3, 9, "\t", "a1\r    b2\r    c3\rd4\re5", 17},
        {"whole text", 0, 14, "comment", "#a1\r#b2\r#c3\r#d4\r#e5", 19},
        {"line start to the middle of the next", 3, 7, "comment", "a1\r#b2\r#c3\rd4\re5", 9},
        {"inside one line is typed over", 4, 5, "#", "a1\rb#\rc3\rd4\re5", 5},
        {"middle to middle is typed over", 4, 7, "#", "a1\rb#3\rd4\re5", 5},
        {"uncomment with nothing to remove", 3, 9, "uncomment", "a1\rb2\rc3\rd4\re5", -1},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs with the gap at the selection's start, in its middle and at the text's
        // end.
        for (const int gap : {c.selFrom, (c.selFrom + c.selTo) / 2, static_cast<int>(text.size())}) {
            Load(text);
            GapAt(gap);
            Select(c.selFrom, c.selTo);
            if (c.keysOrAction == "comment") doc.pCommentLineOrBlock(CommentAction::Comment);
            else if (c.keysOrAction == "uncomment") doc.pCommentLineOrBlock(CommentAction::Uncomment);
            else if (c.keysOrAction == "\t") Key(kKeyTab);
            else Type(c.keysOrAction);
            EXPECT_EQ(doc.pGetText(), c.expected) << "gap at " << gap;
            if (c.caret >= 0) {
                EXPECT_EQ(CaretPos(), c.caret) << "gap at " << gap;
            }
        }
    }
}

TEST_F(EditorInput, WithCommentingByTypingOffHashTypesOverTheLines)
{
    EditorConfig cfg;
    cfg.MultiLineComment = false;
    Load("a1\rb2\rc3", cfg);
    Select(0, 6);
    // With MultiLineComment off, '#' replaces the selected "a1\rb2\r" like any typed character.
    Type("#");
    EXPECT_EQ(doc.pGetText(), "#c3");
    Load("a1\rb2\rc3", cfg);
    Select(0, 6);
    Key(kKeyTab);  // indenting does not depend on the switch
    EXPECT_EQ(doc.pGetText(), "    a1\r    b2\rc3");
}

TEST_F(EditorInput, CommentThenUncommentGivesTheTextBack)
{
    const std::string text = "x = 1\r#y = 2\r  #z\r/w\r";
    // The selections are the whole 21-character text, the line "#y = 2\r" alone (6..13) and the
    // first line (0..6).
    for (const auto& [from, to] : {std::pair{0, 21}, std::pair{6, 13}, std::pair{0, 6}}) {
        Load(text);
        GapAt((from + to) / 2);
        Select(from, to);
        ASSERT_GT(doc.pCommentLineOrBlock(CommentAction::Comment), 0);
        const std::string commented = doc.pGetText();
        EXPECT_NE(commented, text);
        // The same lines again: the selection moved with the added characters.
        const int added = static_cast<int>(commented.size() - text.size());
        // Commenting added characters inside the selected lines, so the selection's end moves by
        // that count to cover the same lines again.
        Select(from, to + added);
        EXPECT_GT(doc.pCommentLineOrBlock(CommentAction::Uncomment), 0);
        EXPECT_EQ(doc.pGetText(), text) << from << ".." << to;
        doc.pUndo();
        EXPECT_EQ(doc.pGetText(), commented) << "each block command is one undo step";
    }
}

TEST_F(EditorInput, UncommentRemovesOnlyALeadingPrefix)
{
    Load("#a\r  #b\r#c#\r");
    // Only a '#' at a line's very start is removed. The indented "  #b" keeps its '#', and "#c#"
    // keeps its second one.
    Select(0, 12);
    EXPECT_GT(doc.pCommentLineOrBlock(CommentAction::Uncomment), 0);
    EXPECT_EQ(doc.pGetText(), "a\r  #b\rc#\r");
    Load("//a\r/b\rc\r");
    Select(0, 9);
    EXPECT_GT(doc.pBlockUnprefix("//"), 0);
    EXPECT_EQ(doc.pGetText(), "a\rb\rc\r") << "a partial match drops what matched";
    // An empty prefix is refused with -1.
    EXPECT_EQ(doc.pBlockPrefix(""), -1);
}

TEST_F(EditorInput, BlockPrefixTakesOnlyPrintableCharacters)
{
    const struct {
        std::string prefix;
        std::int32_t result;
        std::string expected;
    } cases[] = {
        {"", -1, "a\rb\r"},
        {"\xff", -1, "a\rb\r"},
        {"\t", -1, "a\rb\r"},
        {"\n", -1, "a\rb\r"},
        {"\r", -1, "a\rb\r"},
        {std::string("#\0", 2), -1, "a\rb\r"},
        {"#\x7f", -1, "a\rb\r"},
        {"# \x80", -1, "a\rb\r"},
        {"#", 3, "#a\r#b\r"},
        {"  ", 3, "  a\r  b\r"},
        {"~//", 3, "~//a\r~//b\r"},
    };
    // A prefix must be non-empty and made only of characters 32..126. Any other byte, even after a
    // valid '#', refuses the whole prefix with -1 and no edit. A valid one goes before both lines
    // as one edit and returns 3 here.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        Load("a\rb\r");
        Select(0, 4);
        EXPECT_EQ(doc.pBlockPrefix(c.prefix), c.result);
        EXPECT_EQ(doc.pGetText(), c.expected);
        EXPECT_EQ(doc.pGetEditCnt(), c.result < 0 ? 0 : 1);
    }
}

TEST_F(EditorInput, BlockCommandsNeedASelection)
{
    Load("#a\r#b\r");
    // With no selection, both comment actions, Delete and Cut all return 0 and change nothing.
    EXPECT_EQ(doc.pCommentLineOrBlock(CommentAction::Comment), 0);
    EXPECT_EQ(doc.pCommentLineOrBlock(CommentAction::Uncomment), 0);
    EXPECT_EQ(doc.pDeleteMenuEvent(), 0);
    EXPECT_EQ(doc.pClipboardCopyCut(0, ClipboardAction::Cut), 0);
    EXPECT_EQ(doc.pGetText(), "#a\r#b\r");
    EXPECT_EQ(doc.pGetEditCnt(), 0);
}

// ---- mouse ----

TEST_F(EditorInput, ClickDragAndShiftClickSelect)
{
    Load("first line\rsecond\rthird line here");
    doc.pMouseDown(kButtonLeft, 0, At(px(2), py(0)));
    EXPECT_EQ(CaretPos(), 2);
    doc.pMouseMove(kButtonLeft, 0, At(px(3), py(1)));
    // The Shift+X sent in the middle of the drag types nothing.
    Key('X', kMaskShift);  // keys are ignored during a drag
    doc.pMouseUp(kButtonLeft, 0, At(px(3), py(1)));
    EXPECT_EQ(Selected(), "rst line\rsec");
    EXPECT_EQ(doc.pGetText(), "first line\rsecond\rthird line here");
    doc.pMouseDown(kButtonLeft, kMaskShift, At(px(5), py(2)));
    doc.pMouseUp(kButtonLeft, kMaskShift, At(px(5), py(2)));
    EXPECT_EQ(Selected(), "rst line\rsecond\rthird");
}

TEST_F(EditorInput, PointsOutsideTheTextClamp)
{
    Load("abc\rdefgh");
    const struct {
        int x, y, caret;
    } cases[] = {
        {5, py(1), 4},             // in the gutter: column 0
        {px(50), py(0), 3},        // right of a short line: its end
        {px(2), py(40), 6},        // below the last line: the last line
        {px(1), 0, 1},             // above the text: the first line
        {-1000, -1000, 0},
    };
    for (const auto& c : cases) {
        doc.pMouseDown(kButtonLeft, 0, At(c.x, c.y));
        doc.pMouseUp(kButtonLeft, 0, At(c.x, c.y));
        EXPECT_EQ(CaretPos(), c.caret) << c.x << "," << c.y;
        EXPECT_EQ(doc.pGetSlctLen(), 0);
    }
}

TEST_F(EditorInput, DoubleClickSelectsTheWordAndTripleClickTheLine)
{
    Load("x = os.path_join(a)\rnext");
    for (const int gap : {0, 9, 24}) {
        // Column 9 lies inside "os.path_join", positions 4..16. The word runs across '.' and '_'
        // but stops at ' ' and '(', and the caret goes to its end, 16. Triple-click then selects
        // the whole line with its '\r', positions 0..20.
        GapAt(gap);
        doc.pMouseDown(kButtonLeft, 0, At(px(9), py(0)));
        doc.pMouseDblClick(kButtonLeft, 0, At(px(9), py(0)));
        doc.pMouseUp(kButtonLeft, 0, At(px(9), py(0)));
        EXPECT_EQ(Selected(), "os.path_join") << "gap at " << gap;
        EXPECT_EQ(CaretPos(), 16);
        doc.pMouseTripleClick();
        doc.pMouseUp(kButtonLeft, 0, At(px(9), py(0)));
        EXPECT_EQ(Selected(), "x = os.path_join(a)\r");
        EXPECT_EQ(CaretPos(), 20);
    }
    doc.pMouseDown(kButtonLeft, 0, At(px(1), py(0)));  // on a space: nothing
    doc.pMouseDblClick(kButtonLeft, 0, At(px(1), py(0)));
    EXPECT_EQ(doc.pGetSlctLen(), 0);
    // The right half of a word's last letter (the click put the caret after it), also at the
    // text's end.
    for (const auto& [line, column, word] : {std::tuple{0, 15, "os.path_join"}, std::tuple{1, 3, "next"}}) {
        // With column 15 this gives x = 40 + 120 + 8 - 2 = 166, two pixels before the next cell,
        // in the right half of the 'n' that ends "os.path_join".
        const int x = kGeometry.originX + column * kGeometry.charWidth + kGeometry.charWidth - 2;
        doc.pMouseDown(kButtonLeft, 0, At(x, py(line)));
        doc.pMouseDblClick(kButtonLeft, 0, At(x, py(line)));
        doc.pMouseUp(kButtonLeft, 0, At(x, py(line)));
        EXPECT_EQ(Selected(), word);
    }
    // The last line has no line end of its own.
    doc.pMouseDown(kButtonLeft, 0, At(px(4), py(1)));
    doc.pMouseTripleClick();
    EXPECT_EQ(Selected(), "next");
}

TEST_F(EditorInput, TripleClickThenHashCommentsThatLineOnly)
{
    for (const int line : {0, 1}) {
        Load("a = 1\rb = 2\rc = 3\r");
        doc.pMouseDown(kButtonLeft, 0, At(px(0), py(line)));
        doc.pMouseDblClick(kButtonLeft, 0, At(px(0), py(line)));
        doc.pMouseTripleClick();
        Type("#");
        EXPECT_EQ(doc.pGetText(), line == 0 ? "#a = 1\rb = 2\rc = 3\r" : "a = 1\r#b = 2\rc = 3\r");
    }
}

TEST_F(EditorInput, RightReleaseAsksForThePopUp)
{
    EditorConfig cfg;
    cfg.RightClickInfo = true;
    Load("import math\rmath.pi", cfg);
    // Each right release asks for a pop-up at the release point. Its flag is true only when the
    // caret is on a library word, which is checked below with the caret at position 8, inside
    // "math" of "import math".
    doc.pMouseDown(kButtonRight, 0, At(px(2), py(1)));
    doc.pMouseUp(kButtonRight, 0, At(px(2), py(1)));
    doc.pMouseDown(kButtonLeft, 0, At(px(2), py(1)));
    doc.pMouseUp(kButtonLeft, 0, At(px(2), py(1)));
    doc.pMouseDown(kButtonRight, 0, At(px(2), py(1)));
    doc.pMouseUp(kButtonRight, 0, At(px(2), py(1)));
    ASSERT_EQ(services.popUps.size(), 2u);
    EXPECT_EQ(services.popUps[0], std::make_tuple(px(2), py(1), false)) << "the caret was not on a library word";
    EXPECT_EQ(std::get<2>(services.popUps[1]), false) << "\"math.pi\" is one word, no library";
    doc.pMouseDown(kButtonLeft, 0, At(px(2), py(0)));
    doc.pMouseUp(kButtonLeft, 0, At(px(2), py(0)));
    doc.pSetCaretPtr(Idx(8));
    doc.pMouseDown(kButtonRight, 0, At(px(8), py(0)));
    doc.pMouseUp(kButtonRight, 0, At(px(8), py(0)));
    EXPECT_EQ(std::get<2>(services.popUps.back()), true);
    doc.pShowLibInfo();
    EXPECT_EQ(services.libInfo, std::vector<std::string>{"math"});
}

TEST_F(EditorInput, PeriodAfterALibraryStartsTheAutoCompleteTimer)
{
    EditorConfig cfg;
    cfg.AutoCompleteEnabled = true;
    Load("", cfg);
    // '.' typed right after the library word "math" starts the timer with that word, and the next
    // character stops it. "os." starts nothing because the fake's list holds only "math".
    Type("x = math.");
    EXPECT_EQ(services.timerStarts, std::vector<std::string>{"math"});
    Type("s");
    EXPECT_GE(services.timerStops, 1);
    Type(" os.");
    EXPECT_EQ(services.timerStarts.size(), 1u);
}

// ---- clipboards ----

TEST_F(EditorInput, CopyWritesCrLfAndCutDeletesOnlyWhenTheClipboardTookIt)
{
    Load("one\rtwo\rthree");
    GapAt(5);
    Select(2, 9);
    // Copying positions 2..9 ("e\rtwo\rt", seven characters) writes each '\r' as "\r\n" and
    // returns 9, the length of what was written.
    EXPECT_EQ(doc.pClipboardCopyCut(0, ClipboardAction::Copy), 9);
    EXPECT_EQ(services.clipboard, "e\r\ntwo\r\nt");
    services.clipboardRefuses = true;
    // A refused Cut returns -1 and keeps the text, while the accepted Cut after it deletes the
    // selection as one undo step.
    EXPECT_EQ(doc.pClipboardCopyCut(0, ClipboardAction::Cut), -1);
    EXPECT_EQ(doc.pGetText(), "one\rtwo\rthree");
    services.clipboardRefuses = false;
    EXPECT_EQ(doc.pClipboardCopyCut(0, ClipboardAction::Cut), 9);
    EXPECT_EQ(doc.pGetText(), "onhree");
    doc.pUndo();
    EXPECT_EQ(doc.pGetText(), "one\rtwo\rthree");
    Select(0, 3);
    // Local clipboard 2 receives "one" without any line-end conversion.
    EXPECT_EQ(doc.pClipboardCopyCut(2, ClipboardAction::Copy), 3);
    EXPECT_EQ(services.local[2], std::vector<std::string>{"one"});
    doc.pSetCaretPtr(Idx(13));  // the selection stays: the paste replaces it
    // The paste replaces the still-selected "one" with itself, so the text is unchanged, and the
    // empty clipboard 3 pastes nothing. After Right ends the selection, the next paste inserts at
    // position 4.
    EXPECT_EQ(doc.pClipboardPaste(2), 3);
    EXPECT_EQ(doc.pClipboardPaste(3), 0);
    EXPECT_EQ(doc.pGetText(), "one\rtwo\rthree");
    Key(kKeyRight);
    EXPECT_EQ(doc.pClipboardPaste(2), 3);
    EXPECT_EQ(doc.pGetText(), "one\ronetwo\rthree");
}

TEST_F(EditorInput, PasteNormalisesAndIsOneUndoStep)
{
    const struct {
        const char* name;
        std::string clip;
        std::string expected;
    } cases[] = {
        {"line ends", "a\r\nb\nc\rd", "a\rb\rc\rd"},
        {"invalid bytes", std::string("x\0y\x01\x7f\xc3\xa9z", 8), "xyz"},
        {"tab", "\tq", "    q"},
        {"all invalid", std::string("\0\x02\xff", 3), ""},
    };
    // Line ends of any form become '\r', and tab becomes four spaces. Other bytes outside 32..126,
    // including those above 127, are dropped. The result is the clipboard's byte count, or 0 with
    // no undo step when nothing is left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load("");
        services.clipboard = c.clip;
        const int length = doc.pClipboardPaste(0);
        EXPECT_EQ(doc.pGetText(), c.expected);
        EXPECT_EQ(doc.pGetUndoCount(), c.expected.empty() ? 0 : 1);
        EXPECT_EQ(length, c.expected.empty() ? 0 : static_cast<int>(c.clip.size()));
    }
    // A long line is split as a loaded one is.
    Load("");
    // 250 characters on one line end up as two lines, the split a loaded line of that length gets.
    services.clipboard = std::string(250, 'w');
    doc.pClipboardPaste(0);
    EXPECT_EQ(doc.pGetContentExtents().lineCount, 2);
    // Over a selection the paste replaces it.
    Load("keep THIS keep");
    Select(5, 9);
    services.clipboard = "that";
    doc.pClipboardPaste(0);
    EXPECT_EQ(doc.pGetText(), "keep that keep");
    EXPECT_EQ(services.pastes.back(), 4);
}

TEST_F(EditorInput, APasteTheLineLimitRefusesLeavesTheSelectionAndTheText)
{
    const struct {
        const char* name;
        std::string text;
        int from, to;
        std::string clip;
        std::string expected;  // empty: refused, the text stays
    } cases[] = {
        {"inside a line over the limit", "abcdefghijkl", 2, 4, "XY", ""},
        {"a line end that joins two lines into a full one", "abcdef\rghijkl", 6, 7, "XY", ""},
        {"across lines whose rest is full", "abcdefg\rhijklmn", 5, 9, "XY", ""},
        {"a line end over a full line still goes in", "abcdefghijkl", 2, 4, "\r\n", "ab\refghijkl"},
        {"a selection that leaves the line short enough", "abcdefghijkl", 0, 4, "XY", "XYefghijkl"},
        {"across lines whose rest is short enough", "abcdefg\rhijklmn", 3, 10, "XY", "abcXYjklmn"},
    };
    // With LineLenLimit 10, each case is tried with the selection made both ways and pasted from
    // the system clipboard (0) and local clipboard 1. For example, replacing "cd" in the
    // twelve-character line by XY still leaves 12 characters and is refused, while replacing
    // "abcd" leaves 10 and goes in.
    EditorConfig cfg;
    cfg.LineLenLimit = 10;
    for (const auto& c : cases) {
        for (const bool backwards : {false, true}) {
            for (const int clipboard : {0, 1}) {
                SCOPED_TRACE(std::string(c.name) + (backwards ? ", backwards" : "") + ", clipboard " +
                             std::to_string(clipboard));
                Load(c.text, cfg);
                // The services are reset for each run, so asterisks and pastes count this paste
                // alone.
                services = FakeServices{};
                services.clipboard = c.clip;
                services.local[1] = {c.clip};
                backwards ? Select(c.to, c.from) : Select(c.from, c.to);
                const std::string selected = Selected();
                const std::int32_t slctLen = doc.pGetSlctLen();
                const int result = doc.pClipboardPaste(clipboard);
                // A refusal must leave everything as it was: the text, the selection and its
                // length, the counters and the undo ring, with exactly one SystemAsterisk call and
                // no paste report.
                if (c.expected.empty()) {
                    EXPECT_EQ(result, 0);
                    EXPECT_EQ(doc.pGetText(), c.text);
                    EXPECT_EQ(Selected(), selected);
                    EXPECT_EQ(doc.pGetSlctLen(), slctLen);
                    EXPECT_EQ(doc.pGetEditCnt(), 0);
                    EXPECT_EQ(doc.pGetUndoCount(), 0);
                    EXPECT_EQ(services.asterisks, 1);
                    EXPECT_TRUE(services.pastes.empty());
                } else {
                    EXPECT_EQ(result, static_cast<int>(c.clip.size()));
                    EXPECT_EQ(doc.pGetText(), c.expected);
                    EXPECT_EQ(services.asterisks, 0);
                }
            }
        }
    }
}

TEST_F(EditorInput, PasteOverTheLimitRaisesMessageEight)
{
    Load("");
    // 10001 characters are refused with the PasteLimit message.
    services.clipboard = std::string(10001, 'a');
    EXPECT_EQ(doc.pClipboardPaste(0), 0);
    EXPECT_EQ(services.messages, std::vector<MessageId>{MessageId::PasteLimit});
    EXPECT_EQ(doc.pGetCharCnt(), 0);
    EXPECT_EQ(doc.pGetEditCnt(), 0);
    services.clipboard = std::string(10000, 'a');
    // 10000 characters go in as 50 lines of 200, which adds 49 line ends, so the count is 10049.
    EXPECT_EQ(doc.pClipboardPaste(0), 10000);
    EXPECT_EQ(doc.pGetCharCnt(), 10000 + 10000 / 200 - 1) << "split into lines of 200";
    // When the clipboard cannot be read, the paste returns 0 and raises no further message.
    services.clipboardMissing = true;
    EXPECT_EQ(doc.pClipboardPaste(0), 0);
    EXPECT_EQ(services.messages.size(), 1u);
}

}  // namespace
}  // namespace pennix
