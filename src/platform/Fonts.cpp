#include "platform/Fonts.h"

#include <QFontDatabase>
#include <algorithm>
#include <cctype>

namespace pennix {

namespace {

std::string Lowered(const std::string& text)
{
    std::string out = text;
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool SoundsMonospaced(const std::string& lowered)
{
    return lowered.find("mono") != std::string::npos || lowered.find("courier") != std::string::npos ||
           lowered.find("consol") != std::string::npos || lowered.find("fixed") != std::string::npos;
}

}  // namespace

QString MapFontFace(const std::string& face)
{
    const std::string key = Lowered(face);
    if (key == "arial") return QStringLiteral("Liberation Sans");
    if (key == "arial narrow") return QStringLiteral("Liberation Sans Narrow");
    if (key == "courier new") return QStringLiteral("Liberation Mono");
    if (key == "consolas") return QStringLiteral("DejaVu Sans Mono");
    return QString::fromStdString(face);
}

QFont MakeFont(const std::string& face, int pixelHeight, int weight, FontStyle style)
{
    QFont font(MapFontFace(face));
    font.setStyleHint(SoundsMonospaced(Lowered(face)) ? QFont::Monospace : QFont::SansSerif);
    font.setPixelSize(std::max(1, pixelHeight));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    font.setItalic(style == FontStyle::Italic);
    return font;
}

}  // namespace pennix
