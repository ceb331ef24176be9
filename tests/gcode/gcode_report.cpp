// gcode_report FILE: parses the file's bytes and prints the key=value report of the parse.
#include "gcode/GCodeReport.h"

#include <clocale>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    // Like the program under Qt: the user's locale is in force, and must not change a byte.
    std::setlocale(LC_ALL, "");
    if (argc != 2) {
        std::fputs("usage: gcode_report FILE\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "gcode_report: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    pennix::GCodeResult result;
    pennix::GCodeParse(text, result);
    const std::string report = pennix::test::GCodeReportText(result);
    std::fwrite(report.data(), 1, report.size(), stdout);
    return 0;
}
