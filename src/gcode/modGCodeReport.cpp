/*
 * Turns a GCodeResult into the viewer's plain texts. One is the multi-line summary of extents,
 * feeds, path length and time, speeds, feeds and used codes. The other is the list of table G
 * codes with their call counts. Each number is written through GCodeAppendFixed or AppendInt,
 * which wrap std::to_chars.
 */
#include "gcode/modGCodeReport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace pennix {

void GCodeAppendFixed(std::string& out, double v, int decimals)
{
    // NaN and infinities would otherwise print as "nan" or "inf".
    if (!std::isfinite(v)) v = 0;
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
    // A value that rounds to zero is written without a sign.
    if (s.front() == '-' && s.find_first_not_of("-0.") == std::string_view::npos) s.remove_prefix(1);
    out.append(s);
}

namespace {

// "0.0###": at least one decimal, at most four.
void AppendFeed(std::string& out, double v)
{
    std::string s;
    GCodeAppendFixed(s, v, 4);
    while (s.size() > 2 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
    out.append(s);
}

void AppendInt(std::string& out, long long v, int minDigits)
{
    char buf[32];
    const bool negative = v < 0;
    // The magnitude is negated in unsigned arithmetic, so the most negative long long does not
    // overflow.
    const unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
    const auto digits = static_cast<int>(r.ptr - buf);
    if (negative) out.push_back('-');
    // Zero padding goes between the sign and the digits: -5 with four digits gives "-0005".
    if (digits < minDigits) out.append(static_cast<std::size_t>(minDigits - digits), '0');
    out.append(buf, r.ptr);
}

}  // namespace

std::string GCodeSummaryText(const GCodeResult& r)
{
    std::string out;
    out.reserve(256);
    out.append("Xmin=");
    GCodeAppendFixed(out, r.xMin, 4);
    out.append(" Xmax=");
    GCodeAppendFixed(out, r.xMax, 4);
    out.append("   Ymin=");
    GCodeAppendFixed(out, r.yMin, 4);
    out.append(" Ymax=");
    GCodeAppendFixed(out, r.yMax, 4);
    out.append("   Zmin=");
    GCodeAppendFixed(out, r.zMin, 4);
    out.append(" Zmax=");
    GCodeAppendFixed(out, r.zMax, 4);
    out.append("\r\nFeedmin=");
    GCodeAppendFixed(out, r.fMin, 3);
    out.append(" Feedmax=");
    GCodeAppendFixed(out, r.fMax, 3);
    out.append("   Path Length=");
    GCodeAppendFixed(out, r.pathLength, 3);
    out.append("  Path Time(min)=");
    GCodeAppendFixed(out, r.pathSeconds / 60.0, 2);
    out.append("\r\nSpeeds:");
    for (std::int32_t s : r.speeds) {
        out.append("  ");
        AppendInt(out, s, 4);
    }
    if (r.speeds.empty()) out.append(" None");
    out.append("\r\nFeeds:");
    for (float f : r.feeds) {
        out.append("  ");
        AppendFeed(out, f);
    }
    if (r.feeds.empty()) out.append(" None");
    out.append("\r\nG-Codes:");
    // gLargest is clamped to the array's last index. When gLargest is -1 (no G code), the loop
    // does not run.
    const int gLast = std::min<int>(r.gLargest, static_cast<int>(r.gCounts.size()) - 1);
    for (int n = 0; n <= gLast; ++n) {
        if (r.gCounts[static_cast<std::size_t>(n)] <= 0) continue;
        out.append(" G");
        AppendInt(out, n, 2);
    }
    out.append("\r\nM-Codes:");
    for (std::size_t n = 0; n < r.mCounts.size(); ++n) {
        if (r.mCounts[n] <= 0) continue;
        out.append(" M");
        AppendInt(out, static_cast<long long>(n), 1);
    }
    return out;
}

std::string GCodeCodeListText(const GCodeResult& r, int option)
{
    const auto& rows = GCodeTableBuild();
    const bool all = option == kGCodeListAll;
    // When tableCalls is shorter than the table, the missing rows count as never called.
    const auto calls = [&](std::size_t k) { return k < r.tableCalls.size() ? r.tableCalls[k] : 0; };
    // The first pass finds, over the included rows only, the longest description (for column
    // width) and the largest code number (for the number format).
    std::size_t width = 0;
    std::int32_t largest = -1;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (!all && calls(k) <= 0) continue;
        width = std::max(width, rows[k].description.size());
        largest = std::max(largest, rows[k].number);
    }
    std::string out;
    if (largest < 0) return out;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (!all && calls(k) <= 0) continue;
        const GCodeRow& row = rows[k];
        out.push_back('G');
        // When any included number reaches 100, three-digit numbers read as decimal codes: 541
        // gives "G54.1". Smaller numbers get four spaces, so "G01    " lines up with "G54.1  ".
        if (largest >= 100 && row.number >= 100) {
            AppendInt(out, row.number / 10, 2);
            out.push_back('.');
            AppendInt(out, row.number % 10, 1);
            out.append("  ");
        } else {
            AppendInt(out, row.number, 2);
            out.append(largest >= 100 ? "    " : "  ");
        }
        out.append(row.description);
        // The padding is two spaces past the longest description, so the "Calls:" columns line up.
        out.append(width + 2 - row.description.size(), ' ');
        out.append("  Calls:");
        AppendInt(out, calls(k), 1);
        out.append("\r\n");
    }
    return out;
}

}  // namespace pennix
