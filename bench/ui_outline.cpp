// The Outline window's list rebuilt as on a tab switch, for a 50,000-line program with 5,000
// classes and functions: the scan, the rows and the list's relayout (target: under 50 ms).
#include "editor/clsEditorBox.h"
#include "language/frmEditorOutline.h"
#include "settings/SettingsRecord.h"

#include <QApplication>
#include <QListWidget>
#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_OutlineListRebuild(benchmark::State& state)
{
    std::string text;
    for (int i = 0; i < 5000; ++i) {
        text += i % 2 ? "class Shape" + std::to_string(i) + "(Base):\n" : "    def area" + std::to_string(i) + "(self, r):\n";
        for (int j = 0; j < 9; ++j) text += "        value = compute(value, r) + 1  # step\n";
    }
    pennix::Settings settings;
    settings.Outline.Fontsize = 9;
    settings.Outline.Place = {100, 50, 300, 400};
    pennix::clsEditorBox doc;
    doc.pInit(0, "", "outline.py", pennix::EditorConfig{4, 200, 400});
    doc.pFileOpenSample(text, "outline.py");
    pennix::frmEditorOutline::Hooks hooks;
    hooks.activeDocument = [&doc] { return &doc; };
    pennix::frmEditorOutline outline(settings, std::move(hooks));
    outline.pShow(nullptr);
    for (auto _ : state) {
        outline.pUpdate("outline.py");
        QCoreApplication::processEvents();  // the list lays out and paints its rows
    }
    state.counters["rows"] = outline.list()->count();
}
BENCHMARK(BM_OutlineListRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
