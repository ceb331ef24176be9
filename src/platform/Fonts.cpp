#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <map>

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

// A fixed-pitch family for a face that asks for one. Qt's own fallback for a missing family follows
// the font configuration's similarity rules, which on a machine with many fonts can land on a
// proportional face, so a missing or proportional family is replaced here by the system's fixed
// font, or failing that by the first fixed-pitch family the database lists.
QString FixedPitchFamily(const QString& wanted)
{
    if (QFontDatabase::hasFamily(wanted) && QFontDatabase::isFixedPitch(wanted)) return wanted;
    const QFontInfo system(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    if (system.fixedPitch()) return system.family();
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families)
        if (QFontDatabase::isFixedPitch(family) && !QFontDatabase::isPrivateFamily(family)) return family;
    return wanted;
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
    const std::string key = Lowered(face);
    const bool monospaced = SoundsMonospaced(key);
    QString family = MapFontFace(face);
    if (monospaced) {
        // Windows ask for their faces on every paint; the database is asked once per face.
        static std::map<std::string, QString> resolved;
        auto found = resolved.find(key);
        if (found == resolved.end()) found = resolved.emplace(key, FixedPitchFamily(family)).first;
        family = found->second;
    }
    QFont font(family);
    font.setStyleHint(monospaced ? QFont::Monospace : QFont::SansSerif);
    font.setFixedPitch(monospaced);
    font.setPixelSize(std::max(1, pixelHeight));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    font.setItalic(style == FontStyle::Italic);
    return font;
}

}  // namespace pennix
