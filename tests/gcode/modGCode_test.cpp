// The G-code interpreter on real program texts, checked through the same key=value report the
// gcode_report tool prints.
#include "gcode/GCodeReport.h"
#include "gcode/modGCode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace pennix {
namespace {

using test::GCodeReportText;

// Each call parses into a fresh result. The seeded test instead reuses one result and calls
// GCodeParse directly.
GCodeResult Parse(std::string_view text)
{
    GCodeResult r;
    GCodeParse(text, r);
    return r;
}

// The report is the same key=value text that gcode_report prints. The tests below match whole
// lines or substrings in it.
std::string Report(std::string_view text) { return GCodeReportText(Parse(text)); }

TEST(GCodeTable, RowsNumbersGroupsAndIndex)
{
    // Holds 73 rows. The second call must return the very same vector, so the table is built once
    // and shared.
    const auto& rows = GCodeTableBuild();
    ASSERT_EQ(rows.size(), 73u);
    EXPECT_EQ(&rows, &GCodeTableBuild());  // built once
    // Uses at() so an unknown number fails loudly: its index of -1 cast to size_t is far out of
    // range and throws instead of reading past the end.
    const auto row = [&](std::int32_t n) { return rows.at(static_cast<std::size_t>(GCodeCodeIndex(n))); };
    // Dotted codes are keyed by their digits run together: 541 finds G54.1 and 901 finds G90.1. So
    // 540, 1541 and -541 must not match.
    EXPECT_EQ(row(541).code, "G54.1");
    EXPECT_EQ(row(901).code, "G90.1");
    EXPECT_EQ(row(901).group, 4);
    // G66 and G67 carry group -1, while G90.1 sits in group 4 and G99 in group 10.
    EXPECT_EQ(row(66).group, -1);
    EXPECT_EQ(row(67).group, -1);
    EXPECT_EQ(row(41).description, "Cutter Compensation Left");
    EXPECT_EQ(row(0).description, "Rapid Move");
    EXPECT_EQ(row(99).group, 10);
    EXPECT_EQ(row(4).mark, 'N');
    for (std::int32_t absent : {100, 5, 7, 999, 1000, 1541, 540, -1, -541}) EXPECT_EQ(GCodeCodeIndex(absent), -1) << absent;
    // Every row's own number must map back to its own position, which also proves that no two rows
    // share a number.
    for (std::size_t k = 0; k < rows.size(); ++k) EXPECT_EQ(GCodeCodeIndex(rows[k].number), static_cast<std::int32_t>(k));
}

TEST(GCodeErrors, KeepsThirtyTwoWithKindNames)
{
    modGCodeErrors store;
    // Only kinds 1 to 6 have names; 0 and 7 give the empty string.
    const char* names[] = {"", "Invalid word letter", "Invalid word value", "Value without word letter",
                           "Word without value", "Duplicated word in line", "Invalid G-Code", ""};
    for (int kind = 0; kind <= 7; ++kind) EXPECT_STREQ(GCodeErrorKindName(kind), names[kind]);
    for (int k = 1; k <= 40; ++k) store.GCodeErrorAdd(5, k, "X" + std::to_string(k));
    ASSERT_EQ(store.GCodeErrorCount(), 32);
    // The stored text is the token, two spaces, then the kind name.
    EXPECT_EQ(store.GCodeErrorGet(0)->text, "X1  Duplicated word in line");
    EXPECT_EQ(store.GCodeErrorGet(31)->line, 32);
    // Any index outside 0..31 gives nullptr, whether past the end or negative.
    EXPECT_EQ(store.GCodeErrorGet(32), nullptr);
    EXPECT_EQ(store.GCodeErrorGet(-1), nullptr);
}

TEST(GCodeParse, RoundsHalvesToEven)
{
    // Exact halves go to the even neighbour (2.5→2, 3.5→4, -2.5→-2), and everything else rounds to
    // nearest. -0.4 gives -0, which compares equal to 0.
    const std::pair<double, double> cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2},
                                               {2.4, 2}, {2.6, 3}, {-0.4, 0}, {7, 7}};
    for (auto [in, want] : cases) EXPECT_EQ(GCodeRoundHalfEven(in), want) << in;
}

// Each program and report lines it must contain (lines are matched whole).
struct ReportCase {
    const char* name;
    std::string program;
    // Each entry must appear as a complete report line, not just as a substring.
    std::vector<std::string> lines;
};

TEST(GCodeParse, ReportsTheRulesOnEachProgram)
{
    // Several rules show in these numbers. An invalid value still sets X, to 0, so the extents run
    // 0 to 5. Axes never given stay at the 10000/-10000 pair, until a first value replaces both
    // ends, as X20000 does. A second S is a duplicate only within one line.
    const ReportCase cases[] = {
        {"lower case", "g1 x1.5 y-2", {"move=0 2 1.5000 -2.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000", "g=1:1"}},
        {"duplicate X keeps the first", "G01 X1 X2\r",
         {"error=5 1 X2  Duplicated word in line", "move=0 2 1.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000"}},
        {"one S is fine, a second is a duplicate", "G01 X1 S1000\rS100 S200\r",
         {"speeds=1000 100", "error=5 2 S200  Duplicated word in line"}},
        {"unknown G keeps the move", "G1 X0\rG5 X1\r",
         {"error=6 2 G5  Invalid G-Code", "moves=2", "move=1 2 1.0000 0.0000 0.0000 0.0000 0.0000 0.0000 1.0000 0.0000"}},
        {"bad value applies 0", "X5\rX1-2\r", {"error=2 2 1-2  Invalid word value", "extents=0.0000 5.0000 10000.0000 -10000.0000 10000.0000 -10000.0000"}},
        {"M out of range ignored", "M100\rM30\rM9999999999\rM-1\rM2.5\rM3.5", {"m=2:1 4:1 30:1"}},
        {"G04 P1 is a dwell", "G04 P1\r", {"g=4:1", "table=G04:1", "error=1 1 P  Invalid word letter"}},
        {"R ends the Z word", "G81 Z-1 R0.5\r",
         {"error=1 1 R  Invalid word letter", "move=0 0 0.0000 0.0000 -1.0000 0.0000 0.0000 0.0000 0.0000 0.0000"}},
        {"H does nothing", "G43 H1\r", {"g=43:1", "table=G43:1"}},
        {"comments in parentheses", "(comment\r  (indented\rG01 X1 (c) Y2\r",
         {"comment_lines=2", "extents=1.0000 1.0000 10000.0000 -10000.0000 10000.0000 -10000.0000"}},
        {"semicolon comments", "; note\rG1 X1 ; pass 1 of 3\r", {"comment_lines=1", "feeds=", "feed_range=10000.0000 -10000.0000"}},
        {"two moves along X", "G1 F60 X0\rX10\r", {"path=10.0000 10.0000", "extents=0.0000 10.0000 10000.0000 -10000.0000 10000.0000 -10000.0000"}},
        {"G54.1 counts the row only", "G1 X1\rG54.1 X2\r",
         {"table=G01:1 G54.1:1", "g=1:1", "move=1 2 2.0000 0.0000 0.0000 0.0000 0.0000 0.0000 1.0000 0.0000"}},
        {"feed 0 and negative feeds give no time", "G1 F0 X0\rX5\rF-100 X8\r", {"path=8.0000 0.0000", "feed_range=-100.0000 0.0000"}},
        {"G91 is absolute", "G91 X1\rX2\r", {"move=1 0 2.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000"}},
        {"G17 ends motion, the last G wins", "G1 G17 X1\rG17 G0 X2\r",
         {"move=0 0 1.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000", "g=0:1 1:1 17:2"}},
        {"extents start from the first value", "G0 X20000 Y20001 Z-20002 F20003\r",
         {"extents=20000.0000 20000.0000 20001.0000 20001.0000 -20002.0000 -20002.0000", "feed_range=20003.0000 20003.0000"}},
        {"last line without line end", "G1 X1\rM30", {"m=30:1"}},
        {"feeds and speeds distinct in order", "F10 S2\rF20 S1\rF10 S2\r", {"feeds=10.0000 20.0000", "speeds=2 1"}},
    };
    for (const auto& c : cases) {
        const std::string report = Report(c.program);
        for (const auto& line : c.lines)
            EXPECT_NE(("\n" + report).find("\n" + line + "\n"), std::string::npos) << c.name << ": " << line << "\n" << report;
    }
}

TEST(GCodeParse, BadValuesNeverCrashOrGiveNaN)
{
    struct Case {
        std::string program;
        std::string error;  // "" for none
        float x;
    };
    // A bad value gives 0 but still makes the move. The NUL case is built with an explicit length
    // of 3 so the embedded zero byte reaches the parser. Spaces inside a number are skipped, as "X
    // 1 2 . 5" gives 12.5.
    const Case cases[] = {
        {"X1-2", "error=2 1 1-2  Invalid word value", 0},
        {"X.", "error=2 1 .  Invalid word value", 0},
        {"X-", "error=2 1 -  Invalid word value", 0},
        {"X+", "error=2 1 +  Invalid word value", 0},
        {"X--1", "error=2 1 --1  Invalid word value", 0},
        {"X+-1", "error=2 1 +-1  Invalid word value", 0},
        {"X1.2.3", "error=2 1 1.2.3  Invalid word value", 0},
        {"X1e5", "error=1 1 E  Invalid word letter", 1},
        {"X+.5", "", 0.5f},
        {"X1.00000000099999", "", 1},
        {"X 1 2 . 5", "", 12.5f},
        {"X3\x01\x7f\x80\xff\t", "", 3},
        {std::string("X\0" "4", 3), "", 4},
    };
    for (const auto& c : cases) {
        const GCodeResult r = Parse(c.program);
        const std::string report = GCodeReportText(r);
        // Every program here must yield exactly one move.
        ASSERT_EQ(r.moves.size(), 1u) << c.program;
        EXPECT_EQ(r.moves[0].x, c.x) << c.program;
        if (c.error.empty()) EXPECT_EQ(r.errors.GCodeErrorCount(), 0) << report;
        else EXPECT_NE(report.find(c.error + "\n"), std::string::npos) << report;
    }
    // Words without values and unknown letters make no move and convert nothing.
    const std::pair<std::string, std::string> noMove[] = {
        {"XNaN", "error=1 1 A  Invalid word letter\n"}, {"Xinf", ""}, {"X", ""}, {"G", ""}, {"N10 O5 T1", ""},
        {"12.5 -3", ""}};
    for (const auto& [program, error] : noMove) {
        const std::string report = Report(program);
        EXPECT_NE(report.find("moves=0\n"), std::string::npos) << program;
        // Checks that no NaN ever reaches the printed text.
        EXPECT_EQ(report.find("nan"), std::string::npos) << report;
        if (!error.empty()) EXPECT_NE(report.find(error), std::string::npos) << report;
        else EXPECT_EQ(report.find("error="), std::string::npos) << report;
    }
    const std::string big = Report("S9999999999\rG9999999999\rS2.5 M0\rS3.5\rS-2.5\r");
    EXPECT_NE(big.find("error=2 1 9999999999  Invalid word value\n"), std::string::npos) << big;
    EXPECT_NE(big.find("error=6 2 G9999999999  Invalid G-Code\n"), std::string::npos) << big;
    EXPECT_NE(big.find("speeds=0 2 4 -2\n"), std::string::npos) << big;
}

TEST(GCodeParse, LongLinesManyErrorsAndManyMoves)
{
    // A 10 MB line is one 256-character block: Y5 is beyond it.
    const GCodeResult longLine = Parse("G1 X1" + std::string(10'000'000, ' ') + "Y5");
    ASSERT_EQ(longLine.moves.size(), 1u);
    EXPECT_EQ(longLine.moves[0].y, 0.0f);

    std::string forty;
    for (int k = 0; k < 40; ++k) forty += "A\r";
    const GCodeResult errors = Parse(forty);
    ASSERT_EQ(errors.errors.GCodeErrorCount(), 32);
    for (int k = 0; k < 32; ++k) EXPECT_EQ(errors.errors.GCodeErrorGet(k)->line, k + 1);

    std::string many;
    // X runs from 0 to 4999 at F600. The first move goes from 0 to 0, so the path is 4999. F600
    // per minute is 10 per second, so the time is 499.9 s.
    for (int k = 0; k < 5000; ++k) many += "G1 X" + std::to_string(k) + " F600\r";
    const GCodeResult moves = Parse(many);
    ASSERT_EQ(moves.moves.size(), 5000u);
    EXPECT_EQ(moves.moves.back().x, 4999.0f);
    EXPECT_NEAR(moves.pathLength, 4999.0, 1e-6);
    EXPECT_NEAR(moves.pathSeconds, 4999.0 / 10, 1e-3);
}

TEST(GCodeParse, ArcsAndTimes)
{
    struct Case {
        const char* name;
        const char* program;  // the second move is measured
        double length;
        double seconds;
    };
    // F60 moves one unit per second, so each expected time equals its length. A length of -1 means
    // only finiteness is checked.
    const double pi = 3.14159265358979;
    const Case cases[] = {
        {"quarter circle r 4 clockwise", "G0 X0 Y0\rG2 X4 Y4 I4 J0 F60", 2 * pi, 2 * pi},
        {"three quarters r 4 counter-clockwise", "G0 X0 Y0\rG3 X4 Y4 I4 J0 F60", 6 * pi, 6 * pi},
        {"half circle r 5", "G0 X0 Y0\rG3 X10 Y0 I5 J0 F60", 5 * pi, 5 * pi},
        {"half circle r 5 clockwise", "G0 X0 Y0\rG2 X10 Y0 I5 J0 F60", 5 * pi, 5 * pi},
        {"chord 2r + 0.001", "G0 X0 Y0\rG2 X10.001 Y0 I5 F60", 5 * pi, 5 * pi},
        {"full circle", "G0 X0 Y0\rG2 X0 Y0 I5 F60", 10 * pi, 10 * pi},
        {"I = J = 0", "G0 X0 Y0\rG2 X4 Y4 I0 J0 F60", 0, 0},
        {"quarter r 4 with dZ 3", "G0 X0 Y0 Z0\rG2 X4 Y4 Z3 I4 F60", std::sqrt(4 * pi * pi + 9), std::sqrt(4 * pi * pi + 9)},
        {"radius from I and J", "G0 X0 Y0\rG3 X6 Y8 I3 J4 F60", 5 * pi, 5 * pi},
        {"feed 0", "G0 X0 Y0\rG2 X4 Y4 I4 F0", 2 * pi, 0},
        {"feed -100", "G0 X0 Y0\rG2 X4 Y4 I4 F-100", 2 * pi, 0},
        {"rapid uses the feed, Z does not count", "G0 X0 Y0 Z0 F120\rG0 X3 Y4 Z9", 5, 2.5},
        {"huge values stay finite", "G0 X0\rG2 X9999999999 Y-9999999999 I9999999999 J-0.00001 F0.0001", -1, -1},
    };
    for (const auto& c : cases) {
        const GCodeResult r = Parse(c.program);
        ASSERT_EQ(r.moves.size(), 2u) << c.name;
        const GCodeMove& m = r.moves[1];
        // Every measured move must be finite and non-negative, even with huge or zero inputs.
        EXPECT_TRUE(std::isfinite(m.length) && m.length >= 0 && std::isfinite(m.time) && m.time >= 0) << c.name;
        EXPECT_TRUE(std::isfinite(r.pathLength) && std::isfinite(r.pathSeconds)) << c.name;
        if (c.length < 0) continue;
        EXPECT_NEAR(m.length, c.length, 1e-3) << c.name;
        EXPECT_NEAR(m.time, c.seconds, 1e-3) << c.name;
        // The first move starts at the origin with length 0, so the total path equals the second
        // move.
        EXPECT_NEAR(r.pathLength, m.length, 1e-9) << c.name;
    }
}

TEST(GCodeParse, LineEndsGiveTheSameResult)
{
    const char* lines[] = {"(part)", "G0 X0 Y0 F300", "G1 X10 X11", "; note", "G2 X20 Y0 I5 Q1", "M30"};
    std::string cr, crlf, lf, mixed, noFinal;
    for (int k = 0; k < 6; ++k) {
        cr += std::string(lines[k]) + "\r";
        crlf += std::string(lines[k]) + "\r\n";
        lf += std::string(lines[k]) + "\n";
        // k%3 cycles CR, LF, CRLF across the lines.
        mixed += std::string(lines[k]) + (k % 3 == 0 ? "\r" : k % 3 == 1 ? "\n" : "\r\n");
        // The final M30 has no line end at all.
        noFinal += std::string(lines[k]) + (k < 5 ? "\r\n" : "");
    }
    const std::string want = Report(cr);
    // The line numbers in these errors must not change with the line-end style.
    EXPECT_NE(want.find("error=5 3 X11"), std::string::npos) << want;
    EXPECT_NE(want.find("error=1 5 Q"), std::string::npos) << want;
    EXPECT_NE(want.find("m=30:1\n"), std::string::npos) << want;
    EXPECT_EQ(Report(crlf), want);
    EXPECT_EQ(Report(lf), want);
    EXPECT_EQ(Report(mixed), want);
    EXPECT_EQ(Report(noFinal), want);
    // A blank line still counts: the error after it is on line 3.
    EXPECT_NE(Report("G1 X1\r\rA\r").find("error=1 3 A"), std::string::npos);
    EXPECT_NE(Report("G1 X1\n\nA").find("error=1 3 A"), std::string::npos);
}

}  // namespace
}  // namespace pennix

namespace pennix {
namespace {

// Lines as the parse counts them: CR, a lone LF, and an unended last line.
std::int32_t LineCount(const std::string& text)
{
    std::int32_t lines = 0;
    bool open = false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        // CR always ends a line, and LF ends one only when it does not follow CR, so CRLF counts
        // once. For example, "G1 X1\n\nA" gives 2 here.
        if (text[k] == '\r' || (text[k] == '\n' && (k == 0 || text[k - 1] != '\r'))) { ++lines; open = false; }
        else if (text[k] != '\n') open = true;
    }
    // A trailing unended line counts as one more. That makes the example above 3.
    return lines + (open ? 1 : 0);
}

TEST(GCodeParse, SeededRandomAndMutatedInputsKeepTheInvariants)
{
    const std::string seeds[] = {
        "G0 X0 Y0 F300\r\nG2 X4 Y4 I4 J0\r\nG3 X0 Y0 I-2 J-2 Z3\r\n(c)\r\nM3 S1000\r\nG54.1 X1\r\n",
        "g1 x1.5 y-2 f-1\nG2 X10.001 I5\nG1 X1e5 X2 S9999999999 M-1 G9999999999\n; c\n",
    };
    // sizeof minus 1 below leaves out the terminating NUL, so it is never picked from the
    // alphabet.
    const char alphabet[] = "GXYZIJFSMNHKPR%;()+-. 0123456789\r\n\t\x01\x80";
    // xorshift64 with a fixed non-zero seed, so every run sees the same inputs. A zero state would
    // stay zero.
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    const auto next = [&](std::uint64_t bound) {
        state ^= state << 13; state ^= state >> 7; state ^= state << 17;
        return state % bound;
    };
    GCodeResult r;
    std::string text;
    for (int round = 0; round < 100'000; ++round) {
        // Odd rounds apply 1 to 8 edits to a seed program. Even rounds build 0 to 63 random
        // alphabet characters.
        if (round % 2) {
            text = seeds[next(2)];
            for (std::uint64_t edits = 1 + next(8); edits--;) {
                const std::size_t at = text.empty() ? 0 : next(text.size());
                // Three picks in four come from the alphabet, and the rest are any byte value.
                const char c = next(4) ? alphabet[next(sizeof alphabet - 1)] : static_cast<char>(next(256));
                switch (next(3)) {
                case 0: text.insert(at, 1, c); break;
                case 1: if (!text.empty()) text[at] = c; break;
                // erase clamps the count at the end of the string, so removing up to 4 characters
                // is always in range.
                default: if (!text.empty()) text.erase(at, 1 + next(4)); break;
                }
            }
        } else {
            text.assign(next(64), ' ');
            for (char& c : text) c = alphabet[next(sizeof alphabet - 1)];
        }
        // The same result object is reused every round, so each parse must replace the previous
        // moves, totals and errors.
        GCodeParse(text, r);
        double length = 0, seconds = 0;
        for (const GCodeMove& m : r.moves) {
            ASSERT_TRUE(std::isfinite(m.length) && m.length >= 0 && std::isfinite(m.time) && m.time >= 0) << text;
            length += m.length;
            seconds += m.time;
        }
        // The tolerance grows with the total so long paths are not failed by rounding.
        ASSERT_NEAR(r.pathLength, length, 1e-6 * (1 + length)) << text;
        ASSERT_NEAR(r.pathSeconds, seconds, 1e-6 * (1 + seconds)) << text;
        ASSERT_LE(r.errors.GCodeErrorCount(), 32);
        const std::int32_t lines = LineCount(text);
        for (std::int32_t k = 0; k < r.errors.GCodeErrorCount(); ++k) {
            const GCodeError& e = *r.errors.GCodeErrorGet(k);
            // Each error line must fall between 1 and the line count computed above.
            ASSERT_TRUE(e.line >= 1 && e.line <= lines) << e.line << " of " << lines << ": " << text;
            for (char c : e.text) ASSERT_TRUE(c >= 32 && c <= 126) << text;
        }
    }
}

}  // namespace
}  // namespace pennix
