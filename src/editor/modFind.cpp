#include "editor/modFind.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace pennix {

namespace {

constexpr unsigned char Lower(unsigned char c) noexcept
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
}

constexpr bool IsWordChar(unsigned char c) noexcept
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The term as bit masks, one bit per term character: bit i of masks[c] is set when term character
// i agrees with text character c. Matches are found by one pass of shift-and over the text (with
// one state word per tolerated mismatch), so the cost per character does not grow with the
// term's length and every position is tried as a start.
struct Pattern {
    std::array<std::uint64_t, 256> masks{};
    std::uint64_t allowMismatch = 0;  // term characters that may mismatch: all but the first
    std::uint64_t last = 0;           // the bit of the term's last character
    std::int32_t length = 0;
    int mismatches = 0;
};

Pattern MakePattern(std::string_view term, const FindOptions& options)
{
    Pattern p;
    p.length = static_cast<std::int32_t>(term.size());
    p.mismatches = std::clamp(options.maxMismatches, 0, kFindMismatchMax);
    for (std::int32_t i = 0; i < p.length; ++i) {
        const std::uint64_t bit = std::uint64_t{1} << i;
        const auto t = static_cast<unsigned char>(term[static_cast<std::size_t>(i)]);
        if (t == static_cast<unsigned char>(kFindWildcard)) {
            for (std::uint64_t& m : p.masks) m |= bit;
        } else if (options.matchCase) {
            p.masks[t] |= bit;
        } else {
            for (int c = 1; c < 256; ++c)
                if (Lower(static_cast<unsigned char>(c)) == Lower(t)) p.masks[static_cast<std::size_t>(c)] |= bit;
        }
    }
    const std::uint64_t all = p.length >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << p.length) - 1;
    p.allowMismatch = all & ~std::uint64_t{1};
    p.last = std::uint64_t{1} << (p.length - 1);
    return p;
}

// Feeds the characters of `chars` (text positions from `base` on) through the states and calls
// found(end) with the text position of the last character of each match.
template <int K, class Found>
void Feed(const Pattern& p, std::array<std::uint64_t, K + 1>& state, std::span<const unsigned char> chars,
          std::int32_t base, Found& found)
{
    const std::uint64_t* masks = p.masks.data();
    const std::uint64_t last = p.last;
    const std::size_t n = chars.size();
    const unsigned char* s = chars.data();
    if constexpr (K == 0) {
        std::uint64_t r = state[0];
        for (std::size_t i = 0; i < n; ++i) {
            r = ((r << 1) | 1) & masks[s[i]];
            if (r & last) [[unlikely]]
                found(base + static_cast<std::int32_t>(i));
        }
        state[0] = r;
    } else {
        const std::uint64_t allow = p.allowMismatch;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint64_t m = masks[s[i]];
            std::uint64_t prev = state[0];
            state[0] = ((state[0] << 1) | 1) & m;
            for (int j = 1; j <= K; ++j) {
                const std::uint64_t old = state[static_cast<std::size_t>(j)];
                // Agree here with j mismatches before, or mismatch here after j - 1.
                state[static_cast<std::size_t>(j)] =
                    (((old << 1) | 1) & m) | (((prev << 1) | 1) & allow);
                prev = old;
            }
            if (state[K] & last) [[unlikely]]
                found(base + static_cast<std::int32_t>(i));
        }
    }
}

template <int K, class Found>
void FeedText(const Pattern& p, const FindText& text, Found& found)
{
    std::array<std::uint64_t, K + 1> state{};
    Feed<K>(p, state, text.front, 0, found);
    Feed<K>(p, state, text.back, static_cast<std::int32_t>(text.front.size()), found);
}

}  // namespace

unsigned char FindText::at(std::int32_t pos) const noexcept
{
    if (pos < 0) return 0;
    const auto u = static_cast<std::size_t>(pos);
    if (u < front.size()) return front[u];
    if (u - front.size() < back.size()) return back[u - front.size()];
    return 0;
}

FindScan ScanFind(const FindText& text, std::string_view term, const FindOptions& options, FindStep step,
                  std::int32_t nextStart)
{
    FindScan scan;
    if (term.empty() || term.size() > kFindTermMax) return scan;
    scan.result = 0;
    const std::int32_t n = text.size();
    if (static_cast<std::int64_t>(term.size()) > n) return scan;
    for (const char c : term)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) return scan;

    const Pattern p = MakePattern(term, options);
    const std::int32_t from = std::clamp(nextStart, 0, n);
    const std::int32_t len = p.length;
    std::int32_t count = 0, countedEnd = 0;
    std::int32_t first = -1, last = -1, firstFrom = -1, lastBefore = -1;
    // One pass finds every match in text order; the count, the first, the last and the ones
    // either side of the next start come out of it together.
    auto found = [&](std::int32_t end) {
        const std::int32_t start = end - len + 1;
        if (options.wholeWord && (IsWordChar(text.at(start - 1)) || IsWordChar(text.at(end + 1)))) return;
        if (first < 0) first = start;
        last = start;
        if (start >= countedEnd) {
            ++count;
            countedEnd = start + len;
        }
        if (firstFrom < 0 && start >= from) firstFrom = start;
        if (start + len <= from) lastBefore = start;
    };
    switch (p.mismatches) {
    case 0: FeedText<0>(p, text, found); break;
    case 1: FeedText<1>(p, text, found); break;
    case 2: FeedText<2>(p, text, found); break;
    default: FeedText<3>(p, text, found); break;
    }
    scan.result = count;
    if (count == 0) return scan;
    switch (step) {
    case FindStep::New: scan.matchPos = first; break;
    case FindStep::Next: scan.matchPos = firstFrom >= 0 ? firstFrom : first; break;
    case FindStep::Previous: scan.matchPos = lastBefore >= 0 ? lastBefore : last; break;
    }
    return scan;
}

std::string FindStatusText(std::int32_t result, std::int32_t matchPos, std::int32_t matchLine)
{
    if (result < 0) return "Error";
    if (result == 0) return "No matches";
    return "Ptr=" + std::to_string(matchPos) + " Line=" + std::to_string(matchLine) + " of " +
           std::to_string(result) + " matches";
}

bool FindHistory::Add(const std::string& term)
{
    if (term.empty() || m_terms.size() >= kFindHistoryMax) return false;
    if (std::find(m_terms.begin(), m_terms.end(), term) != m_terms.end()) return false;
    m_terms.push_back(term);
    return true;
}

std::vector<std::string> FindHistory::List() const
{
    return {m_terms.rbegin(), m_terms.rend()};
}

}  // namespace pennix
