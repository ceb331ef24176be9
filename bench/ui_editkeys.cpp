// Page Down held through a document, as real key events into the main window, each followed by
// painting the editor surface into an 800 x 600 image (the repaint the key causes), at 10 KB and
// 10 MB: a step should cost the same whatever the document's size. At the end of the text the
// caret goes back to the top (untimed) and paging goes on.

#include "BenchTempFolder.h"
#include "app/frmWireDiagram.h"
#include "editor/ctlEditorView.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace pennix;

namespace {

struct Sandbox {
    bench::TempFolder folder;
    Sandbox() { bench::UseAsHomeAndProgramFolder(folder.path()); }
};

std::string MakeText(std::size_t bytes)
{
    std::string text;
    text.reserve(bytes + 80);
    for (int i = 0; text.size() < bytes; ++i)
        text += "    value_" + std::to_string(i) + " = compute(" + std::to_string(i) + ", 'text')  # note\r";
    return text;
}

void PageDownHeld(benchmark::State& state)
{
    Sandbox sandbox;
    auto w = std::make_unique<frmWireDiagram>(frmWireDiagram::Timers::Manual);
    w->Form_Load();
    w->resize(820, 640);
    const std::string text = MakeText(static_cast<std::size_t>(state.range(0)));
    clsEditorBox& doc = *w->editor().pDocument();
    doc.pLoadNormalisedText(ByteBuffer(text.begin(), text.end()));
    doc.pSetCaretPtr(doc.pGetPosFromLineCol(0, 12));
    w->view()->setDocument(&doc);
    w->view()->pRefresh();
    QImage image(800, 600, QImage::Format_RGB32);
    const std::int32_t lastLine = doc.pGetContentExtents().lineCount - 1;
    std::int64_t steps = 0;
    std::int64_t linesMoved = 0;
    for (auto _ : state) {
        const std::int32_t before = doc.pGetCaretLine();
        if (before >= lastLine) {
            state.PauseTiming();
            doc.pSetCaretPtr(doc.pGetPosFromLineCol(0, 12));
            state.ResumeTiming();
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &release);
        QPainter p(&image);
        w->view()->paintSurface(p, ctlEditorView::CaretDrawing::Shown);
        linesMoved += doc.pGetCaretLine() - (before >= lastLine ? 0 : before);
        ++steps;
    }
    state.counters["lines"] = lastLine + 1;
    state.counters["lines_per_step"] = steps > 0 ? static_cast<double>(linesMoved) / static_cast<double>(steps) : 0.0;
}

}  // namespace

BENCHMARK(PageDownHeld)->Arg(10 * 1024)->Arg(10 * 1024 * 1024)->Unit(benchmark::kMicrosecond);
