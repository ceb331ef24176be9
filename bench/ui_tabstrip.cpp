// The document tab strip with fifteen tabs: laying it out and painting it must stay well under a
// millisecond, so dragging a border or hovering tabs never lags. Target: under 1 ms per layout and
// paint.

#include "ui/ctlTabGroup.h"
#include "ui/modTabStripRules.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

#include <string>

using namespace pennix;

namespace {

void FillStrip(ctlTabGroup& strip, int width)
{
    strip.pSetPosAndSize(3, 21, width - 6, 19);
    strip.pSetProps(30);
    for (int i = 0; i < kTabMax; ++i)
        strip.pTabAdd(i, QString("document_%1.py").arg(i + 1), i == 7 ? TabRaise::Yes : TabRaise::No);
    strip.pSetTabNeedToSave(3, true);
}

// Layout and paint, as when the main window is resized: new width, then a full repaint. The width
// alternates so each step really lays out again (narrowed, since 15 tabs need more than 2000 pixels).
void BM_TabStrip15_LayoutAndPaint(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    ctlTabGroup strip;
    FillStrip(strip, width);
    QImage image(width, 19, QImage::Format_ARGB32_Premultiplied);
    int flip = 0;
    for (auto _ : state) {
        strip.pSetPosAndSize(3, 21, width - 6 - (flip ^= 1), 19);
        strip.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_TabStrip15_LayoutAndPaint)->Arg(800)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Hovering: a real mouse move that changes the hovered tab, and the repaint it asks for.
void BM_TabStrip15_HoverAndPaint(benchmark::State& state)
{
    ctlTabGroup strip;
    FillStrip(strip, 2000);
    QImage image(2000, 19, QImage::Format_ARGB32_Premultiplied);
    const auto boxes = strip.rules().boxes();
    std::size_t i = 0;
    for (auto _ : state) {
        const TabBox& b = boxes[i++ % boxes.size()];
        const QPointF at(b.x + b.width / 2, 10);
        QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&strip, &move);
        strip.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_TabStrip15_HoverAndPaint)->Unit(benchmark::kMicrosecond);

// The layout alone (text widths already measured), for scale.
void BM_TabStrip15_LayoutOnly(benchmark::State& state)
{
    TabStripRules rules([](const std::string& text) { return 7 * static_cast<int>(text.size()); });
    rules.SetProps(30);
    for (int i = 0; i < kTabMax; ++i) rules.TabAdd(i, "document_" + std::to_string(i + 1) + ".py", TabRaise::No);
    int flip = 0;
    for (auto _ : state) {
        rules.SetSize(794 - (flip ^= 1), 19);
        benchmark::DoNotOptimize(rules.boxes().data());
    }
}
BENCHMARK(BM_TabStrip15_LayoutOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
