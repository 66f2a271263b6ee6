// One paint of the editor at several scroll positions of the long transcript, 1,200 × 800 at
// zoom 1.4 (run under xvfb-run).
#include "BenchGui.h"
#include "ShownTranscript.h"

#include "data/DocRange.h"
#include "data/Text.h"
#include "gui/draw/DrawingSupportContext.h"
#include "gui/editorwindow/Editor.h"
#include "gui/theming/Theme.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/sizer.h>

namespace {

ShownTranscript& shown()
{
    ensureGui();
    static ShownTranscript transcript("editor paint", BENCH_EDITOR_WIDTH, BENCH_EDITOR_HEIGHT);
    return transcript;
}

/// One paint pass on a memory DC at the scroll position `state.range(0)` per cent of the content.
void BM_EditorPaintAtScrollPosition(benchmark::State& state)
{
    ShownTranscript& s = shown();
    Editor* editor = s.editor;
    const int scrollable = editor->getContentHeight() - editor->GetClientSize().GetHeight();
    editor->scrollTo(static_cast<int>(static_cast<long long>(scrollable) * state.range(0) / 100),
                     1);
    wxBitmap bitmap(editor->GetClientSize());
    wxMemoryDC dc(bitmap);
    DrawingSupportContext context;
    context.dc = &dc;
    DrawingSupportContext* own = editor->getDrawingContext();
    editor->setDrawingContext(&context);
    for (auto _ : state) {
        editor->draw();
    }
    editor->setDrawingContext(own);
    state.counters["blocks"] = static_cast<double>(editor->getIndexedBlocks().size());
    state.counters["zoom"] = editor->getZoom();
}
BENCHMARK(BM_EditorPaintAtScrollPosition)
    ->Arg(0)
    ->Arg(25)
    ->Arg(50)
    ->Arg(75)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);

}  // namespace
