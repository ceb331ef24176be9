// The desktop's special folders follow HOME, the XDG variables and PENNIX_APP_DIR.
#include "platform/DesktopFolders.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace pennix {
namespace {

using test::currentHome;

// Desktop and documents are expected as plain subfolders of the test HOME. appData is expected to
// equal the test's data home, and both programFolder() and appFolder the test's app folder.
TEST(DesktopFolders, FollowTheTestHome)
{
    const auto& home = currentHome();
    const ShellFolders shell = currentShellFolders();
    EXPECT_EQ(shell.desktop, home.home + "/Desktop");
    EXPECT_EQ(shell.documents, home.home + "/Documents");
    EXPECT_EQ(shell.appData, home.dataHome);
    EXPECT_EQ(shell.appFolder, home.appDir);
    EXPECT_EQ(programFolder(), home.appDir);
}

TEST(DesktopFolders, UserDirsFileRenamesTheDesktop)
{
    const auto& home = currentHome();
    std::filesystem::create_directories(home.home + "/Schreibtisch");
    // The file sets only XDG_DESKTOP_DIR, so documents keeps its HOME default. $HOME inside the
    // value expands to the test home.
    test::writeFile(std::string(std::getenv("XDG_CONFIG_HOME")) + "/user-dirs.dirs",
                    "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    EXPECT_EQ(currentShellFolders().desktop, home.home + "/Schreibtisch");
    EXPECT_EQ(currentShellFolders().documents, home.home + "/Documents");
}

TEST(DesktopFolders, DataHomeAndItsDefault)
{
    const auto& home = currentHome();
    ::setenv("XDG_DATA_HOME", (home.root + "/data/").c_str(), 1);
    EXPECT_EQ(currentShellFolders().appData, home.root + "/data");
    ::unsetenv("XDG_DATA_HOME");
    // Once XDG_DATA_HOME is unset, appData falls back to HOME/.local/share.
    EXPECT_EQ(currentShellFolders().appData, home.home + "/.local/share");
}

TEST(DesktopFolders, ProgramFolderWithoutTheVariableIsTheExecutablesFolder)
{
    const auto& home = currentHome();
    ::setenv("PENNIX_APP_DIR", (home.root + "/elsewhere/").c_str(), 1);
    EXPECT_EQ(programFolder(), home.root + "/elsewhere");

    ::setenv("PENNIX_APP_DIR", "", 1);
    const std::string exeFolder = std::filesystem::canonical("/proc/self/exe").parent_path().string();
    EXPECT_EQ(std::filesystem::canonical(programFolder()).string(), exeFolder);
    ::unsetenv("PENNIX_APP_DIR");
    EXPECT_EQ(std::filesystem::canonical(currentShellFolders().appFolder).string(), exeFolder);
}

}  // namespace
}  // namespace pennix
