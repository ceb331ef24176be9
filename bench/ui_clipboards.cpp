// One copy into an append-mode local clipboard that already holds 59,000 characters, with the
// Clipboards window showing it: the record, the pane's update and its repaint (target: under
// 5 ms). The second case is the pane filled anew with the whole text, as a replace-mode copy does.
#include "editor/frmEditorClipboards.h"
#include "editor/modEditorClipboards.h"
#include "settings/SettingsRecord.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace pennix;

const std::string kLine = "    value = compute(value, r) + 1  # step";

ClipboardsSettings Settings()
{
    ClipboardsSettings s;
    s.Fontsize = 9;
    s.Place = {100, 50, 300, 400};
    s.Clpbrd1_Append = s.Clpbrd2_Append = s.Clpbrd3_Append = true;
    return s;
}

std::string Filled(std::size_t chars)
{
    std::string text;
    while (text.size() + kLine.size() + 2 <= chars) text += kLine + "\r\n";
    return text;
}

void BM_ClipboardAppendNearlyFull(benchmark::State& state)
{
    ClipboardsSettings s = Settings();
    modEditorClipboards clips(s);
    frmEditorClipboards window(clips, {});
    window.pShow(nullptr);
    const std::string start = Filled(59000);
    for (auto _ : state) {
        state.PauseTiming();
        s.Clpbrd1_Append = false;
        clips.pAddText(1, start);
        s.Clpbrd1_Append = true;
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (clips.pAddText(1, kLine) != ClipboardAdd::Added) state.SkipWithError("copy refused");
        QCoreApplication::processEvents();  // the pane and the header repaint
    }
    state.counters["chars"] = static_cast<double>(clips.pGetTextCnt(1));
}
BENCHMARK(BM_ClipboardAppendNearlyFull)->Unit(benchmark::kMillisecond);

void BM_ClipboardPaneFilledAnew(benchmark::State& state)
{
    ClipboardsSettings s = Settings();
    s.Clpbrd1_Append = false;
    modEditorClipboards clips(s);
    frmEditorClipboards window(clips, {});
    window.pShow(nullptr);
    const std::string a = Filled(59000), b = "x" + a;
    bool flip = false;
    for (auto _ : state) {
        clips.pAddText(1, (flip = !flip) ? a : b);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ClipboardPaneFilledAnew)->Unit(benchmark::kMillisecond);

}  // namespace
