// Long texts of short paragraphs in an editor of 1,200 × 800 (run under xvfb-run): transcripts
// of 1,000 and 100,000 speaker turns, with an edit at the end of the text and a change of the
// width or the zoom, and an AI answer of 10,000 short lines streamed into a dialogue. An edit is
// measured from the key event to the end of one paint pass on a memory DC, as the typing
// benchmarks measure it; what puts the text back runs outside the timing. A resize or zoom is
// measured to the end of the first paint that shows the text in view, with the slices of the
// idle layout that run before it; the layout of the rest follows in slices outside the timing.
#include "TypingEditor.h"
#include "support/TurnsTranscriptFixture.h"

#include "data/DocumentRegistry.h"
#include "data/LLM.h"
#include "services/ai/AnswerStreamHandlers.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/stopwatch.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

/// The editor showing the whole transcript of `turns` turns.
TypingEditor& turnsEditor(int turns)
{
    static std::map<int, std::unique_ptr<TypingEditor>> editors;
    auto& editor = editors[turns];
    if (!editor) {
        ensureGui();
        const auto& fixture = TurnsTranscriptFixture::get(turns);
        editor = std::make_unique<TypingEditor>(fixture.project, fixture.text,
                                                fixture.text->getContentLength());
    }
    return *editor;
}

enum class EndEdit : int { BACKSPACE = 0, ENTER = 1, JOIN = 2 };

/// An edit at the end of the transcript: Backspace after its last character (0), Enter there
/// (1, a new turn of the next speaker), or Backspace at the start of the last turn (2, which
/// joins it to the one before). Counts the blocks laid out and the walks over the whole chain.
void BM_EditAtEndOfTurns(benchmark::State& state)
{
    const auto edit = static_cast<EndEdit>(state.range(0));
    TypingEditor& t = turnsEditor(static_cast<int>(state.range(1)));
    long laidOut = 0;
    int walks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        t.placeCaret(100, edit == EndEdit::JOIN ? 0 : 1 << 20);
        t.paint();
        const long laidBefore = t.editor->getRenderedBlockCount();
        const int walksBefore = t.editor->getChainWalkCount();
        state.ResumeTiming();
        t.press(edit == EndEdit::ENTER ? WXK_RETURN : WXK_BACK);
        t.paint();
        state.PauseTiming();
        laidOut = t.editor->getRenderedBlockCount() - laidBefore;
        walks = t.editor->getChainWalkCount() - walksBefore;
        t.undo();
        t.paint();
        state.ResumeTiming();
    }
    state.counters["laid_out"] = static_cast<double>(laidOut);
    state.counters["chain_walks"] = walks;
}
BENCHMARK(BM_EditAtEndOfTurns)
    ->ArgsProduct({{0, 1, 2}, {1000, 100000}})
    ->Unit(benchmark::kMillisecond);

/// Idle slices until no block in view waits for its layout, then one paint.
void paintTextInView(TypingEditor& t)
{
    while (t.editor->isLayoutPending() && t.editor->hasDirtyBlockInView()) {
        t.editor->layoutSlice(Editor::LAYOUT_SLICE_MS);
    }
    t.paint();
}

/// A change of the width by 200 pixels (0) or of the zoom by 0.2 (1) with the view in the middle
/// of the transcript, to the text in view painted. The counter gives the milliseconds to the
/// end of the whole layout in slices.
void BM_ReflowTurns(benchmark::State& state)
{
    const bool zoom = state.range(0) == 1;
    TypingEditor& t = turnsEditor(static_cast<int>(state.range(1)));
    t.editor->scrollTo(t.editor->getContentHeight() / 2, 1);
    t.paint();
    bool changed = false;
    double toComplete = 0;
    for (auto _ : state) {
        changed = !changed;
        const wxStopWatch watch;
        if (zoom) {
            t.editor->setZoom(changed ? 1.6 : 1.4);
        } else {
            // The size event comes through the event loop, as the window system sends it.
            const int width = BENCH_EDITOR_WIDTH - (changed ? 200 : 0);
            t.frame->SetClientSize(width, BENCH_EDITOR_HEIGHT);
            while (t.editor->GetSize().GetWidth() != width ||
                   t.editor->getRenderWidth() != t.editor->getViewRect().width) {
                wxTheApp->Yield(true);
            }
        }
        paintTextInView(t);
        state.PauseTiming();
        t.editor->completeLayout();
        toComplete = static_cast<double>(watch.Time());
        state.ResumeTiming();
    }
    state.counters["ms_to_complete"] = toComplete;
}
BENCHMARK(BM_ReflowTurns)
    ->ArgsProduct({{0, 1}, {1000, 100000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);

/// An AI answer of 10,000 short lines ("- item N", as a model caught in a repetition loop writes
/// them) streamed into an AI dialogue shown in the editor, each hand-over followed by a paint:
/// in one hand-over (0), or in hand-overs of 20 lines (1), as a fast model's answer trickles in
/// between the main loop's turns. The time is the whole answer's, its end included; the counter
/// the longest hand-over with its paint.
void BM_AnswerOfShortLines(benchmark::State& state)
{
    const bool trickled = state.range(0) == 1;
    constexpr int LINES = 10000;
    const auto& turns = TurnsTranscriptFixture::get(2);
    TypingEditor& t = turnsEditor(2);
    std::vector<std::string> frames;
    frames.reserve(LINES);
    for (int line = 0; line < LINES; ++line) {
        frames.push_back("- item " + std::to_string(line) + "\n");
    }
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto dialog = DocumentRegistry::createText(L"Dialogue", L"User: Please list the items.", {},
                                                   turns.project);
        DocumentRegistry::insert(dialog, -1, turns.project, false);
        t.editor->setData({DocRange(dialog, Range(0, dialog->getContentLength()))});
        t.editor->renderAll(false, wxEmptyString);
        t.editor->completeLayout();
        t.paint();
        auto llm = std::make_shared<LLM>();
        llm->id = 1;
        llm->name = "Model";
        AIDialogStreamMessageHandler handler;
        handler.prepareResponse(dialog, llm);
        handler.handleRawMessage(dialog, R"({"responseCode": "BEGIN_OF_STREAM"})");
        state.ResumeTiming();
        const std::size_t step = trickled ? 20 : frames.size();
        for (std::size_t at = 0; at < frames.size(); at += step) {
            const wxStopWatch watch;
            const std::vector<std::string> handOver(
                frames.begin() + static_cast<std::ptrdiff_t>(at),
                frames.begin() + static_cast<std::ptrdiff_t>(std::min(frames.size(), at + step)));
            handler.handleRawMessages(dialog, handOver);
            t.paint();
            longest = std::max(longest, static_cast<double>(watch.TimeInMicro().GetValue()) / 1000);
        }
        const wxStopWatch watch;
        handler.handleRawMessage(dialog, R"({"responseCode": "END_OF_STREAM"})");
        t.paint();
        longest = std::max(longest, static_cast<double>(watch.TimeInMicro().GetValue()) / 1000);
        state.PauseTiming();
        t.editor->clear();
        DocumentRegistry::remove(dialog);
        state.ResumeTiming();
    }
    state.counters["longest_ms"] = longest;
}
BENCHMARK(BM_AnswerOfShortLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
