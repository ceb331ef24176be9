// The document keeps its colour array edit by edit; it must always equal a fresh full pass.
#include "editor/clsEditorBox.h"
#include "language/modEditorSyntaxColor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace pennix {
namespace {

std::string dumpOf(const clsEditorBox& doc)
{
    const auto size = static_cast<std::size_t>(doc.pGetBfrSize());
    return SyntaxColorDiag({doc.pGetTextBfr(), size}, {doc.pGetColorBfr(), size}, doc.pGetBfrSize());
}

// Compares the document's colours and extents with a full pass over its buffer.
::testing::AssertionResult matchesFullPass(const clsEditorBox& doc)
{
    const auto size = static_cast<std::size_t>(doc.pGetBfrSize());
    std::vector<unsigned char> fresh;
    SyntaxExtents pass;
    pEditorSyntaxColor_ColorBfr({doc.pGetTextBfr(), size}, doc.pGetBfrSize(), doc.pGetCharCnt(), fresh, &pass);
    if (fresh.size() != size || std::memcmp(fresh.data(), doc.pGetColorBfr(), size) != 0)
        return ::testing::AssertionFailure() << "kept:\n"
                                             << dumpOf(doc) << "\nfull pass:\n"
                                             << SyntaxColorDiag({doc.pGetTextBfr(), size}, fresh, doc.pGetBfrSize());
    const SyntaxExtents full = doc.pGetCharCnt() > 0 ? pass : SyntaxExtents{};
    const ContentExtents kept = doc.pGetContentExtents();
    if (kept.lineCount != full.lineCount || kept.longestLine != full.longestLine)
        return ::testing::AssertionFailure() << "extents kept " << kept.lineCount << "/" << kept.longestLine
                                             << ", full pass " << full.lineCount << "/" << full.longestLine;
    return ::testing::AssertionSuccess();
}

// Fragments that open and close every kind of token, and split them across lines.
const char* const kFragments[] = {
    "def ", "print(", "x", " = ", "-5", "'", "\"", "#", "//", "\r", "\r\r", " ", "  \r", "(", ")]}", "[", "1.5",
    "True", "import os\r", "while x <= 10:\r    x += 1\r", "s = 'it\\'s'", "# note\r", "a // b", "\t", "+",
    "=", "@", ",", "return None # x\r", "print", "pri", "nt", "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",  // longer than a word is kept
};

std::string randomText(std::mt19937& rng, int pieces)
{
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kFragments) - 1);
    std::string s;
    for (int i = 0; i < pieces; ++i) s += kFragments[pick(rng)];
    return s;
}

TEST(DocumentColors, IncrementalColoursEqualAFullPassAfterEveryEdit)
{
    std::mt19937 rng(20260512);
    EditorConfig config;
    config.LineLenLimit = 0;  // no refused keystrokes: every step edits
    clsEditorBox doc;
    doc.pInit(0, "", "Untitled1", config);
    ASSERT_TRUE(matchesFullPass(doc));

    int inserts = 0, deletes = 0, undos = 0, loads = 0;
    std::size_t marked = 0;
    for (int step = 0; step < 3000; ++step) {
        const int kind = std::uniform_int_distribution<int>(0, 99)(rng);
        // The caret anywhere in the buffer moves the gap there at the next edit.
        doc.pSetCaretPtr(std::uniform_int_distribution<std::int32_t>(0, doc.pGetBfrSize())(rng));
        if (kind < 50) {
            inserts += doc.pInsertText(randomText(rng, std::uniform_int_distribution<int>(1, 3)(rng))) > 0;
        } else if (kind < 75) {
            deletes += doc.BfrTextDelete(std::uniform_int_distribution<std::int32_t>(-12, 12)(rng)) > 0;
        } else if (kind < 83) {
            const std::int32_t a = std::uniform_int_distribution<std::int32_t>(0, doc.pGetBfrSize())(rng);
            doc.pSelect(a, doc.pGetCaretPtr());
            deletes += doc.pDeleteSelection() > 0;
        } else if (kind < 97) {
            undos += doc.pUndo();
        } else if (kind < 99) {
            loads += doc.pFileOpenSample(randomText(rng, 60), "sample.py") >= 0;
        } else {
            loads += doc.pFileOpenSample("", "empty.py") >= 0;
        }
        ASSERT_TRUE(matchesFullPass(doc)) << "step " << step << " kind " << kind;
        for (std::int32_t i = 0; i < doc.pGetBfrSize(); ++i) marked += doc.pGetColorBfr()[i] != 0;
    }
    // The run really edited, undid and loaded, and the texts carried colours.
    EXPECT_GT(inserts, 500);
    EXPECT_GT(deletes, 300);
    EXPECT_GT(undos, 100);
    EXPECT_GT(loads, 20);
    EXPECT_GT(marked, 10000u);
}

TEST(DocumentColors, EditsRecolourTheTouchedLines)
{
    clsEditorBox doc;
    doc.pInit(0, "", "a.py", EditorConfig{});
    ASSERT_EQ(doc.pFileOpenSample("de x\rprint\r", "a.py"), 11);
    const unsigned char* colors = doc.pGetColorBfr();
    EXPECT_EQ(colors[1], 1);  // "de" Normal

    // Typing the "f" of "def" makes the word a keyword; the next line keeps its colour although
    // the gap now sits before it.
    doc.pSetCaretPtr(2);
    ASSERT_EQ(doc.pInsertText("f"), 1);
    colors = doc.pGetColorBfr();
    EXPECT_EQ(colors[2], 2);
    EXPECT_TRUE(matchesFullPass(doc));

    // A line end typed inside "print" splits it into two Normal words.
    const std::int32_t inPrint = doc.pGetPosFromLineCol(1, 3);
    doc.pSetCaretPtr(inPrint);
    ASSERT_EQ(doc.pInsertText("\r"), 1);
    EXPECT_EQ(doc.pGetContentExtents().lineCount, 4);
    EXPECT_TRUE(matchesFullPass(doc));

    // Joining it again with Backspace brings the Function colour back; Undo puts the split back.
    ASSERT_EQ(doc.BfrTextDelete(-1), 1);
    const std::int32_t printEnd = doc.pGetPosFromLineCol(1, 4);
    EXPECT_EQ(doc.pGetColorBfr()[printEnd], 3);
    EXPECT_TRUE(matchesFullPass(doc));
    ASSERT_EQ(doc.pUndo(), 1);
    EXPECT_EQ(doc.pGetContentExtents().lineCount, 4);
    EXPECT_TRUE(matchesFullPass(doc));
}

}  // namespace
}  // namespace pennix
