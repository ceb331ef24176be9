// toolpath_snapshot: opens FILE in the real main window offscreen, runs it as F5 does and saves the
// toolpath viewer's drawing area as a PNG, printing the view's values.
//
//   toolpath_snapshot --open FILE [--size WxH] [--zoom-in N | --zoom-out N] [--side] [--tool IDX]
//                     [--move N | --end] [--pan DX,DY]... --out PNG
//
// The program folder (Pennix.ini) comes from PENNIX_APP_DIR. --size is the viewer window's size;
// every option acts through the viewer's own controls and mouse events.

#include "app/Session.h"
#include "app/frmWireDiagram.h"
#include "editor/modEditor.h"
#include "gcode/GCodeReport.h"
#include "gcode/ctlGCodePicture.h"
#include "gcode/frmGCodeToolpaths.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormStyle.h"
#include "support/ToolArgs.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

using namespace pennix;

namespace {

// Exit code 2 marks a bad command line; 1 is used for run-time failures.
int Usage()
{
    std::cerr << "usage: toolpath_snapshot --open FILE [--size WxH] [--zoom-in N | --zoom-out N] [--side] "
                 "[--tool IDX] [--move N | --end] [--pan DX,DY]... --out PNG\n";
    return 2;
}

using test::ParseInt;

// The button that changed is LeftButton for press and release and NoButton for moves. `held`
// carries the buttons still down after the event.
void Mouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    const QPointF global = w.mapToGlobal(QPointF(at));
    QMouseEvent event(type, QPointF(at), global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

// Targets the centre of the button's rectangle from the row's own rules, then sends move, press
// and release as a real click would.
void ClickButton(ctlButtonGroup& row, int index)
{
    const ButtonRecord& b = row.rules().button(index);
    const QPoint at(b.x + b.width / 2, b.y + b.height / 2);
    Mouse(row, QEvent::MouseMove, at, Qt::NoButton);
    Mouse(row, QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(row, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// Qt has set the user's locale by now; the report's formatting keeps "." whatever it is.
std::string Fixed4(double v)
{
    // Fills `out` with four-decimal text through the report's own formatter, so the printed values
    // match report output.
    std::string out;
    GCodeAppendFixed(out, v, 4);
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);

    std::string openPath, outPath;
    int width = 0, height = 0, zoomIn = 0, zoomOut = 0, tool = -1, move = -1;
    bool side = false, end = false;
    std::vector<std::pair<int, int>> pans;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Every option that takes a value checks for a following argument first, so argv[++i]
        // never runs past the end.
        const bool hasValue = i + 1 < argc;
        if (arg == "--open" && hasValue) openPath = argv[++i];
        else if (arg == "--out" && hasValue) outPath = argv[++i];
        else if (arg == "--size" && hasValue) {
            // The size must read as two integers and both must lie within 1 to 10000.
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 1 || height < 1 || width > 10000 ||
                height > 10000)
                return Usage();
        } else if (arg == "--zoom-in" && hasValue) {
            if (!ParseInt(argv[++i], zoomIn) || zoomIn < 0) return Usage();
        } else if (arg == "--zoom-out" && hasValue) {
            if (!ParseInt(argv[++i], zoomOut) || zoomOut < 0) return Usage();
        } else if (arg == "--side") {
            side = true;
        } else if (arg == "--tool" && hasValue) {
            if (!ParseInt(argv[++i], tool) || tool < 0 || tool >= kGCodeToolCount) return Usage();
        } else if (arg == "--move" && hasValue) {
            if (!ParseInt(argv[++i], move) || move < 0) return Usage();
        } else if (arg == "--end") {
            end = true;
        } else if (arg == "--pan" && hasValue) {
            int dx = 0, dy = 0;
            if (std::sscanf(argv[++i], "%d,%d", &dx, &dy) != 2) return Usage();
            pans.emplace_back(dx, dy);
        } else {
            return Usage();
        }
    }
    // Both FILE and the output are required. The two zoom directions are exclusive, as are --move
    // and --end.
    if (openPath.empty() || outPath.empty() || (zoomIn && zoomOut) || (move >= 0 && end)) return Usage();

    const char* appDirEnv = std::getenv("PENNIX_APP_DIR");
    // An unset or empty PENNIX_APP_DIR falls back to the executable's folder.
    const std::string appDir = appDirEnv && *appDirEnv ? appDirEnv : QCoreApplication::applicationDirPath().toStdString();

    // The real main window on its session, offscreen; its timers stay still, so nothing is written.
    Session session(appDir, "", MakeChildProcess);
    frmWireDiagram window(session, frmWireDiagram::Timers::Manual);
    window.Form_Load();
    window.show();
    // A negative result means the file was not opened.
    if (window.editor().pEditor_OpenPath(openPath, modEditor::OpenSource::Drop) < 0) {
        std::cerr << "could not open " << openPath << "\n";
        return 1;
    }
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    // Sent synchronously, so the viewer exists by the time the next line asks for it.
    QApplication::sendEvent(&window, &f5);
    frmGCodeToolpaths* viewer = window.toolpathWindow();
    if (!viewer || !viewer->isVisible()) {
        std::cerr << "the toolpath viewer did not open (is the file a .nc program?)\n";
        return 1;
    }
    // Resizes only when --size was given, keeping the viewer's current position.
    if (width > 0) {
        const QRect g = viewer->geometry();
        viewer->frame()->pUpdatePosSize(g.x(), g.y(), width, height, ctlFormStyle::Apply::Now);
    }
    // Settings apply in a fixed order: tool, view, zoom, stepping, then panning.
    if (tool >= 0) viewer->toolList()->setCurrentIndex(tool);
    if (side) viewer->viewList()->setCurrentIndex(1);
    for (int k = 0; k < zoomIn; ++k) ClickButton(*viewer->zoomRow(), 1);
    for (int k = 0; k < zoomOut; ++k) ClickButton(*viewer->zoomRow(), 2);
    // Presses button 4 of the play row once per requested move. --end presses button 5 instead.
    for (int k = 0; k < move; ++k) ClickButton(*viewer->playRow(), 4);
    if (end) ClickButton(*viewer->playRow(), 5);
    ctlGCodePicture& picture = *viewer->picture();
    for (const auto& [dx, dy] : pans) {
        // Each pan is a left-button drag from the picture's centre by (DX,DY).
        const QPoint from(picture.width() / 2, picture.height() / 2);
        Mouse(picture, QEvent::MouseButtonPress, from, Qt::LeftButton);
        Mouse(picture, QEvent::MouseMove, from + QPoint(dx, dy), Qt::LeftButton);
        Mouse(picture, QEvent::MouseButtonRelease, from + QPoint(dx, dy), Qt::NoButton);
    }
    picture.pFinishLayer();
    if (!picture.picture().save(QString::fromStdString(outPath), "PNG")) {
        std::cerr << "could not write " << outPath << "\n";
        return 1;
    }
    // Prints the fit's scale and origin along with the picture size, move count, current move and
    // block text.
    const GCodeFit fit = picture.fit();
    std::cout << "picture_width=" << picture.width() << "\n"
              << "picture_height=" << picture.height() << "\n"
              << "scale=" << Fixed4(fit.scale) << "\n"
              << "origin_x=" << Fixed4(fit.originX) << "\n"
              << "origin_y=" << Fixed4(fit.originY) << "\n"
              << "moves=" << session.gcode().result().moves.size() << "\n"
              << "current_move=" << viewer->stepper().currentMove << "\n"
              << "block_text=" << viewer->blockTextBox()->text().toStdString() << "\n";
    return 0;
}
