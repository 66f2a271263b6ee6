#include "calculation/TableData.h"
#include "data/Code.h"
#include "data/Document.h"
#include "data/Project.h"
#include "data/Text.h"
#include "gui/draw/ScrollBar.h"
#include "gui/painted/PaintedCell.h"
#include "gui/painted/PaintedSizer.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/table/Table.h"
#include "support/LargeProjectFixture.h"

#include "BenchGui.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <fstream>
#include <string>

// The analysis table over the large project (200 texts, 2,000 codes, 100,000 codings): applying
// the criteria of all texts by all codes (calculation, filling and laying out the canvases), a
// hover change and a scroll step with their repaint, and reordering one column in place. Needs a
// display: run under xvfb-run.

namespace {

/// The resident memory of the process in kB (Linux).
long residentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

/// A shown frame with a texts-by-codes table, active, over the large project.
class TableWindow {
public:
    TableWindow()
    {
        ensureGui();
        const LargeProjectFixture& fixture = LargeProjectFixture::getWithCodeTree();
        Project::setActiveProject(fixture.project);
        m_frame = new wxFrame(nullptr, wxID_ANY, "table", wxPoint(0, 0), wxSize(1400, 900));
        m_table = new Table(m_frame, Table::TEXTS_BY_CODES);
        m_table->SetName("Frequencies");
        m_table->createComponents();
        m_table->layoutComponents();
        m_table->connectComponents();
        m_table->initComponents();
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_table, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Show();
        m_frame->Layout();
        m_table->setActive(true);
        pump();
        for (const auto& text : fixture.texts) {
            m_texts.push_back(std::dynamic_pointer_cast<Text>(text));
        }
        m_all.setTexts(m_texts);
        m_all.setCodes(FilterData::Codes(fixture.codes.begin(), fixture.codes.end()));
    }
    ~TableWindow()
    {
        m_frame->Destroy();
        pump();
        Project::setActiveProject(nullptr);
    }
    TableWindow(const TableWindow&) = delete;
    TableWindow& operator=(const TableWindow&) = delete;

    Table* table() const { return m_table; }
    const FilterData& all() const { return m_all; }
    void fill() { m_table->setFilterData(m_all); }
    void empty()
    {
        m_table->clear();
        for (Q7Canvas* canvas : canvases()) {
            canvas->clearGarbage();
        }
        // The table frees its earlier content once the main loop is idle.
        pump();
    }
    std::vector<Q7Canvas*> canvases() const
    {
        return {m_table->getRowCanvas(),
                m_table->getColCanvas(),
                m_table->getValueCanvas(),
                m_table->getAggregationRowCanvas(),
                m_table->getAggregationColCanvas(),
                m_table->getGlobalAggregationCanvas()};
    }
    /// Paints the three canvases that a hover or scroll repaints, now.
    void paint()
    {
        for (Q7Canvas* canvas : {m_table->getValueCanvas(), m_table->getAggregationRowCanvas(),
                                 m_table->getAggregationColCanvas(), m_table->getRowCanvas(),
                                 m_table->getColCanvas()}) {
            canvas->Update();
        }
    }

    static void pump()
    {
        for (int i = 0; i < 5; ++i) {
            wxTheApp->Yield(true);
        }
    }

private:
    wxFrame* m_frame = nullptr;
    Table* m_table = nullptr;
    FilterData m_all;
    FilterData::Texts m_texts;
};

}  // namespace

static void BM_TableApplyAllTextsByAllCodes(benchmark::State& state)
{
    TableWindow window;
    const long before = residentKb();
    long filled = before;
    for (auto _ : state) {
        window.fill();
        state.PauseTiming();
        filled = residentKb();
        if (window.table()->getValueCanvas()->getSizer()->isEmpty()) {
            state.SkipWithError("no cells");
        }
        window.empty();
        state.ResumeTiming();
    }
    state.counters["cells_MB"] = static_cast<double>(filled - before) / 1024.0;
}
BENCHMARK(BM_TableApplyAllTextsByAllCodes)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_TableHoverChange(benchmark::State& state)
{
    TableWindow window;
    window.fill();
    TableWindow::pump();
    Q7Canvas* values = window.table()->getValueCanvas();
    const int stride = 48;
    int step = 0;
    for (auto _ : state) {
        // The pointer goes to the next cell: hit test, hover marks, the totals' hover, repaint.
        const wxPoint point(22 + stride * (step % 10), 22 + stride * (step % 7));
        values->handleMove(point);
        window.table()->syncHovers(values);
        window.paint();
        ++step;
    }
}
BENCHMARK(BM_TableHoverChange)->Unit(benchmark::kMillisecond);

static void BM_TableScrollStep(benchmark::State& state)
{
    TableWindow window;
    window.fill();
    TableWindow::pump();
    const bool vertical = state.range(0) == 1;
    int step = 0;
    for (auto _ : state) {
        // One wheel line of 48 pixels: the header, the values and the totals of the axis move
        // together and are painted.
        const int position = 48 * (step % 20 + 1);
        if (vertical) {
            window.table()->scroll(position);
        } else {
            window.table()->hscroll(position);
        }
        window.paint();
        ++step;
    }
}
BENCHMARK(BM_TableScrollStep)->Arg(0)->Arg(1)->ArgName("vertical")->Unit(benchmark::kMillisecond);

static void BM_TableReorderOneColumn(benchmark::State& state)
{
    TableWindow window;
    window.fill();
    TableWindow::pump();
    const int computed = window.table()->getCalculateCount();
    const unsigned columns = static_cast<unsigned>(window.all().getCodes().size());
    bool toEnd = true;
    for (auto _ : state) {
        // The first column to the end and back, moving the existing elements only.
        const bool moved = toEnd ? window.table()->moveCodeVisualItems(0, columns)
                                 : window.table()->moveCodeVisualItems(columns - 1, 0);
        window.table()->reLayoutVisualOrderChange(false, true);
        window.paint();
        if (!moved) {
            state.SkipWithError("nothing moved");
        }
        toEnd = !toEnd;
    }
    if (window.table()->getCalculateCount() != computed) {
        state.SkipWithError("recalculated");
    }
}
BENCHMARK(BM_TableReorderOneColumn)->Unit(benchmark::kMillisecond);
