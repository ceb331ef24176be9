#include "platform/DesktopFolders.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace pennix {
namespace {

std::string withoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string standardLocation(QStandardPaths::StandardLocation location)
{
    return withoutTrailingSlash(QStandardPaths::writableLocation(location).toStdString());
}

}  // namespace

std::string programFolder()
{
    if (const char* env = std::getenv("PENNIX_APP_DIR"); env != nullptr && *env != '\0')
        return withoutTrailingSlash(env);
    if (QCoreApplication::instance() != nullptr)
        return withoutTrailingSlash(QCoreApplication::applicationDirPath().toStdString());
    // Before the application object exists Qt cannot tell; the kernel can.
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : withoutTrailingSlash(exe.parent_path().string());
}

ShellFolders currentShellFolders()
{
    ShellFolders shell;
    shell.desktop = standardLocation(QStandardPaths::DesktopLocation);
    shell.documents = standardLocation(QStandardPaths::DocumentsLocation);
    // GenericDataLocation is $XDG_DATA_HOME with the ~/.local/share default, not the
    // application-named subfolder that AppDataLocation would add.
    shell.appData = standardLocation(QStandardPaths::GenericDataLocation);
    shell.appFolder = programFolder();
    return shell;
}

}  // namespace pennix
