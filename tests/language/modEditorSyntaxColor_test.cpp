#include "language/modEditorSyntaxColor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pennix {
namespace {

std::vector<unsigned char> bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::int32_t nonZero(const std::vector<unsigned char>& b)
{
    std::int32_t n = 0;
    for (const unsigned char c : b) n += c != 0;
    return n;
}

// The colour row of the diagnostic dump for a whole buffer ("." for no mark, else the code),
// lines not split: one character per buffer byte.
std::string colourRow(const std::string& text, SyntaxExtents* extents = nullptr)
{
    const auto b = bytes(text);
    std::vector<unsigned char> colors;
    pEditorSyntaxColor_ColorBfr(b, static_cast<std::int32_t>(b.size()), nonZero(b), colors, extents);
    std::string row;
    for (const unsigned char k : colors) row.push_back(k == 0 ? '.' : static_cast<char>('0' + k));
    return row;
}

struct TokenCase {
    const char* text;
    const char* row;  // 1 Normal, 2 Keyword, 3 Function, 4 Comment, 5 String, 6 Operator, 7 Bracket, 8 Number
};

TEST(SyntaxColor, TokenExamples)
{
    pEditorSyntaxColor_Init();
    const std::string longWord(33, 'a');
    const TokenCase cases[] = {
        {"def f(x):", "..2.17176"},         // the colon after a closing bracket is an operator
        {"define de def", ".....1..1...2"},  // whole words only
        {"print prints pri", "....3......1...1"},
        {"True true None", "...2....1....2"},  // capitals count
        {"print(x)", "....3717"},           // the bracket ends the word
        {"x=1 x+1", "..1...1"},             // operators and digits do not end a word
        {"x = 1", "1.6.8"},
        {"x = -5", "1.6..8"},               // signed number is one token
        {"x =-5", "1.6.8"},                 // "=" gives way to the sign
        {"5-3", "8.8"},
        {"a // b", "1....4"},
        {"a / b", "1.6.1"},
        {"a <= b", "1..6.1"},               // adjacent operators form one token
        {"s = 'it\\'s'", "1.6.....5.1"},    // no escapes: the second apostrophe closes
        {"'abc\rx", "...5.1"},              // an unclosed string stops at its line end
        {"\"it's\"", ".....5"},             // a double quote is closed by a double quote only
        {"'''", ".55"},                     // triple quotes are short strings
        {"))", ".7"},
        {"([{", "..7"},
        {"1.5.3", "....8"},
        {"3.14", "...8"},
        {"@dec, x", "....1.1"},             // comma and at sign are letters
        {"# c\rprint", "..4.....3"},       // last token closed without a final line end
        {"x # y", "1...4"},
        {"x \r", "11."},                    // a space before a line end is Normal
        {"a  b", "1..1"},                   // other spaces carry no mark
        {"", ""},
        {"\r\r", ".."},
        // Bad input: bytes of 128 and above and control codes open nothing.
        {"\x80" "abc", "...1"},
        {"\x01\x7f" "1", "..8"},
        {"a\x01" "b", "..1"},               // inside a word a control code is just kept
        {"\xff(", ".7"},
    };
    for (const TokenCase& c : cases) EXPECT_EQ(colourRow(c.text), c.row) << "text: " << c.text;

    // Words of more than 32 characters are Normal.
    EXPECT_EQ(colourRow(longWord), std::string(32, '.') + "1");
    EXPECT_EQ(colourRow("print" + std::string(28, 'x')), std::string(32, '.') + "1");
}

TEST(SyntaxColor, GapBytesAreSkippedForTokensAndLookahead)
{
    // "de" gap "f x": the gap splits no word; "f" sees the space after the gap as its lookahead.
    const std::vector<unsigned char> b = {'d', 'e', 0, 0, 'f', ' ', 'x', 0};
    std::vector<unsigned char> colors(3, 9);  // resized and cleared by the pass
    EXPECT_EQ(pEditorSyntaxColor_ColorBfr(b, 8, 5, colors), 5);
    EXPECT_EQ(colors, (std::vector<unsigned char>{0, 0, 0, 0, 2, 0, 1, 0}));
}

struct ExtentsCase {
    const char* text;
    std::int32_t lines;
    std::int32_t longest;
};

TEST(SyntaxColor, Extents)
{
    const ExtentsCase cases[] = {
        {"ab\rcdef", 2, 4},
        {"abc\r", 2, 3},
        {"abcde\rx\r", 3, 5},
        {"\r", 2, 0},
    };
    for (const ExtentsCase& c : cases) {
        SyntaxExtents e{-1, -1};
        colourRow(c.text, &e);
        EXPECT_EQ(e.lineCount, c.lines) << c.text;
        EXPECT_EQ(e.longestLine, c.longest) << c.text;
    }

    // An empty document: only gap bytes, an all-zero array, 1 line of 0.
    std::vector<unsigned char> colors(4, 7);
    const std::vector<unsigned char> gap(20, 0);
    SyntaxExtents empty{-1, -1};
    EXPECT_EQ(pEditorSyntaxColor_ColorBfr(gap, 20, 0, colors, &empty), 0);
    EXPECT_EQ(colors, std::vector<unsigned char>(20, 0));
    EXPECT_EQ(empty.lineCount, 1);
    EXPECT_EQ(empty.longestLine, 0);
}

TEST(SyntaxColor, SizesThatDisagreeWithTheBufferNeverReadPastIt)
{
    const auto b = bytes("abc def\rxy");
    std::vector<unsigned char> colors;

    // A character count short of the text: the text ends there, its last character closes.
    SyntaxExtents e;
    EXPECT_EQ(pEditorSyntaxColor_ColorBfr(b, 10, 3, colors, &e), 3);
    EXPECT_EQ(colors, (std::vector<unsigned char>{0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(e.lineCount, 1);
    EXPECT_EQ(e.longestLine, 3);

    // A count beyond the text: the last byte still gets lookahead CR.
    EXPECT_EQ(pEditorSyntaxColor_ColorBfr(b, 10, 1000, colors), 10);
    EXPECT_EQ(colors.back(), 1);

    // A size beyond the bytes given: the array takes the size, only the bytes are read (ASan
    // would report a read past them).
    const std::vector<unsigned char> shortBfr = {'i', 'f'};
    EXPECT_EQ(pEditorSyntaxColor_ColorBfr(shortBfr, 50, 50, colors), 2);
    ASSERT_EQ(colors.size(), 50u);
    EXPECT_EQ(colors[1], 2);

    // Size 0 or below does nothing, the array and the extents stay.
    colors.assign(3, 5);
    EXPECT_EQ(pEditorSyntaxColor_ColorBfr(b, 0, 10, colors, &e), 0);
    EXPECT_EQ(pEditorSyntaxColor_ColorBfr(b, -4, 10, colors, &e), 0);
    EXPECT_EQ(colors, std::vector<unsigned char>(3, 5));
    EXPECT_EQ(e.lineCount, 1);
    EXPECT_EQ(e.longestLine, 3);
}

TEST(SyntaxColor, LongWordsAndLinesStayLinear)
{
    // Two million characters of one word, one string and one comment: the pass finishes at
    // once (a quadratic walk would not), and each token is closed at its end.
    const std::string big = std::string(2'000'000, 'w') + "\r'" + std::string(2'000'000, 's') + "\r#"
                            + std::string(2'000'000, 'c');
    const auto b = bytes(big);
    std::vector<unsigned char> colors;
    SyntaxExtents e;
    ASSERT_EQ(pEditorSyntaxColor_ColorBfr(b, static_cast<std::int32_t>(b.size()), nonZero(b), colors, &e),
              static_cast<std::int32_t>(b.size()));
    EXPECT_EQ(colors[1'999'999], 1);
    EXPECT_EQ(colors[4'000'001], 5);
    EXPECT_EQ(colors.back(), 4);
    EXPECT_EQ(e.lineCount, 3);
    EXPECT_EQ(e.longestLine, 2'000'001);
}

TEST(SyntaxColor, ColorLinesMatchesTheFullPassOnThatRange)
{
    const auto b = bytes("x = 1\rdef f(y):\r    return 'y' # done\r");
    std::vector<unsigned char> full;
    pEditorSyntaxColor_ColorBfr(b, static_cast<std::int32_t>(b.size()), nonZero(b), full);
    const std::int32_t line2 = 6;
    const std::int32_t line3 = 16;
    std::vector<unsigned char> part(b.size(), 9);
    EXPECT_EQ(pEditorSyntaxColor_ColorLines(b, part, line2, line3), line3 - line2);
    EXPECT_TRUE(std::equal(full.begin() + line2, full.begin() + line3, part.begin() + line2));
    EXPECT_EQ(part[line2 - 1], 9);  // outside the range untouched
    EXPECT_EQ(part[line3], 9);
    // A range past the arrays is clamped.
    EXPECT_EQ(pEditorSyntaxColor_ColorLines(b, part, line3, 1 << 30), static_cast<std::int32_t>(b.size()) - line3);
    EXPECT_EQ(pEditorSyntaxColor_ColorLines(b, part, -5, 0), 0);
}

TEST(SyntaxColor, DiagnosticDump)
{
    const std::string legend =
        "SyntaxColorDiag()\r\n 1=Norm 2=Keyword 3=Func 4=Comment 5=Str 6=Op 7=Enclosure 8=Num 9=Selected";
    const std::vector<unsigned char> b = {'i', 'f', '\r', 'x', 0, '\n', '('};
    const std::vector<unsigned char> k = {0, 2, 0, 1, 0, 12, 7};
    EXPECT_EQ(SyntaxColorDiag(b, k, 7), legend + "\r\nif|\r\n.2.\r\n" + "\r\nx_L(\r\n1.!7\r\n");
    EXPECT_EQ(SyntaxColorDiag(b, k, 3), legend + "\r\nif|\r\n.2.\r\n");  // no empty last pair
    EXPECT_EQ(SyntaxColorDiag(b, k, 8), legend + "\r\nERROR: TextBfr() Size\r\n");
    EXPECT_EQ(SyntaxColorDiag(b, {k.data(), 4}, 7), legend + "\r\nERROR: Color() Size\r\n");
    EXPECT_EQ(SyntaxColorDiag(b, k, -1), legend);
}

TEST(SyntaxColor, CharClassTable)
{
    EXPECT_EQ(pEditorSyntaxColor_CharClass('_'), CharClass::Letter);
    EXPECT_EQ(pEditorSyntaxColor_CharClass('\\'), CharClass::Letter);
    EXPECT_EQ(pEditorSyntaxColor_CharClass('.'), CharClass::Digit);
    EXPECT_EQ(pEditorSyntaxColor_CharClass('`'), CharClass::Operator);
    EXPECT_EQ(pEditorSyntaxColor_CharClass('}'), CharClass::Bracket);
    EXPECT_EQ(pEditorSyntaxColor_CharClass(' '), CharClass::None);
    EXPECT_EQ(pEditorSyntaxColor_CharClass(127), CharClass::None);
    EXPECT_EQ(pEditorSyntaxColor_CharClass(128 + '('), CharClass::None);  // indexed unsigned, not wrapped
}

}  // namespace
}  // namespace pennix
