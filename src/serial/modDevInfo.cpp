/*
 * Turns port names and device paths into COM numbers and back, and builds the lines of the port
 * list. PortNumberFromText reads a number typed or picked by the user. PortKindFromName sorts
 * ports for PortListLines, which prints each entry as "COMn", a tab and its display name.
 * PortNumberForPath and PortPathForNumber share one fixed numbering: a family index from
 * PortFamilies times 100, plus the device's own number, with the extra paths from SplitExtraPorts
 * numbered from kExtraPortBase. Neither function keeps any state.
 */
#include "serial/modDevInfo.h"

#include <algorithm>
#include <cctype>

namespace pennix {

std::int32_t PortNumberFromText(const std::string& text)
{
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Lower-casing first lets "COM", "Com" and "com" all match, so "USB Serial (COM12)" gives 12.
    // Any non-digits right after "com" are skipped, so "com: 3" gives 3.
    const std::size_t com = lower.find("com");
    if (com == std::string::npos) return 0;
    std::size_t i = com + 3;
    while (i < lower.size() && !std::isdigit(static_cast<unsigned char>(lower[i]))) ++i;
    std::int64_t value = 0;
    bool any = false;
    for (; i < lower.size() && std::isdigit(static_cast<unsigned char>(lower[i])); ++i) {
        any = true;
        value = value * 10 + (lower[i] - '0');
        // Checked on every digit, so the 64-bit value stays far from overflow; eleven digits
        // return 0.
        if (value > INT32_MAX) return 0;
    }
    return any ? static_cast<std::int32_t>(value) : 0;
}

int PortKindFromName(const std::string& name)
{
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Both words must appear; "USB-SERIAL CH340" gives 1, a plain "usb modem" gives 0, and a name
    // with "bluetooth" gives 2.
    if (lower.find("usb") != std::string::npos && lower.find("serial") != std::string::npos) return 1;
    if (lower.find("blue") != std::string::npos) return 2;
    return 0;
}

std::string PortDisplayName(const PortEntry& entry)
{
    const std::string& name = entry.friendlyName.empty() ? entry.description : entry.friendlyName;
    return name + " (" + entry.path + ")";
}

std::vector<std::string> PortListLines(const std::vector<PortEntry>& entries)
{
    std::vector<std::string> lines;
    lines.reserve(entries.size());
    // Three passes over the entries, one per kind, keep discovery order within a kind. An entry
    // that matches no kind falls into the last pass.
    for (const int kind : {1, 2, 0}) {
        for (const PortEntry& e : entries) {
            const std::string name = PortDisplayName(e);
            if (PortKindFromName(name) != kind) continue;
            lines.push_back("COM" + std::to_string(e.number) + "\t" + name);
        }
    }
    return lines;
}

std::vector<std::string> PortNumberedLines(std::int32_t count)
{
    std::vector<std::string> lines;
    if (count < 1 || count > 64) return lines;
    for (std::int32_t i = 1; i <= count; ++i) lines.push_back("Com" + std::to_string(i));
    return lines;
}

const std::vector<std::string>& PortFamilies()
{
    // Fixed for good: a family's place is its users' COM numbers.
    static const std::vector<std::string> families = {"ttyS",   "ttyUSB", "ttyACM", "rfcomm",
                                                      "ttyAMA", "ttyGS",  "ttymxc", "ttySAC"};
    return families;
}

std::int32_t PortNumberForPath(const std::string& path, const std::vector<std::string>& extraPaths)
{
    if (path.empty()) return 0;
    // The extra paths are checked before the "/dev/" test, so they may lie anywhere. Only the
    // first 99 get numbers (901 to 999).
    for (std::size_t i = 0; i < extraPaths.size() && i < 99; ++i)
        if (extraPaths[i] == path) return kExtraPortBase + static_cast<std::int32_t>(i);
    static const std::string dev = "/dev/";
    if (path.compare(0, dev.size(), dev) != 0) return 0;
    const std::string name = path.substr(dev.size());
    const std::vector<std::string>& families = PortFamilies();
    for (std::size_t j = 0; j < families.size(); ++j) {
        const std::string& f = families[j];
        // The strict size test demands at least one digit, so a bare "ttyS" is skipped. "ttySAC3"
        // fails the ttyS family because "AC3" is not all digits, then matches ttySAC: 100*7 + 1 +
        // 3 = 704.
        if (name.size() <= f.size() || name.compare(0, f.size(), f) != 0) continue;
        const std::string digits = name.substr(f.size());
        if (digits.size() > 2 || !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
            continue;
        if (digits.size() == 2 && digits[0] == '0') continue;  // "ttyS05" is not ttyS5
        return static_cast<std::int32_t>(100 * j + 1) + std::stoi(digits);
    }
    return 0;
}

std::string PortPathForNumber(std::int32_t number, const std::vector<std::string>& extraPaths)
{
    // Extra numbers are tested first. 900 falls through and gives j = 8, which is past the eight
    // families, so it returns "".
    if (number >= kExtraPortBase && number < kExtraPortBase + 99) {
        const std::size_t i = static_cast<std::size_t>(number - kExtraPortBase);
        return i < extraPaths.size() ? extraPaths[i] : std::string();
    }
    if (number < 1) return {};
    const std::size_t j = static_cast<std::size_t>((number - 1) / 100);
    if (j >= PortFamilies().size()) return {};
    // For example, 704 gives j = 703 / 100 = 7 and 703 % 100 = 3, so "/dev/ttySAC3", the inverse
    // of the mapping above.
    return "/dev/" + PortFamilies()[j] + std::to_string((number - 1) % 100);
}

std::vector<std::string> SplitExtraPorts(const std::string& list)
{
    std::vector<std::string> paths;
    if (list.empty()) return paths;
    std::size_t start = 0;
    while (true) {
        // "a::b" gives {"a", "", "b"}, and a trailing colon adds a final "". This keeps each
        // path's index, and so its number, at its place in the list.
        const std::size_t colon = list.find(':', start);
        paths.push_back(list.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return paths;
}

}  // namespace pennix
