// The key=value report of a parse, shared by the gcode_report tool and the tests. Numbers go
// through std::to_chars so the user's locale never changes a byte.
#pragma once

#include "gcode/modGCode.h"
#include "gcode/modGCodeReport.h"

#include <charconv>
#include <string>

namespace pennix::test {

// 24 characters hold any long long, which needs at most 19 digits plus a sign.
inline void AppendInt(std::string& out, long long v)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// Writes the report lines in a fixed order: comment_lines, moves, extents, feed_range, path,
// feeds, speeds, g, m and table, then one error= line per error and one move= line per move. Every
// floating value has four decimals.
inline std::string GCodeReportText(const GCodeResult& r)
{
    std::string out;
    // Writes key=, the values separated by spaces, and a newline.
    const auto numbers = [&](const char* key, std::initializer_list<double> values) {
        out.append(key).push_back('=');
        bool first = true;
        for (double v : values) {
            if (!first) out.push_back(' ');
            first = false;
            GCodeAppendFixed(out, v, 4);
        }
        out.push_back('\n');
    };
    out.append("comment_lines=");
    AppendInt(out, r.commentLines);
    out.append("\nmoves=");
    AppendInt(out, static_cast<long long>(r.moves.size()));
    out.push_back('\n');
    numbers("extents", {r.xMin, r.xMax, r.yMin, r.yMax, r.zMin, r.zMax});
    numbers("feed_range", {r.fMin, r.fMax});
    numbers("path", {r.pathLength, r.pathSeconds});
    out.append("feeds=");
    // This line gets no newline of its own; the next append starts with one.
    for (std::size_t k = 0; k < r.feeds.size(); ++k) {
        if (k) out.push_back(' ');
        GCodeAppendFixed(out, r.feeds[k], 4);
    }
    out.append("\nspeeds=");
    for (std::size_t k = 0; k < r.speeds.size(); ++k) {
        if (k) out.push_back(' ');
        AppendInt(out, r.speeds[k]);
    }
    // Lists only nonzero slots as index:count, e.g. a table {0, 2, 0, 1} gives "1:2 3:1". It
    // writes no newline; the caller adds one.
    const auto counts = [&](const char* key, const auto& table) {
        out.append(key).push_back('=');
        bool first = true;
        for (std::size_t n = 0; n < table.size(); ++n) {
            if (!table[n]) continue;
            if (!first) out.push_back(' ');
            first = false;
            AppendInt(out, static_cast<long long>(n));
            out.push_back(':');
            AppendInt(out, table[n]);
        }
    };
    out.push_back('\n');
    counts("g", r.gCounts);
    out.push_back('\n');
    counts("m", r.mCounts);
    out.append("\ntable=");
    // Call counts are named by the code of the row with the same index; counts beyond the last row
    // are not reported.
    const auto& rows = GCodeTableBuild();
    bool first = true;
    for (std::size_t k = 0; k < rows.size() && k < r.tableCalls.size(); ++k) {
        if (!r.tableCalls[k]) continue;
        if (!first) out.push_back(' ');
        first = false;
        out.append(rows[k].code).push_back(':');
        AppendInt(out, r.tableCalls[k]);
    }
    out.push_back('\n');
    for (std::int32_t k = 0; k < r.errors.GCodeErrorCount(); ++k) {
        const GCodeError* e = r.errors.GCodeErrorGet(k);
        // Each error gives its kind, its line and its text.
        out.append("error=");
        AppendInt(out, e->kind);
        out.push_back(' ');
        AppendInt(out, e->line);
        out.push_back(' ');
        out.append(e->text).push_back('\n');
    }
    for (std::size_t k = 0; k < r.moves.size(); ++k) {
        const GCodeMove& m = r.moves[k];
        out.append("move=");
        AppendInt(out, static_cast<long long>(k));
        out.push_back(' ');
        AppendInt(out, m.type);
        // After the index and type come x, y, z, i, j, f, length and time, in that order.
        for (float v : {m.x, m.y, m.z, m.i, m.j, m.f, m.length, m.time}) {
            out.push_back(' ');
            GCodeAppendFixed(out, v, 4);
        }
        out.push_back('\n');
    }
    return out;
}

}  // namespace pennix::test
