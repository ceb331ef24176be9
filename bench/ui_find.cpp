// "Find Next" pressed in the real Find window over the real main window: the count, the selection,
// the scroll to the match, the status and the painting that follows (target: under 100 ms at
// 10 MB; the same cost per MB at 10 KB).
#include "BenchTempFolder.h"
#include "app/frmWireDiagram.h"
#include "editor/clsEditorBox.h"
#include "editor/ctlEditorView.h"
#include "editor/frmFind.h"
#include "editor/modEditor.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace pennix;

namespace {

std::string PythonLikeCr(std::size_t bytes)
{
    std::string text;
    text.reserve(bytes + 80);
    for (int i = 0; text.size() < bytes; ++i)
        text += i % 9 == 0 ? "    def area(self, radius):\r" : "        value = compute(value, " + std::to_string(i) + ")  # step\r";
    return text;
}

void BM_FindNextInTheWindow(benchmark::State& state)
{
    bench::TempFolder folder;
    bench::UseAsHomeAndProgramFolder(folder.path());
    auto w = std::make_unique<frmWireDiagram>(frmWireDiagram::Timers::Manual);
    w->Form_Load();
    w->resize(820, 640);
    w->show();
    const std::string text = PythonLikeCr(static_cast<std::size_t>(state.range(0)));
    w->editor().pDocument()->pLoadNormalisedText(ByteBuffer(text.begin(), text.end()));
    w->view()->setDocument(w->editor().pDocument());
    w->pFindShow();
    frmFind& find = *w->findWindow();
    w->editor().pFindState().term = "radius";
    find.Run(FindStep::New);
    QImage image(800, 600, QImage::Format_RGB32);
    for (auto _ : state) {
        find.Run(FindStep::Next);
        QPainter p(&image);
        w->view()->paintSurface(p, ctlEditorView::CaretDrawing::Shown);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.SetLabel(find.statusBox()->text().toStdString());
}
BENCHMARK(BM_FindNextInTheWindow)->Arg(10 * 1024)->Arg(10 * 1024 * 1024)->Unit(benchmark::kMillisecond);

}  // namespace
