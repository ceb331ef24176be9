#pragma once
// One font map for every window: the face names the windows ask for, mapped to fonts this machine
// has (fonts-liberation and fonts-dejavu-core are installed by the setup script). Sizes are Qt
// logical pixels.

#include <QFont>
#include <string>

namespace pennix {

enum class FontStyle { Upright, Italic };

// "Arial" -> Liberation Sans, "Arial Narrow" -> Liberation Sans Narrow, "Courier New" -> Liberation
// Mono, "Consolas" -> DejaVu Sans Mono (case-insensitive). Any other face is returned as asked, with
// the system sans as the fallback Qt uses when the face is missing.
QString MapFontFace(const std::string& face);

// A font of `face` whose character height is `pixelHeight` logical pixels (at least 1), with
// `weight` on the 100..900 scale (400 normal, 700 bold). A face whose name sounds monospaced
// ("mono", "courier", "consol", "fixed") is always a fixed-pitch font, whatever fonts the machine
// has: the mapped family when it is installed and fixed, else the system's fixed font.
QFont MakeFont(const std::string& face, int pixelHeight, int weight = 400, FontStyle style = FontStyle::Upright);

}  // namespace pennix
