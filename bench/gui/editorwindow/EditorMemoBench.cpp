// Memo blocks on the long transcript (1,000 comments with a memo each), 1,200 × 800 at zoom 1.4
// (run under xvfb-run): showing and hiding all memos, toggling one comment's memos, a paint
// with memo surfaces and markers in view, and a result-list rebuild through the buffer with
// 1,000 memo blocks restored.
#include "BenchGui.h"
#include "ShownTranscript.h"

#include "data/Comment.h"
#include "data/DocRange.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Text.h"
#include "gui/draw/DrawingSupportContext.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/Editor.h"
#include "gui/editorwindow/VisibleComments.h"

#include <benchmark/benchmark.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <vector>

namespace {

constexpr int kMemoBenchWidth = 1200;
constexpr int kMemoBenchHeight = 800;

ShownTranscript& memoTranscript()
{
    ensureGui();
    static ShownTranscript transcript("memo blocks", kMemoBenchWidth, kMemoBenchHeight);
    return transcript;
}

std::vector<std::shared_ptr<Comment>> fixtureComments()
{
    const auto& fixture = LongTranscriptFixture::get();
    const auto list =
        PassageRegistry::getComments(fixture.text, Range(0, fixture.text->getContentLength()));
    return {list.begin(), list.end()};
}

void BM_ShowAllMemos(benchmark::State& state)
{
    Editor* editor = memoTranscript().editor;
    for (auto _ : state) {
        state.PauseTiming();
        editor->hideAllComments(false);
        editor->renderAll(true, "");
        state.ResumeTiming();
        editor->showAllComments();
    }
    state.counters["blocks"] = static_cast<double>(editor->getIndexedBlocks().size());
}
BENCHMARK(BM_ShowAllMemos)->Unit(benchmark::kMillisecond);

void BM_HideAllMemos(benchmark::State& state)
{
    Editor* editor = memoTranscript().editor;
    for (auto _ : state) {
        state.PauseTiming();
        editor->showAllComments();
        state.ResumeTiming();
        editor->hideAllComments(true);
        editor->renderAll(true, "");
    }
    state.counters["blocks"] = static_cast<double>(editor->getIndexedBlocks().size());
}
BENCHMARK(BM_HideAllMemos)->Unit(benchmark::kMillisecond);

void BM_ToggleOneCommentsMemos(benchmark::State& state)
{
    Editor* editor = memoTranscript().editor;
    editor->showAllComments();
    const auto comments = fixtureComments();
    const auto& comment = comments[comments.size() / 2];
    for (auto _ : state) {
        editor->toggleMemo(editor->getFirstBlock(), {comment}, false);
    }
}
BENCHMARK(BM_ToggleOneCommentsMemos)->Unit(benchmark::kMillisecond);

/// One paint at a view with memo surfaces and comment markers, the markers and delete targets
/// computed anew.
void BM_PaintWithMemosInView(benchmark::State& state)
{
    Editor* editor = memoTranscript().editor;
    editor->showAllComments();
    editor->completeLayout();
    const auto comments = fixtureComments();
    const auto& comment = comments[comments.size() / 2];
    editor->setCaretPositionAndScroll(comment->getEnd(), comment->getDocument().get(), 2);
    wxBitmap bitmap(editor->GetClientSize());
    wxMemoryDC dc(bitmap);
    DrawingSupportContext context;
    context.dc = &dc;
    DrawingSupportContext* own = editor->getDrawingContext();
    editor->setDrawingContext(&context);
    for (auto _ : state) {
        // Resetting the view rectangle makes the markers and delete targets stale.
        editor->resetViewRect();
        editor->drawRefreshedArea();
    }
    editor->setDrawingContext(own);
    editor->calcVisibleComments();
    state.counters["markers"] =
        static_cast<double>(editor->getVisibleComments()->getMarkers().size());
}
BENCHMARK(BM_PaintWithMemosInView)->Unit(benchmark::kMillisecond);

/// A result list of the 1,000 commented paragraphs whose memos were created in it, rebuilt
/// through the buffer with the memo blocks restored.
void BM_ResultListRebuildWithMemos(benchmark::State& state)
{
    ensureGui();
    static ShownTranscript shown("result list", kMemoBenchWidth, kMemoBenchHeight);
    Editor* editor = shown.editor;
    const auto& fixture = LongTranscriptFixture::get();
    const auto comments = fixtureComments();
    std::vector<DocRange> ranges;
    for (const auto& comment : comments) {
        ranges.emplace_back(fixture.text, Range(comment->getStart() - 12, 60));
    }
    editor->clear();
    editor->setEditorStyle(editor->getEditorStyle() | Editor::STYLE_RESULT_LIST);
    for (const auto& range : ranges) {
        editor->addText(fixture.text, range.getStart(), range.getLength(), false, nullptr);
    }
    for (const auto& comment : comments) {
        editor->rememberLocallyCreatedMemo(comment->getFirstMemo());
    }
    editor->showAllComments();
    editor->renderAll(false, "");
    editor->completeLayout();
    for (auto _ : state) {
        for (const auto& range : ranges) {
            editor->addText(fixture.text, range.getStart(), range.getLength(), true, nullptr);
        }
        editor->restoreMemosToBuffer();
        editor->flushBuffer("");
    }
    int memoBlocks = 0;
    for (Block* b = editor->getFirstBlock(); b != nullptr; b = b->getNextBlock()) {
        memoBlocks += b->getDocument() && b->getDocument()->getDocType() == 2 ? 1 : 0;
    }
    state.counters["memoBlocks"] = memoBlocks;
}
BENCHMARK(BM_ResultListRebuildWithMemos)->Unit(benchmark::kMillisecond);

}  // namespace
