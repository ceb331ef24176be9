// Auto-complete's costs at the end of a large document: the period after "math" as a keystroke
// (typing it, the word scan before the caret, the library lookup and the delay's start; the period
// is taken back with Backspace in the same step), the trigger's own part alone on the text store
// (word scan, lookup, delay start), and the right-click's word lookup. Compare the 10 MB figures with
// the 10 KB ones as a ratio.
#include "editor/GapBuffer.h"
#include "editor/clsEditorBox.h"
#include "editor/modEditorKeys.h"
#include "language/modAutoComplete.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace pennix;

struct CountingWindows final : AutoCompleteWindows {
    int timerStarts = 0;
    void AutoCompleteTimerSet(int intervalMs) override { timerStarts += intervalMs > 0 ? 1 : 0; }
    void AutoCompleteShowList(int, int) override {}
    void AutoCompleteCloseAll() override {}
};

// What the session answers a document, over the real library table.
struct LibraryServices final : EditorServices {
    explicit LibraryServices(modAutoComplete& library) : library_(library) {}
    bool AutoCompleteIsLibrary(const std::string& word) override { return library_.pAutoComplete_FindLibrary(word) > 0; }
    void AutoCompleteTimerStart(const std::string& word, int x, int y) override
    {
        if (library_.pAutoComplete_FindLibrary(word) > 0) library_.pAutoComplete_TimerStart(x, y);
    }
    void AutoCompleteTimerStop() override { library_.pAutoComplete_TimerStop(); }

private:
    modAutoComplete& library_;
};

struct Fixture {
    AutoCompleteSettings settings;
    modAutoComplete library{settings};
    CountingWindows windows;
    LibraryServices services{library};
    clsEditorBox doc;

    explicit Fixture(std::size_t size)
    {
        settings.Enabled = true;
        settings.RightClickInfo = true;
        settings.Delay = 3;
        library.setWindows(&windows);
        library.pAutoComplete_Startup();
        std::string text;
        text.reserve(size + 64);
        while (text.size() < size) text += "y = math.sqrt(x * x + 1.5)  # a line of Python\r\n";
        text.resize(size);
        text += "\r\nx = math";
        EditorConfig config;
        config.AutoCompleteEnabled = true;
        config.RightClickInfo = true;
        doc.pInit(0, "", "bench.py", config);
        doc.pFileOpenSample(text, "bench.py");
        doc.pSetServices(&services);
        doc.pSetInputOptions(config);
        const std::int32_t last = doc.pGetContentExtents().lineCount - 1;
        doc.pSetCaretPtr(doc.pGetPosFromLineCol(last, doc.pGetLineLength(last)));
    }
};

void BM_AutoCompletePeriodAfterMath(benchmark::State& state)
{
    Fixture f(static_cast<std::size_t>(state.range(0)));
    const KeySymbol period = KeyForChar('.');
    const auto typePeriodAndTakeItBack = [&] {
        f.doc.pKeyPress(period.keyCode, CapsLock::Off, period.shifted ? kMaskShift : 0);
        f.doc.pKeyPress(kKeyBackspace, CapsLock::Off, 0);
    };
    // The first keystroke after a load moves the gap to the caret once; time the ones after it.
    typePeriodAndTakeItBack();
    for (auto _ : state) typePeriodAndTakeItBack();
    if (f.windows.timerStarts != static_cast<int>(state.iterations()) + 1) state.SkipWithError("the delay did not start");
}
BENCHMARK(BM_AutoCompletePeriodAfterMath)->Arg(10 << 10)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);

void BM_AutoCompleteTriggerWord(benchmark::State& state)
{
    AutoCompleteSettings settings;
    settings.Delay = 3;
    modAutoComplete library(settings);
    CountingWindows windows;
    library.setWindows(&windows);
    library.pAutoComplete_Startup();
    std::string text(static_cast<std::size_t>(state.range(0)), 'a');
    for (std::size_t i = 40; i < text.size(); i += 41) text[i] = '\r';
    text += "\rx = math.";
    GapBuffer bfr;
    bfr.Load(std::vector<unsigned char>(text.begin(), text.end()));
    // The gap stands where typing leaves it: at the caret, after the period.
    bfr.MoveGapTo(bfr.BfrSize());
    const std::int32_t period = bfr.CharCnt() - 1;
    for (auto _ : state) {
        const std::string word = LettersBefore(bfr, period);
        if (library.pAutoComplete_FindLibrary(word) > 0) library.pAutoComplete_TimerStart(10, 20);
    }
    if (windows.timerStarts != static_cast<int>(state.iterations())) state.SkipWithError("the delay did not start");
}
BENCHMARK(BM_AutoCompleteTriggerWord)->Arg(10 << 10)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);

void BM_AutoCompleteRightClickLookup(benchmark::State& state)
{
    Fixture f(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) f.doc.pMouseUp(kButtonRight, 0, TextPoint{});
    if (f.library.selected() != 1) state.SkipWithError("the word was not found");
}
BENCHMARK(BM_AutoCompleteRightClickLookup)->Arg(10 << 10)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace
