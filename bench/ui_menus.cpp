// The menus on the real main window: showing the menu bar with ten recent files, three custom
// schemes and every picture (built, laid out, painted, each drop-down shown and painted once), and building and showing the editor's
// pop-up menu (each: target under 20 ms).

#include "BenchTempFolder.h"
#include "app/frmWireDiagram.h"
#include "editor/ctlEditorView.h"
#include "ui/frmMenu.h"
#include "ui/frmPopUpMenu.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace pennix;

namespace {

struct MenuBench {
    bench::TempFolder folder;
    std::unique_ptr<frmWireDiagram> w;

    MenuBench()
    {
        bench::UseAsHomeAndProgramFolder(folder.path());
        w = std::make_unique<frmWireDiagram>(frmWireDiagram::Timers::Manual);
        w->Form_Load();
        w->resize(820, 640);
        w->show();
        for (int i = 0; i < 10; ++i)
            w->session().pRecentFileAdd(folder.path() + "/projects/program_number_" + std::to_string(i) + ".py");
        for (int slot = 0; slot < 3; ++slot) {
            w->settings().CustomColorScheme[static_cast<std::size_t>(slot)].Set = true;
            w->settings().CustomColorScheme[static_cast<std::size_t>(slot)].Name = "Scheme " + std::to_string(slot + 1);
        }
        w->editor().pDocument()->pInsertText("import math\rvalue = math.sin(1.0)\r");
        QCoreApplication::processEvents();
    }
};

void BM_MenuBarShow(benchmark::State& state)
{
    MenuBench b;
    for (auto _ : state) {
        b.w->pShowMenuBar();
        frmMenu* bar = b.w->menuBarWindow();
        bar->repaint();  // laid out and painted with every title
        // Every drop-down shown and painted once, so every picture is drawn.
        for (QAction* title : bar->menuBar()->actions()) {
            QMenu* dropDown = title->menu();
            dropDown->popup(bar->mapToGlobal(QPoint(0, bar->height())));
            dropDown->repaint();
            dropDown->hide();
        }
        state.PauseTiming();
        bar->pHideMenu();
        QCoreApplication::processEvents();  // the closed bar is deleted
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MenuBarShow)->Unit(benchmark::kMillisecond);

void BM_EditorPopUpBuild(benchmark::State& state)
{
    MenuBench b;
    QWidget& view = *b.w->view();
    const QPoint at(60, 40);
    for (auto _ : state) {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(at), QPointF(view.mapToGlobal(at)), Qt::RightButton,
                              type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&view, &event);
        }
        b.w->popUpMenu()->repaint();
        state.PauseTiming();
        b.w->popUpMenu()->hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EditorPopUpBuild)->Unit(benchmark::kMillisecond);

}  // namespace
