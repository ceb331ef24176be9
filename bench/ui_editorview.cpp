// Painting the 800 x 600 editor surface scrolled to the end of a document: a 5 MB document against
// a 5 KB one. Drawing starts at the first visible line, so the two should cost about the same.

#include "editor/clsEditorBox.h"
#include "editor/ctlEditorView.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace pennix;

namespace {

void PaintAtEnd(benchmark::State& state)
{
    const std::size_t bytes = static_cast<std::size_t>(state.range(0));
    std::string text;
    text.reserve(bytes + 64);
    for (int i = 0; text.size() < bytes; ++i)
        text += "    value_" + std::to_string(i) + " = compute(" + std::to_string(i) + ", 'text')  # note\r";
    clsEditorBox doc;
    doc.pInit(0, "", "bench.py", EditorConfig{});
    doc.pLoadNormalisedText(ByteBuffer(text.begin(), text.end()));
    ctlEditorView view;
    view.resize(800, 600);
    view.setDocument(&doc);
    view.pScrollTo(1e12, ScrollAxis::Vertical);
    QImage image(800, 600, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&image);
        view.paintSurface(p, ctlEditorView::CaretDrawing::Shown);
    }
    state.counters["first_line"] = view.place().firstVisibleLine;
}

}  // namespace

BENCHMARK(PaintAtEnd)->Arg(5 * 1024)->Arg(5 * 1024 * 1024)->Unit(benchmark::kMicrosecond);
