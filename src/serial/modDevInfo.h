#pragma once
// The port list's logic: COM numbers read out of text, the kind of a port by its name, the lines
// the connection window lists (USB adapters first, then Bluetooth, then the rest), and the fixed
// mapping between COM numbers and this system's device paths.

#include <cstdint>
#include <string>
#include <vector>

namespace pennix {

// The number after the first "com" (any case): characters up to the first digit are skipped, the
// digits that follow are the number. 0 when there is no "com", no digit, or the number does not
// fit 32 bits.
std::int32_t PortNumberFromText(const std::string& text);

// 1 USB serial adapter ("usb" and "serial"), 2 Bluetooth ("blue"), 0 anything else.
int PortKindFromName(const std::string& name);

struct PortEntry {
    std::string friendlyName;  // e.g. maker and product; may be empty
    std::string description;   // used when the friendly name is empty
    std::string path;          // the device path, e.g. /dev/ttyUSB0
    std::int32_t number = 0;   // the COM number of the path
};

// The name a list line shows: the friendly name (else the description), then " (" path ")".
std::string PortDisplayName(const PortEntry& entry);

// "COM" + number + TAB + name per port, kinds 1, 2, 0 in that order, discovery order within a kind.
std::vector<std::string> PortListLines(const std::vector<PortEntry>& entries);

// "Com1" .. "Com<count>" for 1..64; nothing for other counts.
std::vector<std::string> PortNumberedLines(std::int32_t count);

// The COM number of a device path: /dev/ttyS<k> k+1, ttyUSB 101+k, ttyACM 201+k, rfcomm 301+k, the
// other families 401+k, 501+k, ... (k below 100), and path i of `extraPaths` 901+i (checked
// first). 0 for any other path.
std::int32_t PortNumberForPath(const std::string& path, const std::vector<std::string>& extraPaths);
// The device path of a COM number, the inverse of PortNumberForPath; "" when none maps to it.
std::string PortPathForNumber(std::int32_t number, const std::vector<std::string>& extraPaths);
// The device families in number order (index j gives numbers 100*j + 1 + k).
const std::vector<std::string>& PortFamilies();
constexpr std::int32_t kExtraPortBase = 901;

// The extra port paths from a colon-separated list (empty pieces kept, so numbering follows the
// list as written).
std::vector<std::string> SplitExtraPorts(const std::string& list);

}  // namespace pennix
