/*
 * Tests the gap-buffer document clsEditorBox with GoogleTest: loading files with line-end, tab,
 * invalid-byte and long-line handling; saving as CR LF; the undo ring; caret and selection moves
 * across the gap; the view listener; and the diagnostic dump. Each test builds its own document,
 * and helpers prime it through pInit, a sample load or single-character typing, so edit and undo
 * counts start from known values. Files are created under the current test home. A seeded random
 * session ends the suite and checks the document after every step against a plain string, a caret
 * index and a history of at most fifty states.
 */
#include "editor/clsEditorBox.h"

#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pennix {
namespace {

using test::currentHome;
using test::folderEntries;
using test::runInChild;
using test::pathExists;
using test::readFile;
using test::writeFile;

// Root folder of the current test home; every file these tests write is placed under it.
std::string dir() { return currentHome().root; }

// Runs `body` in a forked child and returns its wait status; the child never returns into GoogleTest.
EditorConfig config(std::int32_t tabExpand = 4, std::int32_t lineLenLimit = 100, std::int32_t lineLenSplit = 200)
{
    // Builds the three settings in the order tab width, line-length limit for typing, and split
    // length for loading. The defaults 4, 100 and 200 are what most cases expect: a 250-character
    // file line splits at 200, and a 30-character line under config(4, 30) refuses more typing.
    return EditorConfig{tabExpand, lineLenLimit, lineLenSplit};
}

// A document holding `text` as loaded (no edits, caret at the end).
void load(clsEditorBox& doc, const std::string& text, const EditorConfig& cfg = config())
{
    // An empty path gives a document with no file behind it, so the sample below is its only text.
    doc.pInit(0, "", "Untitled1.py", cfg);
    // An ASSERT inside a void helper only leaves the helper, so the calling test goes on after a
    // failed load.
    ASSERT_GE(doc.pFileOpenSample(text, "Untitled1.py"), 0);
}

// Types each character as its own edit.
void type(clsEditorBox& doc, const std::string& keys)
{
    // One pInsertText call per character makes each character its own edit and undo snapshot,
    // which is what the exact counts below rely on. Each call must return 1, so keys holding a tab
    // (which expands) or a dropped byte fail here.
    for (const char c : keys) ASSERT_EQ(doc.pInsertText(std::string(1, c)), 1) << "typing " << c;
}

// ---- loading and saving ----

TEST(EditorFiles, LoadNormalisesAndSaveWritesCrLf)
{
    // The sentence is 45 characters, so six copies make 270 characters with no line end.
    const std::string sentence = "The quick brown fox jumps over the lazy dog. ";  // 45 characters
    std::string words;
    for (int i = 0; i < 6; ++i) words += sentence;  // 270 characters on one line
    std::string wordsSplit = words;
    // rfind(' ', 199) finds index 199, the space after "fox" in the fifth sentence. The expected
    // text swaps that space for CR, leaving lines of 199 and 70 characters.
    wordsSplit[words.rfind(' ', 199)] = '\r';  // the last space that keeps the line within 200

    // One load case: a label, the bytes on disk, the expected text with lone CR line ends, the
    // line count, the saved bytes (empty means derive them from the text), and the intake counts
    // for dropped bytes and split lines.
    struct Case {
        const char* what;
        std::string file;
        std::string text;
        std::int32_t lines;
        std::string saved;
        std::int64_t dropped;
        std::int64_t splits;
    };
    // In the last case the explicit length 10 keeps the embedded NUL. The NUL, 0x80, 0x1b and 0xff
    // are dropped, which gives 4, and the CR LF becomes one CR.
    const Case cases[] = {
        {"CR LF, LF and CR line ends", "a\r\nb\nc\r", "a\rb\rc\r", 4, "a\r\nb\r\nc\r\n", 0, 0},
        {"lone line feeds and an empty line", "x\n\ny", "x\r\ry", 3, "x\r\n\r\ny", 0, 0},
        {"a tab becomes four spaces", "\tif x:\r\n", "    if x:\r", 2, "    if x:\r\n", 0, 0},
        {"250 characters become 200 + 50", std::string(250, 'k'),
         std::string(200, 'k') + "\r" + std::string(50, 'k'), 2,
         std::string(200, 'k') + "\r\n" + std::string(50, 'k'), 0, 1},
        {"a line of words breaks at its last space", words, wordsSplit, 2, "", 0, 1},
        {"invalid bytes are dropped and counted", std::string("A\0B\x80" "C\x1b\xff" "D\r\n", 10), "ABCD\r", 2, "ABCD\r\n", 4,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string in = dir() + "/in.txt";
        writeFile(in, c.file);
        clsEditorBox doc;
        doc.pInit(0, in, "in.txt", config());
        TextIntake intake;
        std::string reason;
        // pFileOpen returns the number of characters in the normalised text, or fails with a
        // reason.
        ASSERT_EQ(doc.pFileOpen(in, &intake, &reason), static_cast<std::int64_t>(c.text.size())) << reason;
        EXPECT_EQ(doc.pGetText(), c.text);
        EXPECT_EQ(doc.pGetCharCnt(), static_cast<std::int32_t>(c.text.size()));
        // A trailing line end counts a final empty line: "a\rb\rc\r" has 4 lines.
        EXPECT_EQ(doc.pGetContentExtents().lineCount, c.lines);
        EXPECT_LE(doc.pGetContentExtents().longestLine, 200);
        EXPECT_EQ(intake.droppedBytes, c.dropped);
        EXPECT_EQ(intake.linesSplit, c.splits);
        EXPECT_EQ(doc.pGetEditCnt(), 0);
        // After a load the one-byte gap sits at the end, so the caret position equals the
        // character count.
        EXPECT_EQ(doc.pGetCaretPtr(), doc.pGetCharCnt());  // at the end, on the one-byte gap
        // A loaded buffer is exactly the text plus that one gap byte.
        EXPECT_EQ(doc.pGetBfrSize(), doc.pGetCharCnt() + 1);

        const std::string out = dir() + "/out.txt";
        std::string expected = c.saved;
        // With no saved bytes given, each CR becomes CR LF. For the words case that is 199 + 2 +
        // 70 = 271 bytes.
        if (expected.empty())
            for (const char ch : c.text) expected += ch == '\r' ? std::string("\r\n") : std::string(1, ch);
        // pFileSave returns the number of bytes written.
        ASSERT_EQ(doc.pFileSave(out), static_cast<std::int64_t>(expected.size()));
        EXPECT_EQ(readFile(out), expected);
    }
}

TEST(EditorFiles, TabExpansionIsTheDocumentsOwn)
{
    struct Case {
        std::int32_t setting;
        std::string spaces;
    };
    // Widths 2 and 4 expand a tab to that many spaces; 9 gives four and 0 gives one.
    for (const Case& c : {Case{2, "  "}, Case{4, "    "}, Case{9, "    "}, Case{0, " "}}) {
        SCOPED_TRACE(c.setting);
        clsEditorBox doc;
        load(doc, "\tx", config(c.setting));
        EXPECT_EQ(doc.pGetText(), c.spaces + "x");
        // Changing the line limits after pInit must not change the tab width chosen there.
        doc.pSetLineLimits(100, 200);  // a later settings change leaves the expansion alone
        // The return value counts the spaces inserted, not the one tab byte passed in.
        EXPECT_EQ(doc.pInsertText("\t"), static_cast<std::int32_t>(c.spaces.size()));
        EXPECT_EQ(doc.pGetText(), c.spaces + "x" + c.spaces);
    }
}

TEST(EditorFiles, SampleTakesItsName)
{
    clsEditorBox doc;
    doc.pInit(2, "", "Untitled1.py", config());
    TextIntake intake;
    // A sample renames the document but leaves its path empty. It returns 18 characters for two
    // 9-character lines, and counts the two LFs it turned into CRs.
    EXPECT_EQ(doc.pFileOpenSample("print(1)\nprint(2)\n", "Sine Wave Plot.py", &intake), 18);
    EXPECT_EQ(doc.pGetText(), "print(1)\rprint(2)\r");
    EXPECT_EQ(doc.pGetFileName(), "Sine Wave Plot.py");
    EXPECT_EQ(doc.pGetFilePathWName(), "");
    EXPECT_EQ(intake.lineFeeds, 2);
}

// Reading fails before anything is replaced: the open document keeps text, edits and undo.
TEST(EditorFiles, UnreadablePathsLeaveTheDocumentAlone)
{
    const std::string folder = dir() + "/a-folder";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string fifo = dir() + "/a-fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string huge = dir() + "/huge.nc";
    {
        const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        // kFileReadAllLimit + 1 bytes is one byte over the read limit.
        ASSERT_EQ(::ftruncate(fd, kFileReadAllLimit + 1), 0);  // sparse: costs no disk
        ::close(fd);
    }
    // A missing file, a folder, a FIFO and an oversized file must each fail to open.
    for (const std::string& path : {dir() + "/missing.py", folder, fifo, huge}) {
        SCOPED_TRACE(path);
        clsEditorBox doc;
        load(doc, "keep me");
        type(doc, "!!");
        std::string reason;
        // Each fails with -1 and a reason, while text, edit count and undo count stay as they were
        // after "keep me" plus two typed characters.
        EXPECT_EQ(doc.pFileOpen(path, nullptr, &reason), -1);
        EXPECT_FALSE(reason.empty());
        EXPECT_EQ(doc.pGetText(), "keep me!!");
        EXPECT_EQ(doc.pGetEditCnt(), 2);
        EXPECT_EQ(doc.pGetUndoCount(), 2);
    }
}

TEST(EditorFiles, EmptyFileOpensAsAnEmptyDocument)
{
    struct Case {
        const char* what;
        std::string file;
        std::int64_t dropped;
    };
    // A 0-byte file and a file whose every byte is dropped both open as empty text.
    for (const Case& c : {Case{"0 bytes", "", 0}, Case{"no valid byte", std::string("\x01\x02\xfe", 3), 3}}) {
        SCOPED_TRACE(c.what);
        const std::string path = dir() + "/empty.py";
        writeFile(path, c.file);
        clsEditorBox doc;
        load(doc, "old text");
        type(doc, "x");
        TextIntake intake;
        // Opening, even to empty text, resets the edit count to 0 and empties the undo ring, so
        // pUndo returns 0. An empty text still has one line with the caret at 0.
        EXPECT_EQ(doc.pFileOpen(path, &intake), 0);
        EXPECT_EQ(doc.pGetText(), "");
        EXPECT_EQ(intake.droppedBytes, c.dropped);
        EXPECT_EQ(doc.pGetEditCnt(), 0);
        EXPECT_EQ(doc.pUndo(), 0);
        EXPECT_EQ(doc.pGetContentExtents().lineCount, 1);
        EXPECT_EQ(doc.pGetCaretPtr(), 0);
    }
}

TEST(EditorFiles, SavingAnEmptyDocumentWritesAnEmptyFile)
{
    const std::string path = dir() + "/was-full.py";
    writeFile(path, "old content\r\n");
    clsEditorBox doc;
    doc.pInit(0, "", "Untitled1.py", config());
    type(doc, "x");
    // Backspace after typing "x" empties the text again but counts a second edit.
    ASSERT_EQ(doc.BfrTextDelete(-1), 1);
    ASSERT_EQ(doc.pGetEditCnt(), 2);
    // Saving empty text returns 0 bytes yet still replaces the old file with an empty one. A
    // Document save also adopts the path and file name and resets the edit count.
    EXPECT_EQ(doc.pFileSave(path), 0);
    EXPECT_TRUE(pathExists(path));
    EXPECT_EQ(readFile(path), "");
    EXPECT_EQ(doc.pGetEditCnt(), 0);
    EXPECT_EQ(doc.pGetFilePathWName(), path);
    EXPECT_EQ(doc.pGetFileName(), "was-full.py");
}

TEST(EditorFiles, RunCopyLeavesTheDocumentAsItWas)
{
    const std::string own = dir() + "/prog.py";
    const std::string run = currentHome().appDir + "/run.py";
    clsEditorBox doc;
    doc.pInit(0, own, "prog.py", config());
    // A RunCopy of empty text writes no file at all, unlike the Document save above.
    EXPECT_EQ(doc.pFileSave(run, SaveKind::RunCopy), 0);  // an empty text writes nothing
    EXPECT_FALSE(pathExists(run));
    type(doc, "p\r");
    // Three bytes, since the single CR goes out as CR LF.
    EXPECT_EQ(doc.pFileSave(run, SaveKind::RunCopy), 3);
    EXPECT_EQ(readFile(run), "p\r\n");
    // A RunCopy keeps the document's own path and name and its edit count of 2.
    EXPECT_EQ(doc.pGetFilePathWName(), own);
    EXPECT_EQ(doc.pGetFileName(), "prog.py");
    EXPECT_EQ(doc.pGetEditCnt(), 2);
    // An empty path writes nothing, returns 0 and leaves the edit count alone.
    EXPECT_EQ(doc.pFileSave(""), 0);
    EXPECT_EQ(doc.pGetEditCnt(), 2);
}

// A save that the system refuses part-way (file size limit) must keep the old file as it was,
// leave no temporary file, and leave the document changed under its old name.
TEST(EditorFiles, FailedSaveKeepsTheOldFileAndTheEdits)
{
    const std::string folder = dir() + "/save";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string path = folder + "/big.txt";
    const std::string before(1000, 'o');
    writeFile(path, before);

    // The limit is set in a forked child so the test process keeps its own. SIGXFSZ is ignored so
    // an oversized write returns an error instead of killing the child. Each check returns its own
    // exit code from 10 to 15.
    const int status = runInChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit lim{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) return 10;
        clsEditorBox doc;
        doc.pInit(0, path, "big.txt", config());
        for (int line = 0; line < 60; ++line)
            if (doc.pInsertText(std::string(99, 'n') + "\r") != 100) return 11;
        std::string reason;
        if (doc.pFileSave(path, SaveKind::Document, &reason) != -1) return 12;
        if (reason.empty()) return 13;
        if (doc.pGetEditCnt() != 60) return 14;
        if (doc.pGetFilePathWName() != path || doc.pGetFileName() != "big.txt") return 15;
        return 0;
    });
    // A child killed by a signal means the save did not fail cleanly; its exit code names the
    // check that failed.
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile(path), before);
    // Only the original file is in the folder, so the failed save left no other file behind.
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"big.txt"});
}

TEST(EditorFiles, SaveIntoADeletedFolderFails)
{
    const std::string folder = dir() + "/gone";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    // Creating and then removing the folder gives a path to a folder that surely does not exist.
    ASSERT_EQ(::rmdir(folder.c_str()), 0);
    clsEditorBox doc;
    doc.pInit(0, "", "Untitled1.py", config());
    type(doc, "abc");
    std::string reason;
    EXPECT_EQ(doc.pFileSave(folder + "/a.py", SaveKind::Document, &reason), -1);
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(doc.pGetEditCnt(), 3);
    EXPECT_EQ(doc.pGetFilePathWName(), "");
    EXPECT_EQ(doc.pGetFileName(), "Untitled1.py");
    // A failed save must not create the missing folder.
    EXPECT_FALSE(pathExists(folder));
}

// ---- editing and undo ----

TEST(EditorUndo, FiftyOneEditsThenFiftyOneUndos)
{
    // The ring holds 50 snapshots, so of 51 single-character edits only the last 50 can be undone.
    clsEditorBox doc;
    doc.pInit(0, "", "Untitled1.py", config());
    std::string typed;
    for (int i = 0; i < 51; ++i) typed.push_back(static_cast<char>('A' + i % 26));
    type(doc, typed);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(doc.pUndo(), 1) << "undo " << i + 1;
    EXPECT_EQ(doc.pGetText(), "A");  // as it was after the first edit
    EXPECT_EQ(doc.pUndo(), 0);
    EXPECT_EQ(doc.pGetText(), "A");
    // Each successful undo counts as an edit too: 51 typed plus 50 undone gives 101.
    EXPECT_EQ(doc.pGetEditCnt(), 51 + 50);
    EXPECT_EQ(doc.pGetCaretColumn(), 1);
}

TEST(EditorUndo, UndoRestoresTextCaretAndSelection)
{
    clsEditorBox doc;
    doc.pInit(0, "", "Untitled1.py", config());
    type(doc, "abc");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(doc.pUndo(), 1);
    EXPECT_EQ(doc.pGetText(), "");
    EXPECT_EQ(doc.pUndo(), 0);

    // Typing over a selection is two edits: two Undos bring the selected text back, selected.
    type(doc, "abcd");
    // pSelect(anchor, caret) with 1 and 3 selects "bc" and leaves the caret at 3.
    doc.pSelect(1, 3);
    ASSERT_EQ(doc.pDeleteSelection(), 2);
    ASSERT_EQ(doc.pInsertText("X"), 1);
    EXPECT_EQ(doc.pGetText(), "aXd");
    EXPECT_EQ(doc.pUndo(), 1);
    EXPECT_EQ(doc.pGetText(), "ad");
    EXPECT_EQ(doc.pUndo(), 1);
    EXPECT_EQ(doc.pGetText(), "abcd");
    EXPECT_EQ(doc.pGetSelectedText(), "bc");
    // The restored selection puts the caret back at its end, column 3.
    EXPECT_EQ(doc.pGetCaretColumn(), 3);
}

TEST(EditorUndo, OpeningEmptiesTheRingAndSavingDoesNot)
{
    const std::string path = dir() + "/u.py";
    writeFile(path, "x = 1\r\n");
    clsEditorBox doc;
    doc.pInit(0, "", "Untitled1.py", config());
    type(doc, "zz");
    // Opening returns 6 characters for "x = 1\r" and empties the ring, so the typed "zz" cannot be
    // undone.
    ASSERT_EQ(doc.pFileOpen(path), 6);
    EXPECT_EQ(doc.pUndo(), 0);

    type(doc, "#");
    // The caret is at the end after the open, so "#" follows the CR. The text saves as "x =
    // 1\r\n#", 8 bytes.
    ASSERT_EQ(doc.pFileSave(path), 8);
    EXPECT_EQ(doc.pGetEditCnt(), 0);
    EXPECT_EQ(doc.pUndo(), 1);  // undo after a save marks the document changed again
    EXPECT_EQ(doc.pGetEditCnt(), 1);
    EXPECT_EQ(doc.pGetText(), "x = 1\r");

    // A second pInit empties the ring as an open does.
    doc.pInit(0, "", "Untitled2.py", config());
    EXPECT_EQ(doc.pUndo(), 0);
}

// Nothing changed means no edit counted and no snapshot taken.
TEST(EditorEdits, NoOpEditsCountNothing)
{
    const std::string full(30, 'f');
    struct Case {
        const char* what;
        std::function<void(clsEditorBox&)> place;  // where the caret goes first
        std::function<std::int32_t(clsEditorBox&, InsertRefusal*)> edit;
        InsertRefusal refusal;
    };
    const auto atStart = [](clsEditorBox& d) { d.pSetCaretPtr(0); };
    // pGetBfrSize is accepted as the end position, as the caret steps test shows.
    const auto atEnd = [](clsEditorBox& d) { d.pSetCaretPtr(d.pGetBfrSize()); };
    const auto onFullLine = [](clsEditorBox& d) { d.pSetCaretPtr(d.pGetPosFromLineCol(1, 5)); };
    // Only the insertion cases pass a refusal pointer; the others expect it left at None. Two CRs
    // or blank lines on a full line are refused, while the next test shows one CR alone is
    // accepted.
    const Case cases[] = {
        {"only invalid characters", atEnd, [](clsEditorBox& d, InsertRefusal* r) { return d.pInsertText("\x01\x7f\n", r); },
         InsertRefusal::NothingValid},
        {"an empty text", atEnd, [](clsEditorBox& d, InsertRefusal* r) { return d.pInsertText("", r); },
         InsertRefusal::NothingValid},
        {"typing on a full line", onFullLine, [](clsEditorBox& d, InsertRefusal* r) { return d.pInsertText("x", r); },
         InsertRefusal::LineFull},
        {"two line ends on a full line", onFullLine,
         [](clsEditorBox& d, InsertRefusal* r) { return d.pInsertText("\r\r", r); }, InsertRefusal::LineFull},
        {"bare insertion on a full line", onFullLine,
         [](clsEditorBox& d, InsertRefusal* r) { return d.BfrTextInsert("x", r); }, InsertRefusal::LineFull},
        {"Backspace at the start", atStart, [](clsEditorBox& d, InsertRefusal*) { return d.BfrTextDelete(-1); },
         InsertRefusal::None},
        {"Delete at the end", atEnd, [](clsEditorBox& d, InsertRefusal*) { return d.BfrTextDelete(1); },
         InsertRefusal::None},
        {"deleting nothing", atEnd, [](clsEditorBox& d, InsertRefusal*) { return d.BfrTextDelete(0); },
         InsertRefusal::None},
        {"0 blank lines", atEnd, [](clsEditorBox& d, InsertRefusal*) { return d.pInsertBlankLines(0); },
         InsertRefusal::None},
        {"6 blank lines", atEnd, [](clsEditorBox& d, InsertRefusal*) { return d.pInsertBlankLines(6); },
         InsertRefusal::None},
        {"deleting without a selection", atEnd, [](clsEditorBox& d, InsertRefusal*) { return d.pDeleteSelection(); },
         InsertRefusal::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clsEditorBox doc;
        load(doc, "ab\r" + full, config(4, 30));
        doc.pSetCaretPtr(doc.pGetPosFromLineCol(0, 2));
        type(doc, "!");  // one real edit, so the counts start from something
        c.place(doc);
        const std::string text = doc.pGetText();
        InsertRefusal refusal = InsertRefusal::None;
        // Each no-op returns 0, keeps the text and leaves both counts at the single edit made
        // above.
        EXPECT_EQ(c.edit(doc, &refusal), 0);
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_EQ(doc.pGetText(), text);
        EXPECT_EQ(doc.pGetEditCnt(), 1);
        EXPECT_EQ(doc.pGetUndoCount(), 1);
    }
}

TEST(EditorEdits, LineEndIsAcceptedOnAFullLine)
{
    clsEditorBox doc;
    load(doc, std::string(30, 'f'), config(4, 30));
    InsertRefusal refusal = InsertRefusal::None;
    // A single CR is taken even though the line is at its 30-character limit.
    EXPECT_EQ(doc.pInsertText("\r", &refusal), 1);
    EXPECT_EQ(refusal, InsertRefusal::None);
    EXPECT_EQ(doc.pGetEditCnt(), 1);
    EXPECT_EQ(doc.pGetUndoCount(), 1);
    // The caret is now on the new empty line, so three blank lines go in, giving 1 + 1 + 3 = 5
    // lines.
    EXPECT_EQ(doc.pInsertBlankLines(3), 3);
    EXPECT_EQ(doc.pGetContentExtents().lineCount, 5);

    // The limit is the line's length before the insertion: a long paste onto a short line goes in.
    EXPECT_EQ(doc.pInsertText(std::string(40, 'p')), 40);
    // The pasted line ends up 40 long, over the limit of 30 and now the longest line.
    EXPECT_EQ(doc.pGetContentExtents().longestLine, 40);
}

// The caret moves by text positions: over the gap in one step, never past either end.
TEST(EditorEdits, CaretStepsStopAtBothEnds)
{
    clsEditorBox doc;
    load(doc, "abc");  // the gap is the last byte: GapPtr 3, PstGapPtr = BfrSize = 4
    // At the end, pCaretRight returns 0 and the caret stays at 3.
    EXPECT_EQ(doc.pCaretRight(), 0);
    EXPECT_EQ(doc.pGetCaretPtr(), 3);
    type(doc, "d");
    EXPECT_EQ(doc.pGetText(), "abcd");

    for (int i = 4; i > 0; --i) {
        EXPECT_EQ(doc.pCaretLeft(), 1);
        EXPECT_EQ(doc.pGetCaretColumn(), i - 1);
    }
    EXPECT_EQ(doc.pCaretLeft(), 0);
    EXPECT_EQ(doc.pGetCaretPtr(), 0);
    // Typing at position 0 moves the gap to the front, splitting "Z" from "abcd" in the buffer.
    type(doc, "Z");  // the gap now stands between "Z" and "abcd"
    ASSERT_LT(doc.pGetGapPtr(), doc.pGetPstGapPtr());

    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(doc.pCaretRight(), 1);
        EXPECT_EQ(doc.pGetCaretColumn(), i + 1);
        // The place just past the gap is the same text place as the gap start, so the caret skips
        // PstGapPtr and never rests there.
        EXPECT_NE(doc.pGetCaretPtr(), doc.pGetPstGapPtr());
        EXPECT_LE(doc.pGetCaretPtr(), doc.pGetBfrSize());
    }
    EXPECT_EQ(doc.pCaretRight(), 0);
    // With the gap no longer at the end, the end of the text is BfrSize itself.
    EXPECT_EQ(doc.pGetCaretPtr(), doc.pGetBfrSize());
    type(doc, "!");
    EXPECT_EQ(doc.pGetText(), "Zabcd!");
}

TEST(EditorEdits, SelectionFromTwoEnds)
{
    clsEditorBox doc;
    load(doc, "hello world");
    doc.pSetCaretPtr(5);
    type(doc, ",");  // "hello, world" with the gap after the comma
    // Column 7 of "hello, world" is the "w".
    const std::int32_t w = doc.pGetPosFromLineCol(0, 7);

    doc.pSelect(0, doc.pGetPosFromLineCol(0, 5));  // forwards: caret at the end
    // A forward selection, with the caret at its end, reports a negative length.
    EXPECT_EQ(doc.pGetSlctLen(), -5);
    EXPECT_EQ(doc.pGetSelectedText(), "hello");

    // A backward selection runs from the end of the buffer back to "w", so it reports a positive
    // length and the caret lands on "w".
    doc.pSelect(doc.pGetBfrSize(), w);  // backwards, across the gap
    EXPECT_EQ(doc.pGetSlctLen(), 5);
    EXPECT_EQ(doc.pGetSelectedCharCnt(), 5);
    EXPECT_EQ(doc.pGetSelectedText(), "world");
    EXPECT_EQ(doc.pGetCaretPtr(), w);

    // Columns 4 to 8 take "o, w", on both sides of the gap after the comma.
    doc.pSelect(doc.pGetPosFromLineCol(0, 4), doc.pGetPosFromLineCol(0, 8));  // over the gap
    EXPECT_EQ(doc.pGetSelectedText(), "o, w");
    EXPECT_EQ(doc.pDeleteSelection(), 4);
    EXPECT_EQ(doc.pGetText(), "hellorld");
    EXPECT_EQ(doc.pGetSelectedCharCnt(), 0);

    // Equal ends give an empty selection.
    doc.pSelect(3, 3);
    EXPECT_EQ(doc.pGetSlctLen(), 0);
    EXPECT_EQ(doc.pGetSelectedText(), "");
}

TEST(EditorEdits, SelectedTextStopsAtOneHundredCharacters)
{
    clsEditorBox doc;
    load(doc, std::string(101, 's'));
    doc.pSelect(0, 100);
    // Exactly 100 selected characters are still returned as text.
    EXPECT_EQ(doc.pGetSelectedText(), std::string(100, 's'));
    doc.pSelectAll();
    EXPECT_EQ(doc.pGetSelectedCharCnt(), 101);
    // At 101 characters the text comes back empty, though the count still says 101.
    EXPECT_EQ(doc.pGetSelectedText(), "");
    // Select all leaves the caret at the end, column 101.
    EXPECT_EQ(doc.pGetCaretColumn(), 101);
}

TEST(EditorEdits, StatusFollowsTheCaret)
{
    clsEditorBox doc;
    doc.pInit(0, "", "Untitled1.py", config());
    EditorStatus s = doc.pGetStatus();
    EXPECT_EQ(s.caretColumn, 0);
    EXPECT_EQ(s.caretLine, 0);
    EXPECT_EQ(s.lineCount, 1);
    EXPECT_EQ(doc.pGetCharCnt(), 0);
    // A new, empty document starts with a 20-byte buffer that is all gap.
    EXPECT_EQ(doc.pGetBfrSize(), 20);

    type(doc, "ab\rcdef\rg");
    doc.pSetCaretPtr(doc.pGetPosFromLineCol(1, 3));
    s = doc.pGetStatus();
    EXPECT_EQ(s.caretColumn, 3);
    EXPECT_EQ(s.caretLine, 1);
    EXPECT_EQ(s.lineCount, 3);
    EXPECT_EQ(doc.pGetContentExtents().longestLine, 4);
    EXPECT_EQ(doc.pGetLineLength(1), 4);
}

TEST(EditorEdits, CopiesTheTextWithoutTheGap)
{
    clsEditorBox doc;
    load(doc, "abcdef");
    doc.pSetCaretPtr(2);
    type(doc, "X");  // the gap now sits after "abX"
    ByteBuffer out;
    // The gap after "abX" is skipped, and the return value is the number of characters copied.
    EXPECT_EQ(doc.pGetBfrDataWoGap(out), 7);
    EXPECT_EQ(std::string(out.begin(), out.end()), "abXcdef");
    // A limit of 5 copies only the first five characters.
    EXPECT_EQ(doc.pGetBfrDataWoGap(out, 5), 5);
    EXPECT_EQ(std::string(out.begin(), out.end()), "abXcd");
    // A limit at or above the character count copies all 7.
    EXPECT_EQ(doc.pGetBfrDataWoGap(out, doc.pGetBfrSize()), 7);
}

// ---- view listener and diagnostics ----

struct Recorder : EditorViewListener {
    // Line ranges from each TextChanged call, in order, kept next to the matching shifts.
    std::vector<std::pair<std::int32_t, std::int32_t>> changes;
    std::vector<LineShift> shifts;
    std::vector<CaretChange> carets;
    int caretMoves = 0;
    int marks = 0;
    int detached = 0;
    // Stores the range and the shift separately so tests can check either one.
    void TextChanged(std::int32_t firstLine, std::int32_t lastLine, LineShift shift) override
    {
        changes.emplace_back(firstLine, lastLine);
        shifts.push_back(shift);
    }
    void CaretMoved(const CaretChange& change) override
    {
        ++caretMoves;
        carets.push_back(change);
    }
    void ErrorMarkChanged() override { ++marks; }
    void Detached() override { ++detached; }
};

TEST(EditorView, ListenerHearsTheChangedLines)
{
    using Range = std::pair<std::int32_t, std::int32_t>;
    clsEditorBox doc;
    Recorder rec;
    doc.pSetViewListener(&rec);
    load(doc, "l0\rl1\rl2\rl3");
    // The load tells of every line of the new text, 0 to 3.
    EXPECT_EQ(rec.changes.back(), Range(0, 3));

    doc.pSetCaretPtr(doc.pGetPosFromLineCol(1, 2));
    const int moves = rec.caretMoves;
    // pInit, the load and pSetCaretPtr each tell of one caret move.
    EXPECT_EQ(moves, 3);  // pInit, the load, the caret placement
    type(doc, "x");
    EXPECT_EQ(rec.changes.back(), Range(1, 1));
    type(doc, "\r");
    EXPECT_EQ(rec.changes.back(), Range(1, 4));  // lines below moved
    doc.BfrTextDelete(-1);
    // Backspace joins the lines again, so the range runs to the new last line, 3.
    EXPECT_EQ(rec.changes.back(), Range(1, 3));
    doc.pUndo();
    EXPECT_EQ(rec.changes.back(), Range(0, 4));
    // Two typed keys, the Backspace and the undo each told one caret move.
    EXPECT_EQ(rec.caretMoves, moves + 4);

    const std::size_t heard = rec.changes.size();
    // A zero-length delete and an insertion of only dropped bytes change nothing and tell nothing.
    doc.BfrTextDelete(0);  // nothing deleted: nothing to tell
    doc.pInsertText("\x01");
    EXPECT_EQ(rec.changes.size(), heard);

    // With the listener removed, later edits reach the recorder no more.
    doc.pSetViewListener(nullptr);
    type(doc, "y");
    EXPECT_EQ(rec.changes.size(), heard);
}

TEST(EditorView, OneTellingPerOperationOrBatchWithWhatMoved)
{
    Recorder rec;
    {
        clsEditorBox doc;
        load(doc, "one\rtwo\rthree");
        doc.pSetViewListener(&rec);
        EXPECT_EQ(rec.detached, 0);

        // A key and the edits it makes, batched by the caller: one text change, one caret call.
        {
            // Calls made while the batch lives are combined and told once when it is destroyed at
            // the closing brace. pNoteKey marks that combined caret change as made by a key.
            const clsEditorBox::ChangeBatch batch(doc);
            doc.pNoteKey();
            doc.pSetCaretPtr(doc.pGetPosFromLineCol(1, 0));
            type(doc, "ab");
            doc.pCaretLeft();
        }
        ASSERT_EQ(rec.changes.size(), 1u);
        EXPECT_EQ(rec.changes[0], std::make_pair(1, 1));
        EXPECT_EQ(rec.shifts[0], LineShift::None);
        ASSERT_EQ(rec.carets.size(), 1u);
        // Moves made inside the batch show up as one change marked both keyed and moved.
        EXPECT_TRUE(rec.carets[0].keyed && rec.carets[0].moved);

        // A selection alone: no text, the caret stays.
        doc.pSelect(doc.pGetPosFromLineCol(0, 0), doc.pGetCaretPtr());
        doc.pSelect(doc.pGetPosFromLineCol(0, 1), doc.pGetCaretPtr());
        EXPECT_EQ(rec.changes.size(), 1u);
        ASSERT_EQ(rec.carets.size(), 3u);
        EXPECT_TRUE(rec.carets[2].selectionChanged);
        EXPECT_FALSE(rec.carets[2].moved || rec.carets[2].keyed);

        // A load replaces the text; the mark is told apart and stays through it.
        doc.pSetErrorMark(1);
        // Setting the same mark again tells nothing new, so marks stays 1.
        doc.pSetErrorMark(1);
        EXPECT_EQ(rec.marks, 1);
        load(doc, "x\ry");
        EXPECT_EQ(rec.shifts.back(), LineShift::Replaced);
        EXPECT_EQ(doc.pGetErrorLine(), 1);
    }
    // The document's destructor tells the listener it is detached.
    EXPECT_EQ(rec.detached, 1) << "a document that goes tells its view";
}

TEST(EditorView, DumpShowsTheGapWhereTheLastEditWas)
{
    clsEditorBox doc;
    // "abc" loads into a 4-byte buffer; inserting at the front grows it to 14, which is 4
    // characters plus a 10-byte gap.
    load(doc, "abc");
    std::vector<std::string> sent;
    doc.pSetDiagSink([&](const std::string& text) { sent.push_back(text); });
    doc.pSetCaretPtr(0);
    type(doc, "X");

    // The dump lists the counters, then two index rows (tens and units), the bytes with gap bytes
    // as underscores, and a caret row with "^" under position 1.
    const std::string dump = doc.pGetDiagDump();
    EXPECT_EQ(dump,
              "\r\n"
              " UBound+1=14  BfrSize:14  CharCnt:04\r\n"
              " CaretPtr:01  GapPtr:01  PstGapPtr:11  LineLen:3\r\n"
              " SlctStartPtr:00  SlctEndPtr:00  SlctLen:00\r\n"
              "00000000001111\r\n"
              "01234567890123\r\n"
              "X__________abc\r\n"
              " ^             \r\n");
    ASSERT_EQ(sent.size(), 1u);
    // rfind(prefix, 0) == 0 is a starts-with test: the sink got exactly one message, sent by the
    // insertion.
    EXPECT_EQ(sent[0].rfind("BfrTextInsert() ByteShift=-3 \r\n", 0), 0u);

    // Positions 1 and 3 select "ab", which lies on both sides of the gap.
    doc.pSelect(doc.pGetPosFromLineCol(0, 1), doc.pGetPosFromLineCol(0, 3));  // "ab", across the gap
    // Markers hold one byte per buffer byte; setting index 12 should print "m" at column 12 and
    // "." elsewhere.
    const std::vector<unsigned char> markers(14, 0);
    std::vector<unsigned char> marked = markers;
    marked[12] = 1;
    const std::string withMarkers = doc.pGetDiagDump(marked);
    EXPECT_NE(withMarkers.find(" MarkerBfrSize=14\r\n"), std::string::npos);
    // The caret row shows dashes over the selected "ab" with "^" at the caret, followed by the
    // marker row.
    EXPECT_NE(withMarkers.find("X__________abc\r\n"
                               "           --^ \r\n"
                               "............m.\r\n\r\n"),
              std::string::npos);
}

// ---- a random session against a plain model ----

// Typing, deleting, moving and undoing in random order, compared after every step with a string
// and a history of at most fifty earlier states.
TEST(EditorEdits, RandomSessionMatchesAPlainModel)
{
    // A fixed seed makes every run take the same 3000 steps.
    std::mt19937 rng(4242);
    clsEditorBox doc;
    // The model expects every insertion to go in whole, so the line length never refuses one here.
    doc.pInit(0, "", "Untitled1.py", config(4, 0));
    std::string model;
    std::size_t caret = 0;
    std::vector<std::pair<std::string, std::size_t>> history;
    // Keeps at most 50 past states, dropping the oldest, to match the depth of the undo ring.
    const auto remember = [&] {
        history.emplace_back(model, caret);
        if (history.size() > 50) history.erase(history.begin());
    };
    for (int step = 0; step < 3000; ++step) {
        const int op = static_cast<int>(rng() % 12);
        if (op < 4) {
            std::string text;
            // Two to five keys are drawn from a, b, space, CR, tab and 0x02.
            for (std::size_t i = rng() % 5 + 1; i > 0; --i) text.push_back("ab \r\t\x02"[rng() % 6]);
            std::string expect;
            // In the model a tab becomes four spaces and 0x02 is dropped, which is what
            // pInsertText should insert.
            for (const char c : text) expect += c == '\t' ? std::string("    ") : c == '\x02' ? "" : std::string(1, c);
            const std::int32_t got = doc.pInsertText(text);
            ASSERT_EQ(got, static_cast<std::int32_t>(expect.size()));
            if (got > 0) {
                remember();
                model.insert(caret, expect);
                caret += expect.size();
            }
        } else if (op < 6) {
            // n runs from -3 to 3: negative is Backspace, positive is Delete, and 0 deletes
            // nothing.
            const auto n = static_cast<std::int32_t>(rng() % 7) - 3;
            const std::size_t room = n < 0 ? caret : model.size() - caret;
            // The delete is clamped to the characters actually before or after the caret.
            const std::size_t want = std::min<std::size_t>(static_cast<std::size_t>(n < 0 ? -n : n), room);
            ASSERT_EQ(doc.BfrTextDelete(n), static_cast<std::int32_t>(want));
            if (want > 0) {
                remember();
                if (n < 0) caret -= want;
                // For Backspace the caret moves back first, so the same erase covers both
                // directions.
                model.erase(caret, want);
            }
        } else if (op < 8) {
            const bool left = op == 6;
            // Caret steps record no history, since undo brings back states after edits only.
            const bool moves = left ? caret > 0 : caret < model.size();
            ASSERT_EQ(left ? doc.pCaretLeft() : doc.pCaretRight(), moves ? 1 : 0);
            if (moves) caret += left ? -1 : 1;
        } else if (op < 10) {
            // Lines and columns up to 7 often fall past the text, which tests the clamping of
            // pGetPosFromLineCol.
            const auto line = static_cast<std::int32_t>(rng() % 8);
            const auto col = static_cast<std::int32_t>(rng() % 8);
            doc.pSetCaretPtr(doc.pGetPosFromLineCol(line, col));
            std::size_t lineStart = 0;
            std::int32_t l = 0;
            for (; l < line; ++l) {
                const auto cr = model.find('\r', lineStart);
                if (cr == std::string::npos) break;
                lineStart = cr + 1;
            }
            // A line past the last puts the caret at the end of the text.
            if (l < line) {
                caret = model.size();
            } else {
                const auto cr = model.find('\r', lineStart);
                const std::size_t lineEnd = cr == std::string::npos ? model.size() : cr;
                caret = std::min(lineStart + static_cast<std::size_t>(col), lineEnd);
            }
        } else {
            // Undo succeeds exactly when the model has a state to go back to.
            ASSERT_EQ(doc.pUndo(), history.empty() ? 0 : 1);
            if (!history.empty()) {
                std::tie(model, caret) = history.back();
                history.pop_back();
            }
        }
        ASSERT_EQ(doc.pGetText(), model) << "step " << step;
        const std::string before = model.substr(0, caret);
        const auto lastCr = before.rfind('\r');
        ASSERT_EQ(doc.pGetCaretLine(), static_cast<std::int32_t>(std::count(before.begin(), before.end(), '\r')));
        // The column is the count of characters since the last CR before the caret, or since the
        // start.
        ASSERT_EQ(doc.pGetCaretColumn(), static_cast<std::int32_t>(lastCr == std::string::npos ? caret : caret - lastCr - 1));
        ASSERT_EQ(doc.pGetContentExtents().lineCount, static_cast<std::int32_t>(std::count(model.begin(), model.end(), '\r')) + 1);
        const std::int32_t caretPtr = doc.pGetCaretPtr();
        // The caret may sit at GapPtr or past PstGapPtr, but never inside the gap.
        ASSERT_TRUE(caretPtr <= doc.pGetGapPtr() || caretPtr > doc.pGetPstGapPtr())
            << "caret " << caretPtr << " inside the gap " << doc.pGetGapPtr() << ".." << doc.pGetPstGapPtr();
    }
}

}  // namespace
}  // namespace pennix
