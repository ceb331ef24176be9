/*
 * These tests drive the editor's document table through a fake main window, which records every
 * call and keeps its own model of the tab strip, so each test can check what the user would see.
 * The fixture loads the real default settings and builds the table lazily on the first `editor()`
 * call, so a test can change settings beforehand and have them shape start-up. Tests cover
 * Untitled numbering, the slot limit, modes and status texts, opening, samples, saving, closing,
 * timed save, and the three run paths (interpreter, toolpath, board upload). The `type` helper
 * inserts text and then reports the edit, and most checks depend on that pairing.
 */
#include "editor/modEditor.h"
#include "support/QuietDocumentPorts.h"

#include "editor/modCodeSamples.h"
#include "settings/SettingsRecord.h"
#include "settings/modIniFileJX.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pennix {
namespace {

using test::currentHome;
using test::pathExists;
using test::readFile;
using test::writeFile;

// The main window as the table sees it: records every call and keeps a model of the tab strip,
// so tests can check what the user would see.
struct FakeHost : test::QuietDocumentPorts {
    // One tab as the window shows it: its caption and whether the changed mark is on.
    struct Tab {
        std::string text;
        bool marked = false;
    };
    // Keyed by the tab index the table uses. Because `std::map` keeps its keys in order,
    // `tabTexts` lists tabs left to right.
    std::map<int, Tab> tabs;
    // Stays -1 until a tab is added, renamed or raised.
    int raised = -1;
    std::vector<std::string> captions;
    std::vector<MessageId> messages;
    // Counts `ShowFileOpenAlready` calls, one per refused duplicate open or Save As.
    int openAlready = 0;
    int uploadErrors = 0;
    std::vector<std::pair<std::string, std::string>> notices;
    // Queued replies to the open dialog, consumed front first. An empty queue answers `nullopt`,
    // which acts as a cancel.
    std::deque<std::optional<std::string>> openAnswers;
    int openFilterAnswer = 0;  // 0: leave the index as offered
    std::vector<std::string> openFolders;
    std::vector<int> openFilterOffered;
    // Queued replies to the Save As dialog. As with the open queue, an empty queue means the user
    // cancelled.
    std::deque<std::optional<std::string>> saveAnswers;
    std::vector<std::pair<std::string, std::string>> saveAsked;  // folder, proposed name
    std::vector<std::string> recent;
    // The section bitmask passed to each `WriteSettings` call, in call order.
    std::vector<std::uint32_t> settingsWritten;
    std::vector<int> modes;
    int toolpathShown = 0;
    int terminalShown = 0;
    int runStarts = 0;
    // Every terminal text with its kind, in the order the table wrote them.
    std::vector<std::pair<std::string, TermKind>> terminal;
    std::vector<RunCommand> started;
    // `startResult` is returned by `StartProcess`, and `startReason` is copied into its reason
    // out-parameter. Together they let a test fake a failed start.
    int startResult = 0;
    std::string startReason;
    std::vector<std::string> shellErrors;
    std::vector<std::pair<std::string, std::int32_t>> runLog;
    std::vector<std::string> autoClosed;
    // Returned for folder kind 1. A test can point it at a missing folder to make writing run.py
    // fail.
    std::string appFolder = currentHome().appDir;

    void SetCaption(const std::string& text) override { captions.push_back(text); }
    // Mirrors the table's tab commands. Add and SetText also raise the tab; Delete leaves `raised`
    // unchanged. SetText on an unknown index creates the entry through `operator[]`.
    void FileTabTask(TabTask task, int index, const std::string& text) override
    {
        switch (task) {
        case TabTask::Add: tabs[index] = Tab{text, false}; raised = index; break;
        case TabTask::Delete: tabs.erase(index); break;
        case TabTask::SetText: tabs[index].text = text; raised = index; break;
        case TabTask::Raise: raised = index; break;
        // The table passes the mark as text: "y" turns it on and anything else turns it off.
        case TabTask::SetChangedMark: tabs[index].marked = text == "y"; break;
        // An unknown task fails the test but lets it run on, so later checks still report.
        default: ADD_FAILURE() << "unexpected tab task " << static_cast<int>(task);
        }
    }
    void RaiseMessage(MessageId number, const std::string&) override { messages.push_back(number); }
    void ShowFileOpenAlready() override { ++openAlready; }
    void ArmUploadError() override { ++uploadErrors; }
    void Notice(const std::string& headline, const std::string& text) override { notices.emplace_back(headline, text); }
    // Checks the fixed title and the three filters, then records the folder and filter index
    // offered. A positive `openFilterAnswer` overwrites the index, as if the user had picked
    // another filter.
    std::optional<std::string> AskOpenPath(const std::string& title, const std::string& folder,
                                           const std::vector<EditorFileFilter>& filters, int& filterIndex) override
    {
        EXPECT_EQ(title, "Open File");
        EXPECT_EQ(filters.size(), 3u);
        openFolders.push_back(folder);
        openFilterOffered.push_back(filterIndex);
        if (openFilterAnswer > 0) filterIndex = openFilterAnswer;
        if (openAnswers.empty()) return std::nullopt;
        auto answer = openAnswers.front();
        openAnswers.pop_front();
        return answer;
    }
    // Records the proposed folder and name, then answers from the queue.
    std::optional<std::string> AskSavePath(const std::string& title, const std::string& folder, const std::string& name,
                                           const std::vector<EditorFileFilter>&) override
    {
        EXPECT_EQ(title, "Save File As");
        saveAsked.emplace_back(folder, name);
        if (saveAnswers.empty()) return std::nullopt;
        auto answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }
    // Folder kinds 1, 2 and 3 map to the app folder, documents and desktop. Any other kind gets an
    // empty string.
    std::string FolderLookup(int kind) override
    {
        if (kind == 1) return appFolder;
        if (kind == 2) return currentHome().documents;
        if (kind == 3) return currentHome().desktop;
        return {};
    }
    void RecentFileAdd(const std::string& path) override { recent.push_back(path); }
    void WriteSettings(std::uint32_t sections) override { settingsWritten.push_back(sections); }
    void ModeChanged(int mode) override { modes.push_back(mode); }
    void ShowToolpathView() override { ++toolpathShown; }
    void TerminalShow() override { ++terminalShown; }
    void TerminalRunStart() override { ++runStarts; }
    void TerminalText(const std::string& text, TermKind kind) override { terminal.emplace_back(text, kind); }
    void AutoClose(const std::string& title) override { autoClosed.push_back(title); }
    // Records the command and starts nothing. The result and reason are whatever the test set.
    int StartProcess(const RunCommand& command, std::string* reason) override
    {
        started.push_back(command);
        if (reason != nullptr) *reason = startReason;
        return startResult;
    }
    // The first argument is ignored; only the document name and its count are kept.
    void RunLogStart(int, const std::string& name, std::int32_t count) override { runLog.emplace_back(name, count); }
    void RunLogShellError(const std::string& text) override { shellErrors.push_back(text); }

    // Captions in tab-index order, for comparing the whole strip at once.
    std::vector<std::string> tabTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& [index, tab] : tabs) texts.push_back(tab.text);
        return texts;
    }
};

class DocumentTableTest : public ::testing::Test {
protected:
    // The settings are filled before any table exists, so tests may adjust them before the first
    // `editor()` call.
    DocumentTableTest()
    {
        // The real defaults, as the program has them after reading a missing settings file.
        modIniFileJX ini(settings);
        // Loads defaults from the test home's app folder.
        ini.IniFileLoad(currentHome().appDir, "2024-01-01");
    }

    // Builds the table on first use and runs `pEditor_Init`, which creates the start-up Untitled1
    // document. Any settings change meant to affect start-up must come before this first call.
    modEditor& editor()
    {
        if (!table) {
            table = std::make_unique<modEditor>(settings, host.ports(), "alice");
            table->pEditor_Init();
        }
        return *table;
    }
    // The document in the active slot.
    clsEditorBox& active() { return *editor().pDocument(); }
    // Inserts at the caret and then calls `pEditor_Edited`. The table learns of a change only
    // through that call, and it drives the changed mark, the edit counts and the timed-save clock.
    void type(const std::string& text, int slot = modEditor::kActive)
    {
        editor().pDocument(slot)->pInsertText(text);
        editor().pEditor_Edited(slot);
    }
    // Builds a path in the test home's documents folder.
    std::string docs(const std::string& name) const { return currentHome().documents + "/" + name; }
    // Writes the bytes to a file in documents and returns its full path.
    std::string fileWith(const std::string& name, const std::string& bytes) const
    {
        writeFile(docs(name), bytes);
        return docs(name);
    }
    std::string activeName() { return active().pGetFileName(); }

    // Tests change fields here after the table exists (for example `DocNumMax`) and expect the
    // table to see the new values. Because `settings` and `host` are declared before `table`, the
    // table is destroyed first.
    Settings settings;
    FakeHost host;
    std::unique_ptr<modEditor> table;
};

// ---- start-up, Untitled numbers, the table's size ----

TEST_F(DocumentTableTest, StartsWithOneEmptyUntitledDocument)
{
    // Calling `editor()` alone builds the table and its single empty start-up document.
    editor();
    EXPECT_EQ(host.tabTexts(), std::vector<std::string>{"Untitled1.py"});
    EXPECT_EQ(host.raised, 0);
    EXPECT_EQ(editor().pCaptionText(), "Untitled1.py");
    EXPECT_EQ(host.modes, std::vector<int>{kModePython});
    const EditorStatusTexts status = editor().pEditor_StatusTexts("100%");
    // The column is printed as is with two digits; the line is one-based with four digits, so line
    // index 0 reads "0001".
    EXPECT_EQ(status.position, "Col:00  Line:0001");
    EXPECT_EQ(status.zoom, "Zoom:100%");
    EXPECT_EQ(status.file, "FileBytes:0  FileLines:1");
    // A new document reports CRLF line ends.
    EXPECT_EQ(status.lineEnds, "CRLF");
    EXPECT_EQ(status.mode, "Mode: Python");
}

TEST_F(DocumentTableTest, DefaultModeGivesTheNewDocumentsExtension)
{
    // Default mode 2 selects G-code, so the start-up document gets the ".nc" extension.
    settings.IDEMode.Default = 2;
    editor();
    EXPECT_EQ(host.tabTexts(), std::vector<std::string>{"Untitled1.nc"});
    EXPECT_EQ(editor().pMode(), kModeGCode);
    EXPECT_EQ(editor().pEditor_StatusTexts("1").mode, "Mode: G-Code");
}

TEST_F(DocumentTableTest, NewTakesTheLowestFreeUntitledNumber)
{
    // Three News after start-up give four documents, and each News returns 1. The newest, in slot
    // 3, is active.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(editor().pEditor_New(), 1);
    EXPECT_EQ(host.tabTexts(), (std::vector<std::string>{"Untitled1.py", "Untitled2.py", "Untitled3.py", "Untitled4.py"}));
    EXPECT_EQ(editor().pActiveSlot(), 3);

    // Slot 2 holds Untitled3. Closing it frees number 3, so the next New, taking the lowest free
    // number, gets 3 back.
    ASSERT_EQ(editor().pEditor_FileTabClick(2), 1);
    ASSERT_EQ(activeName(), "Untitled3.py");
    ASSERT_EQ(editor().pEditor_Close(), 1);
    ASSERT_EQ(editor().pEditor_New(), 1);
    EXPECT_EQ(activeName(), "Untitled3.py");
}

TEST_F(DocumentTableTest, NewBesideOneDocumentIsUntitled2)
{
    // Whatever the lone document is called, it reads as the first.
    const std::string notes = fileWith("notes.py", "x = 1\n");
    // A Drop open replaces the untouched start-up document, so exactly one document remains.
    ASSERT_EQ(editor().pEditor_OpenPath(notes, modEditor::OpenSource::Drop), 1);
    ASSERT_EQ(editor().pOpenCount(), 1);
    ASSERT_EQ(editor().pEditor_New(), 1);
    EXPECT_EQ(activeName(), "Untitled2.py");
    // With two named documents open, number 1 is free again.
    const std::string other = fileWith("other.py", "y = 2\n");
    // Opening a second named file adds a slot. Closing slot 1 (Untitled2) then leaves two named
    // documents and no numbered one.
    ASSERT_EQ(editor().pEditor_OpenPath(other, modEditor::OpenSource::Drop), 1);
    ASSERT_EQ(editor().pEditor_Close(1), 1);  // Untitled2
    ASSERT_EQ(editor().pEditor_New(), 1);
    EXPECT_EQ(activeName(), "Untitled1.py");
}

TEST_F(DocumentTableTest, AUsersUntitledFileHoldsNoNumber)
{
    // Regression: closing a user's file named "Untitled3.py" used to free number 3 while the
    // real Untitled3 was still open, so the next New made a second "Untitled3.py".
    type("not empty, so not replaced");
    editor().pEditor_New();
    editor().pEditor_New();
    // Untitled1 to Untitled3 are now open, with Untitled3 active.
    ASSERT_EQ(activeName(), "Untitled3.py");
    const std::string users = fileWith("Untitled3.py", "print('mine')\n");
    ASSERT_EQ(editor().pEditor_OpenPath(users, modEditor::OpenSource::Drop), 1);
    // The user's file is active after opening, so this closes it and not the real Untitled3.
    ASSERT_EQ(editor().pEditor_Close(), 1);
    ASSERT_EQ(editor().pEditor_New(), 1);
    // Numbers 1 to 3 are still held by open Untitled documents, so New takes 4.
    EXPECT_EQ(activeName(), "Untitled4.py");
}

TEST_F(DocumentTableTest, SavingUnderANameFreesTheNumber)
{
    editor().pEditor_New();
    editor().pEditor_New();  // Untitled3 active
    // Slot 1 holds Untitled2, the document that will be saved under a name.
    ASSERT_EQ(editor().pEditor_FileTabClick(1), 1);
    type("a = 1");
    host.saveAnswers.push_back(docs("named.py"));
    // Save returns the number of bytes written, so any positive value means success. An untitled
    // document goes through the Save As dialog, which here answers "named.py".
    ASSERT_GT(editor().pEditor_Save(modEditor::SaveRequest::Save), 0);
    // A slot whose document has a real name holds no Untitled number, shown as 0.
    EXPECT_EQ(editor().pUntitledNumber(1), 0);
    ASSERT_EQ(editor().pEditor_New(), 1);
    EXPECT_EQ(activeName(), "Untitled2.py");
}

TEST_F(DocumentTableTest, AFullTableRefusesAndKeepsNothing)
{
    // The limit must be set before `type` builds the table on its first `editor()` call.
    settings.General.DocNumMax = 3;
    // Typing into slot 0 keeps the start-up document from being replaced, so the table really
    // fills to three.
    type("not empty, so not replaced", 0);
    editor().pEditor_New();
    editor().pEditor_New();
    ASSERT_EQ(editor().pOpenCount(), 3);
    EXPECT_EQ(editor().pFreePlaces(), 0);

    const std::string file = fileWith("fourth.py", "x\n");
    // Each of the three refusals returns -1 and raises the limit message once, which gives three
    // messages.
    EXPECT_EQ(editor().pEditor_New(), -1);
    EXPECT_EQ(editor().pEditor_OpenPath(file, modEditor::OpenSource::Drop), -1);
    EXPECT_EQ(editor().pEditor_OpenSample(0), -1);
    EXPECT_EQ(host.messages, (std::vector<MessageId>(3, MessageId::DocumentLimit)));
    EXPECT_EQ(host.tabs.size(), 3u);
    EXPECT_EQ(editor().pOpenCount(), 3);
    // A refused open does not add the file to the recent list.
    EXPECT_TRUE(host.recent.empty());

    // The refused New took no number: closing Untitled2 and New gives Untitled2 again.
    editor().pEditor_Close(1);
    ASSERT_EQ(editor().pEditor_New(), 1);
    EXPECT_EQ(activeName(), "Untitled2.py");
}

TEST_F(DocumentTableTest, FifteenDocumentsEachHaveAReachableTab)
{
    settings.General.DocNumMax = 15;
    // The start-up document plus 14 News fills all 15 slots.
    for (int i = 1; i < 15; ++i) ASSERT_EQ(editor().pEditor_New(), 1) << i;
    ASSERT_EQ(host.tabs.size(), 15u);
    for (int i = 0; i < 15; ++i) {
        ASSERT_EQ(editor().pEditor_FileTabClick(i), 1);
        EXPECT_EQ(editor().pActiveSlot(), i);
        EXPECT_EQ(host.raised, i);
        EXPECT_EQ(editor().pCaptionText(), "Untitled" + std::to_string(i + 1) + ".py");
    }
    // A sixteenth document is refused with a single limit message.
    EXPECT_EQ(editor().pEditor_New(), -1);
    EXPECT_EQ(host.messages, std::vector<MessageId>{MessageId::DocumentLimit});
    // A DocNumMax above 15 in memory is clamped, never a 16th slot.
    settings.General.DocNumMax = 40;
    EXPECT_EQ(editor().pEditor_New(), -1);
    EXPECT_EQ(editor().pSlotCount(), 15);
    // There is no slot 15, so the click returns 0.
    EXPECT_EQ(editor().pEditor_FileTabClick(15), 0);
}

// ---- modes, captions, status texts ----

TEST(EditorModes, FromTheNamesExtension)
{
    // Each case gives a name, the mode in force before it, and the mode the name should give.
    const struct {
        const char* name;
        int current;
        int expected;
    } cases[] = {
        {"a.py", 3, kModePython},
        {"blink.MPY", 0, kModeCircuitPython},
        {"KWT.Nc", 0, kModeGCode},
        {"notes.txt", 0, kModeText},
        {"script.pyw", 0, kModeText},
        {"archive.tar.py", 3, kModePython},
        {"Makefile", 2, kModeGCode},                 // no dot: stays
        {"ends.", 1, kModeCircuitPython},             // ends in a dot: stays
        {"/home/me/v1.5/README", 0, kModePython},     // a dot in a folder is no extension
        {"<alice> /home/me/prog.nc", 0, kModeGCode},
    };
    // The name is streamed with each failure so the failing case can be identified.
    for (const auto& c : cases) EXPECT_EQ(ModeFromName(c.name, c.current), c.expected) << c.name;
    EXPECT_EQ(ModeStatusText(kModeCircuitPython), "Mode: Circuit Py");
    EXPECT_EQ(ModeStatusText(kModeText), "Mode: Text");
}

TEST_F(DocumentTableTest, OpenedNamesSetTheModeAndANameWithoutDotKeepsIt)
{
    const std::string blink = fileWith("blink.MPY", "import board\n");
    // "Makefile" has no dot, so opening it keeps the mode of the document opened before it.
    const std::string plain = fileWith("Makefile", "all:\n");
    ASSERT_EQ(editor().pEditor_OpenPath(blink, modEditor::OpenSource::Drop), 1);
    EXPECT_EQ(editor().pMode(), kModeCircuitPython);
    EXPECT_EQ(editor().pEditor_StatusTexts("1").mode, "Mode: Circuit Py");
    // The host hears of each mode change through `ModeChanged`.
    EXPECT_EQ(host.modes.back(), kModeCircuitPython);
    ASSERT_EQ(editor().pEditor_OpenPath(plain, modEditor::OpenSource::Drop), 1);
    EXPECT_EQ(editor().pMode(), kModeCircuitPython);
    // A new document's name brings Python back.
    ASSERT_EQ(editor().pEditor_New(), 1);
    // "Untitled2.py" carries a Python extension, so the mode switches back to Python.
    EXPECT_EQ(editor().pMode(), kModePython);
}

TEST_F(DocumentTableTest, CaptionShowsTheUserNameWhenAsked)
{
    // With `UserNameShow` on, the caption is the user name in angle brackets, a space, then the
    // full path. The name comes from the constructor argument.
    settings.General.UserNameShow = true;
    const std::string file = fileWith("prog.nc", "G0 X1\n");
    ASSERT_EQ(editor().pEditor_OpenPath(file, modEditor::OpenSource::Drop), 1);
    EXPECT_EQ(host.captions.back(), "<alice> " + file);
    EXPECT_EQ(editor().pMode(), kModeGCode);
}

TEST(EditorStatus, NumberFormats)
{
    // A hand-filled status shows the number formats without a table.
    EditorStatus status;
    status.caretColumn = 5;
    status.caretLine = 9;
    status.lineCount = 12345;
    // The byte and line counts get thousands separators, while the position fields never do.
    EditorStatusTexts texts = StatusTexts(status, 1234567, "150%", kModeText);
    EXPECT_EQ(texts.position, "Col:05  Line:0010");
    EXPECT_EQ(texts.file, "FileBytes:1,234,567  FileLines:12,345");
    EXPECT_EQ(texts.mode, "Mode: Text");
    // Wider values grow past the minimum widths. For example, `caretLine` 99999 is shown one-based
    // as "Line:100000".
    status.caretColumn = 123;
    status.caretLine = 99999;
    status.lineCount = 100000;
    texts = StatusTexts(status, 999, "", kModeGCode);
    EXPECT_EQ(texts.position, "Col:123  Line:100000");
    EXPECT_EQ(texts.file, "FileBytes:999  FileLines:100,000");
}

TEST_F(DocumentTableTest, ChangedMarkFollowsEditsAndSaves)
{
    // The file is empty, so the only text is what the test types.
    const std::string file = fileWith("m.py", "");
    ASSERT_EQ(editor().pEditor_OpenPath(file, modEditor::OpenSource::Drop), 1);
    type("abc");
    EXPECT_TRUE(host.tabs[0].marked);
    // Emptied again: nothing to lose, no mark.
    active().BfrTextDelete(-3);
    // The deletion must be reported too, so the mark can clear.
    editor().pEditor_Edited();
    EXPECT_FALSE(host.tabs[0].marked);
    type("x");
    ASSERT_TRUE(host.tabs[0].marked);
    // Counts the documents that hold unsaved edits.
    EXPECT_EQ(editor().pDocsWithEdits(), 1);
    // One byte, "x", is written. The save clears both the mark and the edit count.
    ASSERT_EQ(editor().pEditor_Save(modEditor::SaveRequest::Save), 1);
    EXPECT_FALSE(host.tabs[0].marked);
    EXPECT_EQ(editor().pDocsWithEdits(), 0);
}

// ---- opening ----

TEST_F(DocumentTableTest, OpeningReplacesTheEmptyStartupDocument)
{
    // The file mixes CRLF and LF line ends.
    const std::string file = fileWith("first.py", "a\r\nb\n");
    ASSERT_EQ(editor().pEditor_OpenPath(file, modEditor::OpenSource::Drop), 1);
    EXPECT_EQ(host.tabTexts(), std::vector<std::string>{"first.py"});
    EXPECT_EQ(editor().pOpenCount(), 1);
    // Both CRLF and a lone LF are stored as a single CR, so "a\r\nb\n" becomes "a\rb\r".
    EXPECT_EQ(active().pGetText(), "a\rb\r");
    EXPECT_EQ(editor().pCaptionText(), file);
    // A successful open adds the full path to the recent list.
    EXPECT_EQ(host.recent, std::vector<std::string>{file});

    // An opened file (even an empty one) is a document of its own and is not replaced.
    const std::string second = fileWith("second.txt", "text");
    ASSERT_EQ(editor().pEditor_OpenPath(second, modEditor::OpenSource::Drop), 1);
    EXPECT_EQ(host.tabTexts(), (std::vector<std::string>{"first.py", "second.txt"}));
    // The ".txt" extension selects Text mode.
    EXPECT_EQ(editor().pMode(), kModeText);
}

TEST_F(DocumentTableTest, AnEditedStartupDocumentIsNotReplaced)
{
    type("keep me");
    const std::string file = fileWith("f.py", "x\n");
    ASSERT_EQ(editor().pEditor_OpenPath(file, modEditor::OpenSource::Drop), 1);
    EXPECT_EQ(host.tabTexts(), (std::vector<std::string>{"Untitled1.py", "f.py"}));
    // The typed start-up document stays in slot 0 with its text intact.
    EXPECT_EQ(editor().pDocument(0)->pGetText(), "keep me");
}

TEST_F(DocumentTableTest, AnEmptyFileOpensLikeAnyOther)
{
    // An empty named file still counts as a document of its own.
    const std::string file = fileWith("empty.nc", "");
    ASSERT_EQ(editor().pEditor_OpenPath(file, modEditor::OpenSource::Drop), 1);
    EXPECT_EQ(host.tabTexts(), std::vector<std::string>{"empty.nc"});
    EXPECT_EQ(active().pGetFilePathWName(), file);
    EXPECT_EQ(active().pGetCharCnt(), 0);
    EXPECT_EQ(editor().pCaptionText(), file);
    EXPECT_EQ(editor().pMode(), kModeGCode);
    EXPECT_EQ(host.recent, std::vector<std::string>{file});
    // An empty file is not an error and raises no notice.
    EXPECT_TRUE(host.notices.empty());
}

TEST_F(DocumentTableTest, TheSameFileByAnotherSpellingIsOpenAlready)
{
    namespace fs = std::filesystem;
    // The "sub" folder must exist for the "sub/../" spelling to resolve.
    fs::create_directories(docs("sub"));
    const std::string file = fileWith("same.py", "x = 1\n");
    // The symlink gives a third way to reach the same file.
    fs::create_symlink(file, docs("link.py"));
    ASSERT_EQ(editor().pEditor_OpenPath(file, modEditor::OpenSource::Drop), 1);

    const std::string cwd = fs::current_path().string();
    // This is a path relative to the working directory, a fourth spelling.
    const std::string relative = fs::relative(file, cwd).string();
    // Each spelling resolves to the one open file. Each open returns -1, shows the "open already"
    // notice, and raises no message.
    for (const std::string& spelling : {file, docs("sub/../same.py"), docs("link.py"), relative, docs("./same.py")}) {
        EXPECT_EQ(editor().pEditor_OpenPath(spelling, modEditor::OpenSource::Recent), -1) << spelling;
    }
    // One notice for each of the five spellings.
    EXPECT_EQ(host.openAlready, 5);
    EXPECT_EQ(editor().pOpenCount(), 1);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(DocumentTableTest, UnreadableThingsOpenNothingAndSayWhy)
{
    // The FIFO carries a ".py" name, so its extension does not stop the open before the file-type
    // check.
    const std::string fifo = docs("pipe.py");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = docs("folder.py");
    std::filesystem::create_directories(folder);

    const auto started = std::chrono::steady_clock::now();
    // Nobody writes to the FIFO: opening it for reading would block this test.
    EXPECT_EQ(editor().pEditor_OpenPath(fifo, modEditor::OpenSource::Drop), -1);
    EXPECT_EQ(editor().pEditor_OpenPath(folder, modEditor::OpenSource::Drop), -1);
    // "/dev/zero" is a character device, not a regular file.
    EXPECT_EQ(editor().pEditor_OpenPath("/dev/zero", modEditor::OpenSource::Drop), -1);
    EXPECT_EQ(editor().pEditor_OpenPath(docs("missing.py"), modEditor::OpenSource::Drop), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));

    // Each failed open gives exactly one notice, in call order. The notice text carries the path
    // and the reason.
    ASSERT_EQ(host.notices.size(), 4u);
    EXPECT_NE(host.notices[0].second.find(fifo), std::string::npos);
    EXPECT_NE(host.notices[0].second.find("Not a regular file"), std::string::npos);
    EXPECT_NE(host.notices[1].second.find("Is a directory"), std::string::npos);
    EXPECT_NE(host.notices[3].second.find("No such file"), std::string::npos);
    // Nothing replaced, nothing remembered.
    EXPECT_EQ(host.tabTexts(), std::vector<std::string>{"Untitled1.py"});
    EXPECT_EQ(active().pGetFilePathWName(), "");
    EXPECT_TRUE(host.recent.empty());
}

TEST_F(DocumentTableTest, AMissingRecentFileRaisesMessage7)
{
    // A missing recent file raises the FileNotFound message instead of a notice, unlike a Drop
    // open.
    EXPECT_EQ(editor().pEditor_OpenRecent(docs("gone.py")), -1);
    EXPECT_EQ(host.messages, std::vector<MessageId>{MessageId::FileNotFound});
    EXPECT_TRUE(host.notices.empty());
}

TEST_F(DocumentTableTest, InvalidBytesAreCountedToTheUser)
{
    // The literal is split after "\xff" so that 'c' is not read as another hex digit. The explicit
    // length of 6 covers a, b, 0x01, 0x02, 0xff and c.
    const std::string file = fileWith("bin.txt", std::string("ab\x01\x02\xff" "c", 6));
    ASSERT_EQ(editor().pEditor_OpenPath(file, modEditor::OpenSource::Drop), 1);
    // The three invalid bytes are dropped, and the notice reports how many.
    EXPECT_EQ(active().pGetText(), "abc");
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_NE(host.notices[0].second.find("3 bytes"), std::string::npos);
}

TEST_F(DocumentTableTest, OpenDialogUsesTheLastFolderAndStoresTheFilter)
{
    const std::string file = fileWith("d.py", "1\n");
    // Builds the table before setting the dialog answers.
    editor();
    host.openFilterAnswer = 2;
    host.openAnswers.push_back(file);
    ASSERT_EQ(editor().pEditor_OpenWithDialog(), 1);
    // No folder has been used yet, so the dialog opens in folder kind 3, the desktop.
    EXPECT_EQ(host.openFolders.back(), currentHome().desktop);  // folder kind 3 at first
    EXPECT_EQ(host.openFilterOffered.back(), 1);                 // ExtDfltIdx 0 means 1
    // The filter the user picked is stored, and only the Projects section is written.
    EXPECT_EQ(settings.Projects.ExtDfltIdx, 2);
    EXPECT_EQ(host.settingsWritten, std::vector<std::uint32_t>{kSecProjects});
    // The last folder becomes the folder of the file that was opened.
    EXPECT_EQ(editor().pLastFolder(), currentHome().documents);

    // The answer queue is empty now, so the dialog cancels and the call returns 0.
    EXPECT_EQ(editor().pEditor_OpenWithDialog(), 0);  // cancelled
    // The second dialog opens in the remembered folder with the stored filter.
    EXPECT_EQ(host.openFolders.back(), currentHome().documents);
    EXPECT_EQ(host.openFilterOffered.back(), 2);
    // No further settings write follows the second dialog.
    EXPECT_EQ(host.settingsWritten.size(), 1u);
}

// ---- samples ----

TEST_F(DocumentTableTest, SamplesOpenAsUnnamedDocuments)
{
    // Sample 3 replaces the untouched start-up document.
    ASSERT_EQ(editor().pEditor_OpenSample(3), 1);
    EXPECT_EQ(host.tabTexts(), std::vector<std::string>{"KWT.nc"});  // replaced the start-up document
    // A sample has a caption but no path, so it never reaches the recent list.
    EXPECT_EQ(active().pGetFilePathWName(), "");
    EXPECT_EQ(editor().pCaptionText(), "KWT.nc");
    EXPECT_EQ(editor().pMode(), kModeGCode);
    EXPECT_EQ(active().pGetText(), CodeSampleText(3));
    EXPECT_TRUE(host.recent.empty());

    // The remaining samples open in new slots, and their tabs follow the opening order 3, 0, 1, 2,
    // 4.
    for (int i : {0, 1, 2, 4}) ASSERT_EQ(editor().pEditor_OpenSample(i), 1);
    EXPECT_EQ(host.tabTexts(), (std::vector<std::string>{"KWT.nc", "Sine Wave Plot.py", "Plutonium Pit Implosion.py",
                                                         "Circuit Python Blink with Print.mpy", "Code Of Hammurabi.txt"}));
    // Indices outside 0 to 4 return 0 and open nothing, so the count stays at 5.
    EXPECT_EQ(editor().pEditor_OpenSample(5), 0);
    EXPECT_EQ(editor().pEditor_OpenSample(-1), 0);
    EXPECT_EQ(editor().pOpenCount(), 5);
}

// ---- saving ----

TEST_F(DocumentTableTest, SaveAsWritesCrLfAndNamesTheDocument)
{
    // Stored CRs are written as CRLF. "a\rb\r\rc" becomes the 9 bytes "a\r\nb\r\n\r\nc", which is
    // the value returned.
    type("a\rb\r\rc");
    host.saveAnswers.push_back(docs("out.txt"));
    EXPECT_EQ(editor().pEditor_Save(modEditor::SaveRequest::Save), 9);
    ASSERT_EQ(host.saveAsked.size(), 1u);
    // The dialog is offered the documents folder and the current caption as the proposed name.
    EXPECT_EQ(host.saveAsked[0], std::make_pair(currentHome().documents, std::string("Untitled1.py")));
    EXPECT_EQ(readFile(docs("out.txt")), "a\r\nb\r\n\r\nc");
    EXPECT_EQ(host.tabTexts(), std::vector<std::string>{"out.txt"});
    EXPECT_EQ(editor().pCaptionText(), docs("out.txt"));
    // The new ".txt" name switches the document to Text mode.
    EXPECT_EQ(editor().pMode(), kModeText);
    EXPECT_EQ(active().pGetEditCnt(), 0);
    EXPECT_EQ(editor().pLastFolder(), currentHome().documents);

    // A second Save goes to the path without asking; a cancelled Save As writes nothing.
    type("d");
    // The path is known now, so there is no dialog. Adding "d" makes the file 10 bytes.
    EXPECT_EQ(editor().pEditor_Save(modEditor::SaveRequest::Save), 10);
    EXPECT_EQ(host.saveAsked.size(), 1u);
    type("e");
    // A cancelled Save As returns 0, writes nothing, and keeps the changed mark.
    EXPECT_EQ(editor().pEditor_Save(modEditor::SaveRequest::SaveAs), 0);
    EXPECT_EQ(readFile(docs("out.txt")), "a\r\nb\r\n\r\ncd");
    EXPECT_TRUE(host.tabs[0].marked);
}

TEST_F(DocumentTableTest, AnEmptyDocumentSavesAsAnEmptyFile)
{
    host.saveAnswers.push_back(docs("blank.py"));
    // An empty document also returns 0, its byte count, yet the file is created and the document
    // takes its path.
    EXPECT_EQ(editor().pEditor_Save(modEditor::SaveRequest::SaveAs), 0);
    EXPECT_TRUE(pathExists(docs("blank.py")));
    EXPECT_EQ(readFile(docs("blank.py")), "");
    EXPECT_EQ(active().pGetFilePathWName(), docs("blank.py"));
}

TEST_F(DocumentTableTest, AFailedSaveKeepsEverythingAndSaysWhy)
{
    namespace fs = std::filesystem;
    fs::create_directories(docs("project"));
    // The file sits in its own folder, so removing that folder makes the save fail.
    const std::string file = fileWith("project/gone.py", "old\n");
    ASSERT_EQ(editor().pEditor_OpenPath(file, modEditor::OpenSource::Drop), 1);
    type("new");
    fs::remove_all(docs("project"));

    // The failed save returns -1 and gives one notice that holds the path and the system error
    // text.
    EXPECT_EQ(editor().pEditor_Save(modEditor::SaveRequest::Save), -1);
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_NE(host.notices[0].second.find(file), std::string::npos);
    EXPECT_NE(host.notices[0].second.find("No such file or directory"), std::string::npos);
    // The document keeps its path, its name, its edits and its mark.
    EXPECT_EQ(active().pGetFilePathWName(), file);
    EXPECT_EQ(active().pGetFileName(), "gone.py");
    EXPECT_GT(active().pGetEditCnt(), 0);
    EXPECT_TRUE(host.tabs[0].marked);
}

TEST_F(DocumentTableTest, AFailedSaveOverASizeLimitLeavesTheOldFile)
{
    const std::string file = fileWith("limited.py", "old content\r\n");
    ASSERT_EQ(editor().pEditor_OpenPath(file, modEditor::OpenSource::Drop), 1);
    // 300 bytes is well past the 64-byte file size limit set below.
    type(std::string(300, 'x'));
    // In a child, so the file size limit does not reach the other tests.
    const int status = test::runInChild([&] {
        rlimit limit{64, 64};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
        // Inside the child the save must fail with -1.
        if (editor().pEditor_Save(modEditor::SaveRequest::Save) != -1) return 11;
        if (host.notices.size() != 1 || host.notices[0].second.find("too large") == std::string::npos) return 12;
        if (active().pGetEditCnt() == 0 || !host.tabs[0].marked) return 13;
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Back in the parent, the old file still holds its original bytes.
    EXPECT_EQ(readFile(file), "old content\r\n");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(currentHome().documents))
        names.push_back(entry.path().filename().string());
    // The documents folder holds only the original file, so the failed save left nothing beside
    // it.
    EXPECT_EQ(names, std::vector<std::string>{"limited.py"});
}

TEST_F(DocumentTableTest, SaveAsOntoAnotherOpenDocumentIsRefused)
{
    const std::string first = fileWith("first.py", "first\n");
    ASSERT_EQ(editor().pEditor_OpenPath(first, modEditor::OpenSource::Drop), 1);
    ASSERT_EQ(editor().pEditor_New(), 1);
    type("second");
    // "./first.py" names the file open in slot 0, so Save As is refused with the "open already"
    // notice and -1.
    host.saveAnswers.push_back(docs("./first.py"));
    EXPECT_EQ(editor().pEditor_Save(modEditor::SaveRequest::SaveAs), -1);
    EXPECT_EQ(host.openAlready, 1);
    EXPECT_EQ(readFile(first), "first\n");
    // The refused Save As leaves the new document untitled, and the other file untouched.
    EXPECT_EQ(active().pGetFilePathWName(), "");
    // Save As onto its own path is an ordinary save.
    editor().pEditor_FileTabClick(0);
    type("# ");
    host.saveAnswers.push_back(first);
    EXPECT_GT(editor().pEditor_Save(modEditor::SaveRequest::SaveAs), 0);
    // The stored text "first\r# " is written with CRLF, giving "first\r\n# ".
    EXPECT_EQ(readFile(first), "first\r\n# ");
}

TEST_F(DocumentTableTest, SavingAnotherSlotLeavesTheActiveOneShown)
{
    // Slot 1 (Untitled2) is active, and the text goes into slot 0.
    editor().pEditor_New();
    type("two", 0);
    host.saveAnswers.push_back(docs("zero.py"));
    // Saves slot 0 explicitly, while slot 1 stays active.
    ASSERT_GT(editor().pEditor_Save(modEditor::SaveRequest::Save, 0), 0);
    EXPECT_EQ(host.tabs[0].text, "zero.py");
    // The fake raises a tab on SetText. Since `raised` ends as 1, the table raised the active tab
    // again after renaming tab 0.
    EXPECT_EQ(host.raised, 1);
    // The caption still follows the active document.
    EXPECT_EQ(editor().pCaptionText(), "Untitled2.py");
}

// ---- closing, activating ----

TEST_F(DocumentTableTest, ClosingTheOnlyDocumentLeavesAFreshUntitled1)
{
    const std::string file = fileWith("only.nc", "G0 X1\n");
    ASSERT_EQ(editor().pEditor_OpenPath(file, modEditor::OpenSource::Drop), 1);
    // This edit stays unsaved, and closing does not write it.
    type("G1 Y2\r");
    // Closing the only document leaves a fresh, unmarked, empty Untitled1 in Python mode.
    ASSERT_EQ(editor().pEditor_Close(), 1);
    EXPECT_EQ(host.tabTexts(), std::vector<std::string>{"Untitled1.py"});
    EXPECT_FALSE(host.tabs[0].marked);
    EXPECT_EQ(active().pGetCharCnt(), 0);
    EXPECT_EQ(active().pGetFilePathWName(), "");
    EXPECT_EQ(editor().pCaptionText(), "Untitled1.py");
    EXPECT_EQ(editor().pMode(), kModePython);
    EXPECT_EQ(editor().pOpenCount(), 1);
    // The file on disk is unchanged.
    EXPECT_EQ(readFile(file), "G0 X1\n");
}

TEST_F(DocumentTableTest, ClosingTheActiveDocumentActivatesTheHighestSlot)
{
    editor().pEditor_New();
    editor().pEditor_New();
    editor().pEditor_FileTabClick(1);
    // The id is kept before the close, to check later that it is not reused.
    const std::uint64_t id = editor().pDocumentId(1);
    // After closing slot 1, the highest remaining slot, 2, becomes active.
    ASSERT_EQ(editor().pEditor_Close(), 1);
    EXPECT_EQ(host.tabTexts(), (std::vector<std::string>{"Untitled1.py", "Untitled3.py"}));
    EXPECT_EQ(editor().pActiveSlot(), 2);
    EXPECT_EQ(host.raised, 2);
    EXPECT_EQ(editor().pCaptionText(), "Untitled3.py");
    // The slot is used again, but the closed document is gone for a prompt that remembered it.
    editor().pEditor_New();
    EXPECT_EQ(editor().pActiveSlot(), 1);
    // The new document in slot 1 has a new id, so the old id no longer finds a slot.
    EXPECT_EQ(editor().pSlotOfDocument(id), -1);
    EXPECT_EQ(editor().pSlotOfDocument(editor().pDocumentId(1)), 1);
    EXPECT_EQ(editor().pSlotCount(), 3);
    // There is no slot 7, so closing it returns 0.
    EXPECT_EQ(editor().pEditor_Close(7), 0);
}

// ---- timed save ----

TEST_F(DocumentTableTest, TimedSaveWritesAnEditedDocumentOnceAfterFiveMinutes)
{
    // Setting 1 means a 300-second period.
    settings.AutoSave.TimedSave = 1;
    const std::string file = fileWith("timed.py", "v = 1\r\n");
    ASSERT_EQ(editor().pEditor_OpenPath(file, modEditor::OpenSource::Drop), 1);
    ASSERT_EQ(editor().pEditor_New(), 1);
    type("never saved");  // untitled: has nowhere to go
    editor().pEditor_FileTabClick(0);
    // Slot 0 is named and edited, so it is the one document the timed save can write.
    type("# ");

    // 299 ticks leave the file alone; the 300th writes it.
    for (int second = 1; second < 300; ++second) editor().pEditor_SecondTick();
    EXPECT_EQ(readFile(file), "v = 1\r\n");
    editor().pEditor_SecondTick();
    EXPECT_EQ(readFile(file), "v = 1\r\n# ");
    // Counts the timed saves made for slot 0.
    EXPECT_EQ(editor().pTimedSaveCount(0), 1);
    EXPECT_FALSE(host.tabs[0].marked);

    // Once: no edit since, so nothing is written again (an outside change survives).
    writeFile(file, "changed outside");
    // No edit follows the timed save, so 1000 more ticks write nothing and the outside change
    // stays.
    for (int second = 0; second < 1000; ++second) editor().pEditor_SecondTick();
    EXPECT_EQ(readFile(file), "changed outside");
    EXPECT_EQ(editor().pTimedSaveCount(0), 1);
    EXPECT_TRUE(host.notices.empty());
    // The untitled document in slot 1 still holds its unsaved edits.
    EXPECT_GT(editor().pDocument(1)->pGetEditCnt(), 0);
}

TEST_F(DocumentTableTest, AUserSaveDoesNotRestartTheTimedSaveCounter)
{
    // Setting 2 means a 600-second period.
    settings.AutoSave.TimedSave = 2;
    const std::string file = fileWith("count.py", "");
    ASSERT_EQ(editor().pEditor_OpenPath(file, modEditor::OpenSource::Drop), 1);
    type("a");
    for (int second = 0; second < 100; ++second) editor().pEditor_SecondTick();
    // A user save after 100 seconds writes the one byte "a".
    ASSERT_EQ(editor().pEditor_Save(modEditor::SaveRequest::Save), 1);
    type("b");
    // The ticks run on to 599 seconds without a timed save, so the clock still counts from the
    // first edit.
    for (int second = 100; second < 599; ++second) editor().pEditor_SecondTick();
    EXPECT_EQ(readFile(file), "a");
    editor().pEditor_SecondTick();  // 600 s after the first edit
    EXPECT_EQ(readFile(file), "ab");
}

TEST(EditorTimedSave, Periods)
{
    // Only settings 1 to 3 give a period, in steps of 300 seconds. Anything else gives 0.
    EXPECT_EQ(TimedSavePeriod(0), 0);
    EXPECT_EQ(TimedSavePeriod(1), 300);
    EXPECT_EQ(TimedSavePeriod(2), 600);
    EXPECT_EQ(TimedSavePeriod(3), 900);
    EXPECT_EQ(TimedSavePeriod(4), 0);
    EXPECT_EQ(TimedSavePeriod(-1), 0);
}

// ---- run ----

TEST(EditorRun, CommandLines)
{
    const struct {
        const char* options;
        const char* line;
        std::vector<std::string> arguments;
    } cases[] = {
        {"", R"("/usr/bin/python3" -u "/opt/pennix/run.py")", {"-u", "/opt/pennix/run.py"}},
        {"x", R"("/usr/bin/python3" -u "/opt/pennix/run.py")", {"-u", "/opt/pennix/run.py"}},
        {"  y  ", R"("/usr/bin/python3" -u "/opt/pennix/run.py")", {"-u", "/opt/pennix/run.py"}},
        {" -X dev ", R"("/usr/bin/python3" -X dev "/opt/pennix/run.py")", {"-X", "dev", "/opt/pennix/run.py"}},
        {"-B", R"("/usr/bin/python3" -B "/opt/pennix/run.py")", {"-B", "/opt/pennix/run.py"}},
    };
    for (const auto& c : cases) {
        // The program and run.py, which sits in the given folder, are quoted on the line. The
        // argument list holds neither quotes nor the program itself.
        EXPECT_EQ(BuildCommandLine("/usr/bin/python3", c.options, "/opt/pennix"), c.line) << c.options;
        const RunCommand command = BuildRunCommand("/usr/bin/python3", c.options, "/opt/pennix");
        EXPECT_EQ(command.program, "/usr/bin/python3");
        EXPECT_EQ(command.arguments, c.arguments);
        EXPECT_EQ(command.commandLine, c.line);
    }
}

TEST_F(DocumentTableTest, RunOfAnUntitledDocumentAsksForANameFirst)
{
    // The stored text is the 9 characters "print(1)\r".
    type("print(1)\r");
    const std::string runPy = currentHome().appDir + "/run.py";
    // A plain Run of an untitled document returns 0 and raises NoDocumentName. It writes no run.py
    // and shows no terminal.
    EXPECT_EQ(editor().pEditor_Run(modEditor::RunSource::Command), 0);
    EXPECT_EQ(host.messages, std::vector<MessageId>{MessageId::NoDocumentName});
    EXPECT_FALSE(pathExists(runPy));
    EXPECT_EQ(host.terminalShown, 0);

    // "No.  Just run it": run.py without a file name; message 4 as no interpreter is set.
    EXPECT_EQ(editor().pEditor_Run(modEditor::RunSource::JustRunIt), 1);
    EXPECT_EQ(host.messages, (std::vector<MessageId>{MessageId::NoDocumentName, MessageId::NoInterpreterPath}));
    // run.py is written with CRLF line ends, while the document stays untitled and edited.
    EXPECT_EQ(readFile(runPy), "print(1)\r\n");
    EXPECT_EQ(active().pGetFilePathWName(), "");
    EXPECT_EQ(activeName(), "Untitled1.py");
    EXPECT_GT(active().pGetEditCnt(), 0);
    // The run log gets the caption and the character count, 9.
    EXPECT_EQ(host.runLog, (std::vector<std::pair<std::string, std::int32_t>>{{"Untitled1.py", 9}}));

    // The state machine: two ticks, then the start.
    EXPECT_EQ(editor().pRunState(), RunState::Prepared);
    editor().pEditor_RunTick();
    EXPECT_EQ(editor().pRunState(), RunState::Starting);
    EXPECT_TRUE(host.started.empty());
    editor().pEditor_RunTick();
    EXPECT_EQ(editor().pRunState(), RunState::Idle);
    ASSERT_EQ(host.started.size(), 1u);
    // No interpreter path is set, so the program on the line is an empty quoted string.
    EXPECT_EQ(host.started[0].commandLine, "\"\" -u \"" + runPy + "\"");
    EXPECT_EQ(editor().pLastCommandLine(), host.started[0].commandLine);
    // Once Idle, a further tick starts nothing.
    editor().pEditor_RunTick();
    EXPECT_EQ(host.started.size(), 1u);

    // The document now remembers it may run unsaved: a plain Run goes on without message 5.
    EXPECT_EQ(editor().pEditor_Run(modEditor::RunSource::Command), 1);
    EXPECT_EQ(host.messages,
              (std::vector<MessageId>{MessageId::NoDocumentName, MessageId::NoInterpreterPath, MessageId::NoInterpreterPath}));
}

TEST_F(DocumentTableTest, RunSavesANamedDocumentAndStartsTheInterpreter)
{
    // The interpreter path does not exist, and the options carry "-X dev".
    settings.General.PythonPath = "/nonexistent/python";
    settings.General.OptionsOveride = " -X dev ";
    settings.AutoClose.Enabled = true;
    const std::string file = fileWith("prog.py", "x = 1\r\n");
    ASSERT_EQ(editor().pEditor_OpenPath(file, modEditor::OpenSource::Drop), 1);
    type("y = 2");
    // The fake reports a failed start with this reason.
    host.startResult = -1;
    host.startReason = "No such file or directory";

    ASSERT_EQ(editor().pEditor_Run(modEditor::RunSource::Command), 1);
    EXPECT_TRUE(host.messages.empty());
    // Saving on run writes the document to its own file and clears the edit count, and run.py gets
    // the same bytes.
    EXPECT_EQ(readFile(file), "x = 1\r\ny = 2");
    EXPECT_EQ(active().pGetEditCnt(), 0);
    EXPECT_EQ(readFile(currentHome().appDir + "/run.py"), "x = 1\r\ny = 2");
    // With auto close on, the window titled "Figure" is closed before the run.
    EXPECT_EQ(host.autoClosed, std::vector<std::string>{"Figure"});
    EXPECT_EQ(host.terminalShown, 1);

    // After two ticks the start happens.
    editor().pEditor_RunTick();
    editor().pEditor_RunTick();
    // The command line is echoed first and the error text follows. The same error also goes to the
    // run log.
    const std::string line = "\"/nonexistent/python\" -X dev \"" + currentHome().appDir + "/run.py\"";
    ASSERT_EQ(host.terminal.size(), 2u);
    EXPECT_EQ(host.terminal[0], std::make_pair(line, TermKind::Command));
    const std::string error =
        "Compiler/Interpreter Path Error\r\n Path=/nonexistent/python\r\n WinAPI: No such file or directory";
    EXPECT_EQ(host.terminal[1], std::make_pair(error, TermKind::Message));
    EXPECT_EQ(host.shellErrors, std::vector<std::string>{error});
}

TEST_F(DocumentTableTest, RunWithoutSaveOnRunLeavesTheFileAndReportsAFailedRunPy)
{
    settings.General.PythonPath = "/usr/bin/python3";
    // With saving on run off, the named document's file is not written.
    settings.AutoSave.SaveOnRun = false;
    const std::string file = fileWith("keep.py", "a\r\n");
    ASSERT_EQ(editor().pEditor_OpenPath(file, modEditor::OpenSource::Drop), 1);
    type("b");
    // The app folder does not exist, so run.py cannot be written.
    host.appFolder = currentHome().root + "/no-such-folder";
    // Run still returns 1, but reports the failed run.py as the only terminal message.
    ASSERT_EQ(editor().pEditor_Run(modEditor::RunSource::Command), 1);
    EXPECT_EQ(readFile(file), "a\r\n");
    EXPECT_GT(active().pGetEditCnt(), 0);
    EXPECT_EQ(host.terminal, (std::vector<std::pair<std::string, TermKind>>{{"Error: run.py Save", TermKind::Message}}));
}

TEST_F(DocumentTableTest, RunOfGCodeShowsTheToolpath)
{
    const std::string file = fileWith("part.nc", "G0 X1\r\n");
    ASSERT_EQ(editor().pEditor_OpenPath(file, modEditor::OpenSource::Drop), 1);
    // G-code runs by showing its toolpath. No terminal, no run.py, and the state stays Idle.
    ASSERT_EQ(editor().pEditor_Run(modEditor::RunSource::Command), 1);
    EXPECT_EQ(host.toolpathShown, 1);
    EXPECT_EQ(host.terminalShown, 0);
    EXPECT_FALSE(pathExists(currentHome().appDir + "/run.py"));
    EXPECT_EQ(editor().pRunState(), RunState::Idle);
    // Even unnamed G-code just shows its toolpath.
    ASSERT_EQ(editor().pEditor_OpenSample(3), 1);
    ASSERT_EQ(editor().pEditor_Run(modEditor::RunSource::Command), 1);
    EXPECT_EQ(host.toolpathShown, 2);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(DocumentTableTest, CircuitPythonUploadsCodePyToTheBoard)
{
    const std::string board = currentHome().root + "/CIRCUITPY";
    std::filesystem::create_directories(board);
    const std::string file = fileWith("blink.mpy", "import board\r\n");
    ASSERT_EQ(editor().pEditor_OpenPath(file, modEditor::OpenSource::Drop), 1);

    // Surrounding spaces and the trailing slash are stripped from the drive before it is used as a
    // folder.
    settings.CircuitPython.Drive = " " + board + "/ ";
    ASSERT_EQ(editor().pEditor_Run(modEditor::RunSource::Command), 1);
    // The document is copied to code.py on the board, and the run start is signalled once.
    EXPECT_EQ(readFile(board + "/code.py"), "import board\r\n");
    EXPECT_EQ(host.uploadErrors, 0);
    EXPECT_EQ(host.runStarts, 1);
    EXPECT_EQ(editor().pRunState(), RunState::Idle);

    // The default "D" names no volume on this machine; an empty Drive or a missing folder neither.
    for (const std::string drive : {"D", "", "/no/such/mount"}) {
        settings.CircuitPython.Drive = drive;
        const int before = host.uploadErrors;
        ASSERT_EQ(editor().pEditor_Run(modEditor::RunSource::Command), 1);
        EXPECT_EQ(host.uploadErrors, before + 1) << drive;
    }
    // A named volume through the lookup.
    std::string asked;
    // The lookup replaces the mounted-volume search for this table.
    editor().pSetVolumeLookup([&](const std::string& name) {
        asked = name;
        return board;
    });
    // "E:\\" is reduced to the name "E" before the lookup, and the lookup's folder receives
    // code.py.
    settings.CircuitPython.Drive = "E:\\";
    std::filesystem::remove(board + "/code.py");
    ASSERT_EQ(editor().pEditor_Run(modEditor::RunSource::Command), 1);
    EXPECT_EQ(asked, "E");
    EXPECT_TRUE(pathExists(board + "/code.py"));
    // The successful upload adds no error, so the count stays at the three from the loop.
    EXPECT_EQ(host.uploadErrors, 3);
}

TEST_F(DocumentTableTest, AnEmptyCircuitPythonDocumentUploadsNothing)
{
    const std::string board = currentHome().root + "/board";
    std::filesystem::create_directories(board);
    settings.CircuitPython.Drive = board;
    const std::string file = fileWith("empty.mpy", "");
    ASSERT_EQ(editor().pEditor_OpenPath(file, modEditor::OpenSource::Drop), 1);
    // An empty document writes no code.py and counts as an upload error.
    ASSERT_EQ(editor().pEditor_Run(modEditor::RunSource::Command), 1);
    EXPECT_FALSE(pathExists(board + "/code.py"));
    EXPECT_EQ(host.uploadErrors, 1);
}

TEST(EditorBoard, MountedVolumesByName)
{
    // Mount table lines: device, mount point, type, options. The "\040" in the last line is the
    // octal escape for a space.
    const std::string mounts =
        "/dev/sda1 / ext4 rw 0 0\n"
        "sysfs /sys sysfs rw 0 0\n"
        "/dev/sdb1 /media/alice/CIRCUITPY vfat rw 0 0\n"
        "/dev/sdc1 /run/media/bob/D vfat rw 0 0\n"
        "/dev/sdd1 /mnt/My\\040Board vfat rw 0 0\n";
    EXPECT_EQ(FindMountedVolume("CIRCUITPY", mounts), "/media/alice/CIRCUITPY");
    EXPECT_EQ(FindMountedVolume("D", mounts), "/run/media/bob/D");
    // The escape is decoded, so "My Board" matches.
    EXPECT_EQ(FindMountedVolume("My Board", mounts), "/mnt/My Board");
    // A matching last path component is not enough on its own: the "/sys" line yields nothing.
    EXPECT_EQ(FindMountedVolume("sys", mounts), "");
    // The match is case-sensitive.
    EXPECT_EQ(FindMountedVolume("circuitpy", mounts), "");
    EXPECT_EQ(FindMountedVolume("", mounts), "");
    // An empty name or malformed lines give an empty result.
    EXPECT_EQ(FindMountedVolume("D", "garbage\n\n \\"), "");
}

}  // namespace
}  // namespace pennix
