// The toolpath viewer on the generated milling program:
//  - a full paint of the grid-and-path layer into a 1000 x 800 image at 1,000, 100,000 and
//    1,000,000 lines, top and side view, tool 0 and "1/4 in" (the program's F300 draws every move
//    with the thin orange pen; the "tool_pen" cases turn it into F20 so the 1/4 in tool pen draws);
//  - one play step over the cached layer (marker, block text, tone, blit) at 1,000 and 1,000,000;
//  - the real viewer in the real main window, the program opened as a file and run as F5 runs it:
//    the time from the end of the parse to the finished picture, and the largest gap between 15 ms
//    timer ticks through that, 10 zoom steps, a 2 s pan drag and 5 s of Play; and whether the last
//    state asked for is the one shown.
#include "BenchTempFolder.h"
#include "GCodeMillingProgram.h"
#include "app/Session.h"
#include "app/frmWireDiagram.h"
#include "editor/modEditor.h"
#include "gcode/ctlGCodePicture.h"
#include "gcode/frmGCodeToolpaths.h"
#include "gcode/modGCode.h"
#include "settings/SettingsRecord.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormStyle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace pennix;

const GCodeResult& Program(int lines, bool toolPen)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<GCodeResult>> cache;
    auto& slot = cache[{lines, toolPen}];
    if (!slot) {
        std::string text = bench::MillingProgram(lines);
        if (toolPen)
            for (std::size_t at = 0; (at = text.find("F300", at)) != std::string::npos;) text.replace(at, 4, "F20 ");
        slot = std::make_unique<GCodeResult>();
        GCodeParse(text, *slot);
    }
    return *slot;
}

// Args: lines, side view (0/1), tool index, tool pen (0: F300 as generated, 1: F20).
void BM_ToolpathFullPaint(benchmark::State& state)
{
    const GCodeResult& r = Program(static_cast<int>(state.range(0)), state.range(3) != 0);
    GCodeViewState view;
    view.pictureWidth = 1000;
    view.pictureHeight = 800;
    view.sideView = state.range(1) != 0;
    view.toolIndex = static_cast<int>(state.range(2));
    GCodeLayerPainter layer;
    for (auto _ : state) {
        layer.Begin(r, view);
        layer.Step(r, -1);
        benchmark::DoNotOptimize(layer.image().constBits());
    }
    state.counters["moves"] = static_cast<double>(r.moves.size());
    state.counters["ns_per_move"] = benchmark::Counter(static_cast<double>(r.moves.size()),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_ToolpathFullPaint)
    ->ArgNames({"lines", "side", "tool", "tool_pen"})
    ->Args({1'000, 0, 0, 0})->Args({100'000, 0, 0, 0})->Args({1'000'000, 0, 0, 0})
    ->Args({1'000, 1, 0, 0})->Args({100'000, 1, 0, 0})->Args({1'000'000, 1, 0, 0})
    ->Args({1'000, 0, 5, 1})->Args({100'000, 0, 5, 1})->Args({1'000'000, 0, 5, 1})
    ->Args({1'000'000, 1, 5, 1})
    ->Unit(benchmark::kMillisecond);

// One play step of the real viewer window: Fwd through its button row's click route, then the
// picture repainted at once (marker over the cached layer, the blit).
void BM_ToolpathPlayStep(benchmark::State& state)
{
    const GCodeResult& r = Program(static_cast<int>(state.range(0)), false);
    Settings settings;
    settings.GCode.Toolpath = {0, 0, 1006, 928};
    settings.GCode.SoundMode = 1;
    int tones = 0;
    frmGCodeToolpaths::Hooks hooks;
    hooks.tone = [&tones](int, int) { ++tones; };
    frmGCodeToolpaths viewer(settings, r, std::move(hooks));
    viewer.pShow(nullptr);
    viewer.picture()->pFinishLayer();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        viewer.PlayButton(viewer.stepper().currentMove + 1 >= static_cast<std::int64_t>(r.moves.size()) ? 0 : 4);
        viewer.picture()->repaint();
    }
    state.counters["moves"] = static_cast<double>(r.moves.size());
    state.counters["tones"] = tones;
}
BENCHMARK(BM_ToolpathPlayStep)->Arg(1'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void Mouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), w.mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

void ClickButton(ctlButtonGroup& row, int index)
{
    const ButtonRecord& b = row.rules().button(index);
    const QPoint at(b.x + b.width / 2, b.y + b.height / 2);
    Mouse(row, QEvent::MouseMove, at, Qt::NoButton);
    Mouse(row, QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(row, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// Runs the event loop for `ms`, calling `step` about every 16 ms.
template <typename Step>
void RunFor(int ms, Step step)
{
    QElapsedTimer clock;
    clock.start();
    qint64 nextStep = 0;
    while (clock.elapsed() < ms) {
        if (clock.elapsed() >= nextStep) {
            step(clock.elapsed());
            nextStep = clock.elapsed() + 16;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

void BM_ToolpathViewerTickGaps(benchmark::State& state)
{
    bench::TempFolder folder;
    bench::UseAsHomeAndProgramFolder(folder.path());
    const std::string appDir = folder.path() + "/app";
    const std::string path = folder.path() + "/program.nc";
    {
        std::ofstream out(path, std::ios::binary);
        out << bench::MillingProgram(static_cast<int>(state.range(0)));
    }
    for (auto _ : state) {
        Session session(appDir, "", MakeChildProcess);
        frmWireDiagram window(session, frmWireDiagram::Timers::Manual);
        window.Form_Load();
        window.settings().GCode.Toolpath = {0, 0, 1006, 928};  // a 1000 x 800 picture
        window.show();
        if (window.editor().pEditor_OpenPath(path, modEditor::OpenSource::Drop) < 0) {
            state.SkipWithError("could not open the program");
            break;
        }
        QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        QApplication::sendEvent(&window, &f5);  // returns once the parse is done
        frmGCodeToolpaths& viewer = *window.toolpathWindow();
        ctlGCodePicture& picture = *viewer.picture();

        QElapsedTimer clock;
        clock.start();
        qint64 lastTick = 0, maxGap = 0;
        QTimer ticker;
        ticker.setInterval(15);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            maxGap = std::max(maxGap, now - lastTick);
            lastTick = now;
        });
        ticker.start();
        while (!picture.layerReady()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double firstPictureMs = static_cast<double>(clock.elapsed());
        int zooms = 0;
        RunFor(1000, [&](qint64) {
            if (zooms < 10) ClickButton(*viewer.zoomRow(), zooms++ % 2 ? 2 : 1);
        });
        const QPoint centre(picture.width() / 2, picture.height() / 2);
        Mouse(picture, QEvent::MouseButtonPress, centre, Qt::LeftButton);
        RunFor(2000, [&](qint64 t) {
            const int d = static_cast<int>(t / 16);
            Mouse(picture, QEvent::MouseMove, centre + QPoint(d % 200, d % 120), Qt::LeftButton);
        });
        Mouse(picture, QEvent::MouseButtonRelease, centre, Qt::NoButton);
        ClickButton(*viewer.playRow(), 2);
        RunFor(5000, [](qint64) {});
        ClickButton(*viewer.playRow(), 3);
        while (!picture.layerReady()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ticker.stop();
        // The picture shown is the one painted afresh for the last view asked for.
        GCodeViewState last = viewer.viewState();
        last.pictureWidth = picture.width();
        last.pictureHeight = picture.height();
        const bool lastShown =
            picture.picture() == GCodeRenderPicture(session.gcode().result(), last, viewer.stepper().currentMove);
        state.counters["first_picture_ms"] = firstPictureMs;
        state.counters["max_tick_gap_ms"] = static_cast<double>(maxGap);
        state.counters["last_state_shown"] = lastShown ? 1 : 0;
        state.counters["moves"] = static_cast<double>(session.gcode().result().moves.size());
        state.counters["play_steps"] = static_cast<double>(viewer.stepper().currentMove);
    }
}
BENCHMARK(BM_ToolpathViewerTickGaps)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
