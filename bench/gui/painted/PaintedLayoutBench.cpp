/*
 * Times painted layouts and hit tests on two synthetic fixtures, a panel of equal rows and a
 * wrapped block of characters. Each fixture builds its tree in its constructor and frees it
 * through disposeContents in its destructor, so setup and teardown stay outside the timed loops.
 * The full-layout benchmarks repeat a forced layout, while the dirty-only ones alter one element
 * in the middle per iteration and lay out again. The query benchmarks fill the panel's tree once
 * and then only read from it.
 */
#include "gui/painted/Painted.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedChar.h"
#include "gui/painted/PaintedPanel.h"
#include "gui/painted/PaintedWrapSizer.h"
#include "gui/pgf/utils/EditorFontContext.h"
#include "gui/styles/Styles.h"

#include "BenchGui.h"

#include <benchmark/benchmark.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <memory>
#include <vector>

// The code system of a large project has 2,000 rows; a painted preview block tens of thousands
// of characters. These measure the hit-test index and the layouts at and beyond those sizes.
// Measuring characters needs a display: run under xvfb-run.

namespace {

/// Deletes a tree that a panel or sizer owned by the caller holds.
void disposeContents(LayoutSupport& root)
{
    // The root is a by-value member of its fixture, so it must stay out of the list whose items
    // are deleted below.
    root.setDisposable(false);
    std::vector<LayoutSupport*> garbage;
    root.dispose(garbage);
    for (LayoutSupport* item : garbage) {
        delete item;
    }
}

/// A panel holding a vertical box of `count` rows of 200 x 20, laid out.
struct RowPanel {
    explicit RowPanel(int count)
    {
        box = PaintedBoxSizer::create(count, wxVERTICAL);
        panel.setSizer(box);
        for (int i = 0; i < count; ++i) {
            auto* row = new Painted();
            row->getStyles()->setAbsoluteSize(wxSize(200, 20));
            box->addPainted(row);
            // Non-owning pointers, used to pick a row to change; the rows are freed through the
            // panel.
            rows.push_back(row);
        }
        panel.layout(1.0, ELEMENT_STYLE_NORMAL, nullptr, LayoutMode::Force);
    }
    ~RowPanel() { disposeContents(panel); }

    PaintedPanel panel;
    PaintedBoxSizer* box = nullptr;
    std::vector<Painted*> rows;
};

}  // namespace

static void BM_PanelFillTree(benchmark::State& state)
{
    RowPanel rows(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        rows.panel.fillTree(false, LayoutMode::Force);
    }
    // Read after the loop, so it reports the tree as the last fill left it.
    state.counters["scopes"] = static_cast<double>(rows.panel.getTreeSize());
}
BENCHMARK(BM_PanelFillTree)->Arg(10000)->Unit(benchmark::kMillisecond);

/// Runs `query(panel, point, found)` at points spread over a filled panel of 10,000 rows.
template <class Query> void runQueries(benchmark::State& state, int x, Query query)
{
    RowPanel rows(10000);
    rows.panel.fillTree(false, LayoutMode::Force);
    std::vector<PaintedScope> found;
    int y = 0;
    for (auto _ : state) {
        found.clear();
        query(rows.panel, wxPoint(x, y), found);
        benchmark::DoNotOptimize(found.data());
        // 10,000 rows of height 20 span 200,000 pixels. Each step jumps about 396 rows (0, 7919,
        // 15838, and after 197975 back to 5894). As 7919 and 200000 share no factor, every y is
        // visited before one repeats.
        y = (y + 7919) % 200000;
    }
}

static void BM_PanelPointQuery(benchmark::State& state)
{
    runQueries(state, 100, [](PaintedPanel& panel, wxPoint point, auto& found) {
        panel.findAtPos(point, found);
    });
}
BENCHMARK(BM_PanelPointQuery);

static void BM_PanelNearestByCentre(benchmark::State& state)
{
    // An x of 250 lies beyond the 200-pixel row width, whereas the point query uses 100, within
    // it.
    runQueries(state, 250, [](PaintedPanel& panel, wxPoint point, auto& found) {
        panel.findNearestAtPosByCenter(point, found, 15);
    });
}
BENCHMARK(BM_PanelNearestByCentre);

static void BM_BoxFullLayout(benchmark::State& state)
{
    RowPanel rows(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        rows.panel.layout(1.0, ELEMENT_STYLE_NORMAL, nullptr, LayoutMode::Force);
    }
}
BENCHMARK(BM_BoxFullLayout)->Arg(5000)->Unit(benchmark::kMillisecond);

static void BM_BoxDirtyOnlyAfterOneHeightChange(benchmark::State& state)
{
    RowPanel rows(static_cast<int>(state.range(0)));
    Painted* changing = rows.rows[rows.rows.size() / 2];
    int height = 20;
    for (auto _ : state) {
        // Starts from the constructed height of 20, so the first pass sets 30, the next 20, and
        // every iteration makes a real change.
        height = height == 20 ? 30 : 20;
        changing->getStyles()->setAbsoluteHeight(height);
        changing->markDirty();
        rows.panel.layout(1.0, ELEMENT_STYLE_NORMAL, nullptr, LayoutMode::DirtyOnly);
    }
}
BENCHMARK(BM_BoxDirtyOnlyAfterOneHeightChange)->Arg(5000)->Unit(benchmark::kMicrosecond);

namespace {

/// A wrap sizer of `count` characters of running text with a line break every 80.
struct CharBlock {
    explicit CharBlock(int count) : context(*wxNORMAL_FONT, 11), bitmap(16, 16, 24)
    {
        // A memory DC needs a selected bitmap before it can measure text; nothing is drawn here,
        // so 16 x 16 is enough.
        dc.SelectObject(bitmap);
        shared.setShared(true);
        sizer.setExpectedItemCount(count, false);
        const wchar_t* text = L"The quick brown fox jumps over the lazy dog. ";
        for (int i = 0; i < count; ++i) {
            // The sentence has 45 characters including its final space, so index 45 starts again
            // at 'T'. Indices 79, 159 and so on become line breaks in place of the sentence's
            // character.
            const wchar_t c = (i % 80 == 79) ? L'\n' : text[i % 45];
            auto* character =
                new PaintedChar(&shared, &context, c, static_cast<unsigned char>(i % 3));
            sizer.addPainted(character);
            chars.push_back(character);
        }
    }
    // Runs before the members are destroyed, so the styles and context that the characters were
    // given pointers to still exist while these are deleted.
    ~CharBlock() { disposeContents(sizer); }

    LayoutResult layout(LayoutMode mode)
    {
        return sizer.layout(1.0, ELEMENT_STYLE_NORMAL, &dc, Boundaries(0, 0, 600, -1),
                            Boundaries::NULL_BOUNDARIES, mode);
    }

    Styles shared;
    EditorFontContext context;
    wxBitmap bitmap;
    // Declared after the bitmap so that it is destroyed first, while the bitmap selected into it
    // is still alive.
    wxMemoryDC dc;
    PaintedWrapSizer sizer{0};
    std::vector<PaintedChar*> chars;
};

}  // namespace

static void BM_WrapFullLayout(benchmark::State& state)
{
    // Must precede the block, whose constructor uses the stock font and a bitmap.
    ensureGui();
    CharBlock block(static_cast<int>(state.range(0)));
    block.layout(LayoutMode::Force);
    for (auto _ : state) {
        benchmark::DoNotOptimize(block.layout(LayoutMode::Force));
    }
}
BENCHMARK(BM_WrapFullLayout)->Arg(20000)->Unit(benchmark::kMillisecond);

static void BM_WrapDirtyOnlyAfterOneCharacter(benchmark::State& state)
{
    ensureGui();
    CharBlock block(static_cast<int>(state.range(0)));
    // Lays out the whole block once untimed, so the first dirty-only pass does not carry the
    // initial layout.
    block.layout(LayoutMode::Force);
    PaintedChar* changing = block.chars[block.chars.size() / 2];
    for (auto _ : state) {
        // With 20,000 characters the changed one is index 10,000, initially 'b'; it becomes 'm',
        // then alternates between 'i' and 'm', so no iteration sets the character already there.
        changing->setCharacter(changing->getCharacter() == L'm' ? L'i' : L'm');
        benchmark::DoNotOptimize(block.layout(LayoutMode::DirtyOnly));
    }
}
BENCHMARK(BM_WrapDirtyOnlyAfterOneCharacter)->Arg(20000)->Unit(benchmark::kMicrosecond);
