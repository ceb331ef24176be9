/*
 * Tests clsTermText, a store of terminal output. pAddText appends coloured text, keeps only TAB
 * and printable ASCII, and stores every line end as one CR. pFormResize and pSetCharCell give the
 * client size and the cell size in pixels, and from these come the lines in view, the scroll range
 * and the cell that pHitTest maps a point to. The pMouse calls select a span of the text, and
 * pClipboardCopy returns that span with CR LF between lines. A byte cap trims the text from the
 * front, and the view and the selection move with it.
 */
#include "run/clsTermText.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

namespace pennix {
namespace {

// A 400 x 300 client with a 7 x 15 cell: 17 lines in view.
clsTermText viewStore(std::size_t cap = clsTermText::kCapBytes)
{
    clsTermText store(cap);
    store.pFormResize(400, 300);
    store.pSetCharCell(7, 15);
    return store;
}

// Only lines that have ended are listed. An unfinished tail sits at index lineCount() and is left
// out here.
std::vector<std::string> lines(const clsTermText& s)
{
    std::vector<std::string> out;
    for (std::int64_t i = 0; i < s.lineCount(); ++i) out.emplace_back(s.LineText(i));
    return out;
}

// Short names so the case tables stay readable.
constexpr TermColour W = TermColour::White, Y = TermColour::Yellow, G = TermColour::Green, R = TermColour::Red;

struct AddStep {
    std::string text;
    TermColour colour;
};
struct StoreCase {
    const char* name;
    std::vector<AddStep> adds;
    std::vector<std::string> wantLines;
    std::vector<TermColour> wantColours;
};

TEST(clsTermText, CleaningLineEndsAndColours)
{
    // A line takes the colour of the add that brings its line end, not of the add that brought its
    // text. An LF that comes right after a CR is swallowed, even when the CR came in an earlier
    // add.
    const StoreCase cases[] = {
        {"colour of the line end decides", {{"abc", G}, {"\r", R}}, {"abc"}, {R}},
        {"LF gives two lines", {{"x\ny\n", G}}, {"x", "y"}, {G, G}},
        {"CR LF gives two lines", {{"x\r\ny\r\n", G}}, {"x", "y"}, {G, G}},
        {"CR LF split across adds", {{"x\r", G}, {"\ny\r\n", R}}, {"x", "y"}, {G, R}},
        {"LF LF keeps the empty line", {{"a\n\nb\n", G}}, {"a", "", "b"}, {G, G, G}},
        {"lone CR ends a line", {{"a\rb\r", Y}}, {"a", "b"}, {Y, Y}},
        {"bytes of 128 and more, NUL and ESC vanish",
         {{std::string("gr\xc3\xbc\xc3\x9f") + '\0' + "e\x1b[0m\n", G}}, {"gre[0m"}, {G}},
        {"TAB is kept", {{"a\tb\n", W}}, {"a\tb"}, {W}},
    };
    // Each case starts from a fresh store, so no CR from one case can swallow an LF in the next.
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        clsTermText s = viewStore();
        for (const AddStep& a : c.adds) s.pAddText(a.text, a.colour, TermScroll::ToEnd);
        EXPECT_EQ(lines(s), c.wantLines);
        for (std::size_t i = 0; i < c.wantColours.size(); ++i) EXPECT_EQ(s.LineColour(static_cast<std::int64_t>(i)), c.wantColours[i]);
    }
}

TEST(clsTermText, NothingKeptReturnsZero)
{
    clsTermText s = viewStore();
    EXPECT_EQ(s.pAddText("", G, TermScroll::ToEnd), 0);
    // Every byte here is either 128 or more or a control byte, so nothing is kept and the count is
    // 0.
    EXPECT_EQ(s.pAddText("\xe4\xf6\x01", G, TermScroll::ToEnd), 0);
    // The result is the number of bytes kept: 2 for "ab".
    EXPECT_EQ(s.pAddText("ab", G, TermScroll::ToEnd), 2);
}

TEST(clsTermText, LongLineDrawsOnly128Characters)
{
    clsTermText s = viewStore();
    s.pAddText(std::string(300, 'x') + "\n", G, TermScroll::ToEnd);
    const auto runs = s.VisibleRuns();
    std::size_t drawn = 0;
    // Adds up the text of every run on row 0, the row of the long line.
    for (const auto& r : runs)
        if (r.row == 0) drawn += r.text.size();
    EXPECT_EQ(drawn, 128u);
    EXPECT_EQ(s.LineText(0).size(), 300u);  // kept whole, only drawn short
}

TEST(clsTermText, ScrollFollowsOnlyWhenAsked)
{
    clsTermText s = viewStore();
    int cols = 0, inView = 0;
    s.pGetViewColsAndLines(cols, inView);
    ASSERT_EQ(inView, 17);
    // With Keep, adds leave the view at the top even after 40 lines.
    for (int i = 0; i < 40; ++i) s.pAddText("line\n", G, TermScroll::Keep);
    EXPECT_EQ(s.firstVisibleLine(), 0);
    s.pAddText("more\n", G, TermScroll::ToEnd);
    EXPECT_EQ(s.firstVisibleLine(), 41 - 17);
    // The position is rounded to the nearest line: 5.6 gives 6.
    s.pScrollEvent(5.6);
    EXPECT_EQ(s.firstVisibleLine(), 6);
    s.pAddText("again\n", G, TermScroll::Keep);
    EXPECT_EQ(s.firstVisibleLine(), 6);
    // Out-of-range and non-numbers are clamped.
    s.pScrollEvent(-3);
    EXPECT_EQ(s.firstVisibleLine(), 0);
    s.pScrollEvent(1e300);
    EXPECT_EQ(s.firstVisibleLine(), s.scrollMax());
    // NaN counts as the top.
    s.pScrollEvent(std::nan(""));
    EXPECT_EQ(s.firstVisibleLine(), 0);
    // The range runs 4 lines past the last full view: 42 lines minus 17 in view is 25, plus 4 is
    // 29.
    EXPECT_EQ(s.scrollMax(), 42 - 17 + 4);
}

// A taller window or a smaller font shortens the scroll range: the view follows it back, never
// staying past its end (an empty terminal scrolled by the wheel, then made taller, showed nothing).
TEST(clsTermText, MoreLinesInViewBringTheViewBackIntoRange)
{
    // first is the expected top line after the resize. For the 600 px case, 37 lines are in view,
    // so the top is 40 - 37 + 4 = 7. With 6 px lines the 40 lines fit, so the top is 0.
    const struct {
        const char* name;
        int adds;
        int startHeight;  // 300: 17 lines in view; 0: one line, and an empty store scrolls by 3
        int height;       // the new client height
        int lineHeight;   // the new cell height
        std::int64_t first;
    } cases[] = {
        {"empty store, window from nothing to tall", 0, 0, 600, 15, 0},
        {"40 lines, taller window", 40, 300, 600, 15, 40 - 37 + 4},
        {"40 lines, smaller font", 40, 300, 300, 6, 0},
        {"40 lines, same size", 40, 300, 300, 15, 40 - 17 + 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clsTermText s = viewStore();
        s.pFormResize(400, c.startHeight);
        for (int i = 0; i < c.adds; ++i) s.pAddText("line\n", G, TermScroll::Keep);
        // Scrolls to the end of the range, then takes one wheel step, all before the size changes.
        s.pScrollEvent(1e9);
        s.pMouseScrollWheel(-1);
        s.pFormResize(400, c.height);
        s.pSetCharCell(7, c.lineHeight);
        EXPECT_EQ(s.firstVisibleLine(), c.first);
        // Holds for every case: after the resize the top line is never past the shortened range.
        EXPECT_LE(s.firstVisibleLine(), std::max<std::int64_t>(0, s.scrollMax()));
    }
}

TEST(clsTermText, ClearEmptiesEverything)
{
    clsTermText s = viewStore();
    s.pAddText("a\nb\nc", G, TermScroll::ToEnd);
    // Makes a selection, so that pClear has to reset it as well.
    s.pMouseDown(TermMouseButton::Left, TermShift::None, 7, 23);
    s.pMouseUp(30, 40);
    s.pClear();
    // The -1 start values show that the call writes both outputs.
    std::int64_t cols = -1, count = -1;
    s.pGetColAndLineCnts(cols, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(cols, 0);
    EXPECT_EQ(s.textLength(), 0);
    EXPECT_EQ(s.selectionLength(), 0);
    EXPECT_EQ(s.pClipboardCopyAll(), "");
}

TEST(clsTermText, DragDirectionDoesNotChangeTheCopy)
{
    clsTermText s = viewStore();
    s.pAddText("hello world\nsecond line\n", G, TermScroll::Keep);
    // Row 0 is y 23..37, row 1 y 38..52; column c starts at x 3 + 7c.
    const int y0 = 25, y1 = 40;
    const int xFrom = 3 + 7 * 6, xTo = 3 + 7 * 3;  // "world..." to "sec"
    // Forward drag, from column 6 of row 0 to column 3 of row 1.
    s.pMouseDown(TermMouseButton::Left, TermShift::None, xFrom, y0);
    s.pMouseMove(xTo, y1);
    s.pMouseUp(xTo, y1);
    const std::string right = s.pClipboardCopy();
    EXPECT_GT(s.selectionLength(), 0);

    // Backward drag with no move in between. The negative length shows that the anchor lies after
    // the caret.
    s.pMouseDown(TermMouseButton::Left, TermShift::None, xTo, y1);
    s.pMouseUp(xFrom, y0);
    EXPECT_LT(s.selectionLength(), 0);
    EXPECT_EQ(s.pClipboardCopy(), right);
    // Lines in the copy are joined with CR LF, although the store keeps a lone CR.
    EXPECT_EQ(right, "world\r\nsec");
    EXPECT_EQ(s.pClipboardCopyAll(), "hello world\r\nsecond line\r\n");

    // Right button does not select; clicks outside the area are clamped.
    EXPECT_FALSE(s.pMouseDown(TermMouseButton::Right, TermShift::None, 10, 25));
    EXPECT_EQ(s.pHitTest(-50, -50), 0);
    EXPECT_EQ(s.pHitTest(5000, 5000), s.textLength());
    // Far right of row 0 lands at position 11, the length of "hello world".
    EXPECT_EQ(s.pHitTest(5000, y0), 11);  // end of the first line
}

TEST(clsTermText, HitTestClampsFarOffPoints)
{
    clsTermText s = viewStore();
    s.pAddText("hello world\nsecond line\n", G, TermScroll::Keep);
    // The int extremes check that the pixel-to-cell arithmetic clamps rather than overflows.
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    const int y0 = 25;
    const struct {
        int x, y;
        std::int64_t pos;
    } cases[] = {
        {kMin, kMin, 0}, {kMin, y0, 0}, {kMax, y0, 11}, {kMax, kMin, 11},
        {kMin, kMax, s.textLength()}, {kMax, kMax, s.textLength()}, {0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        EXPECT_EQ(s.pHitTest(c.x, c.y), c.pos);
    }
    // A drag that leaves the window far to the top left selects back to the start.
    s.pMouseDown(TermMouseButton::Left, TermShift::None, 3 + 7 * 6, y0);
    s.pMouseMove(kMin, kMin);
    s.pMouseUp(kMin, kMin);
    // The drag ends at position 0, so the copy runs from column 6 back to the start.
    EXPECT_EQ(s.pClipboardCopy(), "hello ");
}

TEST(clsTermText, ZeroSizeAndBadFontAreClamped)
{
    // A default-constructed store, not viewStore, so the clamps alone decide the geometry.
    clsTermText s;
    s.pFormResize(-10, 0);
    s.pSetCharCell(0, -5);
    s.pSetFontHeight(-3);
    int cols = 0, inView = 0;
    s.pGetViewColsAndLines(cols, inView);
    EXPECT_EQ(cols, 1);
    EXPECT_EQ(inView, 1);
    EXPECT_EQ(s.charWidth(), 2);
    EXPECT_EQ(s.lineHeight(), 4);
    EXPECT_GE(s.fontHeight(), 1);
    s.pAddText("x\ny\n", G, TermScroll::ToEnd);
    EXPECT_FALSE(s.VisibleRuns().empty());
}

TEST(clsTermText, CapDropsOldestWholeLinesAndMovesViewAndSelection)
{
    clsTermText s = viewStore(1000);
    // Each add is "line" plus four digits plus a line end stored as CR: 9 bytes, so 90 lines are
    // 810 bytes, under the cap.
    for (int i = 0; i < 90; ++i) s.pAddText("line" + std::to_string(1000 + i) + "\n", G, TermScroll::Keep);  // 9 bytes each
    EXPECT_EQ(s.lineCount(), 90);
    s.pScrollEvent(70);
    const std::int64_t selFrom = 75 * 9;
    s.pMouseDown(TermMouseButton::Left, TermShift::None, 3, 23 + 5 * 15 + 2);  // row 5 = line 75
    // Column 8 is the end of the 8-character line text.
    s.pMouseUp(3 + 7 * 8, 23 + 5 * 15 + 2);
    ASSERT_EQ(s.selectionStart(), selFrom);
    const std::string selected = s.pClipboardCopy();
    // 120 lines would need 1080 bytes, so the oldest lines are dropped.
    for (int i = 90; i < 120; ++i) s.pAddText("line" + std::to_string(1000 + i) + "\n", G, TermScroll::Keep);
    EXPECT_LE(s.textLength(), 1000);
    EXPECT_GE(s.textLength(), 700);
    EXPECT_EQ(s.textLength() % 9, 0);  // whole lines only
    EXPECT_EQ(s.lineCount(), s.textLength() / 9);
    EXPECT_EQ(s.LineText(s.lineCount() - 1), "line1119");
    const std::int64_t dropped = 120 - s.lineCount();
    // The view and the selection both move back by the dropped lines, so they show and copy the
    // same text as before.
    EXPECT_EQ(s.firstVisibleLine(), 70 - dropped);
    EXPECT_EQ(s.pClipboardCopy(), selected);
}

TEST(clsTermText, OneHugeLineKeepsItsNewestBytes)
{
    // 64 adds of 4096 bytes with no line end come to 262144 bytes. Only the newest part of the one
    // unfinished line can stay under the 65536-byte cap.
    clsTermText s = viewStore(1 << 16);
    std::string chunk(4096, 'a');
    for (int i = 0; i < 64; ++i) {
        // Only the first byte of each chunk changes, so the last byte kept is always an 'a'.
        chunk[0] = static_cast<char>('A' + i % 26);
        s.pAddText(chunk, G, TermScroll::ToEnd);
    }
    EXPECT_LE(s.textLength(), 1 << 16);
    EXPECT_EQ(s.lineCount(), 0);
    EXPECT_EQ(s.text().back(), 'a');
}

// The store against a plain model (every kept line) across many trims.
TEST(clsTermText, FuzzAgainstModelAcrossTheCap)
{
    // A fixed seed, so reseeding below replays the same adds.
    std::mt19937 rng(7);
    const std::size_t cap = 4096;
    clsTermText s = viewStore(cap);
    // The sizeof - 1 below leaves out the terminating NUL. The alphabet mixes kept bytes, CR, LF,
    // a control byte and bytes of 128 and more.
    const char alphabet[] = "ab \t\r\n\x01\xc3\xa9z";
    for (int round = 0; round < 3000; ++round) {
        std::string add;
        const int len = static_cast<int>(rng() % 40);
        for (int i = 0; i < len; ++i) add += alphabet[rng() % (sizeof alphabet - 1)];
        // Colours 1 to 4.
        const auto colour = static_cast<TermColour>(1 + static_cast<int>(rng() % 4));
        s.pAddText(add, colour, TermScroll::ToEnd);
        ASSERT_LE(static_cast<std::size_t>(s.textLength()), cap);
    }
    // Rebuild the model from the same random stream.
    rng.seed(7);
    // lastCR carries across rounds, as the store carries it across adds.
    bool lastCR = false;
    std::string all;
    std::vector<TermColour> colours;
    for (int round = 0; round < 3000; ++round) {
        std::string add;
        const int len = static_cast<int>(rng() % 40);
        for (int i = 0; i < len; ++i) add += alphabet[rng() % (sizeof alphabet - 1)];
        const auto colour = static_cast<TermColour>(1 + static_cast<int>(rng() % 4));
        for (char ch : add) {
            const auto c = static_cast<unsigned char>(ch);
            if (c == '\n' && lastCR) {
                lastCR = false;
                continue;
            }
            lastCR = c == '\r';
            if (c == '\r' || c == '\n') {
                // Each line end becomes one CR, coloured by the add it came in.
                all += '\r';
                colours.push_back(colour);
            } else if (c == '\t' || (c >= 32 && c < 127)) {
                all += static_cast<char>(c);
            }
        }
    }
    // The model is over three times the cap, so the store must have been trimmed many times.
    ASSERT_GT(all.size(), cap * 3);
    // The kept text is the model's tail, starting at a line start (or inside one overlong line).
    ASSERT_LE(s.text().size(), all.size());
    EXPECT_EQ(all.substr(all.size() - s.text().size()), s.text());
    const std::size_t cut = all.size() - s.text().size();
    EXPECT_TRUE(cut == 0 || all[cut - 1] == '\r');
    const std::int64_t crs = static_cast<std::int64_t>(std::count(s.text().begin(), s.text().end(), '\r'));
    EXPECT_EQ(s.lineCount(), crs);
    for (std::int64_t i = 0; i < s.lineCount(); ++i)
        EXPECT_EQ(s.LineColour(i), colours[colours.size() - static_cast<std::size_t>(crs) + static_cast<std::size_t>(i)]);
    // Every add used ToEnd, so the view ends at the last line: 17 lines in view.
    EXPECT_EQ(s.firstVisibleLine(), std::max<std::int64_t>(0, s.lineCount() - 17));
    // The line index agrees with the kept text, line by line.
    std::string rebuilt;
    // Runs up to lineCount() inclusive, to take in the unfinished tail line.
    for (std::int64_t i = 0; i <= s.lineCount(); ++i) {
        rebuilt += s.LineText(i);
        if (i < s.lineCount()) rebuilt += '\r';
    }
    EXPECT_EQ(rebuilt, s.text());
}

}  // namespace
}  // namespace pennix
