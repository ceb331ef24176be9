#pragma once
// Colour arithmetic for the editor schemes: hexadecimal texts, HSL, and the lightness shifts that
// derive the current-line and gutter shades. Colours are 0xRRGGBB in the low 24 bits of a
// std::uint32_t; higher bits of an argument are ignored. Every rounding is half to even
// (229.5 -> 230, 24.5 -> 24).

#include <cstdint>
#include <string>

namespace pennix {

struct HslColor {
    int Hue = 0;         // 0..359 degrees
    int Saturation = 0;  // 0..255
    int Lightness = 0;   // 0..255
};

// Each channel clamped to 0..255.
std::uint32_t pColorConversions_RGB(int red, int green, int blue);

// Six upper-case hexadecimal digits "RRGGBB", no number sign.
std::string pColorConversions_ColorToHex(std::uint32_t colour);

// The colour of "#RRGGBB" or "RRGGBB", digits in either case. -1 when the text, after one leading
// "#" is removed, is not exactly six hexadecimal digits ("", "#FF606", "#GG6060", "#FF60601").
std::int32_t pColorConversions_HexToColor(const std::string& text);

// "#RRGGBB" with upper-case digits.
std::string pColorConversions_ColorToText(std::uint32_t colour);

// Hue 0..359 (a hue rounding to 360 wraps to 0), saturation and lightness 0..255.
HslColor pColorConversions_ColorToHSL(std::uint32_t colour);

// The hue wraps modulo 360 (negative hues too); saturation and lightness are clamped to 0..255.
std::uint32_t pColorConversions_HSLToColor(int hue, int saturation, int lightness);

// Lightness and saturation each changed by the given percentage of themselves (+70 makes 20 into
// 34), clamped to 0..255; the hue is kept.
std::uint32_t pColorConversions_ScaleLightness(std::uint32_t colour, int lightnessPercent, int saturationPercent);

// Lightness lowered by `amount` when it is 128 or more, raised by it otherwise, clamped to 0..255.
std::uint32_t pColorConversions_ShiftContrast(std::uint32_t colour, int amount);

// HSL lightness of 128 or more.
bool pColorConversions_IsLight(std::uint32_t colour);

}  // namespace pennix
