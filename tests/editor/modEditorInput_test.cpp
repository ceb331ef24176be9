#include "editor/modEditor.h"
#include "support/QuietDocumentPorts.h"
#include "editor/modEditorView.h"

#include "settings/SettingsRecord.h"
#include "settings/modIniFileJX.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pennix {
namespace {

using test::currentHome;

// The main window as the key dispatch sees it: every call it can make, recorded by name.
struct RecordingHost : test::QuietDocumentPorts {
    // Calls in order of arrival; Calls() swaps the log out, so each check sees only what happened
    // since the previous one.
    std::vector<std::string> calls;
    // The desktop clipboard, set by copy and cut and read by paste.
    std::string clipboard;
    // Local clipboards by number, each a list of the copies added to it.
    std::map<int, std::vector<std::string>> local;
    // Answers for successive save dialogs; once the queue is empty, a dialog answers as cancelled.
    std::deque<std::optional<std::string>> saveAnswers;
    // Counts SystemAsterisk calls, which the paste tests expect once per refused paste.
    int asterisks = 0;

    void SetCaption(const std::string&) override {}
    void FileTabTask(TabTask, int, const std::string&) override {}
    // Messages are logged by number, so F5 on an untitled document shows as "message 5".
    void RaiseMessage(MessageId number, const std::string&) override
    {
        calls.push_back("message " + std::to_string(static_cast<int>(number)));
    }
    void ShowFileOpenAlready() override {}
    void ArmUploadError() override {}
    void Notice(const std::string& headline, const std::string&) override { calls.push_back("notice " + headline); }
    std::optional<std::string> AskOpenPath(const std::string&, const std::string&, const std::vector<EditorFileFilter>&,
                                           int&) override
    {
        return std::nullopt;
    }
    std::optional<std::string> AskSavePath(const std::string&, const std::string&, const std::string& name,
                                           const std::vector<EditorFileFilter>&) override
    {
        calls.push_back("save as " + name);
        if (saveAnswers.empty()) return std::nullopt;
        auto answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }
    // Every folder number resolves to the test home's application folder.
    std::string FolderLookup(int) override { return currentHome().appDir; }
    void RecentFileAdd(const std::string&) override {}
    void WriteSettings(std::uint32_t) override {}
    void ModeChanged(int) override {}
    void TerminalShow() override { calls.push_back("terminal"); }
    void RunLogStart(int, const std::string& name, std::int32_t) override { calls.push_back("run " + name); }

    // Always reports success.
    int ClipboardSetText(const std::string& text, std::string*) override
    {
        clipboard = text;
        return 1;
    }
    // Returns the length of the text handed out, 0 when the clipboard is empty.
    int ClipboardGetText(std::string& text) override
    {
        text = clipboard;
        return static_cast<int>(text.size());
    }
    void LocalClipboardAdd(int n, const std::string& text) override { local[n].push_back(text); }
    // The clipboard's whole content (here the copies one after another) and its character count.
    bool LocalClipboardGet(int n, std::string& text) override
    {
        text.clear();
        for (const std::string& copy : local[n]) text += copy;
        return !text.empty();
    }
    // Counted through LocalClipboardGet, so it is the length of all copies joined.
    int LocalClipboardCount(int n) override
    {
        std::string text;
        LocalClipboardGet(n, text);
        return static_cast<int>(text.size());
    }
    void SystemAsterisk() override { ++asterisks; }
    void Zoom(int step) override { calls.push_back("zoom " + std::to_string(step)); }
    void OpenFileCommand() override { calls.push_back("open"); }
    void ShowScreenshotWindow() override { calls.push_back("screenshot"); }
    void ShowFindWindow() override { calls.push_back("find"); }
    void ShowDamageScreen() override { calls.push_back("damage"); }
    void ShowRunLog() override { calls.push_back("run log"); }
    void ShowEasterEgg() override { calls.push_back("egg"); }
    void ShowOutline() override { calls.push_back("outline"); }
    void ShowClipboards() override { calls.push_back("clipboards"); }
    // Receives the key code, so 'K' logs "sound 75".
    void KeyboardSound(int key) override { calls.push_back("sound " + std::to_string(key)); }
    void AutoCompleteKeyPressed() override { calls.push_back("ac key"); }
    bool AutoCompleteIsLibrary(const std::string& word) override { return word == "math"; }
    void ShowLibInfo(const std::string& word, int, int) override { calls.push_back("lib info " + word); }
};

class KeyDispatch : public ::testing::Test {
protected:
    // The ini file is loaded into settings before the editor is built over them; later tests
    // change settings fields and expect the editor to follow.
    KeyDispatch()
    {
        modIniFileJX ini(settings);
        ini.IniFileLoad(currentHome().appDir, "2024-01-01");
        table = std::make_unique<modEditor>(settings, host.ports(), "tester");
        table->pEditor_Init();
        // Drops the calls made during start-up.
        host.calls.clear();
    }
    clsEditorBox& doc() { return *table->pDocument(); }
    void Type(const std::string& text)
    {
        for (const char c : text) {
            // KeyForChar gives the key and whether Shift is needed, so uppercase letters and
            // shifted symbols arrive with the Shift mask, with Caps Lock off.
            const KeySymbol k = KeyForChar(c);
            table->pEditor_KeyDown(k.keyCode, CapsLock::Off, k.shifted ? kMaskShift : 0);
        }
    }
    // The calls since the last look.
    std::vector<std::string> Calls()
    {
        std::vector<std::string> out;
        out.swap(host.calls);
        return out;
    }

    Settings settings;
    RecordingHost host;
    std::unique_ptr<modEditor> table;
};

using CallList = std::vector<std::string>;

TEST_F(KeyDispatch, ShortcutsReachTheirCommands)
{
    // Ctrl+M, Ctrl+B, Alt+Q, Ctrl+Alt+F, a lone Shift or Caps Lock, and Ctrl+F5 must make no call
    // at all; F2, F5 and plain editing keys are first reported to auto-complete.
    const struct {
        int key;
        int mask;
        CallList expected;
    } cases[] = {
        {'F', kMaskCtrl, {"find"}},
        {'D', kMaskCtrl, {"damage"}},
        {'O', kMaskCtrl, {"open"}},
        {'L', kMaskCtrl, {"run log"}},
        {kKeyEquals, kMaskCtrl, {"zoom 1"}},
        {kKeyMinus, kMaskCtrl, {"zoom -1"}},
        {'0', kMaskCtrl, {"zoom 0"}},
        {'S', kMaskAlt, {"screenshot"}},
        {'S', kMaskAlt | kMaskCtrl, {"screenshot"}},  // Alt outranks Ctrl
        {'O', kMaskCtrl | kMaskShift, {"open"}},      // Shift does not matter where it means nothing
        {'F', kMaskCtrl | kMaskAlt, {}},
        {'M', kMaskCtrl, {}},
        {'B', kMaskCtrl, {}},
        {'Q', kMaskAlt, {}},
        {kKeyShift, kMaskShift, {}},
        {kKeyCapsLock, 0, {}},
        {kKeyF1 + 1, 0, {"ac key"}},
        {kKeyF5, 0, {"ac key", "message 5"}},  // an untitled document asks first
        {kKeyF5, kMaskShift, {"ac key", "message 5"}},
        {kKeyF5, kMaskCtrl, {}},
        {kKeyDelete, 0, {"ac key", "sound 46"}},
        {'K', 0, {"ac key", "sound 75"}},
    };
    for (const auto& c : cases) {
        // Keys that reach a command or the document count as used; F2 is only seen by auto-complete.
        const bool used = !c.expected.empty() && c.key != kKeyF1 + 1;
        // 1 means the key was used, 0 that it was left alone.
        EXPECT_EQ(table->pEditor_KeyDown(c.key, CapsLock::Off, c.mask), used ? 1 : 0) << c.key;
        EXPECT_EQ(Calls(), c.expected) << "key " << c.key << " mask " << c.mask;
    }
}

// The editor's own keys: without Ctrl they are typed keys (auto-complete sees them, they sound);
// with Ctrl they work silently, as Ctrl+Backspace does.
TEST_F(KeyDispatch, EditingKeysReachTheDocumentAsTypedKeys)
{
    // After typing, the caret stands at the end of "ab cd".
    Type("ab cd");
    Calls();
    // Each step starts from the previous step's text, caret and selection: Home sets the anchor at
    // 0, and Shift+End and Ctrl+Shift+Left move the caret while keeping that anchor.
    const struct {
        int key;
        int mask;
        CallList expected;
        const char* text;  // the document afterwards, "|" at the caret
    } cases[] = {
        {kKeyHome, 0, {"ac key", "sound 36"}, "|ab cd"},
        {kKeyEnd, kMaskShift, {"ac key", "sound 35"}, "ab cd|"},
        {kKeyLeft, kMaskCtrl | kMaskShift, {}, "ab |cd"},
        {kKeyDelete, kMaskShift, {"ac key", "sound 46"}, "|cd"},  // the selection "ab " (from Home)
        {'A', kMaskCtrl, {}, "cd|"},
        {kKeyDelete, 0, {"ac key", "sound 46"}, "|"},
        {kKeyPageDown, 0, {"ac key", "sound 34"}, "|"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(table->pEditor_KeyDown(c.key, CapsLock::Off, c.mask), 1) << c.key;
        EXPECT_EQ(Calls(), c.expected) << "key " << c.key << " mask " << c.mask;
        std::string shown = doc().pGetText();
        // The caret column is marked with "|", which works because the document stays on one line.
        shown.insert(static_cast<std::size_t>(doc().pGetCaretColumn()), "|");
        EXPECT_EQ(shown, c.text) << "key " << c.key << " mask " << c.mask;
    }
}

TEST_F(KeyDispatch, CtrlSSavesAndCtrlShiftSAsks)
{
    Type("print(1)");
    const std::string path = currentHome().documents + "/keys.py";
    host.saveAnswers.push_back(path);
    // The first Ctrl+S on an untitled document asks for a path and takes the queued answer.
    table->pEditor_KeyDown('S', CapsLock::Off, kMaskCtrl);
    EXPECT_EQ(test::readFile(path), "print(1)");
    // A save resets the edit count to 0.
    EXPECT_EQ(doc().pGetEditCnt(), 0);
    Calls();
    Type("x");
    table->pEditor_KeyDown('S', CapsLock::Off, kMaskCtrl);
    EXPECT_EQ(test::readFile(path), "print(1)x");
    // Both calls come from typing "x"; the save itself adds none.
    EXPECT_EQ(Calls().size(), 2u) << "no dialog for a document with a path";
    table->pEditor_KeyDown('S', CapsLock::Off, kMaskCtrl | kMaskShift);
    // Ctrl+Shift+S asks even with a path, offering the current name; with no answers left, it is
    // cancelled.
    EXPECT_EQ(Calls(), CallList{"save as keys.py"});
}

TEST_F(KeyDispatch, ClipboardUndoAndTypingAidsFollowTheSettings)
{
    // The live settings are changed between keys; with auto-enclosure on, a typed "(" also gets
    // its ")".
    settings.Editor.AutoEnclosure = true;
    Type("f(");
    EXPECT_EQ(doc().pGetText(), "f()");
    settings.Editor.AutoEnclosure = false;
    Type("(");
    EXPECT_EQ(doc().pGetText(), "f(()");
    // Undo takes back only the last typed "(".
    table->pEditor_KeyDown('Z', CapsLock::Off, kMaskCtrl);
    EXPECT_EQ(doc().pGetText(), "f()");
    doc().pSelectAll();
    table->pEditor_KeyDown('C', CapsLock::Off, kMaskCtrl);
    EXPECT_EQ(host.clipboard, "f()");
    table->pEditor_KeyDown('X', CapsLock::Off, kMaskCtrl);
    EXPECT_EQ(doc().pGetText(), "");
    // Cut leaves the text on the desktop clipboard, so two pastes insert it twice.
    table->pEditor_KeyDown('V', CapsLock::Off, kMaskCtrl);
    table->pEditor_KeyDown('V', CapsLock::Off, kMaskCtrl);
    EXPECT_EQ(doc().pGetText(), "f()f()");
    Type(" mat");
    // Ctrl+Backspace removes the word "mat" back to the space.
    table->pEditor_KeyDown(kKeyBackspace, CapsLock::Off, kMaskCtrl);
    EXPECT_EQ(doc().pGetText(), "f()f() ");
    Type("math");
    table->pEditor_KeyDown('I', CapsLock::Off, kMaskCtrl);
    EXPECT_EQ(Calls().back(), "lib info math");
}

TEST_F(KeyDispatch, APasteTheLineLimitRefusesChangesNothingByKeyOrMenu)
{
    const std::string text = std::string(120, 'a') + "\rb";  // a loaded line past the typing limit
    ASSERT_GE(doc().pFileOpenSample(text, "t.py"), 0);
    host.clipboard = "XY";
    // Both sources hold "XY", so each route has something to paste.
    host.local[2] = {"XY"};
    const std::vector<std::pair<const char*, std::function<void()>>> pastes = {
        {"Ctrl+V", [&] { table->pEditor_KeyDown('V', CapsLock::Off, kMaskCtrl); }},
        {"menu Paste", [&] { table->pEditor_PopUpReturn(PopUpItem::Paste); }},
        {"menu Paste From Clipboard 2", [&] { table->pEditor_PopUpReturn(PopUpItem::PasteFromClipboard2); }},
    };
    for (const auto& [name, paste] : pastes) {
        SCOPED_TRACE(name);
        // The same selection is set before each route; afterwards its length must still read -3,
        // as pSelect(2, 5) left it.
        doc().pSelect(2, 5);
        const int asterisks = host.asterisks;
        paste();
        EXPECT_EQ(doc().pGetText(), text);
        EXPECT_EQ(doc().pGetSlctLen(), -3);
        // A refused paste is no edit, so the count stays 0, and the asterisk sounds exactly once
        // per refusal.
        EXPECT_EQ(doc().pGetEditCnt(), 0);
        EXPECT_EQ(host.asterisks, asterisks + 1);
    }
}

TEST_F(KeyDispatch, NoKeyCountsDuringADrag)
{
    Type("abc");
    host.clipboard = "pasted";
    // A left-button press with no release leaves a drag in progress.
    doc().pMouseDown(kButtonLeft, 0, TextPoint{});
    // During the drag, keys report 0 and change nothing, undo included.
    EXPECT_EQ(table->pEditor_KeyDown('V', CapsLock::Off, kMaskCtrl), 0);
    EXPECT_EQ(table->pEditor_KeyDown('Z', CapsLock::Off, kMaskCtrl), 0);
    EXPECT_EQ(table->pEditor_KeyDown('X', CapsLock::Off, 0), 0);
    EXPECT_EQ(doc().pGetText(), "abc");
    doc().pMouseUp(kButtonLeft, 0, TextPoint{});
    // After the release, Ctrl+Z undoes the typed "c", so nothing done during the drag reached the
    // undo history.
    table->pEditor_KeyDown('Z', CapsLock::Off, kMaskCtrl);
    EXPECT_EQ(doc().pGetText(), "ab");
}

TEST_F(KeyDispatch, TheEasterEggSequence)
{
    const std::string keys = "TFAMSX HRM";
    // Iterating a string literal includes its closing '\0', which is skipped. The leading "TFAX"
    // is a false start, and the rest is the sequence without its final M.
    for (const char c : "TFAXTFAMSX HR") {
        if (c != 0) Type(std::string(1, c));
    }
    Calls();
    Type("M");
    CallList calls = Calls();
    EXPECT_EQ(calls.back(), "egg");
    // The first nine keys of the sequence, then Left, then the final M: the arrow key must break
    // the sequence.
    for (const char c : keys.substr(0, 9)) Type(std::string(1, c));
    table->pEditor_KeyDown(kKeyLeft, CapsLock::Off, 0);
    Type("M");
    calls = Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "egg"), 0) << "any other key restarts the sequence";
}

TEST_F(KeyDispatch, PopUpItemsAndTheirEnabling)
{
    using P = PopUpItem;
    // The text is "a\rb", with the caret after "b" and no selection.
    Type("a");
    table->pEditor_KeyDown(kKeyReturn, CapsLock::Off, 0);
    Type("b");
    // Without a selection, every item that acts on selected text is disabled; the local paste
    // items are disabled while their clipboards are empty.
    for (const P item : {P::Cut, P::Copy, P::Delete, P::CopyToClipboard1, P::CopyToClipboard2, P::CopyToClipboard3,
                         P::PasteFromClipboard1, P::PasteFromClipboard2, P::PasteFromClipboard3})
        EXPECT_FALSE(table->pEditor_PopUpEnabled(item)) << ToInt(item);
    EXPECT_FALSE(table->pEditor_PopUpEnabled(P::Paste)) << "empty desktop clipboard";
    for (const P item : {P::Undo, P::Find, P::LibraryInfo, P::CommentLines, P::UncommentLines, P::InsertBlankLine,
                         P::Insert2BlankLines, P::Insert3BlankLines, P::ShowOutline, P::ShowClipboard})
        EXPECT_TRUE(table->pEditor_PopUpEnabled(item)) << ToInt(item);
    // An item of another menu is reported as disabled.
    EXPECT_FALSE(table->pEditor_PopUpEnabled(P::TerminalClear)) << "not an item of this menu";
    // Delete with nothing selected does nothing and returns 0.
    EXPECT_EQ(table->pEditor_PopUpReturn(P::Delete), 0);

    doc().pSelectAll();
    for (const P item : {P::Cut, P::Copy, P::Delete, P::CopyToClipboard1, P::CopyToClipboard2, P::CopyToClipboard3})
        EXPECT_TRUE(table->pEditor_PopUpEnabled(item)) << ToInt(item);
    table->pEditor_PopUpReturn(P::CommentLines);
    // Comment Lines puts "#" at the start of each selected line.
    EXPECT_EQ(doc().pGetText(), "#a\r#b");
    doc().pSelectAll();
    table->pEditor_PopUpReturn(P::UncommentLines);
    EXPECT_EQ(doc().pGetText(), "a\rb");
    table->pEditor_PopUpReturn(P::Undo);
    EXPECT_EQ(doc().pGetText(), "#a\r#b") << "Undo undoes like Ctrl+Z";
    doc().pSelectAll();
    table->pEditor_PopUpReturn(P::CopyToClipboard2);
    // The local copy carries CR LF line ends, unlike the document's CR.
    EXPECT_EQ(host.local[2], std::vector<std::string>{"#a\r\n#b"});
    EXPECT_TRUE(table->pEditor_PopUpEnabled(P::PasteFromClipboard2));
    EXPECT_FALSE(table->pEditor_PopUpEnabled(P::PasteFromClipboard3));
    table->pEditor_PopUpReturn(P::Copy);
    EXPECT_TRUE(table->pEditor_PopUpEnabled(P::Paste));
    table->pEditor_PopUpReturn(P::Delete);
    EXPECT_EQ(doc().pGetText(), "");
    table->pEditor_PopUpReturn(P::PasteFromClipboard2);
    table->pEditor_PopUpReturn(P::Insert3BlankLines);
    table->pEditor_PopUpReturn(P::Paste);
    // Clipboard 2's CR LF text is pasted with CR line ends, the three blank lines add three CRs,
    // and the desktop paste repeats the commented text.
    EXPECT_EQ(doc().pGetText(), "#a\r#b\r\r\r#a\r#b");
    Calls();
    for (const P item : {P::Find, P::ShowOutline, P::ShowClipboard}) table->pEditor_PopUpReturn(item);
    EXPECT_EQ(Calls(), (CallList{"find", "outline", "clipboards"}));
    // The menu lists 20 items in all.
    EXPECT_EQ(modEditor::PopUpItems().size(), 20u);
}

// ---- scrolling after a key ----

// A view 10 lines high and 20 columns wide over 100 lines of up to 200 columns.
TEST(ScrollAfterKey, KeyRulesWhileVisibleAndJustEnoughWhenNot)
{
    ViewLayout layout;
    layout.linesInView = 10;
    layout.columnsInView = 20;
    const ContentExtents extents{100, 200};
    const struct {
        const char* what;
        CaretKey kind;
        std::int32_t columnBefore;
        bool extentsChanged;
        ViewPlace before;  // first line, first column
        std::int32_t line, column;
        std::int32_t wantLine, wantColumn;
    } cases[] = {
        {"Right to the last column", CaretKey::Right, 18, false, {0, 0}, 0, 19, 0, 0},
        {"Right from the last column", CaretKey::Right, 19, false, {0, 0}, 0, 20, 0, 1},
        {"Right from left of the view", CaretKey::Right, 4, false, {0, 10}, 0, 5, 0, 4},
        {"Right over a line end", CaretKey::Right, 60, false, {0, 50}, 1, 0, 0, 0},
        {"Left inside the view", CaretKey::Left, 6, false, {0, 5}, 0, 5, 0, 5},
        {"Left past the left edge", CaretKey::Left, 5, false, {0, 5}, 0, 4, 0, 4},
        {"Left over the top line's start", CaretKey::Left, 0, false, {20, 0}, 19, 200, 19, 182},
        {"Down to the last row", CaretKey::Down, 0, false, {0, 0}, 9, 0, 0, 0},
        {"Down below the view", CaretKey::Down, 0, false, {0, 0}, 10, 0, 1, 0},
        {"Up above the view", CaretKey::Up, 0, false, {20, 0}, 19, 0, 19, 0},
        {"Backspace on the top row", CaretKey::Other, 0, true, {20, 0}, 19, 150, 19, 132},
        {"typing past the right edge", CaretKey::Other, 19, true, {0, 0}, 0, 20, 0, 2},
        {"typing at the right edge", CaretKey::Other, 20, true, {0, 2}, 0, 21, 0, 2},
        {"Enter near the bottom", CaretKey::Other, 5, true, {0, 0}, 8, 0, 1, 0},
        {"a key near the bottom, text unchanged", CaretKey::Other, 0, false, {0, 0}, 8, 0, 0, 0},
        {"a key with the caret far below", CaretKey::Other, 0, false, {0, 0}, 50, 0, 41, 0},
        {"a key with the caret far right", CaretKey::Other, 0, false, {0, 0}, 0, 190, 0, 172},
    };
    for (const auto& c : cases) {
        // The third ViewPlace field is passed as 10, the lines in view.
        const ViewPlace got = ScrollAfterKey(ViewPlace{c.before.firstVisibleLine, c.before.firstVisibleColumn, 10}, layout,
                                             extents, KeyRecord{1, c.kind, c.columnBefore}, c.extentsChanged, c.line,
                                             c.column);
        EXPECT_EQ(got.firstVisibleLine, c.wantLine) << c.what;
        EXPECT_EQ(got.firstVisibleColumn, c.wantColumn) << c.what;
    }

    // A one-column view still shows the caret.
    layout.columnsInView = 1;
    // A caret at column 7 in a one-column view makes 7 the first visible column.
    const ViewPlace narrow = ScrollAfterKey(ViewPlace{0, 0, 10}, layout, extents, KeyRecord{}, false, 0, 7);
    EXPECT_EQ(narrow.firstVisibleColumn, 7);
}

}  // namespace
}  // namespace pennix
