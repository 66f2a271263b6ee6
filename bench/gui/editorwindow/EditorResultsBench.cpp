// The search view's results laid out in an editor of 1,200 × 800 (run under xvfb-run): a
// result in every fourth turn of a transcript of 25,000 and 100,000 speaker turns, each a group
// of its own under its paragraph reference, fed as the search hands them over and laid out
// completely. 100,000 turns cost about four times 25,000.
#include "ShownTranscript.h"
#include "support/TurnsTranscriptFixture.h"

#include "BenchGui.h"

#include <benchmark/benchmark.h>

#include "gui/editor/Block.h"

#include <vector>

namespace {

void BM_SearchResultsLaidOut(benchmark::State& state)
{
    ensureGui();
    const auto& fixture = TurnsTranscriptFixture::get(static_cast<int>(state.range(0)));
    static wxFrame* frame = nullptr;
    static Editor* editor = [] {
        Editor* shown = showEditorFrame(frame, "results", BENCH_EDITOR_WIDTH, BENCH_EDITOR_HEIGHT);
        // The search view's result list: a reference under each group, no paragraph numbers,
        // compact text, memos made in place, playing and coding from the panel.
        shown->setEditorStyle(Editor::STYLE_RESULT_LIST | Editor::STYLE_CODE_WITH_LAST_CODE |
                              Editor::STYLE_PANEL_PLAY | Editor::STYLE_CREATE_MEMOS |
                              Editor::STYLE_COMPACT_TEXT | Editor::STYLE_QUOTE_LABELS |
                              Editor::STYLE_NO_PARAGRAPH_NUMBERS);
        return shown;
    }();
    const std::vector<int>& starts = fixture.text->getParaStartsRef();
    std::vector<Range> results;
    for (std::size_t turn = 0; turn + 1 < starts.size(); turn += 4) {
        results.emplace_back(starts[turn], starts[turn + 1] - 1 - starts[turn]);
    }
    long blocks = 0;
    for (auto _ : state) {
        editor->clear();
        Editor::NewDocumentFeed feed(*editor, fixture.text);
        feed.add(results);
        feed.finish();
        editor->renderAll(false, wxEmptyString);
        editor->completeLayout();
        blocks = 0;
        for (const Block* b = editor->getFirstBlock(); b != nullptr; b = b->getNextBlock()) {
            ++blocks;
        }
    }
    state.counters["results"] = static_cast<double>(results.size());
    state.counters["blocks"] = static_cast<double>(blocks);
}
BENCHMARK(BM_SearchResultsLaidOut)
    ->Arg(25000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
