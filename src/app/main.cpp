#include "app/frmWireDiagram.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pennix");
    // The program does not read its command line: documents open from within the window only.

    pennix::frmWireDiagram window;
    window.Form_Load();
    window.show();
    const int status = QApplication::exec();
    return status;
}
