#include "app/Session.h"
#include "app/frmWireDiagram.h"
#include "platform/DesktopFolders.h"
#include "platform/ChildProcess.h"
#include "platform/UserName.h"
#include "platform/QuitSignals.h"

#include <QApplication>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string EnvText(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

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
    // Files named on the command line (the desktop's "Open With") open once the window shows; Qt
    // has taken its own options out of the list by now.
    std::vector<std::string> files;
    const QStringList arguments = QApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) files.push_back(arguments[i].toLocal8Bit().toStdString());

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
    // After the first paint: the files, then (only while no interpreter is set) the search that
    // finds one, on a thread of its own, so neither delays the window.
    QTimer::singleShot(0, &window, [&session, files = std::move(files)] {
        session.pOpenCommandLineFiles(files);
        session.interpreterSearch().pBeginFirstStartSearch(
            pennix::ScanPlaces{EnvText("PATH"), EnvText("HOME"), true});
    });
    const int status = QApplication::exec();
    return status;
}
