// The help texts and rules: the buffer, title lines and captions, the topic index (the Preferences
// topic's sub-topics), every topic's shape, and the help pop-up's size.

#include "ui/modHelp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace pennix;

namespace {

// Splits on CRLF. A final CRLF leaves no empty last element, because the loop stops once start
// reaches the end: "a\r\n\r\n" gives {"a", ""}. Text without a final CRLF still gives its last
// piece, as substr stops at the end.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        out.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return out;
}

}  // namespace

// Start resets the text without writing its title. Each added line is prefixed by a space, except
// an empty one, and ended with CRLF, giving " ab\r\n\r\n".
TEST(HelpText, BufferWritesLinesGrowsForAnyLineAndReplacesEqualLengths)
{
    HelpTextBuffer b;
    b.Start("T");
    b.AddLine("ab");
    b.AddLine("");
    EXPECT_EQ(b.text(), " ab\r\n\r\n");
    EXPECT_EQ(b.room(), HelpTextBuffer::kHelpBufferStep);

    // Room grows in whole steps and stays at least 3 bytes past the text: 7 bytes before, plus the
    // line, its space and CRLF.
    const std::string longLine(3 * HelpTextBuffer::kHelpBufferStep + 5, 'x');
    b.AddLine(longLine);
    EXPECT_GE(b.room(), b.text().size() + 3);
    EXPECT_EQ(b.room() % HelpTextBuffer::kHelpBufferStep, 0u);
    EXPECT_EQ(b.text().size(), 7 + longLine.size() + 3);

    b.Start("T");
    b.AddLine("a''b''");
    // Replace counts matches and only swaps patterns of equal length; an empty pattern or a length
    // change such as "a" to "xy" does nothing and returns 0.
    EXPECT_EQ(b.Replace("''", " \""), 2);
    EXPECT_EQ(b.text(), " a \"b \"\r\n");
    EXPECT_EQ(b.Replace("", ""), 0);
    EXPECT_EQ(b.Replace("a", "xy"), 0);
    EXPECT_EQ(b.text(), " a \"b \"\r\n");
}

TEST(HelpText, TitleLinesCaptionsAndLooks)
{
    // The title is upper-cased and centred in a 75-character line of '='.
    EXPECT_EQ(HelpTitleLine("Find"), "================================== FIND ===================================");
    EXPECT_EQ(HelpTitleLine("Compiler/Interpreter Path").size(), 75u);
    // Type 0 gets the product and version in its caption; the other types get "Help: " and the
    // topic title.
    EXPECT_EQ(HelpWindowCaption(0, "General"), "Help:  Pennix   Ver: 2.001   General");
    EXPECT_EQ(HelpWindowCaption(9, "Find"), "Help: Find");
    EXPECT_EQ(HelpTitleLookOf("Serial Port ERROR list"), HelpTitleLook::Error);
    EXPECT_EQ(HelpTitleLookOf("Alerts"), HelpTitleLook::Alert);
    EXPECT_EQ(HelpTitleLookOf("Find"), HelpTitleLook::Plain);
}

// Types 1 and 12 are missing from the list because they build empty topics, checked at the end
// along with out-of-range types.
TEST(HelpText, EveryTopicHasItsTitleLineAndShortLines)
{
    struct Case {
        int type;
        const char* title;
    };
    const Case cases[] = {{0, "General"},       {2, "General"},
                          {3, "Terminal"},      {4, "Clipboards"},
                          {5, "File Explorer"}, {6, "Compiler/Interpreter Path"},
                          {7, "Outline"},       {8, "Preferences"},
                          {9, "Find"},          {10, "ASCII Table"},
                          {11, "Key Shortcuts"}, {13, "Custom Color Scheme"},
                          {15, "Editor Diagnostics"}};
    for (const Case& c : cases) {
        const HelpTopic t = HelpTopicBuild(c.type);
        EXPECT_EQ(t.title, c.title);
        const std::vector<std::string> lines = Lines(t.text);
        ASSERT_GT(lines.size(), 20u) << c.title;
        // The leading space is the one the buffer puts before every non-empty line.
        EXPECT_EQ(lines[0], " " + HelpTitleLine(c.title));
        for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << c.title << ": " << line;
        // Fifteen empty lines close every topic.
        EXPECT_TRUE(std::all_of(lines.end() - 15, lines.end(), [](const std::string& l) { return l.empty(); }));
        if (c.type != 8) {
            EXPECT_TRUE(t.index.empty()) << c.title << " has no sub-topics";
        }
    }
    for (const int type : {1, 12, 99, -1}) {
        const HelpTopic t = HelpTopicBuild(type);
        EXPECT_EQ(t.title, "");
        std::string empty;
        // The empty topic is just the fifteen closing CRLFs.
        for (int i = 0; i < 15; ++i) empty += "\r\n";
        EXPECT_EQ(t.text, empty) << type;
        EXPECT_TRUE(t.index.empty());
    }
}

// Each index entry names a heading and the line that holds "> name <".
TEST(HelpText, PreferencesTopicIndexesItsHeadingsByLine)
{
    const HelpTopic t = HelpTopicBuild(8);
    const std::vector<std::string> lines = Lines(t.text);
    std::vector<std::string> names;
    for (const HelpSubTopic& s : t.index) {
        names.push_back(s.name);
        ASSERT_LT(static_cast<std::size_t>(s.line), lines.size());
        EXPECT_NE(lines[static_cast<std::size_t>(s.line)].find("> " + s.name + " <"), std::string::npos) << s.name;
    }
    const std::vector<std::string> expected = {"Editor Mode",      "Compiler Path",     "Editor",
                                               "Super Advanced Features", "Auto Complete", "Projects Folder",
                                               "Editor Appearance", "Sound",            "Auto Save",
                                               "Circuit Python",    "Process Auto Close", "Keep Awake",
                                               "Custom Color Scheme"};
    EXPECT_EQ(names, expected);
    // The names the Preferences help icons ask for, in any letter case; others are not found.
    EXPECT_EQ(HelpFindSubTopic(t.index, "Compiler Path"), 1);
    EXPECT_EQ(HelpFindSubTopic(t.index, "editor"), 2);
    EXPECT_EQ(HelpFindSubTopic(t.index, " SUPER ADVANCED FEATURES "), 3);
    EXPECT_EQ(HelpFindSubTopic(t.index, "Projects Folder"), 5);
    EXPECT_EQ(HelpFindSubTopic(t.index, "Nothing Like It"), -1);
    EXPECT_EQ(HelpFindSubTopic(t.index, ""), -1);
}

// A heading needs a dash just before '>'; its name is trimmed, and its line number counts
// CRLF-ended lines from 0.
TEST(HelpText, IndexRules)
{
    struct Case {
        const char* text;
        std::vector<HelpSubTopic> index;
    };
    const Case cases[] = {
        {"---> One <---\r\nx\r\n---> Two<--\r\n", {{"One", 0}, {"Two", 2}}},
        {"-> a <\r\n", {{"a", 0}}},
        {"->x<\r\n", {}},                       // one character is no name
        {"a > b < c\r\n", {}},                  // '>' without a dash before it
        {"\r\n\r\n--> Last", {{"Last", 2}}},    // no closing '<': up to the line end
    };
    for (const Case& c : cases) EXPECT_EQ(HelpBuildIndex(c.text), c.index) << c.text;

    std::string many;
    for (int i = 0; i < 40; ++i) many += "--> Topic " + std::to_string(i) + " <--\r\n";
    // Forty headings are indexed only up to kHelpMaxSubTopics.
    EXPECT_EQ(HelpBuildIndex(many).size(), static_cast<std::size_t>(kHelpMaxSubTopics));
}

TEST(HelpText, AsciiTableShowsTheDoubleQuote)
{
    const HelpTopic t = HelpTopicBuild(10);
    // No "''" survives in the text, and row 34 (hex 22) shows a real double quote.
    EXPECT_EQ(t.text.find("''"), std::string::npos);
    const std::vector<std::string> lines = Lines(t.text);
    const auto row34 = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find(" 34  22") != std::string::npos; });
    ASSERT_NE(row34, lines.end());
    EXPECT_NE(row34->find(" 34  22   \""), std::string::npos) << *row34;
    EXPECT_NE(t.text.find("126  7E   ~"), std::string::npos);
}

// From the rows, the window is the text width plus 16 (636 once a 20-pixel vertical scroll bar is
// needed), at least 100 and at most 800 wide. Its height is the text height plus 33, from 50 to
// 700. The text box sits at 3,20, 6 narrower and 23 shorter; a picture adds its height plus 4
// above the text (top 64) and its width plus 10. The two flags are set for text too tall and text
// too wide respectively.
TEST(HelpPopUp, SizesFitTheTextWithinLimits)
{
    struct Case {
        const char* name;
        int w, h, picW, picH;
        HelpPopUpSize size;
    };
    const Case cases[] = {
        // Narrow texts get the 100-pixel minimum width; short ones the 50-pixel height.
        {"empty", 0, 0, 0, 0, {100, 50, 3, 20, 94, 27, false, false}},
        {"20 characters, one line", 160, 15, 0, 0, {176, 50, 3, 20, 170, 27, false, false}},
        {"just 94 wide", 84, 100, 0, 0, {100, 133, 3, 20, 94, 110, false, false}},
        {"2000 lines", 600, 2000 * 15, 0, 0, {636, 700, 3, 20, 630, 677, true, false}},
        {"one very long line", 100000 * 8, 15, 0, 0, {800, 50, 3, 20, 794, 27, false, true}},
        {"both", 100000 * 8, 100000 * 15, 0, 0, {800, 700, 3, 20, 794, 677, true, true}},
        {"picture wider than the text", 50, 15, 200, 40, {210, 92, 3, 64, 204, 25, false, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(HelpPopUpSizeFor(c.w, c.h, c.picW, c.picH), c.size) << c.name;
}

TEST(HelpWindow, LayoutFollowsTheButtonRowAndTheSubTopicList)
{
    struct Case {
        bool row, list;
        int listTop, textTop;
    };
    // The list starts at 40 with the button row and at 21 without it, and a sub-topic list pushes
    // the text 53 below the list's top.
    const Case cases[] = {{true, true, 40, 93}, {true, false, 40, 40}, {false, true, 21, 74}, {false, false, 21, 21}};
    for (const Case& c : cases) {
        const HelpWindowLayout l = HelpWindowLayoutFor(437, c.row, c.list);
        EXPECT_EQ(l.listTop, c.listTop);
        EXPECT_EQ(l.textTop, c.textTop);
        // The text fills the rest of the 437-pixel height, less 3.
        EXPECT_EQ(l.textHeight, 437 - c.textTop - 3);
    }
}
