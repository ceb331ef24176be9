/*
 * Parses G-code text into moves and statistics. GCodeParse splits the text into lines, drops
 * comment lines and bytes outside printable ASCII, and hands each remaining line to an
 * Interpreter. The Interpreter reads letter-value words and appends a move whenever a block sets
 * X, Y or Z. Coordinates, arc offsets, feed and move type carry over from block to block within
 * one Interpreter, so a block naming only Y keeps the last X and Z. After the whole text, Measure
 * fills each move's length and time from its predecessor and totals them. The G-code table is
 * parsed once into rows plus a direct index from code number to row.
 */
#include "gcode/modGCode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

namespace pennix {
namespace {

// code; group; description; mark
constexpr const char* kTableRows[] = {
    "G00; 1; Rapid Move; Y",
    "G01; 1; Linear Feed Move; Y",
    "G02; 1; Clockwise Arc Feed Move; Y",
    "G03; 1; Counter Clockwise Arc Feed Move; Y",
    "G04; 0; Dwell; N",
    "G09; 0; Exact stop; N",
    "G10; 0; Fixture and Tool Offset Setting; N",
    "G12; 1; Clockwise Circle; Y",
    "G13; 1; Counter Clockwise Circle; Y",
    "G15; 11; Polar Coordinate Cancel; Y",
    "G16; 11; Polar Coordinate; Y",
    "G17; 2; XY Plane Select; Y",
    "G18; 2; ZX Plane Select; Y",
    "G19; 2; YZ Plane Select; Y",
    "G20; 6; Inch; Y",
    "G21; 6; Millimeter; Y",
    "G28; 0; Zero Return; N",
    "G30; 0; 2nd, 3rd, 4th Zero Return; N",
    "G31; 1; Probe function; N",
    "G32; 1; Threading; N",
    "G40; 7; Cutter Compensation Cancel; Y",
    "G41; 7; Cutter Compensation Left; Y",
    "G42; 7; Cutter Compensation Right; Y",
    "G43; 8; Tool Length Offset + Enable; Y",
    "G44; 8; Tool Length Offset - Enable; Y",
    "G49; 8; Tool Length Offset Cancel; Y",
    "G50; 9; Cancel Scaling; Y",
    "G51; 9; Scale Axes; Y",
    "G52; 0; Local Coordinate System Shift; Y",
    "G53; 0; Machine Coordinate System; N",
    "G54; 12; Fixture Offset 1; Y",
    "G54.1; 12; Additional Fixture Offsets; Y",
    "G55; 12; Fixture Offset 2; Y",
    "G56; 12; Fixture Offset 3; Y",
    "G57; 12; Fixture Offset 4; Y",
    "G58; 12; Fixture Offset 5; Y",
    "G59; 12; Fixture Offset 6; Y",
    "G60; 0; Unidirectional Approach; N",
    "G61; 13; Exact Stop Mode; Y",
    "G64; 13; Cutting Mode (Constant Velocity); Y",
    "G65; 0; Macro Call; N",
    "G66; ; Macro Modal Call; Y",
    "G67; ; Macro Modal Call Cancel; Y",
    "G68; 15; Coordinate System Rotation; Y",
    "G69; 15; Coordinate System Rotation Cancel; Y",
    "G73; 16; High Speed Peck Drilling; Y",
    "G74; 16; LH Tapping; Y",
    "G76; 16; Fine Boring; Y",
    "G80; 16; Canned Cycle Cancel; Y",
    "G81; 16; Hole Drilling; Y",
    "G82; 16; Spot Face; Y",
    "G83; 16; Deep Hole Peck Drilling; Y",
    "G84; 16; RH Tapping; Y",
    "G84.2; 16; RH Rigid Tapping; Y",
    "G84.3; 16; LH Rigid Tapping; Y",
    "G85; 16; Boring, Retract at Feed, Spindle On; Y",
    "G86; 16; Boring, Retract at Rapid, Spindle Off; Y",
    "G87; 16; Back Boring; Y",
    "G88; 16; Boring, Manual Retract; Y",
    "G89; 16; Boring, Dwell, Retract at Feed, Spindle On; Y",
    "G90; 3; Absolute Position Mode; Y",
    "G90.1; 4; Arc Center Absolute Mode; Y",
    "G91; 3; Incremental Position Mode; Y",
    "G91.1; 4; Arc Center Incremental Mode; Y",
    "G92; 0; Local Coordinate System Setting; Y",
    "G92.1; 0; Local Coordinate System Cancel; Y",
    "G93; 5; Inverse Time Feed; Y",
    "G94; 5; Feed per Minute; Y",
    "G95; 5; Feed per Revolution; Y",
    "G96; 14; Constant Surface Speed; Y",
    "G97; 14; Constant Speed; Y",
    "G98; 10; Initial Point Return; Y",
    "G99; 10; R Point Return; Y",
};

// The last three (or `keep`) decimal digits of a text read from the right; other characters are
// skipped. -1 when the text has no digit.
std::int32_t DigitsFromRight(std::string_view s, int keep) noexcept
{
    // Digits are taken right to left, each scaled by the next power of ten, so "G54.1" gives 541
    // and "G00" gives 0; the point and the letter are skipped. With `keep` at most 3 the value
    // stays below 1000.
    std::int32_t value = 0, scale = 1;
    int used = 0;
    for (auto it = s.rbegin(); it != s.rend() && used < keep; ++it) {
        if (*it < '0' || *it > '9') continue;
        value += (*it - '0') * scale;
        scale *= 10;
        ++used;
    }
    return used ? value : -1;
}

std::string_view Trim(std::string_view s) noexcept
{
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Rows in table order; `direct` maps a code number to its row index, and holds -1 where no row has
// that number.
struct Table {
    std::vector<GCodeRow> rows;
    std::array<std::int32_t, 1000> direct{};  // every code number a G word can form
};

const Table& TheTable()
{
    // Built once on first use; a function-local static is initialised only once, even across
    // threads.
    static const Table table = [] {
        Table t;
        t.direct.fill(-1);
        for (const char* row : kTableRows) {
            std::string_view rest(row);
            std::string_view field[4];
            // Each row splits at ';' into four trimmed fields; when a ';' is missing the remainder
            // becomes an empty view, so the later fields are empty.
            for (int k = 0; k < 4; ++k) {
                const auto semi = rest.find(';');
                field[k] = Trim(rest.substr(0, semi));
                rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
            }
            GCodeRow r;
            r.code = std::string(field[0]);
            // The number comes from the code's digits, so "G90.1" becomes 901. A blank group, as
            // on G66 and G67, reads as -1, and a blank mark falls back to 'N'.
            r.number = std::max<std::int32_t>(0, DigitsFromRight(field[0], 3));
            r.group = DigitsFromRight(field[1], 2);
            r.description = std::string(field[2]);
            r.mark = field[3].empty() ? 'N' : field[3].front();
            // Numbers of 1000 or more cannot index `direct`; such rows would stay in `rows`, but
            // GCodeCodeIndex would never find them.
            if (r.number < 1000 && r.number != 100)
                t.direct[static_cast<std::size_t>(r.number)] = static_cast<std::int32_t>(t.rows.size());
            t.rows.push_back(std::move(r));
        }
        return t;
    }();
    return table;
}

bool IsWordLetter(char c) noexcept
{
    // Only these letters start a word. Any other letter, such as P or R, takes the error branch in
    // Interpreter::Block and ends the current word.
    switch (c) {
    case 'O': case 'G': case 'M': case 'S': case 'T': case 'F':
    case 'X': case 'Y': case 'Z': case 'I': case 'J': case 'K': case 'N':
        return true;
    default:
        return false;
    }
}

bool IsValueChar(char c) noexcept { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'; }

// The whole text as a decimal number with '.' as the point; false when it does not convert.
bool ConvertValue(std::string_view s, double& out) noexcept
{
    // std::from_chars does not accept a leading '+', so one is removed here. A second sign after
    // it is refused, because "+-5" would otherwise parse as -5.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && (s.front() == '+' || s.front() == '-')) return false;
    }
    if (s.empty()) return false;
    double v = 0;
    // The fixed format reads no exponent, and the whole text must be consumed, so "1.2.3", "-" and
    // "." fail; an infinite result is also refused.
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Reads one block at a time into the GCodeResult it writes to. The modal values persist between
// blocks, while the per-block state (current word, repeated letters, whether an axis was set) is
// reset by Block.
class Interpreter {
public:
    explicit Interpreter(GCodeResult& r) : r_(r) {}

    // Upper-cases letters and collects each word's value characters after its letter. The word is
    // converted when the next letter, a separator or the end of the block arrives.
    void Block(const char* text, std::size_t size, std::int32_t line)
    {
        line_ = line;
        letter_ = 0;
        valueLen_ = 0;
        seen_ = 0;
        moving_ = false;
        for (std::size_t k = 0; k < size; ++k) {
            char c = text[k];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            if (IsWordLetter(c)) {
                EndWord();
                letter_ = c;
            } else if (c == '(' || c == ';') {
                // A comment start ends the block; nothing after it on the line is read.
                break;
            } else if (c == ' ') {
                // spaces inside a value are skipped
            } else if (c == 'H' || c == '%') {
                EndWord();  // not recorded, but what follows belongs to no word
            } else if (IsValueChar(c)) {
                // Value characters that come before any letter, or beyond the tenth, are dropped
                // without an error.
                if (letter_ && valueLen_ < kValueMax) value_[valueLen_++] = c;
            } else {
                // Not part of any word: the word so far is complete, and what follows has no word.
                r_.errors.GCodeErrorAdd(1, line_, std::string_view(&c, 1));
                EndWord();
            }
        }
        EndWord();
        // A move is appended only when an X, Y or Z word was accepted. It takes the modal type,
        // coordinates, I, J and feed; length and time are left at 0 for Measure.
        if (moving_) r_.moves.push_back(GCodeMove{type_, x_, y_, z_, i_, j_, f_, 0, 0});
    }

private:
    static constexpr std::size_t kValueMax = 10;

    bool Repeat(char letter)
    {
        // One bit per letter counted from 'A'; the letters passed here reach at most bit 25, for
        // 'Z'.
        const std::uint32_t bit = 1u << (letter - 'A');
        if (seen_ & bit) return true;
        seen_ |= bit;
        return false;
    }

    void Widen(float v, float& lo, float& hi, bool& any)
    {
        // The first value seen replaces the sentinel limits set by GCodeParse; later values only
        // widen them.
        if (!any) { lo = hi = v; any = true; return; }
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }

    void EndWord()
    {
        const char letter = letter_;
        const std::size_t len = valueLen_;
        // The pending word is cleared first. A letter with no value characters, such as a bare
        // "X", records nothing.
        letter_ = 0;
        valueLen_ = 0;
        if (!letter || !len) return;
        const std::string_view text(value_, len);
        double v = 0;
        const bool ok = ConvertValue(text, v);
        // A value that does not convert is reported as error 2 and then used as 0. For example,
        // "X1.2.3" sets X to 0 and still makes the block a move.
        if (!ok) {
            r_.errors.GCodeErrorAdd(2, line_, text);
            v = 0;
        }
        const float fv = static_cast<float>(v);
        switch (letter) {
        case 'X': case 'Y': case 'Z': {
            // A second X, Y or Z in one block is reported as error 5 with its letter, and the
            // first value is kept.
            if (Repeat(letter)) { Duplicate(letter, text); return; }
            moving_ = true;
            if (letter == 'X') { x_ = fv; Widen(fv, r_.xMin, r_.xMax, anyX_); }
            else if (letter == 'Y') { y_ = fv; Widen(fv, r_.yMin, r_.yMax, anyY_); }
            else { z_ = fv; Widen(fv, r_.zMin, r_.zMax, anyZ_); }
            return;
        }
        case 'I': case 'J': case 'K':
            if (Repeat(letter)) { Duplicate(letter, text); return; }
            (letter == 'I' ? i_ : letter == 'J' ? j_ : k_) = fv;
            return;
        case 'F':
            if (Repeat(letter)) { Duplicate(letter, text); return; }
            f_ = fv;
            Widen(fv, r_.fMin, r_.fMax, anyF_);
            // Distinct feeds are listed in order of first use, up to kListMax; the comparison is
            // exact on the float.
            if (r_.feeds.size() < GCodeResult::kListMax && std::find(r_.feeds.begin(), r_.feeds.end(), fv) == r_.feeds.end())
                r_.feeds.push_back(fv);
            return;
        case 'S': {
            if (Repeat(letter)) { Duplicate(letter, text); return; }
            // Speeds round half to even, so S2.5 counts as 2. A result outside the int32 range is
            // stored as 0, and it is reported only if the text converted, since a failed
            // conversion was already reported above.
            const double n = GCodeRoundHalfEven(v);
            std::int32_t s = 0;
            if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max())
                s = static_cast<std::int32_t>(n);
            else if (ok)
                r_.errors.GCodeErrorAdd(2, line_, text);
            if (r_.speeds.size() < GCodeResult::kListMax && std::find(r_.speeds.begin(), r_.speeds.end(), s) == r_.speeds.end())
                r_.speeds.push_back(s);
            return;
        }
        case 'M': {
            const double n = GCodeRoundHalfEven(v);
            // M codes round to the nearest integer, and anything outside 0..99 is ignored without
            // an error. M and G words are not checked for repeats.
            if (n < 0 || n > 99) return;
            const auto m = static_cast<std::int32_t>(n);
            ++r_.mCounts[static_cast<std::size_t>(m)];
            r_.mLargest = std::max(r_.mLargest, m);
            return;
        }
        case 'G': {
            // The table number comes from the value's digits, so G54.1 gives 541 and G1 gives 1. A
            // value that did not convert was already reported and is looked up as 0.
            const std::int32_t number = ok ? DigitsFromRight(text, 3) : 0;
            const std::int32_t row = GCodeCodeIndex(number);
            // A code with no table row is reported as error 6, with the G and its text, for
            // example "G7".
            if (row < 0) {
                char buf[1 + kValueMax];
                buf[0] = 'G';
                std::copy(text.begin(), text.end(), buf + 1);
                r_.errors.GCodeErrorAdd(6, line_, std::string_view(buf, 1 + len));
                return;
            }
            ++r_.tableCalls[static_cast<std::size_t>(row)];
            // Codes below 256 are also counted by number. G0 to G3 set the move type to number +
            // 1, and other codes below 256 clear it; larger ones such as G54.1 leave it as it was.
            if (number < 256) {
                ++r_.gCounts[static_cast<std::size_t>(number)];
                r_.gLargest = std::max(r_.gLargest, number);
                type_ = number <= 3 ? number + 1 : kMoveNone;
            }
            return;
        }
        default:  // O, N, T: nothing beyond the value check
            return;
        }
    }

    void Duplicate(char letter, std::string_view text)
    {
        // The buffer holds the letter plus at most kValueMax value characters, which is all a word
        // can collect.
        char buf[1 + kValueMax];
        buf[0] = letter;
        std::copy(text.begin(), text.end(), buf + 1);
        r_.errors.GCodeErrorAdd(5, line_, std::string_view(buf, 1 + text.size()));
    }

    GCodeResult& r_;
    std::int32_t line_ = 0;
    char letter_ = 0;
    char value_[kValueMax] = {};
    std::size_t valueLen_ = 0;
    std::uint32_t seen_ = 0;
    bool moving_ = false;
    std::int32_t type_ = kMoveNone;
    float x_ = 0, y_ = 0, z_ = 0, i_ = 0, j_ = 0, k_ = 0, f_ = 0;
    bool anyX_ = false, anyY_ = false, anyZ_ = false, anyF_ = false;
};

// Keeps only finite positive values; NaN, infinities, zero and negatives become 0.
double Finite(double v) noexcept { return std::isfinite(v) && v > 0 ? v : 0; }

constexpr double kTwoPi = 6.283185307179586476925286766559;

// Length of the arc from P to Q about P + (I, J) of Q, in the commanded direction.
double ArcLength(const GCodeMove& p, const GCodeMove& q) noexcept
{
    const double i = q.i, j = q.j;
    // When one offset is zero, the radius is the other offset's magnitude, with no square root. A
    // zero or non-finite radius gives length 0.
    const double r = j == 0 ? std::fabs(i) : i == 0 ? std::fabs(j) : std::sqrt(i * i + j * j);
    if (!(r > 0) || !std::isfinite(r)) return 0;
    const double dx = double(q.x) - p.x, dy = double(q.y) - p.y;
    const double chord2 = dx * dx + dy * dy;
    if (chord2 == 0) return r * kTwoPi;  // end point on the start point: a full circle
    // The shorter way round from the chord, clamped so a half circle or a rounded-over chord is pi.
    const double angle = std::acos(std::clamp(1.0 - chord2 / (2 * r * r), -1.0, 1.0));
    // The commanded direction decides whether the arc goes the long way round.
    const double cx = double(p.x) + i, cy = double(p.y) + j;
    // The centre is the start plus (I, J). Example: from (1, 0) to (0, 1) with I = -1 and J = 0,
    // the radius is 1, the chord squared is 2 and the angle is pi/2. Counter-clockwise, the sweep
    // is pi/2 and the length about 1.571; clockwise, the sweep is 3pi/2 and the length about
    // 4.712.
    const double a0 = std::atan2(double(p.y) - cy, double(p.x) - cx);
    const double a1 = std::atan2(double(q.y) - cy, double(q.x) - cx);
    // The sweep is brought into (0, 2pi]. Only whether it exceeds pi is used; the size itself
    // comes from the chord angle.
    double sweep = q.type == kMoveArcCcw ? a1 - a0 : a0 - a1;
    while (sweep <= 0) sweep += kTwoPi;
    while (sweep > kTwoPi) sweep -= kTwoPi;
    const double swept = sweep > M_PI + 1e-9 ? kTwoPi - angle : angle;
    return r * swept;
}

void Measure(GCodeResult& r)
{
    double total = 0, seconds = 0;
    // The first move has no predecessor, so its length and time stay 0.
    if (r.moves.empty()) return;
    // `prev` follows `it` on every step, including skipped moves, so each move is measured from
    // the move just before it.
    for (auto prev = r.moves.begin(), it = std::next(prev); it != r.moves.end(); prev = it++) {
        const GCodeMove& p = *prev;
        GCodeMove& q = *it;
        double len = 0;
        // Straight moves count only X and Y, so a move in Z alone has length 0. An arc with a Z
        // change becomes a helix, whose length is the hypotenuse of the arc length and the Z
        // change.
        if (q.type == kMoveRapid || q.type == kMoveLinear) {
            len = std::hypot(double(q.x) - p.x, double(q.y) - p.y);
        } else if (q.type == kMoveArcCw || q.type == kMoveArcCcw) {
            len = ArcLength(p, q);
            if (len > 0 && q.z != p.z) len = std::hypot(len, double(q.z) - p.z);
        } else {
            continue;
        }
        len = Finite(len);
        // Feed is per minute, so the time in seconds is length / feed * 60; 10 units at F600 take
        // 1 second. Without a positive feed the time is 0.
        const double time = q.f > 0 ? Finite(len / q.f * 60.0) : 0;
        q.length = static_cast<float>(len);
        q.time = static_cast<float>(time);
        // A double too large for float becomes infinite in the conversion; such a value is stored
        // and totalled as 0.
        if (!std::isfinite(q.length)) q.length = 0;
        if (!std::isfinite(q.time)) q.time = 0;
        total += q.length;
        seconds += q.time;
    }
    r.pathLength = total;
    r.pathSeconds = seconds;
}

}  // namespace

const std::vector<GCodeRow>& GCodeTableBuild() { return TheTable().rows; }

// Returns -1 for numbers outside 0..999 and for numbers with no row.
std::int32_t GCodeCodeIndex(std::int32_t number) noexcept
{
    const Table& t = TheTable();
    if (number < 0 || number >= 1000) return -1;
    return t.direct[static_cast<std::size_t>(number)];
}

double GCodeRoundHalfEven(double v) noexcept
{
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2 (its floor, -3,
    // is odd). Non-finite input gives 0.
    if (!std::isfinite(v)) return 0;
    const double lo = std::floor(v);
    const double diff = v - lo;
    if (diff > 0.5) return lo + 1;
    if (diff < 0.5) return lo;
    return std::fmod(lo, 2.0) == 0 ? lo : lo + 1;
}

void GCodeParse(std::string_view text, GCodeResult& out)
{
    const std::size_t rows = GCodeTableBuild().size();
    out.moves.clear();
    // The limits start at sentinels, which remain when the text sets no value on that axis or for
    // the feed; the first value replaces them.
    out.xMin = out.yMin = out.zMin = out.fMin = 10000;
    out.xMax = out.yMax = out.zMax = out.fMax = -10000;
    out.feeds.clear();
    out.speeds.clear();
    out.gCounts.fill(0);
    out.gLargest = -1;
    out.mCounts.fill(0);
    out.mLargest = -1;
    // One call counter per table row, in table order.
    out.tableCalls.assign(rows, 0);
    out.commentLines = 0;
    out.pathLength = 0;
    out.pathSeconds = 0;
    out.errors.Clear();

    Interpreter interp(out);
    // Lines longer than the 256-character buffer are cut there without an error.
    char block[256];
    std::size_t blockLen = 0;
    std::int32_t line = 0;
    bool comment = false;    // the line's first non-space character opened a comment
    bool nonSpace = false;   // a non-space character came on this line
    bool lineOpen = false;   // bytes since the last line end
    bool afterCr = false;

    // Counts the line, saturating at the int32 maximum. It then either counts a comment line or
    // interprets the collected block; a blank line only advances the count.
    const auto endLine = [&] {
        if (line < std::numeric_limits<std::int32_t>::max()) ++line;
        if (comment) ++out.commentLines;
        else if (blockLen) interp.Block(block, blockLen, line);
        blockLen = 0;
        comment = nonSpace = lineOpen = false;
    };

    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        // CR, LF and CR LF each end one line, because an LF straight after a CR is absorbed. So
        // "a\r\nb" has two lines, while "a\r\rb" has three.
        if (b == '\r') { endLine(); afterCr = true; continue; }
        if (b == '\n') {
            if (!afterCr) endLine();
            afterCr = false;
            continue;
        }
        afterCr = false;
        lineOpen = true;
        // Once a line is a comment, its remaining bytes are skipped.
        if (comment) continue;
        char c = b == '\t' ? ' ' : static_cast<char>(b);
        // Tabs become spaces; other control bytes and bytes above 126 are dropped.
        if (b != '\t' && (b < 32 || b > 126)) continue;
        // A '(' or ';' makes the whole line a comment only when it comes before any other
        // non-space character; later ones are handled by Interpreter::Block.
        if (!nonSpace && (c == '(' || c == ';')) { comment = true; continue; }
        if (c != ' ') nonSpace = true;
        if (blockLen < sizeof block) block[blockLen++] = c;
    }
    // A last line without a line end is still counted and interpreted.
    if (lineOpen) endLine();
    // Lengths and times are measured only after the whole text, once every move exists.
    Measure(out);
}

}  // namespace pennix
