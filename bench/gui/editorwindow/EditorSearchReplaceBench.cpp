// Search, replace, timestamps and AI limits in an editor of 1,200 × 800 showing the long
// transcript (1,000,000 characters; run under xvfb-run). The search term is the vocabulary word
// with a hit count nearest to 5,000 (reported as `hits`). Search steps end with one paint on a
// memory DC; what puts the transcript back runs outside the timing.
#include "BenchGui.h"
#include "ShownTranscript.h"
#include "support/LongTranscriptFixture.h"

#include "commands/CommandRegistry.h"
#include "commands/ContextCommand.h"
#include "data/DocRange.h"
#include "data/Project.h"
#include "data/Text.h"
#include "features/FeatureController.h"
#include "gui/draw/DrawingSupportContext.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/AISelectionActions.h"
#include "gui/editorwindow/Editor.h"
#include "services/transcription/Q7XClient.h"
#include "services/transport/Q7ServerConfigurationManager.h"

#include <benchmark/benchmark.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

/// The long transcript in an editor, painting into a memory DC.
struct SearchEditor {
    SearchEditor() : shown("editor search", BENCH_EDITOR_WIDTH, BENCH_EDITOR_HEIGHT)
    {
        Project::setActiveProject(LongTranscriptFixture::get().project);
        editor = shown.editor;
        editor->notifyEditorAction(EditorAction::ACTIVE);
        context.dc = &dc;
        term = pickTerm();
    }

    void paint()
    {
        DrawingSupportContext* own = editor->getDrawingContext();
        editor->setDrawingContext(&context);
        editor->drawRefreshedArea();
        editor->setDrawingContext(own);
    }

    /// The vocabulary word whose hit count lies nearest to 5,000.
    std::wstring pickTerm()
    {
        const auto& text = LongTranscriptFixture::get().text;
        std::wstring best;
        int bestDistance = 1 << 30;
        for (const wchar_t* word : {L"und", L"die", L"ja", L"also", L"genau", L"village", L"school",
                                    L"mother", L"because", L"question", L"answer", L"hmm"}) {
            const int count = static_cast<int>(text->find(word, SEARCH_PLAIN).size());
            if (std::abs(count - 5000) < bestDistance) {
                bestDistance = std::abs(count - 5000);
                best = word;
                hits = count;
            }
        }
        return best;
    }

    static void undo() { CommandRegistry::undo(LongTranscriptFixture::get().project); }

    ShownTranscript shown;
    Editor* editor = nullptr;
    wxBitmap bitmap{BENCH_EDITOR_WIDTH, BENCH_EDITOR_HEIGHT};
    wxMemoryDC dc{bitmap};
    DrawingSupportContext context;
    std::wstring term;
    int hits = 0;
};

SearchEditor& searchEditor()
{
    ensureGui();
    static SearchEditor editor;
    return editor;
}

/// Setting the term: every block's hits counted, then the paint that highlights them.
void BM_SetSearchTerm(benchmark::State& state)
{
    SearchEditor& s = searchEditor();
    for (auto _ : state) {
        state.PauseTiming();
        s.editor->setSearchString(L"", SEARCH_PLAIN);
        s.paint();
        state.ResumeTiming();
        s.editor->setSearchString(s.term, SEARCH_PLAIN);
        s.paint();
    }
    state.counters["hits"] = s.editor->getSearchResults();
}
BENCHMARK(BM_SetSearchTerm)->Unit(benchmark::kMillisecond);

/// One step to the next hit, wrapping at the end, with the paint.
void BM_NextSearchHit(benchmark::State& state)
{
    SearchEditor& s = searchEditor();
    s.editor->setSearchString(s.term, SEARCH_PLAIN);
    for (auto _ : state) {
        s.editor->gotoNextSearchResult(true);
        s.paint();
    }
    s.editor->clearSelections();
    state.counters["hits"] = s.hits;
}
BENCHMARK(BM_NextSearchHit)->Unit(benchmark::kMillisecond);

/// The step alone, as the search bar makes it: its own work, and the paint on the screen that
/// its scroll forces when the hit lies outside the view (about one step in three here).
void BM_NextSearchHitOnScreen(benchmark::State& state)
{
    SearchEditor& s = searchEditor();
    s.editor->setSearchString(s.term, SEARCH_PLAIN);
    for (auto _ : state) {
        s.editor->gotoNextSearchResult(true);
    }
    s.editor->clearSelections();
    state.counters["hits"] = s.hits;
}
BENCHMARK(BM_NextSearchHitOnScreen)->Unit(benchmark::kMillisecond);

/// The first `count` hits of the term, in text order.
std::vector<DocRange> firstHits(SearchEditor& s, int count)
{
    const auto& text = LongTranscriptFixture::get().text;
    std::vector<DocRange> ranges;
    for (const Range& hit : text->find(s.term, SEARCH_PLAIN)) {
        if (static_cast<int>(ranges.size()) == count) {
            break;
        }
        ranges.emplace_back(text, hit);
    }
    return ranges;
}

/// Replacing the first `count` hits as the search bar does (one undo context), then the paint.
/// Replace-all of every hit is the same loop over all of them.
void BM_ReplaceHits(benchmark::State& state)
{
    SearchEditor& s = searchEditor();
    const auto project = LongTranscriptFixture::get().project;
    s.editor->setSearchString(L"", SEARCH_PLAIN);
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<DocRange> ranges = firstHits(s, count);
        state.ResumeTiming();
        auto start = ContextCommand::createStartCommand(24, project);
        start->execute();
        s.editor->replace(start.get(), L"XY", ranges);
        start->executeAndBundleWith(ContextCommand::createEndCommand(24, project));
        s.paint();
        state.PauseTiming();
        SearchEditor::undo();
        state.ResumeTiming();
    }
    state.counters["replaced"] = count;
}
BENCHMARK(BM_ReplaceHits)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3);

/// Replace-all of every hit through the search bar's call (one undo context), then the paint;
/// `undo` measures the undo of that step instead.
void BM_ReplaceAllHits(benchmark::State& state)
{
    SearchEditor& s = searchEditor();
    const auto project = LongTranscriptFixture::get().project;
    const bool measureUndo = state.range(0) != 0;
    for (auto _ : state) {
        if (measureUndo) {
            state.PauseTiming();
        }
        s.editor->setSearchString(s.term, SEARCH_PLAIN);
        auto start = ContextCommand::createStartCommand(24, project);
        start->execute();
        s.editor->replaceAll(start.get(), L"XY");
        start->executeAndBundleWith(ContextCommand::createEndCommand(24, project));
        s.paint();
        if (measureUndo) {
            state.ResumeTiming();
        } else {
            state.PauseTiming();
        }
        SearchEditor::undo();
        s.paint();
        s.editor->setSearchString(L"", SEARCH_PLAIN);
        if (!measureUndo) {
            state.ResumeTiming();
        }
    }
    state.counters["hits"] = s.hits;
}
BENCHMARK(BM_ReplaceAllHits)
    ->ArgName("undo")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

/// Undoing that replacement as one step, then the paint.
void BM_UndoReplacedHits(benchmark::State& state)
{
    SearchEditor& s = searchEditor();
    const auto project = LongTranscriptFixture::get().project;
    s.editor->setSearchString(L"", SEARCH_PLAIN);
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<DocRange> ranges = firstHits(s, count);
        auto start = ContextCommand::createStartCommand(24, project);
        start->execute();
        s.editor->replace(start.get(), L"XY", ranges);
        start->executeAndBundleWith(ContextCommand::createEndCommand(24, project));
        state.ResumeTiming();
        SearchEditor::undo();
        s.paint();
    }
    state.counters["replaced"] = count;
}
BENCHMARK(BM_UndoReplacedHits)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3);

/// A timestamp at a caret in the middle of the transcript, with the paint.
void BM_InsertTimestampAtCaret(benchmark::State& state)
{
    SearchEditor& s = searchEditor();
    s.editor->setSearchString(L"", SEARCH_PLAIN);
    const auto& blocks = s.editor->getIndexedBlocks();
    Block* block = blocks[blocks.size() / 2];
    int renders = 0;
    int painted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.editor->setCaretPositionAndScroll(block->getStart() + 10, block->getDocument().get(), 9);
        s.editor->clearSelections();
        s.paint();
        const int rendersBefore = s.editor->getRenderCount();
        state.ResumeTiming();
        s.editor->insertTimestamp(61000);
        s.paint();
        state.PauseTiming();
        renders = s.editor->getRenderCount() - rendersBefore;
        painted = s.editor->getPaintedBlockCount();
        SearchEditor::undo();
        state.ResumeTiming();
    }
    state.counters["renders"] = renders;
    state.counters["painted"] = painted;
}
BENCHMARK(BM_InsertTimestampAtCaret)->Unit(benchmark::kMillisecond);

/// Logged in, the AI creating features on: the evaluations run to their end.
void prepareAIEvaluation()
{
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    for (const FeatureId id : {FeatureId::AI_SHORT_IMPULSE_CREATE, FeatureId::AI_DIALOG_CREATE}) {
        if (!FeatureController::getInstance()->isFeatureEnabled(id)) {
            FeatureController::getInstance()->toggleTestOverride(id);
        }
    }
    Q7XClient::getInstance()->setLoggedIn(true);
}

/// Both AI actions evaluated for a 50,000-character selection (impulse and dialog texts built
/// and counted).
void BM_EvaluateAIActions50k(benchmark::State& state)
{
    SearchEditor& s = searchEditor();
    prepareAIEvaluation();
    const DocRange range(LongTranscriptFixture::get().text, Range(400000, 50000));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            AISelectionActions::evaluate(*s.editor, range, AISelectionAction::IMPULSE));
        benchmark::DoNotOptimize(
            AISelectionActions::evaluate(*s.editor, range, AISelectionAction::DIALOG));
    }
}
BENCHMARK(BM_EvaluateAIActions50k)->Unit(benchmark::kMillisecond);

/// The dialog evaluation of the same selection again, served by the cache.
void BM_EvaluateDialogFromCache(benchmark::State& state)
{
    SearchEditor& s = searchEditor();
    prepareAIEvaluation();
    AIDialogSelectionCache cache;
    const DocRange range(LongTranscriptFixture::get().text, Range(400000, 50000));
    AISelectionActions::evaluateDialogForDisplay(*s.editor, range, cache);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            AISelectionActions::evaluateDialogForDisplay(*s.editor, range, cache));
    }
}
BENCHMARK(BM_EvaluateDialogFromCache)->Unit(benchmark::kMicrosecond);

}  // namespace
