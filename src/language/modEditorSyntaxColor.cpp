/*
 * Colours a gap buffer's text in one left-to-right pass and renders the result for diagnostics.
 * The character-class table and the keyword and function groups are built once, on first use, in a
 * function-local static that every entry point reaches through tables(). The private walk does the
 * colouring for both public colourers: ColorBfr runs it over a whole buffer after clearing a fresh
 * array, while ColorLines clears and rewalks only a clamped range and can jump over the gap. The
 * walk writes a class code only at the last character of each token and leaves every other
 * position 0. SyntaxColorDiag prints the text and the codes side by side, one line per CR.
 */
#include "language/modEditorSyntaxColor.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>
#include <string_view>

namespace pennix {
namespace {

constexpr unsigned char kCR = 13;
constexpr unsigned char kLF = 10;
constexpr unsigned char kSpace = 32;
// A word longer than this cannot match any list entry: the walk keeps only its first 32 bytes and
// counts one past that to mark it too long.
constexpr std::int32_t kWordMax = 32;

constexpr const char* kKeywordList =
    "and,as,assert,break,class,continue,def,del,elif,else,except,"
    "False,finally,for,from,global,if,import,in,is,lambda,None,nonlocal,not,or,"
    "pass,raise,return,True,try,while,with,yield";
constexpr const char* kFunctionList = "input,print,range,str";

// Words of one list grouped by their first character, so a word meets only the entries that can
// match it.
using WordGroups = std::array<std::vector<std::string>, 128>;

struct Tables {
    std::array<CharClass, 128> charClass{};
    WordGroups keywords;
    WordGroups functions;
};

// Empty pieces, as from ",," or a trailing comma, are dropped; each word is filed under its first
// byte masked to 0..127, the same mask inGroup uses for lookups.
void splitInto(std::string_view list, WordGroups& groups)
{
    while (!list.empty()) {
        const auto comma = list.find(',');
        const std::string_view word = list.substr(0, comma);
        if (!word.empty()) groups[static_cast<unsigned char>(word[0]) & 127].emplace_back(word);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
}

Tables buildTables()
{
    Tables t;
    auto set = [&t](std::string_view chars, CharClass cls) {
        for (const char ch : chars) t.charClass[static_cast<unsigned char>(ch)] = cls;
    };
    for (unsigned char c = 'A'; c <= 'Z'; ++c) t.charClass[c] = CharClass::Letter;
    for (unsigned char c = 'a'; c <= 'z'; ++c) t.charClass[c] = CharClass::Letter;
    set("_,@\\", CharClass::Letter);  // comma and at sign so that they are coloured Normal
    set("0123456789.", CharClass::Digit);  // the full stop keeps 3.14 one number
    set("#", CharClass::CommentMark);
    set("\"'", CharClass::Quote);
    set("!$%&*+-/:;<=>?^`|~", CharClass::Operator);
    set("()[]{}", CharClass::Bracket);
    splitInto(kKeywordList, t.keywords);
    splitInto(kFunctionList, t.functions);
    return t;
}

const Tables& tables()
{
    // A function-local static is initialised once, even with several threads, so
    // pEditorSyntaxColor_Init only has to force this call early.
    static const Tables t = buildTables();
    return t;
}

// Needs len >= 1, because word[0] picks the group; the length check runs before memcmp, so entries
// that are only prefixes of the word never match.
bool inGroup(const WordGroups& groups, const unsigned char* word, std::int32_t len)
{
    for (const std::string& entry : groups[word[0] & 127])
        if (static_cast<std::int32_t>(entry.size()) == len && std::memcmp(entry.data(), word, entry.size()) == 0)
            return true;
    return false;
}

enum class Token : unsigned char { None, Comment, String, Word, Number, Operator, Bracket };

struct WalkResult {
    std::int32_t chars = 0;
    // Starts at 1, so a text with no CR still counts as one line.
    std::int32_t lines = 1;
    std::int32_t longest = 0;
};

// Walks b[from .. to - 1], skipping zero bytes, for at most `limit` characters; the last character
// walked has lookahead CR. Writes codes into `color`, which the caller has cleared.
// Gap positions gapBegin .. gapEnd - 1 (none when gapEnd <= gapBegin) are known zeros and jumped
// over at once; any other zero byte is skipped one by one.
WalkResult walk(const unsigned char* b, unsigned char* color, std::int32_t from, std::int32_t to, std::int32_t limit,
                std::int32_t gapBegin = 0, std::int32_t gapEnd = 0)
{
    // Within a non-empty gap the loop jumps from gapBegin straight to gapEnd; for example, with
    // gap 10..999 and i = 10 the next position tried is 1000. Any other zero byte is skipped one
    // at a time.
    const auto skipZeros = [&](std::int32_t i) {
        while (i < to && b[i] == 0) i = (i == gapBegin && gapEnd > gapBegin) ? gapEnd : i + 1;
        return i;
    };
    const Tables& t = tables();
    const auto classOf = [&t](unsigned char c) { return c < 128 ? t.charClass[c] : CharClass::None; };

    WalkResult r;
    std::int32_t lineLen = 0;
    Token tok = Token::None;
    unsigned char closeQuote = 0;
    std::int32_t tokLen = 0;
    std::array<unsigned char, kWordMax> word{};

    std::int32_t p = skipZeros(from);
    while (p < to && r.chars < limit) {
        const unsigned char c = b[p];
        ++r.chars;
        std::int32_t q = to;
        // The lookahead is the next non-zero byte; at the character limit or past `to` it is
        // forced to CR, so the last character closes any open token as a line end would.
        unsigned char n = kCR;
        if (r.chars < limit) {
            q = skipZeros(p + 1);
            if (q < to) n = b[q];
        }

        // A CR adds a line but is not counted in lineLen. Every token type ends on a character
        // whose lookahead is CR, so no token is ever open when the CR itself arrives.
        if (c == kCR) {
            r.longest = std::max(r.longest, lineLen);
            ++r.lines;
            lineLen = 0;
        } else {
            ++lineLen;
        }

        const CharClass nClass = classOf(n);
        const bool nSpaceOrEnd = n == kSpace || n == kCR;
        // A new token starts only when none is open; a character of class None starts nothing and
        // gets no code.
        if (tok == Token::None) {
            tokLen = 0;
            switch (classOf(c)) {
            case CharClass::CommentMark: tok = Token::Comment; break;
            case CharClass::Letter: tok = Token::Word; break;
            case CharClass::Digit: tok = Token::Number; break;
            case CharClass::Quote:
                tok = Token::String;
                closeQuote = c;
                break;
            // "//" starts a comment even though '/' is an Operator character.
            case CharClass::Operator: tok = (c == '/' && n == '/') ? Token::Comment : Token::Operator; break;
            case CharClass::Bracket: tok = Token::Bracket; break;
            case CharClass::None: break;
            }
        }

        auto end = [&](SyntaxColor code) {
            color[p] = static_cast<unsigned char>(code);
            tok = Token::None;
        };
        switch (tok) {
        case Token::None:
            if (c == kSpace && n == kCR) color[p] = static_cast<unsigned char>(SyntaxColor::Normal);
            break;
        case Token::Comment:
            if (n == kCR) end(SyntaxColor::Comment);
            break;
        case Token::String:
            // tokLen is 0 on the opening quote, so that quote cannot close the string; for 'a' the
            // code lands on the second quote at tokLen 2. A string left open ends at the line end.
            if ((tokLen > 0 && c == closeQuote) || n == kCR) end(SyntaxColor::String);
            break;
        case Token::Word:
            if (tokLen < kWordMax) word[static_cast<std::size_t>(tokLen)] = c;
            if (tokLen <= kWordMax) ++tokLen;  // one past the cap marks "too long" without overflowing
            // A word runs through operators and quotes until a space, line end or bracket comes
            // next: "print(" ends before '(' and is coloured Function, while "if:" is the
            // three-character word "if:" and stays Normal.
            if (nSpaceOrEnd || nClass == CharClass::Bracket) {
                SyntaxColor code = SyntaxColor::Normal;
                if (tokLen <= kWordMax) {
                    if (inGroup(t.keywords, word.data(), tokLen))
                        code = SyntaxColor::Keyword;
                    else if (inGroup(t.functions, word.data(), tokLen))
                        code = SyntaxColor::Function;
                }
                end(code);
            }
            break;
        case Token::Number:
            // '.' has Digit class, so "1.2.3" is one Number token.
            if (nClass != CharClass::Digit) end(SyntaxColor::Number);
            break;
        case Token::Operator:
            // Runs of operator characters merge, with the code on the last one; in "=-5" the '='
            // ends at once and "-5" becomes a Number.
            if ((c == '-' || c == '+') && nClass == CharClass::Digit)
                tok = Token::Number;  // a signed number such as -5 is one token
            else if (c == '=' && (n == '-' || n == '+'))
                end(SyntaxColor::Operator);  // leaves the sign free to start a number
            else if (nClass != CharClass::Operator)
                end(SyntaxColor::Operator);
            break;
        case Token::Bracket:
            if (nClass != CharClass::Bracket) end(SyntaxColor::Bracket);
            break;
        }
        // Counts the characters of open non-Word tokens (Word counts its own at 333); only the
        // String case reads this count.
        if (tok != Token::Word && tok != Token::None) ++tokLen;
        p = q;
    }
    r.longest = std::max(r.longest, lineLen);
    return r;
}

}  // namespace

void pEditorSyntaxColor_Init() { (void)tables(); }

CharClass pEditorSyntaxColor_CharClass(unsigned char c) noexcept { return c < 128 ? tables().charClass[c] : CharClass::None; }

std::int32_t pEditorSyntaxColor_ColorBfr(std::span<const unsigned char> bfr, std::int32_t bfrSize, std::int32_t charCnt,
                                         std::vector<unsigned char>& colorBfr, SyntaxExtents* extents)
{
    // Returns before touching colorBfr, so the array keeps its old contents.
    if (bfrSize <= 0) return 0;
    try {
        colorBfr.assign(static_cast<std::size_t>(bfrSize), 0);
    } catch (const std::bad_alloc&) {
        // assign throws std::bad_alloc when the array cannot be allocated; that case is reported
        // as -1.
        return -1;
    }
    if (charCnt <= 0) {
        if (extents) *extents = SyntaxExtents{};
        return 0;
    }
    // The walk is bounded by both the span and bfrSize, so it never reads past either one.
    const auto readable = static_cast<std::int32_t>(std::min<std::size_t>(bfr.size(), static_cast<std::size_t>(bfrSize)));
    const WalkResult r = walk(bfr.data(), colorBfr.data(), 0, readable, charCnt);
    if (extents) *extents = SyntaxExtents{r.lines, r.longest};
    return r.chars;
}

std::int32_t pEditorSyntaxColor_ColorLines(std::span<const unsigned char> bfr, std::span<unsigned char> colorBfr,
                                           std::int32_t from, std::int32_t to, std::int32_t gapBegin,
                                           std::int32_t gapEnd) noexcept
{
    const auto limit = static_cast<std::int64_t>(std::min(bfr.size(), colorBfr.size()));
    // Clamps `to` into 0..min(span sizes) and `from` into 0..to, so a reversed or out-of-range
    // request does nothing and returns 0.
    const auto end = static_cast<std::int32_t>(std::clamp<std::int64_t>(to, 0, limit));
    const auto begin = static_cast<std::int32_t>(std::clamp<std::int64_t>(from, 0, end));
    if (begin == end) return 0;
    // The gap's codes are zero already; clearing only the text around it keeps a large gap cheap.
    gapBegin = std::clamp(gapBegin, begin, end);
    // With range 0..100 and gap 50..80, only 0..49 and 80..99 are cleared.
    gapEnd = std::clamp(gapEnd, gapBegin, end);
    std::memset(colorBfr.data() + begin, 0, static_cast<std::size_t>(gapBegin - begin));
    std::memset(colorBfr.data() + gapEnd, 0, static_cast<std::size_t>(end - gapEnd));
    // The maximum limit means only `end` stops the walk; the character just before `end` gets
    // lookahead CR, the same as in a full pass when `end` follows a CR or is the end of the text.
    return walk(bfr.data(), colorBfr.data(), begin, end, std::numeric_limits<std::int32_t>::max(), gapBegin, gapEnd)
        .chars;
}

std::string SyntaxColorDiag(std::span<const unsigned char> bfr, std::span<const unsigned char> colorBfr, std::int32_t size)
{
    std::string out = "SyntaxColorDiag()\r\n 1=Norm 2=Keyword 3=Func 4=Comment 5=Str 6=Op 7=Enclosure 8=Num 9=Selected";
    const auto n = static_cast<std::size_t>(std::max(size, 0));
    if (bfr.size() < n) return out + "\r\nERROR: TextBfr() Size\r\n";
    if (colorBfr.size() < n) return out + "\r\nERROR: Color() Size\r\n";
    std::string text;
    std::string codes;
    auto flush = [&] {
        out += "\r\n" + text + "\r\n" + codes + "\r\n";
        text.clear();
        codes.clear();
    };
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char b = bfr[i];
        text.push_back(b == kCR ? '|' : b == kLF ? 'L' : b == 0 ? '_' : static_cast<char>(b));
        const unsigned char k = colorBfr[i];
        codes.push_back(k == 0 ? '.' : k <= 9 ? static_cast<char>('0' + k) : '!');
        // Each CR closes a row pair, and a last line without a CR is flushed after the loop.
        if (b == kCR) flush();
    }
    if (!text.empty()) flush();
    return out;
}

}  // namespace pennix
