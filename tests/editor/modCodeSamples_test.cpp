/*
 * Checks the built-in code samples through their index-based accessors. Each index from 0 to
 * kCodeSampleCount - 1 must give the expected caption and file name, and a non-empty text made of
 * CR-ended lines; indices outside that range give empty strings. A second test reads the G-code
 * sample word by word and bounds its move count and coordinates.
 */
#include "editor/modCodeSamples.h"

#include "editor/clsEditorBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace pennix {
namespace {

// Splits on CR only, the samples' line end. Because getline stops at the end of input, a final CR
// leaves no empty last element, so "a\rb\r" gives two lines.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line, '\r');) lines.push_back(line);
    return lines;
}

TEST(CodeSamples, NamesCaptionsAndSizes)
{
    // One row per sample index, in index order; the loop below reads the first kCodeSampleCount
    // rows, so the table must have at least that many.
    const struct {
        const char* caption;
        const char* name;
        std::size_t minLines;
        std::size_t maxLines;
        const char* mustContain;
    } samples[] = {
        {"Python: Sine Wave Plot", "Sine Wave Plot.py", 10, 10, "matplotlib"},
        {"Python: Plutonium Pit Implosion", "Plutonium Pit Implosion.py", 250, 310, "MASS_COUNT ="},
        {"Circuit Python: Blink With Print", "Circuit Python Blink with Print.mpy", 10, 30, "board.D13"},
        {"GCode: KWT", "KWT.nc", 900, 1000, "M30"},
        {"Code of Hammurabi", "Code Of Hammurabi.txt", 30, 120, "builder"},
    };
    for (int i = 0; i < kCodeSampleCount; ++i) {
        const auto& s = samples[i];
        EXPECT_EQ(CodeSampleCaption(i), s.caption);
        EXPECT_EQ(CodeSampleName(i), s.name);
        const std::string text = CodeSampleText(i);
        ASSERT_FALSE(text.empty()) << s.name;
        EXPECT_EQ(text.back(), '\r') << s.name;
        // Tabs are refused on their own even if IsTextChar would accept them; the cast keeps bytes
        // above 127 from reaching IsTextChar as negative values.
        EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return c != '\t' && IsTextChar(static_cast<unsigned char>(c)); }))
            << s.name;
        const auto lines = linesOf(text);
        EXPECT_GE(lines.size(), s.minLines) << s.name;
        EXPECT_LE(lines.size(), s.maxLines) << s.name;
        // Lines a user could have typed: none over the typing limit.
        for (const auto& line : lines) EXPECT_LE(line.size(), 100u) << s.name << ": " << line;
        EXPECT_NE(text.find(s.mustContain), std::string::npos) << s.name;
    }
    // Both neighbours of the valid range, one below it and one just past the end.
    for (int bad : {-1, kCodeSampleCount}) {
        EXPECT_EQ(CodeSampleCaption(bad), "");
        EXPECT_EQ(CodeSampleName(bad), "");
        EXPECT_EQ(CodeSampleText(bad), "");
    }
}

TEST(CodeSamples, KwtIsPlainAbsoluteGCodeTheViewerCanHold)
{
    // Index 3 is the "GCode: KWT" row of the table in the test above.
    const auto lines = linesOf(CodeSampleText(3));
    int moves = 0;
    // Start values that any real coordinate replaces at once.
    double xMin = 1e9, xMax = -1e9, zMin = 1e9;
    for (const auto& line : lines) {
        ASSERT_FALSE(line.empty());
        const char first = line[0];
        EXPECT_TRUE(first == 'G' || first == 'M' || first == '(' || first == '%') << line;
        if (first != 'G') continue;
        std::istringstream words(line);
        bool moving = false;
        // Words are read until one starts a parenthesised comment. The G or M word itself is also
        // parsed by stod, so every word before a comment must carry a number after its letter.
        for (std::string word; words >> word && word[0] != '(';) {
            if (word[0] == 'X' || word[0] == 'Y' || word[0] == 'Z') moving = true;
            const double value = std::stod(word.substr(1));
            if (word[0] == 'X') xMin = std::min(xMin, value), xMax = std::max(xMax, value);
            if (word[0] == 'Z') zMin = std::min(zMin, value);
        }
        // A line counts as a move only if it has an X, Y or Z word.
        moves += moving ? 1 : 0;
    }
    // The toolpath viewer keeps at most 1001 moves.
    EXPECT_LE(moves, 1000);
    EXPECT_GT(moves, 800);
    EXPECT_GE(xMin, 0.0);
    EXPECT_LE(xMax, 100.0);
    // The deepest Z reached must be exactly -1.
    EXPECT_DOUBLE_EQ(zMin, -1.0);
    EXPECT_EQ(lines.front(), "%");
    EXPECT_EQ(lines.back(), "%");
}

}  // namespace
}  // namespace pennix
