#include "app/Session.h"
#include "app/frmWireDiagram.h"
#include "platform/DesktopFolders.h"
#include "platform/ChildProcess.h"
#include "platform/UserName.h"
#include "platform/QuitSignals.h"

#include <QApplication>
#include <csignal>

int main(int argc, char** argv)
{
    // A write past the file size limit or into a closed pipe must fail as a call, not end the
    // program with the user's unsaved text.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    // However the program ends (a lost display makes the toolkit call exit(), a crash), a run's
    // processes end with it.
    pennix::EndChildGroupsWithThisProcess();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pennix");
    // The program does not read its command line: documents open from within the window only.

    // The program's state lives in the session; the main window hosts its windows.
    pennix::Session session(pennix::programFolder(), pennix::userName(), pennix::MakeChildProcess);
    pennix::frmWireDiagram window(session);
    window.Form_Load();
    // A logout or kill asks as the close button does, so unsaved edits and a running program are
    // dealt with before the program goes.
    pennix::QuitSignals quitSignals;
    QObject::connect(&quitSignals, &pennix::QuitSignals::quitRequested, &window,
                     [&window](int) { window.pExitRequest(); });
    window.show();
    const int status = QApplication::exec();
    return status;
}
