// Painting the full window frame of a 2000 x 1080 window: the title bar with its caption buttons,
// menu button and a second caption shortened as a path, the three borders and the size grip.
// Target: under 2 ms a paint, so dragging a border never lags.

#include "ui/ctlFormStyle.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <benchmark/benchmark.h>

using namespace pennix;

namespace {

struct FramedWindow {
    QWidget client;
    ctlFormStyle* frame = nullptr;

    FramedWindow()
    {
        frame = new ctlFormStyle(&client);
        frame->setuCaption("Pennix");
        frame->setuCaptionPosShift(-40);
        frame->setuMenuButton(true);
        frame->setuHelpButton(true);
        frame->setuMinimizeButton(true);
        frame->setuMaximizeButton(true);
        frame->setuBorderPctBoxs(true);
        frame->setuResizable(true);
        frame->setuUseBotRightPctBox(true);
        frame->setuCaption2(
            "C:\\Users\\student\\Documents\\Pennix\\Projects\\a rather long project folder name\\with another "
            "folder inside\\and one more level of folders\\sensors\\temperature and humidity logger\\second "
            "attempt after the first one failed\\version three\\cleaned up\\final\\really final\\main.py");
        frame->setuCaption2PosShift(265);
        frame->pRefresh();
        frame->pUpdateSizeLimits(362, 2000, 200, 1080);
        frame->pUpdatePosSize(0, 0, 2000, 1080, ctlFormStyle::Apply::Now);
    }
};

void BM_PaintFullFrame2000x1080(benchmark::State& state)
{
    FramedWindow window;
    QImage image(2000, 1080, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // The client itself paints nothing here: what is measured is the frame's title bar and panes.
    for (auto _ : state) {
        window.client.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(image.constBits());
    }
    // Proof that the paint really happened and the path really was shortened.
    state.counters["bar_painted"] = image.pixel(1000, 10) != qRgb(255, 255, 255) ? 1 : 0;
    state.counters["caption2_chars"] = static_cast<double>(window.frame->caption2AsWritten().size());
    state.counters["caption2_full_chars"] = static_cast<double>(window.frame->uCaption2().size());
}
BENCHMARK(BM_PaintFullFrame2000x1080)->Unit(benchmark::kMillisecond);

// The same paint after each resize step of a border drag: the bar is laid out again at a new width.
void BM_ResizeStepAndPaint2000x1080(benchmark::State& state)
{
    FramedWindow window;
    QImage image(2000, 1080, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    int width = 2000;
    for (auto _ : state) {
        width = width == 2000 ? 1990 : 2000;
        window.frame->pUpdatePosSize(0, 0, width, 1080, ctlFormStyle::Apply::Now);
        window.client.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ResizeStepAndPaint2000x1080)->Unit(benchmark::kMillisecond);

}  // namespace
