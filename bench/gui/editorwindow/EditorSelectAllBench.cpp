// Ctrl+A in an editor of 1,200 × 800 showing the densely coded transcript
// (`DenseTranscriptFixture`: a coding on every fourth turn, a comment with its memo shown under
// every 13th) of 25,000, 100,000 and 400,000 turns (run under xvfb-run): from the key to the end
// of one paint pass on a memory DC. The window does nothing else meanwhile, so the figure is the
// pause a user sees at the key; it should grow with the turns and no faster.
#include "TypingEditor.h"
#include "support/DenseTranscriptFixture.h"

#include "data/Text.h"
#include "gui/editorwindow/Editor.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

TypingEditor& shownDense(int turns)
{
    ensureGui();
    static std::map<int, std::unique_ptr<TypingEditor>> editors;
    auto& editor = editors[turns];
    if (!editor) {
        const DenseTranscriptFixture& fixture = DenseTranscriptFixture::get(turns);
        editor = std::make_unique<TypingEditor>(fixture.project, fixture.text,
                                                fixture.text->getContentLength());
        editor->editor->showAllComments();
        editor->editor->completeLayout();
    }
    return *editor;
}

void BM_SelectAllOfDenseTranscript(benchmark::State& state)
{
    const int turns = static_cast<int>(state.range(0));
    TypingEditor& t = shownDense(turns);
    for (auto _ : state) {
        state.PauseTiming();
        t.editor->clearSelections();
        t.paint();
        state.ResumeTiming();
        t.press('A', wxMOD_CONTROL);
        t.paint();
    }
    state.counters["selections"] = static_cast<double>(t.editor->getSelections().size());
    t.editor->clearSelections();
}
BENCHMARK(BM_SelectAllOfDenseTranscript)
    ->Arg(25000)
    ->Arg(100000)
    ->Arg(400000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
