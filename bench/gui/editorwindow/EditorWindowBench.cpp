// The editor window on the long transcript at 1,200 × 800 and zoom 1.4 (run under xvfb-run):
// opening it, the buffer swap after a changed paragraph and a zoom change.
#include "BenchGui.h"
#include "ShownTranscript.h"
#include "support/LongTranscriptFixture.h"

#include "data/Text.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/Editor.h"
#include "gui/theming/Theme.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

namespace {

/// Runs the event loop until `done` holds, for at most `milliseconds`.
template <typename Condition> void runUntil(const Condition& done, long milliseconds = 5000)
{
    for (wxStopWatch watch; !done() && watch.Time() < milliseconds;) {
        wxTheApp->Yield(true);
        wxMilliSleep(2);
    }
}

/// A shown frame whose client area is the editor, 1,200 × 800.
struct EditorFrame {
    EditorFrame()
    {
        ensureGui();
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxDefaultSize);
        editor = new Editor(frame, wxID_ANY, THEME_VIEW_EDITOR);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(editor, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->SetClientSize(BENCH_EDITOR_WIDTH, BENCH_EDITOR_HEIGHT);
        frame->Show();
        // Shown and laid out: the editor fills the client area.
        runUntil([this] {
            return frame->IsShownOnScreen() && editor->GetSize() == frame->GetClientSize();
        });
    }
    ~EditorFrame()
    {
        frame->Destroy();
        runUntil([this] { return wxTopLevelWindows.Find(frame) == nullptr; });
    }

    /// The whole transcript, one block per paragraph.
    static EditorData transcript()
    {
        const auto& fixture = LongTranscriptFixture::get();
        return {DocRange(fixture.text, Range(0, 0))};
    }

    /// Paints now.
    void paint()
    {
        editor->Refresh(false);
        editor->Update();
    }

    /// Runs the idle slices until no block waits for layout.
    void finishLayout()
    {
        while (editor->isLayoutPending()) {
            wxTheApp->ProcessIdle();
        }
    }

    wxFrame* frame = nullptr;
    Editor* editor = nullptr;
};

void BM_OpenToFirstPaint(benchmark::State& state)
{
    EditorFrame f;
    for (auto _ : state) {
        f.editor->setData(EditorFrame::transcript());
        f.editor->renderAll(false, wxEmptyString);
        f.paint();
        state.PauseTiming();
        f.finishLayout();
        f.editor->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenToFullyLaidOut(benchmark::State& state)
{
    EditorFrame f;
    for (auto _ : state) {
        f.editor->setData(EditorFrame::transcript());
        f.editor->renderAll(false, wxEmptyString);
        f.paint();
        f.finishLayout();
        state.PauseTiming();
        f.editor->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenToFullyLaidOut)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FlushBufferOneChangedParagraph(benchmark::State& state)
{
    EditorFrame f;
    const auto& fixture = LongTranscriptFixture::get();
    f.editor->setData(EditorFrame::transcript());
    f.editor->renderAll(false, wxEmptyString);
    f.finishLayout();
    // The paragraph in the middle shows a narrower range than before: it is built anew, every
    // other paragraph is taken over.
    Block* middle = f.editor->getIndexedBlocks()[f.editor->getIndexedBlocks().size() / 2];
    const Range changed = middle->getRange();
    bool shorter = true;
    for (auto _ : state) {
        state.PauseTiming();
        runUntil([&f] { return !f.editor->getRenderTimer().IsRunning(); });
        const Range now(changed.getStart(), changed.getLength() - (shorter ? 1 : 0));
        for (Block* b = f.editor->getFirstBlock(); b != nullptr; b = b->getNextBlock()) {
            const bool isMiddle = b->getStart() == changed.getStart();
            const Range range = isMiddle ? now : b->getRange();
            f.editor->addText(fixture.text, range.getStart(), range.getLength(), true, nullptr);
        }
        shorter = !shorter;
        state.ResumeTiming();
        f.editor->flushBuffer(wxEmptyString);
        f.finishLayout();
    }
}
BENCHMARK(BM_FlushBufferOneChangedParagraph)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ZoomChange(benchmark::State& state)
{
    EditorFrame f;
    f.editor->setData(EditorFrame::transcript());
    f.editor->renderAll(false, wxEmptyString);
    f.finishLayout();
    f.editor->scrollTo(f.editor->getContentHeight() / 2, 1);
    bool larger = true;
    for (auto _ : state) {
        f.editor->setZoom(larger ? 1.6 : 1.4);
        f.finishLayout();
        f.paint();
        larger = !larger;
    }
}
BENCHMARK(BM_ZoomChange)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace
