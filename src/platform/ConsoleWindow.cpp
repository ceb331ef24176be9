/*
 * Starts the desktop's x-terminal-emulator as a detached program, with or without pwsh running in
 * it. A missing program or a failed start is reported as -1 with a reason.
 */
#include "platform/ConsoleWindow.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace pennix {

int OpenConsoleWindow(bool powerShell, std::string* reason)
{
    // A path lookup only: the shell is never asked, so nothing here can wait on a command.
    const QString terminal = QStandardPaths::findExecutable("x-terminal-emulator");
    if (terminal.isEmpty()) {
        if (reason) *reason = "No terminal program (x-terminal-emulator) was found.";
        return -1;
    }
    QStringList arguments;
    if (powerShell) {
        const QString pwsh = QStandardPaths::findExecutable("pwsh");
        if (pwsh.isEmpty()) {
            if (reason) *reason = "PowerShell (pwsh) was not found.";
            return -1;
        }
        // pwsh is passed to the terminal after -e as the program to run. -NoExit keeps it open
        // after it sets a 70 by 20 window and makes the buffer width match.
        arguments << "-e" << pwsh << "-NoExit" << "-Command"
                  << "[console]::windowwidth=70; [console]::windowheight=20; "
                     "[console]::BufferWidth=[console]::WindowWidth";
    }
    if (!QProcess::startDetached(terminal, arguments)) {
        if (reason) *reason = "The terminal program would not start.";
        return -1;
    }
    return 0;
}

}  // namespace pennix
