// The mouse in an editor of 1,200 × 800 showing the long transcript (1,000,000 characters),
// scrolled to its middle (run under xvfb-run): a drag-selection step across blocks with its
// paint, a move that changes no hover state, and a click from the press to the placed caret
// with its paint. Paints go to a memory DC.
#include "BenchGui.h"
#include "ShownTranscript.h"

#include "gui/draw/DrawingSupportContext.h"
#include "gui/draw/ScrollBar.h"

#include <benchmark/benchmark.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <memory>

namespace {

constexpr int kMouseBenchWidth = 1200;
constexpr int kMouseBenchHeight = 800;

struct MouseBenchEditor {
    MouseBenchEditor() : shown("editor mouse", kMouseBenchWidth, kMouseBenchHeight)
    {
        editor = shown.editor;
        editor->scrollTo(editor->getRealSize().GetHeight() / 2, ScrollBar::SCROLL_PLAIN);
        context.dc = &dc;
        paint();
    }

    void paint()
    {
        DrawingSupportContext* own = editor->getDrawingContext();
        editor->setDrawingContext(&context);
        editor->drawRefreshedArea();
        editor->setDrawingContext(own);
    }

    wxMouseEvent mouse(wxEventType type, const wxPoint& point) const
    {
        wxMouseEvent event(type);
        event.SetPosition(point);
        event.SetEventObject(editor);
        event.SetLeftDown(type != wxEVT_MOTION && type != wxEVT_LEFT_UP);
        return event;
    }

    ShownTranscript shown;
    Editor* editor = nullptr;
    wxBitmap bitmap{kMouseBenchWidth, kMouseBenchHeight};
    wxMemoryDC dc{bitmap};
    DrawingSupportContext context;
};

MouseBenchEditor& mouseBenchEditor()
{
    ensureGui();
    static std::unique_ptr<MouseBenchEditor> editor;
    if (!editor) {
        editor = std::make_unique<MouseBenchEditor>();
    }
    return *editor;
}

/// One drag step: the selection from a press near the top to a point that alternates between
/// two lines some blocks apart, the touched blocks styled again, one paint.
void BM_DragSelectionStep(benchmark::State& state)
{
    MouseBenchEditor& m = mouseBenchEditor();
    Editor* editor = m.editor;
    wxMouseEvent press = m.mouse(wxEVT_LEFT_DOWN, wxPoint(200, 60));
    editor->ProcessWindowEvent(press);
    const wxPoint targets[] = {{400, 500}, {600, 700}};
    int step = 0;
    for (auto _ : state) {
        editor->onDragging(targets[step++ % 2]);
        m.paint();
    }
    wxMouseEvent release = m.mouse(wxEVT_LEFT_UP, wxPoint(600, 700));
    editor->onDragEnd(release);
    editor->clearSelections();
}
BENCHMARK(BM_DragSelectionStep)->Unit(benchmark::kMillisecond);

/// A move by one pixel inside a word: no hover state changes, nothing is painted.
void BM_HoverMoveWithoutChange(benchmark::State& state)
{
    MouseBenchEditor& m = mouseBenchEditor();
    Editor* editor = m.editor;
    wxMouseEvent first = m.mouse(wxEVT_MOTION, wxPoint(300, 300));
    wxMouseEvent second = m.mouse(wxEVT_MOTION, wxPoint(301, 300));
    editor->onMouseMove(first);
    int step = 0;
    for (auto _ : state) {
        editor->onMouseMove(step++ % 2 == 0 ? second : first);
    }
}
BENCHMARK(BM_HoverMoveWithoutChange)->Unit(benchmark::kMicrosecond);

/// A click: the press places the caret, the reported single click clears the selections; one
/// paint.
void BM_ClickToCaret(benchmark::State& state)
{
    MouseBenchEditor& m = mouseBenchEditor();
    Editor* editor = m.editor;
    const wxPoint points[] = {{250, 200}, {500, 450}};
    int step = 0;
    for (auto _ : state) {
        const wxPoint point = points[step++ % 2];
        wxMouseEvent press = m.mouse(wxEVT_LEFT_DOWN, point);
        editor->ProcessWindowEvent(press);
        editor->onClick(1, m.mouse(wxEVT_LEFT_UP, point));
        m.paint();
    }
}
BENCHMARK(BM_ClickToCaret)->Unit(benchmark::kMillisecond);

}  // namespace
