/*
 * Tests the colour helpers: hex text parsing and formatting, RGB packing, conversion between RGB
 * and HSL (hue 0–359, saturation and lightness 0–255), lightness scaling, contrast shifting and
 * the light-or-dark test. The sweep runs every 24-bit colour through both round trips and counts
 * failures rather than asserting each one, so a systematic fault gives one failing expectation
 * instead of millions.
 */
#include "language/modColorConversions.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace pennix {
namespace {

TEST(ColorConversions, HexTextsAcceptedAndRejected)
{
    struct Case {
        const char* text;
        std::int32_t colour;
    };
    // Parsing accepts exactly six hex digits in either case, with at most one leading '#'. Five or
    // seven digits, a non-hex digit, a leading space, a doubled '#' or a colour name all give -1.
    const Case cases[] = {
        {"#FF6060", 0xFF6060}, {"#ff6060", 0xFF6060}, {"FF6060", 0xFF6060}, {"ff6060", 0xFF6060},
        {"#000000", 0},        {"#FFFFFF", 0xFFFFFF}, {"#FF606", -1},       {"#GG6060", -1},
        {"", -1},              {"#FF60601", -1},      {"#", -1},            {"##FF6060", -1},
        {" FF6060", -1},       {"red", -1},           {"#12345", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(pColorConversions_HexToColor(c.text), c.colour) << c.text;
    // ColorToHex gives six upper-case digits with no '#'; ColorToText adds the '#' and keeps
    // leading zeros.
    EXPECT_EQ(pColorConversions_ColorToHex(0xABCDEF), "ABCDEF");
    EXPECT_EQ(pColorConversions_ColorToText(0x0a0b0c), "#0A0B0C");
    // Each channel is clamped before packing: 300 becomes FF, -5 becomes 00 and 16 stays 10.
    EXPECT_EQ(pColorConversions_RGB(300, -5, 16), 0xFF0010u);
}

// Every 24-bit colour: hex text round trip is exact; HSL stays in range and comes back within 3.
TEST(ColorConversions, SweepOverEveryColour)
{
    int hexFailures = 0;
    int rangeFailures = 0;
    int hslFailures = 0;
    int worst = 0;
    std::uint32_t worstColour = 0;
    for (std::uint32_t c = 0; c < 0x1000000u; ++c) {
        if (pColorConversions_HexToColor(pColorConversions_ColorToHex(c)) != static_cast<std::int32_t>(c)) ++hexFailures;
        const HslColor hsl = pColorConversions_ColorToHSL(c);
        if (hsl.Hue < 0 || hsl.Hue > 359 || hsl.Saturation < 0 || hsl.Saturation > 255 || hsl.Lightness < 0 ||
            hsl.Lightness > 255)
            ++rangeFailures;
        // HSL holds integers, so the trip back may be off by a few steps per channel; 3 is the
        // allowed error.
        const std::uint32_t back = pColorConversions_HSLToColor(hsl.Hue, hsl.Saturation, hsl.Lightness);
        int diff = 0;
        // Shifts 0, 8 and 16 pick the blue, green and red bytes, and diff keeps the largest
        // channel error.
        for (int shift = 0; shift <= 16; shift += 8) {
            const int a = static_cast<int>((c >> shift) & 0xFF);
            const int b = static_cast<int>((back >> shift) & 0xFF);
            diff = std::max(diff, std::abs(a - b));
        }
        if (diff > 3) ++hslFailures;
        // The worst colour is kept only to name it in the failure message.
        if (diff > worst) {
            worst = diff;
            worstColour = c;
        }
    }
    EXPECT_EQ(hexFailures, 0);
    EXPECT_EQ(rangeFailures, 0);
    EXPECT_EQ(hslFailures, 0) << "worst " << worst << " at " << pColorConversions_ColorToHex(worstColour);
}

TEST(ColorConversions, HslExamples)
{
    struct Case {
        std::uint32_t colour;
        int h, s, l;
    };
    // Lightness is the mean of the largest and smallest channel: for FF0000, (255 + 0) / 2 = 127.5
    // gives 128. A grey has saturation 0, so 141414 gives 0, 0, 20.
    const Case cases[] = {
        {0xFF0001, 0, 255, 128},  // hue 359.76 wraps to 0
        {0xFF0000, 0, 255, 128}, {0x00FF00, 120, 255, 128}, {0x0000FF, 240, 255, 128},
        {0x141414, 0, 0, 20},    {0xFFFFFF, 0, 0, 255},     {0x000000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const HslColor hsl = pColorConversions_ColorToHSL(c.colour);
        EXPECT_EQ(hsl.Hue, c.h) << pColorConversions_ColorToHex(c.colour);
        EXPECT_EQ(hsl.Saturation, c.s) << pColorConversions_ColorToHex(c.colour);
        EXPECT_EQ(hsl.Lightness, c.l) << pColorConversions_ColorToHex(c.colour);
    }
    // Hue wraps both ways; saturation and lightness are clamped.
    EXPECT_EQ(pColorConversions_HSLToColor(360, 255, 128), pColorConversions_HSLToColor(0, 255, 128));
    EXPECT_EQ(pColorConversions_HSLToColor(-120, 255, 128), pColorConversions_HSLToColor(240, 255, 128));
    // Lightness 999 clamps to 255, which gives white whatever the hue and saturation; lightness -5
    // clamps to 0, which gives black.
    EXPECT_EQ(pColorConversions_HSLToColor(0, 0, 999), 0xFFFFFFu);
    EXPECT_EQ(pColorConversions_HSLToColor(0, 999, -5), 0x000000u);
}

TEST(ColorConversions, LightnessShiftsRoundHalfToEven)
{
    EXPECT_EQ(pColorConversions_ScaleLightness(0x141414, 70, 0), 0x222222u);   // 20 x 1.7 = 34
    // 255 x 0.9 = 229.5, and 230 (E6) is the even neighbour.
    EXPECT_EQ(pColorConversions_ScaleLightness(0xFFFFFF, -10, 0), 0xE6E6E6u);  // 229.5 -> 230
    EXPECT_EQ(pColorConversions_ScaleLightness(0xC8C8C8, 100, 0), 0xFFFFFFu);  // clamped
    // A light colour is darkened and a dark one lightened: 220 - 70 = 150 (96) and 16 + 20 = 36
    // (24). 16 + 300 clamps to 255.
    EXPECT_EQ(pColorConversions_ShiftContrast(0xDCDCDC, 70), 0x969696u);       // light: darker
    EXPECT_EQ(pColorConversions_ShiftContrast(0x101010, 20), 0x242424u);       // dark: lighter
    EXPECT_EQ(pColorConversions_ShiftContrast(0x101010, 300), 0xFFFFFFu);
    // The test is HSL lightness of at least 128: 80 grey has 128 and 7F grey has 127.
    EXPECT_TRUE(pColorConversions_IsLight(0x808080));
    EXPECT_FALSE(pColorConversions_IsLight(0x7F7F7F));
    // (181 + 2) / 2 = 91.5 rounds to 92, well under 128, though the red channel is high.
    EXPECT_FALSE(pColorConversions_IsLight(0xB57602));  // bright but of lightness 92
}

}  // namespace
}  // namespace pennix
