/*
 * Hands an existing local path to the desktop's default handler as a file URL, and fails first on
 * an empty or missing path.
 */
#include "platform/DesktopOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace pennix {

int OpenInDesktop(const std::string& path)
{
    const QString local = QString::fromStdString(path);
    if (local.isEmpty() || !QFileInfo::exists(local)) return -1;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(local)) ? 0 : -1;
}

}  // namespace pennix
