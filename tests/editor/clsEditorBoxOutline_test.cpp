/*
 * Checks the outline rows clsEditorBox builds from a Python text, each a line number, a kind and a
 * name, with classes before functions in the expected rows. Cases() pairs texts with their
 * expected rows; one test loads each text and compares the rows with the gap at each position, or
 * at a sample of positions in long texts. The other tests check reads outside the table and
 * OutlineEntryLine, which reads a row's line number back.
 */
#include "editor/clsEditorBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pennix {
namespace {

// pGetOutlineItemNum is called first because, as a test below shows, rows read before it are
// empty.
std::vector<std::string> Rows(clsEditorBox& doc)
{
    std::vector<std::string> rows;
    const std::int32_t n = doc.pGetOutlineItemNum();
    for (std::int32_t i = 0; i < n; ++i) rows.push_back(doc.pGetOutlineItem(i));
    return rows;
}

std::string Lines(int count, const std::string& line)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += line;
    return text;
}

struct OutlineCase {
    const char* what;
    std::string text;
    std::vector<std::string> rows;
};

std::vector<OutlineCase> Cases()
{
    // The first 48 functions fill the rows left beside the two classes, 50 in all; numbers below
    // 10 get "000" and the rest "00", so each has four digits.
    std::vector<std::string> sixty;
    for (int i = 1; i <= 48; ++i) sixty.push_back((i < 10 ? "000" : "00") + std::to_string(i) + "  Function f" + std::to_string(i) + "()");
    std::string sixtyText;
    for (int i = 1; i <= 60; ++i) sixtyText += "def f" + std::to_string(i) + "():\n";
    sixtyText += "class A:\nclass B:\n";
    sixty.insert(sixty.begin(), {"0061  Class    A", "0062  Class    B"});
    const std::string longName(120, 'n');
    return {
        {"classes first, four-digit lines",
         "def early(x):\n\nclass Shape:\n" + Lines(8, "    pass\n") + "    def area(self, r):\n        return 0\n",
         {"0003  Class    Shape", "0001  Function early(x)", "0012  Function area(self, r)"}},
        {"colon on the next line: the line end shows as a blank, the colon's line counts",
         "def f(x)\n    pass:\n", {"0002  Function f(x)     pass"}},
        {"inside a comment and inside a longer word", "# a class of shapes: circles\nsubclass Foo:\nundef g():\n",
         {"0001  Class    of shapes", "0002  Class    Foo", "0003  Function g()"}},
        {"sixty functions and two classes give fifty rows, classes first", sixtyText, sixty},
        {"no class or def", "print('hello')\nx = 1\n", {}},
        {"empty text", "", {}},
        {"a name open at the end is kept as read", "x = 1\nclass Foo", {"0002  Class    Foo"}},
        {"a keyword with nothing after it adds nothing", "class ", {}},
        {"a colon straight after the keyword is skipped", "class :Foo:", {"0001  Class    Foo"}},
        {"a mismatch restarts on the same character", "ddef a:\nclassclass B:\n",
         {"0002  Class    B", "0001  Function a"}},
        {"names stop at 100 characters", "def " + longName + ":\n", {"0001  Function " + std::string(100, 'n')}},
        {"more than 9999 lines written in full", Lines(12344, "\n") + "def last():\n", {"12345  Function last()"}},
    };
}

// Every case gives the same rows with the gap at every text position (moved there by typing a
// character and taking it back).
TEST(EditorOutline, RowsDoNotDependOnTheGap)
{
    for (const OutlineCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        clsEditorBox doc;
        doc.pInit(0, "", "Untitled1.py", EditorConfig{4, 200, 400});
        ASSERT_GE(doc.pFileOpenSample(c.text, "Untitled1.py"), 0);
        const std::string text = doc.pGetText();
        EXPECT_EQ(Rows(doc), c.rows) << "as loaded";
        // Long texts: a sample of places keeps the table quick.
        const std::int32_t n = static_cast<std::int32_t>(text.size());
        // Texts over 400 characters step by a 97th of their length, trying about a hundred gap
        // positions; shorter texts try every position.
        const std::int32_t stride = n > 400 ? n / 97 : 1;
        for (std::int32_t pos = 0; pos <= n; pos += stride) {
            doc.pSetCaretPtr(doc.pGetGapPtr() <= pos ? pos + (doc.pGetPstGapPtr() - doc.pGetGapPtr()) : pos);
            // Typing and deleting one character leaves the text unchanged and the gap at pos,
            // which the next two asserts check before the rows are compared.
            ASSERT_EQ(doc.pInsertText("x"), 1);
            ASSERT_EQ(doc.BfrTextDelete(-1), 1);
            ASSERT_EQ(doc.pGetText(), text);
            ASSERT_EQ(doc.pGetGapPtr(), pos);
            EXPECT_EQ(Rows(doc), c.rows) << "gap at " << pos;
        }
    }
}

TEST(EditorOutline, ItemsOutsideTheTableAreEmpty)
{
    clsEditorBox doc;
    doc.pInit(0, "", "Untitled1.py", EditorConfig{4, 200, 400});
    ASSERT_GE(doc.pFileOpenSample("class A:\n", "Untitled1.py"), 0);
    // Reading before pGetOutlineItemNum has run gives an empty row.
    EXPECT_EQ(doc.pGetOutlineItem(0), "") << "nothing before the first scan";
    ASSERT_EQ(doc.pGetOutlineItemNum(), 1);
    // Indexes below 0 or at the row count give an empty string.
    EXPECT_EQ(doc.pGetOutlineItem(-1), "");
    EXPECT_EQ(doc.pGetOutlineItem(1), "");
    EXPECT_EQ(doc.pGetOutlineItem(0), "0001  Class    A");
}

TEST(EditorOutline, RowLineIsTheNumberBeforeTheFirstSpace)
{
    // A leading space, an empty row or a non-digit before the first space gives -1; a row with no
    // space is read as a whole number.
    const std::vector<std::pair<std::string, std::int32_t>> cases = {
        {"0012  Function area(self, r)", 12}, {"12345  Function last()", 12345}, {"0003", 3},
        {" 0003  Class    A", -1},            {"", -1},                           {"12a4  x", -1},
    };
    for (const auto& [row, line] : cases) EXPECT_EQ(OutlineEntryLine(row), line) << row;
}

}  // namespace
}  // namespace pennix
