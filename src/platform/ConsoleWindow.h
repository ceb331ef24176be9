#pragma once
#include <string>

namespace pennix {

// Opens a console window of the desktop (its terminal program; with `powerShell` running pwsh in
// it, 70 columns by 20 lines) as a program of its own, and returns at once: nothing waits for it.
// 0, or -1 with the reason when the terminal program (or pwsh) is missing or would not start.
int OpenConsoleWindow(bool powerShell, std::string* reason = nullptr);

}  // namespace pennix
