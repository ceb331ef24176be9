#pragma once
#include <string>

namespace pennix {

// Opens a folder (or file) in the desktop's own program for it. Returns 0, or -1 when the folder
// does not exist or the desktop could not open it.
int OpenInDesktop(const std::string& path);

}  // namespace pennix
