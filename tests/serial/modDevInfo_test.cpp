// Port numbers from text, port kinds, the list lines and the number mapping.
#include "serial/modDevInfo.h"

#include <gtest/gtest.h>

namespace pennix {
namespace {

TEST(PortNumbers, FromText)
{
    struct Case {
        const char* text;
        std::int32_t number;
    };
    for (const Case& c : {Case{"Communications Port (COM1)", 1}, Case{"COM12x", 12}, Case{"COMx", 0},
                          Case{"COM99999999999", 0}, Case{"com7", 7}, Case{"", 0}, Case{"USB Serial", 0},
                          Case{"COM2147483647", 2147483647}, Case{"COM2147483648", 0},
                          Case{"COM101\tFTDI - USB Serial (/dev/ttyUSB0)", 101}})
        EXPECT_EQ(PortNumberFromText(c.text), c.number) << c.text;
}

TEST(PortNumbers, KindsAndListOrder)
{
    EXPECT_EQ(PortKindFromName("FTDI FT232R - USB Serial (/dev/ttyUSB0)"), 1);
    EXPECT_EQ(PortKindFromName("usb-SERIAL"), 1);
    EXPECT_EQ(PortKindFromName("USB modem"), 0);
    EXPECT_EQ(PortKindFromName("Bluetooth Serial Port"), 2);
    EXPECT_EQ(PortKindFromName("Serial Port (/dev/ttyS0)"), 0);

    // Discovered motherboard, Bluetooth, USB, USB; the second USB has no friendly name.
    const std::vector<PortEntry> found = {
        {"", "Serial Port", "/dev/ttyS0", 1},
        {"", "Bluetooth Serial Port", "/dev/rfcomm0", 301},
        {"FTDI FT232R - USB Serial", "USB Serial Device", "/dev/ttyUSB0", 101},
        {"", "USB Serial Device", "/dev/ttyACM0", 201},
    };
    const std::vector<std::string> expected = {
        "COM101\tFTDI FT232R - USB Serial (/dev/ttyUSB0)",
        "COM201\tUSB Serial Device (/dev/ttyACM0)",
        "COM301\tBluetooth Serial Port (/dev/rfcomm0)",
        "COM1\tSerial Port (/dev/ttyS0)",
    };
    EXPECT_EQ(PortListLines(found), expected);
    EXPECT_TRUE(PortListLines({}).empty());

    std::vector<PortEntry> many;
    for (int i = 0; i < 40; ++i) many.push_back({"", "Serial Port", "/dev/ttyS" + std::to_string(i), i + 1});
    const std::vector<std::string> lines = PortListLines(many);
    ASSERT_EQ(lines.size(), 40u);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(PortNumberFromText(lines[static_cast<std::size_t>(i)]), i + 1);
}

TEST(PortNumbers, NumberedList)
{
    EXPECT_EQ(PortNumberedLines(3), (std::vector<std::string>{"Com1", "Com2", "Com3"}));
    EXPECT_EQ(PortNumberedLines(64).size(), 64u);
    EXPECT_TRUE(PortNumberedLines(65).empty());
    EXPECT_TRUE(PortNumberedLines(0).empty());
    EXPECT_TRUE(PortNumberedLines(-3).empty());
}

TEST(PortNumbers, MappingBothWays)
{
    const std::vector<std::string> extra = {"/tmp/a", "", "/tmp/c"};
    struct Case {
        const char* path;
        std::int32_t number;
    };
    for (const Case& c : {Case{"/dev/ttyS0", 1}, Case{"/dev/ttyS99", 100}, Case{"/dev/ttyUSB0", 101},
                          Case{"/dev/ttyUSB3", 104}, Case{"/dev/ttyACM0", 201}, Case{"/dev/rfcomm2", 303},
                          Case{"/dev/ttyAMA0", 401}, Case{"/dev/ttyGS1", 502}, Case{"/tmp/a", 901},
                          Case{"/tmp/c", 903}}) {
        EXPECT_EQ(PortNumberForPath(c.path, extra), c.number) << c.path;
        EXPECT_EQ(PortPathForNumber(c.number, extra), c.path) << c.number;
    }
    // Paths with no number, numbers with no path.
    for (const char* path : {"/dev/ttyS", "/dev/ttyS05", "/dev/ttyS100", "/dev/null", "ttyUSB0", "", "/dev/pts/3"})
        EXPECT_EQ(PortNumberForPath(path, extra), 0) << path;
    for (const std::int32_t number : {0, -12, 902, 904, 999, 1000, 2147483647})
        EXPECT_EQ(PortPathForNumber(number, extra), "") << number;
    EXPECT_EQ(SplitExtraPorts("/a::/c"), (std::vector<std::string>{"/a", "", "/c"}));
    EXPECT_TRUE(SplitExtraPorts("").empty());
}

}  // namespace
}  // namespace pennix
