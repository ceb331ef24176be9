// gcode_report [--summary] [--code-list 0|1] FILE: parses the file's bytes and prints the
// key=value report of the parse; with --summary and/or --code-list, the viewer's summary text and
// the "G-Code Info" list for that option instead, as the windows get them (CR LF line ends; a
// line feed follows the summary).
#include "gcode/GCodeReport.h"
#include "gcode/modGCodeReport.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

int Usage()
{
    std::fputs("usage: gcode_report [--summary] [--code-list 0|1] FILE\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // Like the program under Qt: the user's locale is in force, and must not change a byte.
    std::setlocale(LC_ALL, "");
    bool summary = false;
    int codeList = -1;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--summary") == 0) {
            summary = true;
        } else if (std::strcmp(argv[i], "--code-list") == 0 && i + 1 < argc &&
                   (std::strcmp(argv[i + 1], "0") == 0 || std::strcmp(argv[i + 1], "1") == 0)) {
            codeList = argv[++i][0] - '0';
        } else if (!path && argv[i][0] != '-') {
            path = argv[i];
        } else {
            return Usage();
        }
    }
    if (!path) return Usage();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "gcode_report: cannot read %s\n", path);
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    pennix::GCodeResult result;
    pennix::GCodeParse(text, result);
    std::string report;
    if (summary) report = pennix::GCodeSummaryText(result) + "\n";
    if (codeList >= 0) report += pennix::GCodeCodeListText(result, codeList);
    if (!summary && codeList < 0) report = pennix::test::GCodeReportText(result);
    std::fwrite(report.data(), 1, report.size(), stdout);
    return 0;
}
