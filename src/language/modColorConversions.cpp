/*
 * Converts the 0xRRGGBB colours the schemes store: "#RRGGBB" text in both directions, RGB to HSL
 * and back on a 0..255 scale, and the lightness adjustments built on that round trip. Every
 * conversion to an integer goes through RoundEven, and every channel passes through Clamp255, so
 * the results never depend on the floating-point rounding mode.
 */
#include "language/modColorConversions.h"

#include <algorithm>
#include <cmath>

namespace pennix {
namespace {

// Half to even, whatever the floating-point environment says: the schemes' figures depend on it.
int RoundEven(double v)
{
    // floor, not truncation, keeps the fraction in 0..1 for negatives too: -2.5 gives f = -3, diff
    // = 0.5, and the even -2 is returned.
    const double f = std::floor(v);
    const double diff = v - f;
    if (diff < 0.5) return static_cast<int>(f);
    if (diff > 0.5) return static_cast<int>(f) + 1;
    // Exactly half: 229.5 has f = 229, which is odd, giving 230; 24.5 has f = 24, which is even,
    // and stays.
    const int i = static_cast<int>(f);
    return (i % 2 == 0) ? i : i + 1;
}

int Clamp255(int v) { return std::clamp(v, 0, 255); }

// Returns -1 for anything that is not a hex digit; HexToColor treats that as "not a colour".
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Out-of-range channels are pinned rather than wrapped: (300, -5, 128) gives 0xFF0080.
std::uint32_t pColorConversions_RGB(int red, int green, int blue)
{
    return (static_cast<std::uint32_t>(Clamp255(red)) << 16) | (static_cast<std::uint32_t>(Clamp255(green)) << 8) |
           static_cast<std::uint32_t>(Clamp255(blue));
}

std::string pColorConversions_ColorToHex(std::uint32_t colour)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out(6, '0');
    // Digits are written from the right, one low nibble at a time. Only six are taken, so any bits
    // above the low 24 never show.
    for (int i = 5; i >= 0; --i) {
        out[static_cast<std::size_t>(i)] = kDigits[colour & 0xF];
        colour >>= 4;
    }
    return out;
}

std::string pColorConversions_ColorToText(std::uint32_t colour) { return "#" + pColorConversions_ColorToHex(colour); }

std::int32_t pColorConversions_HexToColor(const std::string& text)
{
    std::size_t start = (!text.empty() && text[0] == '#') ? 1 : 0;
    // Also rejects "" and a lone "#": their length after the prefix is 0. Six digits give at most
    // 0xFFFFFF, so -1 cannot clash with a real colour.
    if (text.size() - start != 6) return -1;
    std::int32_t value = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        const int d = HexDigit(text[i]);
        if (d < 0) return -1;
        value = value * 16 + d;
    }
    return value;
}

HslColor pColorConversions_ColorToHSL(std::uint32_t colour)
{
    const int r = static_cast<int>((colour >> 16) & 0xFF);
    const int g = static_cast<int>((colour >> 8) & 0xFF);
    const int b = static_cast<int>(colour & 0xFF);
    const int mx = std::max({r, g, b});
    const int mn = std::min({r, g, b});
    HslColor out;
    // Lightness is the mid-point of the largest and smallest channel: 0xFF0000 gives 127.5, which
    // rounds to 128.
    const double light = (mx + mn) * 255.0 / 510.0;
    out.Lightness = RoundEven(light);
    // Greys have neither hue nor saturation; both stay 0.
    if (mx == mn) return out;
    const double delta = mx - mn;
    // Saturation is the channel range over the sum for dark colours, or over the room left below
    // 510 for light ones. Pure red: 255 * 255 / 255 = 255.
    const double sat = light <= 127.5 ? delta * 255.0 / (mx + mn) : delta * 255.0 / (510 - mx - mn);
    out.Saturation = Clamp255(RoundEven(sat));
    double hue;
    // The hue sector is set by the largest channel (red 0, green 2, blue 4, each sector 60
    // degrees). The offset moves within the sector by how far the other two channels differ.
    if (r == mx)
        hue = (g - b) / delta;
    else if (g == mx)
        hue = (b - r) / delta + 2.0;
    else
        hue = (r - g) / delta + 4.0;
    hue *= 60.0;
    if (hue < 0) hue += 360.0;
    // A hue just under 360 rounds to 360, which is 0 again.
    out.Hue = RoundEven(hue) % 360;
    return out;
}

std::uint32_t pColorConversions_HSLToColor(int hue, int saturation, int lightness)
{
    hue %= 360;
    if (hue < 0) hue += 360;
    saturation = Clamp255(saturation);
    lightness = Clamp255(lightness);
    if (saturation == 0) return pColorConversions_RGB(lightness, lightness, lightness);
    const double L = lightness / 255.0;
    const double S = saturation / 255.0;
    // p and q are the lowest and highest channel values as fractions of 1. The channel that is
    // neither ramps linearly between them across each 60-degree sector of h (0..6).
    const double p = L <= 0.5 ? L * (1.0 - S) : L - S * (1.0 - L);
    const double q = 2.0 * L - p;
    const double h = hue / 60.0;
    double r = 0, g = 0, b = 0;
    // hue / 60 ranges 0..5 after the wrap above; the default branch is the 300..359 sector.
    switch (hue / 60) {
    case 0: r = q; g = p + h * (q - p); b = p; break;
    case 1: r = p + (2.0 - h) * (q - p); g = q; b = p; break;
    case 2: r = p; g = q; b = p + (h - 2.0) * (q - p); break;
    case 3: r = p; g = p + (4.0 - h) * (q - p); b = q; break;
    case 4: r = p + (h - 4.0) * (q - p); g = p; b = q; break;
    default: r = q; g = p; b = p + (6.0 - h) * (q - p); break;
    }
    return pColorConversions_RGB(RoundEven(r * 255.0), RoundEven(g * 255.0), RoundEven(b * 255.0));
}

std::uint32_t pColorConversions_ScaleLightness(std::uint32_t colour, int lightnessPercent, int saturationPercent)
{
    const HslColor hsl = pColorConversions_ColorToHSL(colour);
    // The change is relative to the current value. A value of 0 stays 0, so a black or grey colour
    // gains no lightness and no saturation here.
    const int l = Clamp255(RoundEven(hsl.Lightness + hsl.Lightness * lightnessPercent / 100.0));
    const int s = Clamp255(RoundEven(hsl.Saturation + hsl.Saturation * saturationPercent / 100.0));
    return pColorConversions_HSLToColor(hsl.Hue, s, l);
}

std::uint32_t pColorConversions_ShiftContrast(std::uint32_t colour, int amount)
{
    const HslColor hsl = pColorConversions_ColorToHSL(colour);
    // Pulls lightness toward the middle by `amount`. With 70, a lightness of 220 becomes 150 and
    // one of 30 becomes 100. The 128 split matches IsLight.
    const int l = hsl.Lightness >= 128 ? hsl.Lightness - amount : hsl.Lightness + amount;
    return pColorConversions_HSLToColor(hsl.Hue, hsl.Saturation, Clamp255(l));
}

bool pColorConversions_IsLight(std::uint32_t colour) { return pColorConversions_ColorToHSL(colour).Lightness >= 128; }

}  // namespace pennix
