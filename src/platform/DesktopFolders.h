#pragma once
// The desktop's special folders, as the working-folder search needs them.

#include "app/modFolders.h"

#include <string>

namespace pennix {

// Desktop and Documents are the XDG user folders (following HOME and
// $XDG_CONFIG_HOME/user-dirs.dirs), appData is $XDG_DATA_HOME (default ~/.local/share),
// appFolder is programFolder(). Each without a trailing '/'.
ShellFolders currentShellFolders();

// The program's folder: $PENNIX_APP_DIR when set and not empty, otherwise the folder of the
// executable. Without a trailing '/' (except the root itself).
std::string programFolder();

}  // namespace pennix
