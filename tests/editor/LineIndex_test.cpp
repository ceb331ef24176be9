#include "editor/LineIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace pennix {
namespace {

std::span<const unsigned char> bytes(const std::string& s)
{
    return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

// Line of every position, column of every position, every line's start and length, worked out
// the slow way.
struct Expected {
    std::vector<std::int32_t> lineOf, columnOf, starts, lengths;
    std::int32_t longest = 0;
};

Expected slowly(const std::string& text)
{
    Expected e;
    std::int32_t line = 0, column = 0;
    e.starts.push_back(0);
    for (std::size_t i = 0; i <= text.size(); ++i) {
        e.lineOf.push_back(line);
        e.columnOf.push_back(column);
        if (i == text.size()) break;
        if (text[i] == '\r') {
            e.lengths.push_back(column);
            ++line;
            column = 0;
            e.starts.push_back(static_cast<std::int32_t>(i) + 1);
        } else {
            ++column;
        }
    }
    e.lengths.push_back(column);
    for (const std::int32_t l : e.lengths) e.longest = std::max(e.longest, l);
    return e;
}

void expectMatches(const LineIndex& index, const std::string& text)
{
    const Expected e = slowly(text);
    ASSERT_EQ(index.TextLength(), static_cast<std::int32_t>(text.size()));
    ASSERT_EQ(index.LineCount(), static_cast<std::int32_t>(e.starts.size()));
    ASSERT_EQ(index.LongestLine(), e.longest);
    for (std::int32_t l = 0; l < index.LineCount(); ++l) {
        ASSERT_EQ(index.LineStart(l), e.starts[static_cast<std::size_t>(l)]) << "line " << l;
        ASSERT_EQ(index.LineLength(l), e.lengths[static_cast<std::size_t>(l)]) << "line " << l;
    }
    for (std::int32_t p = 0; p <= index.TextLength(); ++p) {
        ASSERT_EQ(index.LineOf(p), e.lineOf[static_cast<std::size_t>(p)]) << "position " << p;
        ASSERT_EQ(index.ColumnOf(p), e.columnOf[static_cast<std::size_t>(p)]) << "position " << p;
    }
}

TEST(LineIndex, CountsLinesColumnsAndTheLongestLine)
{
    const std::string texts[] = {
        "", "a", "\r", "\r\r", "ab\rcde\r", "x\r\ry", "longest last\rab", std::string(1500, 'w') + "\rshort",
    };
    for (const std::string& t : texts) {
        SCOPED_TRACE("text of " + std::to_string(t.size()) + " characters");
        LineIndex index;
        index.Rebuild(bytes(t));
        expectMatches(index, t);
        // The same text handed over in two parts, as a gap buffer holds it.
        const std::size_t cut = t.size() / 2;
        LineIndex split;
        split.Rebuild(bytes(t).subspan(0, cut), bytes(t).subspan(cut));
        expectMatches(split, t);
    }
}

TEST(LineIndex, PositionOfClampsToTheLineAndTheText)
{
    LineIndex index;
    index.Rebuild(bytes("abc\rde\r\rfghij"));
    struct Case {
        std::int32_t line, column, position;
    };
    const Case cases[] = {
        {0, 0, 0}, {0, 2, 2}, {0, 3, 3}, {0, 50, 3},  // past the end: before the line end
        {1, 1, 5}, {1, 9, 6}, {2, 0, 7}, {2, 4, 7},   // an empty line
        {3, 5, 13}, {3, 99, 13}, {4, 0, 13}, {99, 2, 13},  // past the last line: the end of the text
        {-1, 1, 1}, {1, -4, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(index.PositionOf(c.line, c.column), c.position) << c.line << "," << c.column;
    EXPECT_EQ(index.LineStart(-1), -1);
    EXPECT_EQ(index.LineStart(4), -1);
    EXPECT_EQ(index.LineLength(4), -1);
    EXPECT_EQ(index.LineOf(-3), 0);
    EXPECT_EQ(index.LineOf(500), 3);
}

// Kept edit by edit, the index must answer exactly as one built afresh; lines over 1024
// characters take the other half of the length histogram.
TEST(LineIndex, IncrementalEditsMatchARebuild)
{
    std::mt19937 rng(77);
    LineIndex index;
    std::string model;
    for (int step = 0; step < 1500; ++step) {
        const auto pos = static_cast<std::int32_t>(rng() % (model.size() + 1));
        // Inserts outweigh deletions until the text is a few thousand characters long.
        if (model.empty() || (model.size() < 6000 ? rng() % 3 != 0 : rng() % 2 == 0)) {
            std::string text;
            const std::size_t n = rng() % 10 == 0 ? 700 + rng() % 900 : 1 + rng() % 6;
            for (std::size_t i = 0; i < n; ++i) text.push_back(rng() % 5 == 0 && n < 10 ? '\r' : 'a');
            ASSERT_TRUE(index.Inserted(pos, bytes(text)));
            model.insert(static_cast<std::size_t>(pos), text);
        } else {
            const auto count = static_cast<std::int32_t>(
                std::min<std::size_t>(rng() % (rng() % 6 == 0 ? 2000 : 8), model.size() - static_cast<std::size_t>(pos)));
            ASSERT_TRUE(index.Deleted(pos, count));
            model.erase(static_cast<std::size_t>(pos), static_cast<std::size_t>(count));
        }
        if (step % 100 == 0) {
            expectMatches(index, model);
        } else {
            std::int32_t lines = 1, longest = 0, length = 0;
            for (const char c : model) {
                if (c == '\r') {
                    ++lines;
                    length = 0;
                } else {
                    longest = std::max(longest, ++length);
                }
            }
            ASSERT_EQ(index.LineCount(), lines) << "step " << step;
            ASSERT_EQ(index.LongestLine(), longest) << "step " << step;
        }
    }
    expectMatches(index, model);
}

// Typing keeps the shift of later lines pending; runs of keystrokes that wander forward, back a
// little and far away must read exactly as a rebuilt index after every single key.
TEST(LineIndex, TypingRunsAnywhereMatchARebuild)
{
    std::string model;
    for (int line = 0; line < 400; ++line) model += std::string(static_cast<std::size_t>(line % 13), 'x') + "\r";
    LineIndex index;
    index.Rebuild(bytes(model));
    std::mt19937 rng(5);
    std::int32_t caret = 2000;
    for (int step = 0; step < 300; ++step) {
        const int move = static_cast<int>(rng() % 10);
        if (move == 0) caret = static_cast<std::int32_t>(rng() % (model.size() + 1));           // far away
        else if (move < 4) caret = std::max(0, caret - static_cast<std::int32_t>(rng() % 200));  // back a little
        caret = std::min<std::int32_t>(caret, static_cast<std::int32_t>(model.size()));
        if (rng() % 4 == 0 && caret > 0 && model[static_cast<std::size_t>(caret - 1)] != '\r') {
            ASSERT_TRUE(index.Deleted(caret - 1, 1));  // Backspace within a line
            model.erase(static_cast<std::size_t>(caret - 1), 1);
            --caret;
        } else {
            ASSERT_TRUE(index.Inserted(caret, bytes("k")));
            model.insert(static_cast<std::size_t>(caret), "k");
            ++caret;
        }
        expectMatches(index, model);
    }
}

TEST(LineIndex, EditsOutsideTheTextAreRefused)
{
    LineIndex index;
    index.Rebuild(bytes("ab\rc"));
    EXPECT_FALSE(index.Inserted(-1, bytes("x")));
    EXPECT_FALSE(index.Inserted(5, bytes("x")));
    EXPECT_FALSE(index.Deleted(3, 2));
    EXPECT_FALSE(index.Deleted(-1, 1));
    EXPECT_FALSE(index.Deleted(0, -1));
    expectMatches(index, "ab\rc");
}

}  // namespace
}  // namespace pennix
