/*
 * Loads the program's pictures from the ":/icons/" Qt resource folder. MenuIcon keeps one QIcon
 * per name in a function-local cache, so repeated lookups skip the file check. MenuPicture loads a
 * fresh pixmap on every call and takes the "@2x" file on dense screens.
 */
#include "ui/ctlMenuIcons.h"

#include <QFile>
#include <QHash>

namespace pennix {

QIcon MenuIcon(const std::string& name)
{
    static QHash<QString, QIcon> cache;
    if (name.empty()) return {};
    const QString key = QString::fromStdString(name);
    auto it = cache.find(key);
    if (it != cache.end()) return *it;
    const QString path = ":/icons/" + key + ".png";
    // QIcon finds the "@2x" drawing beside the file by itself.
    QIcon icon = QFile::exists(path) ? QIcon(path) : QIcon();
    // A missing name is cached as a null icon too, so its file is checked only once.
    cache.insert(key, icon);
    return icon;
}

QPixmap MenuPicture(const std::string& name, qreal devicePixelRatio)
{
    if (name.empty()) return {};
    const QString base = ":/icons/" + QString::fromStdString(name);
    const bool dense = devicePixelRatio > 1.0 && QFile::exists(base + "@2x.png");
    QPixmap pixmap(dense ? base + "@2x.png" : base + ".png");
    if (pixmap.isNull()) return {};
    // A ratio of 1.5 still takes the @2x file but marks it 2.0, so its logical size is half the
    // file's pixels.
    pixmap.setDevicePixelRatio(dense ? 2.0 : 1.0);
    return pixmap;
}

}  // namespace pennix
