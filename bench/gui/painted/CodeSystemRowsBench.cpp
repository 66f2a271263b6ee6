#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/Q7CanvasPanel.h"
#include "gui/painted/rows/PaintedCode.h"
#include "gui/painted/rows/RowTypes.h"
#include "gui/pgf/painted/theming/EntityStyles.h"
#include "gui/styles/BaseSizes.h"

#include "data/Code.h"
#include "data/Coding.h"
#include "data/Document.h"
#include "data/PassageRegistry.h"
#include "support/LargeProjectFixture.h"

#include "BenchGui.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <memory>
#include <vector>

// The code system of the large project (2,000 codes, 100,000 codings) as code rows in a shown
// canvas panel: the first layout, the re-layout after a new coding, one paint and one pointer
// motion. Needs a display: run under xvfb-run.

namespace {

/// A shown frame with a canvas panel; the rows are built by `build`.
class CodeSystemWindow {
public:
    CodeSystemWindow() : m_styles(THEME_LIGHT_ENTITY)
    {
        ensureGui();
        LargeProjectFixture::get();  // built once, outside the measured loops
        m_styles.setScaledStandardHeight(ITEM_HEIGHT_BASE);
        m_styles.applyTheme(THEME_LIGHT_ENTITY);
        m_styles.setShared(true);
        m_frame = new wxFrame(nullptr, wxID_ANY, "code system", wxPoint(0, 0), wxSize(360, 800));
        m_panel = new Q7CanvasPanel(m_frame, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_panel, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Show();
        m_frame->Layout();
        pump();
    }
    ~CodeSystemWindow()
    {
        m_frame->Destroy();
        pump();
    }
    CodeSystemWindow(const CodeSystemWindow&) = delete;
    CodeSystemWindow& operator=(const CodeSystemWindow&) = delete;

    /// One row per code of the project, in order; the previous rows go to the garbage.
    void build()
    {
        const auto& codes = LargeProjectFixture::get().codes;
        auto* box = PaintedBoxSizer::create(static_cast<int>(codes.size()), wxVERTICAL);
        m_rows.clear();
        for (const auto& code : codes) {
            auto* row = new PaintedCode(&m_styles, code, false);
            box->addPainted(row);
            m_rows.push_back(row);
        }
        canvas()->setSizer(box);
    }

    void buildAndLayout()
    {
        build();
        m_panel->layout();
    }

    Q7Canvas* canvas() const { return m_panel->getCanvas(); }
    Q7CanvasPanel* panel() const { return m_panel; }
    const std::vector<PaintedCode*>& rows() const { return m_rows; }

    static void pump()
    {
        for (int i = 0; i < 5; ++i) {
            wxTheApp->Yield(true);
        }
    }

private:
    EntityStyles m_styles;
    wxFrame* m_frame = nullptr;
    Q7CanvasPanel* m_panel = nullptr;
    std::vector<PaintedCode*> m_rows;
};

}  // namespace

static void BM_CodeRowsBuildAndFirstLayout(benchmark::State& state)
{
    CodeSystemWindow window;
    for (auto _ : state) {
        window.build();
        window.panel()->layout();
        state.PauseTiming();
        window.canvas()->clearGarbage();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(window.rows().size());
}
BENCHMARK(BM_CodeRowsBuildAndFirstLayout)->Unit(benchmark::kMillisecond);

static void BM_CodeRowsDirtyOnlyAfterNewCoding(benchmark::State& state)
{
    CodeSystemWindow window;
    window.buildAndLayout();
    const LargeProjectFixture& fixture = LargeProjectFixture::get();
    PaintedCode* row = window.rows()[window.rows().size() / 2];
    const auto code = row->getCode().lock();
    // A coding of its own place, so that adding and removing it moves nothing else.
    const auto coding = std::make_shared<Coding>(fixture.texts.back(), Range(49990, 5), code);
    bool inserted = false;
    for (auto _ : state) {
        inserted = !inserted;
        if (inserted) {
            PassageRegistry::insert(coding, false);
        } else {
            PassageRegistry::remove(coding);
        }
        row->markDirty();
        window.canvas()->reLayout(LayoutMode::DirtyOnly);
    }
    if (inserted) {
        PassageRegistry::remove(coding);
    }
}
BENCHMARK(BM_CodeRowsDirtyOnlyAfterNewCoding)->Unit(benchmark::kMicrosecond);

static void BM_CodeRowsPaintOneWindow(benchmark::State& state)
{
    CodeSystemWindow window;
    window.buildAndLayout();
    Q7Canvas* canvas = window.canvas();
    const wxSize size = canvas->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    wxMemoryDC dc(bitmap);
    DrawingSupportContext context;
    context.dc = &dc;
    DrawingSupportContext* previous = canvas->getDrawingContext();
    int y = 0;
    for (auto _ : state) {
        // A different window of rows each time, as while scrolling.
        y = (y + 997) % 80000;
        state.PauseTiming();
        window.panel()->vscroll(y);
        // Scrolling may paint the window, which leaves the canvas on its own paint context.
        canvas->setDrawingContext(&context);
        state.ResumeTiming();
        canvas->draw();
    }
    canvas->setDrawingContext(previous);
    state.counters["height"] = size.y;
}
BENCHMARK(BM_CodeRowsPaintOneWindow)->Unit(benchmark::kMillisecond);

static void BM_CodeRowsPointerMotion(benchmark::State& state)
{
    CodeSystemWindow window;
    window.buildAndLayout();
    Q7Canvas* canvas = window.canvas();
    // The middles of the first rows in the view, in client coordinates.
    std::vector<wxPoint> points;
    for (std::size_t i = 0; i < 15; ++i) {
        const auto scope = canvas->getPaintedPanel().findScope(
            PaintedScope(window.rows()[i], wxRect(), ENTITY_SCOPE_MAIN));
        if (!scope) {
            state.SkipWithError("the rows are not laid out");
            return;
        }
        points.push_back(canvas->virtualToClientPos(scope->getRect().GetPosition() +
                                                    scope->getRect().GetSize() / 2));
    }
    std::size_t row = 0;
    for (auto _ : state) {
        // The next row each time, so that every motion changes the hovered row and its tip.
        row = (row + 1) % points.size();
        wxMouseEvent motion(wxEVT_MOTION);
        motion.SetPosition(points[row]);
        motion.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(motion);
    }
    if (!window.rows()[row]->isHovered(ENTITY_SCOPE_MAIN)) {
        state.SkipWithError("the motion did not reach the row");
    }
}
BENCHMARK(BM_CodeRowsPointerMotion)->Unit(benchmark::kMicrosecond);
