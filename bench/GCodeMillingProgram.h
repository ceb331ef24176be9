#pragma once
// The generated milling program the G-code benchmarks share: rapid and feed moves, quarter arcs,
// comments, coordinate-only lines and tool changes (CR LF, about 20 bytes a line).

#include <cstdio>
#include <string>

namespace pennix::bench {

inline std::string MillingProgram(int lines)
{
    std::string text;
    text.reserve(static_cast<std::size_t>(lines) * 28);
    double x = 10, y = 10;
    char buf[96];
    unsigned seed = 12345;
    const auto next = [&] { seed = seed * 1103515245u + 12345u; return (seed >> 16) % 1000; };
    for (int k = 0; k < lines; ++k) {
        int n = 0;
        if (k % 3 == 0) n = std::snprintf(buf, sizeof buf, "N%d ", k % 10000);
        const double nx = 5 + next() % 90 + next() / 1000.0, ny = 5 + next() % 90 + next() / 1000.0;
        switch (k % 12) {
        case 0: n += std::snprintf(buf + n, sizeof buf - n, "G0 X%.3f Y%.3f", nx, ny); x = nx; y = ny; break;
        case 1: case 5: n += std::snprintf(buf + n, sizeof buf - n, "G1 X%.2f Y%.2f Z-1 F300", nx, ny); x = nx; y = ny; break;
        case 2: case 6: {
            // A quarter circle about (x + 2, y): the end point lies on it.
            n += std::snprintf(buf + n, sizeof buf - n, "G%d X%.3f Y%.3f I2 J0", k % 2 ? 3 : 2, x + 2, y + 2);
            x += 2; y += 2;
            break;
        }
        case 3: case 7: case 9: n += std::snprintf(buf + n, sizeof buf - n, "X%.3f Y%.3f", nx, ny); x = nx; y = ny; break;
        case 4: n += std::snprintf(buf + n, sizeof buf - n, "(pass %d)", k % 100); break;
        case 8: n += std::snprintf(buf + n, sizeof buf - n, "G1 X%.1f ; finish", nx); x = nx; break;
        case 10: n += std::snprintf(buf + n, sizeof buf - n, k % 24 == 10 ? "M3 S1000" : "M5"); break;
        default: n += std::snprintf(buf + n, sizeof buf - n, "T%d M6", k % 8 + 1); break;
        }
        text.append(buf, static_cast<std::size_t>(n)).append("\r\n");
    }
    return text;
}

}  // namespace pennix::bench
