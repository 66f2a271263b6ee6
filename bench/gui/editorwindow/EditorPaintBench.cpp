// One paint of the editor at several scroll positions of the long transcript, 1,200 × 800 at
// zoom 1.4 (run under xvfb-run).
#include "BenchGui.h"
#include "support/LongTranscriptFixture.h"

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

constexpr int WIDTH = 1200;
constexpr int HEIGHT = 800;

/// A shown frame with an editor of 1,200 × 800 showing the laid-out transcript.
struct ShownTranscript {
    wxFrame* frame = nullptr;
    Editor* editor = nullptr;

    ShownTranscript()
    {
        const auto& fixture = LongTranscriptFixture::get();
        frame = new wxFrame(nullptr, wxID_ANY, "editor paint");
        frame->SetClientSize(WIDTH, HEIGHT);
        frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        editor = new Editor(frame, wxID_ANY, THEME_VIEW_EDITOR);
        frame->GetSizer()->Add(editor, 1, wxEXPAND);
        frame->Show();
        frame->Layout();
        for (int k = 0; k < 20; ++k) {
            wxTheApp->Yield(true);
        }
        editor->setZoom(1.4);
        editor->setData({DocRange(fixture.text, Range(0, fixture.text->getContentLength()))});
        editor->renderAll(false, wxEmptyString);
        editor->completeLayout();
    }
};

ShownTranscript& shown()
{
    ensureGui();
    static ShownTranscript transcript;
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
