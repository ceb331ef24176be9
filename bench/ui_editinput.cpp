// Editing input through the real main window: real key and mouse events into frmWireDiagram, each
// followed by painting the editor surface into an 800 x 600 image (the repaint the event causes),
// at 10 KB, 1 MB and 10 MB. Typing lands in the middle of the document, where every keystroke's
// undo snapshot and line bookkeeping would hurt most. A last case reports the memory after 60
// keystrokes in the 10 MB document.

#include "BenchTempFolder.h"
#include "app/frmWireDiagram.h"
#include "editor/ctlEditorView.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace pennix;

namespace {

// Each window gets a throw-away home and program folder: no benchmark touches the user's files.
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

struct Bench {
    Sandbox sandbox;
    std::unique_ptr<frmWireDiagram> w;
    QImage image{800, 600, QImage::Format_RGB32};

    explicit Bench(std::size_t bytes)
    {
        w = std::make_unique<frmWireDiagram>(frmWireDiagram::Timers::Manual);
        w->Form_Load();
        w->resize(820, 640);
        const std::string text = MakeText(bytes);
        clsEditorBox& doc = *w->editor().pDocument();
        doc.pLoadNormalisedText(ByteBuffer(text.begin(), text.end()));
        const std::int32_t middle = doc.pGetContentExtents().lineCount / 2;
        doc.pSetCaretPtr(doc.pGetPosFromLineCol(middle, 10));
        w->view()->setDocument(w->editor().pDocument());
        w->view()->pRefresh();
    }
    clsEditorBox& doc() { return *w->editor().pDocument(); }
    void key(int qtKey, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(w.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(w.get(), &release);
    }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, QPointF(at), QPointF(w->view()->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(w->view(), &event);
    }
    void paint()
    {
        QPainter p(&image);
        w->view()->paintSurface(p, ctlEditorView::CaretDrawing::Shown);
    }
};

void TypeOneCharacter(benchmark::State& state)
{
    Bench b(static_cast<std::size_t>(state.range(0)));
    // The first key after opening makes room in the buffer once; it is reported apart, so that a
    // short run (one iteration) still times what holding a key costs.
    const auto firstStart = std::chrono::steady_clock::now();
    b.key(Qt::Key_X, "x");
    b.paint();
    const std::chrono::duration<double, std::milli> first = std::chrono::steady_clock::now() - firstStart;
    int typed = 1;
    for (auto _ : state) {
        // A line at the length limit refuses keys; a line end now and then keeps typing real.
        if (++typed % 60 == 0) b.key(Qt::Key_Return, "\r");
        else b.key(Qt::Key_X, "x");
        b.paint();
    }
    state.counters["chars"] = b.doc().pGetCharCnt();
    state.counters["first_key_ms"] = first.count();
}

void DownArrow(benchmark::State& state)
{
    Bench b(static_cast<std::size_t>(state.range(0)));
    const std::int32_t lines = b.doc().pGetContentExtents().lineCount;
    for (auto _ : state) {
        if (b.doc().pGetCaretLine() >= lines - 1) {
            state.PauseTiming();
            b.doc().pSetCaretPtr(0);
            state.ResumeTiming();
        }
        b.key(Qt::Key_Down, "");
        b.paint();
    }
    state.counters["caret_line"] = b.doc().pGetCaretLine();
}

void DragMove(benchmark::State& state)
{
    Bench b(static_cast<std::size_t>(state.range(0)));
    const ViewLayout& l = b.w->view()->layout();
    const ViewPlace& p = b.w->view()->place();
    auto cell = [&](int line, int column) {
        return QPoint(ColumnX(l, column, p.firstVisibleColumn) + 2, LineTopY(l, line, p.firstVisibleLine) + 2);
    };
    const std::int32_t top = p.firstVisibleLine;
    b.mouse(QEvent::MouseButtonPress, cell(top + 2, 4), Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        // Back and forth inside the view, so every move changes the selection and nothing scrolls.
        const int row = 3 + (step++ % 10);
        b.mouse(QEvent::MouseMove, cell(top + row, 4 + row), Qt::NoButton, Qt::LeftButton);
        b.paint();
    }
    b.mouse(QEvent::MouseButtonRelease, cell(top + 3, 4), Qt::LeftButton, Qt::NoButton);
    state.counters["selected"] = b.doc().pGetSelectedCharCnt();
}

long ProcStatusKiB(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string want = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(want, 0) == 0) return std::atol(line.c_str() + want.size());
    return -1;
}

void MemoryAfter60Keys(benchmark::State& state)
{
    for (auto _ : state) {
        Bench b(static_cast<std::size_t>(state.range(0)));
        for (int i = 0; i < 60; ++i) {
            b.key(i % 30 == 29 ? Qt::Key_Return : Qt::Key_X, i % 30 == 29 ? "\r" : "x");
            b.paint();
        }
        state.counters["rss_MiB"] = static_cast<double>(ProcStatusKiB("VmRSS")) / 1024.0;
        state.counters["peak_rss_MiB"] = static_cast<double>(ProcStatusKiB("VmHWM")) / 1024.0;
        state.counters["undo_steps"] = b.doc().pGetUndoCount();
    }
}

// What the view repaints, summed over its paint events.
struct PaintArea : QObject {
    std::int64_t pixels = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region()) pixels += std::int64_t{r.width()} * r.height();
        return false;
    }
};

// One typed character at the end of the document through the shown main window, with the repaint
// it really causes (the view's own update regions, painted by Qt), against a repaint of the whole
// surface in the same run. A Backspace follows each character, so the line never fills up; both
// count as keystrokes. The first key after opening is timed on its own.
void KeystrokeRepaintAtEnd(benchmark::State& state)
{
    Bench b(static_cast<std::size_t>(state.range(0)));
    b.doc().pSetCaretPtr(b.doc().pGetBfrSize());
    b.w->show();
    PaintArea area;
    b.w->view()->installEventFilter(&area);
    auto settle = [] {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    };
    settle();
    using Clock = std::chrono::steady_clock;
    // The first key after opening moves the gap to the caret (a copy of the text); that is a cost
    // of its own, reported apart from the keys of someone typing on.
    const auto firstStart = Clock::now();
    b.key(Qt::Key_X, "x");
    settle();
    const double firstKeyUs = std::chrono::duration<double, std::micro>(Clock::now() - firstStart).count();
    b.key(Qt::Key_Backspace, "");
    settle();
    std::chrono::duration<double, std::micro> keys{0};
    std::chrono::duration<double, std::micro> full{0};
    std::int64_t keyPixels = 0;
    std::int64_t fullPixels = 0;
    std::int64_t count = 0;
    for (auto _ : state) {
        area.pixels = 0;
        const auto start = Clock::now();
        if (count % 2 == 0) b.key(Qt::Key_X, "x");
        else b.key(Qt::Key_Backspace, "");
        settle();
        const auto typed = Clock::now();
        keyPixels += area.pixels;
        area.pixels = 0;
        b.w->view()->update();
        settle();
        full += Clock::now() - typed;
        keys += typed - start;
        fullPixels += area.pixels;
        ++count;
    }
    if (count == 0) return;
    state.counters["key_us"] = keys.count() / static_cast<double>(count);
    state.counters["first_key_us"] = firstKeyUs;
    state.counters["full_us"] = full.count() / static_cast<double>(count);
    state.counters["key_to_full"] = keys.count() / std::max(1e-9, full.count());
    state.counters["key_pixels"] = static_cast<double>(keyPixels) / static_cast<double>(count);
    state.counters["full_pixels"] = static_cast<double>(fullPixels) / static_cast<double>(count);
}

constexpr std::int64_t kSizes[] = {10 * 1024, 1024 * 1024, 10 * 1024 * 1024};

}  // namespace

BENCHMARK(MemoryAfter60Keys)->Arg(10 * 1024 * 1024)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TypeOneCharacter)->Arg(kSizes[0])->Arg(kSizes[1])->Arg(kSizes[2])->Unit(benchmark::kMicrosecond);
BENCHMARK(DownArrow)->Arg(kSizes[0])->Arg(kSizes[1])->Arg(kSizes[2])->Unit(benchmark::kMicrosecond);
BENCHMARK(KeystrokeRepaintAtEnd)->Arg(10 * 1024)->Arg(10 * 1024 * 1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(DragMove)->Arg(kSizes[0])->Arg(kSizes[1])->Arg(kSizes[2])->Unit(benchmark::kMicrosecond);
