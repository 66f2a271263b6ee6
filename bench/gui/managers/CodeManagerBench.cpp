/*
 * Times a code panel in a live wxWidgets frame, plus a name matcher that needs no window. The
 * window class puts the shared fixture's project in place before it creates the panel and fills it
 * once, so the panel benchmarks start from a filled panel. Their loops pause the clock around
 * cleanup and preparation, leaving the panel's own work in the figures. The fixture outlives each
 * benchmark, so a change made to it has to be taken back before the next pass.
 */
#include "commands/CommandRegistry.h"
#include "commands/PassageCommand.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/Document.h"
#include "data/Project.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/managers/CodeManager.h"
#include "gui/managers/CodeSearch.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/rows/PaintedCode.h"
#include "support/LargeProjectFixture.h"

#include "BenchGui.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>

// The code system panel over the large project (2,000 codes, 100,000 codings, 10,000 comments):
// filling it after a load, the count refresh after one new coding and one search pass. Needs a
// display: run under xvfb-run.

namespace {

/// A shown frame with the panel over the large project, made active.
class CodeManagerWindow {
public:
    CodeManagerWindow()
    {
        ensureGui();
        const LargeProjectFixture& fixture = LargeProjectFixture::getWithCodeTree();
        Project::setActiveProject(fixture.project);
        m_frame = new wxFrame(nullptr, wxID_ANY, "codes", wxPoint(0, 0), wxSize(380, 900));
        m_manager = CodeManager::create(m_frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_manager, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Show();
        m_frame->Layout();
        pump();
        m_manager->initManager();
        // Handles events queued by the fill here, so that they do not run inside the first
        // measured pass.
        pump();
    }
    ~CodeManagerWindow()
    {
        // Destroy only queues a top-level frame for deletion, so events are pumped before the
        // active project is reset.
        m_frame->Destroy();
        pump();
        Project::setActiveProject(nullptr);
    }
    CodeManagerWindow(const CodeManagerWindow&) = delete;
    CodeManagerWindow& operator=(const CodeManagerWindow&) = delete;

    CodeManager* manager() const { return m_manager; }

    static void pump()
    {
        for (int i = 0; i < 5; ++i) {
            wxTheApp->Yield(true);
        }
    }

private:
    wxFrame* m_frame = nullptr;
    CodeManager* m_manager = nullptr;
};

}  // namespace

static void BM_CodeManagerFillAfterLoad(benchmark::State& state)
{
    CodeManagerWindow window;
    for (auto _ : state) {
        window.manager()->initManager();
        state.PauseTiming();
        // Emptied on every pass, off the clock, so garbage neither piles up nor counts towards the
        // fill.
        window.manager()->getCanvas()->clearGarbage();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(window.manager()->getData().codes.size());
}
BENCHMARK(BM_CodeManagerFillAfterLoad)->Unit(benchmark::kMillisecond);

static void BM_CodeManagerCountAfterOneCoding(benchmark::State& state)
{
    CodeManagerWindow window;
    const LargeProjectFixture& fixture = LargeProjectFixture::getWithCodeTree();
    const auto& code = fixture.codes[fixture.codes.size() / 2];
    const auto& document = fixture.texts[1];
    // Read once, because the undo closing each pass brings the count back: from 50, the coding
    // must give 51 and the undo 50 again.
    const unsigned before = window.manager()->findRow(code->getId())->getItemCount();
    for (auto _ : state) {
        // The new coding's command, its notifications and the panel's refresh of that one row.
        PassageCommand::executeNewCoding(document, Range(49990, 3), code);
        state.PauseTiming();
        // The row is looked up again rather than kept, so the check does not depend on the panel
        // keeping the same row object.
        if (window.manager()->findRow(code->getId())->getItemCount() != before + 1) {
            state.SkipWithError("the count did not follow the coding");
        }
        CommandRegistry::undo(fixture.project);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CodeManagerCountAfterOneCoding)->Unit(benchmark::kMicrosecond);

static void BM_CodeSearchPassOver2000Names(benchmark::State& state)
{
    const LargeProjectFixture& fixture = LargeProjectFixture::getWithCodeTree();
    for (auto _ : state) {
        // Built inside the loop, so a pass includes preparing the pattern as well as matching
        // every name.
        const CodeSearch search(L"co*e 1;t?t");
        int matches = 0;
        for (const auto& code : fixture.codes) {
            matches += search.matches(code->getName()) ? 1 : 0;
        }
        benchmark::DoNotOptimize(matches);
    }
}
BENCHMARK(BM_CodeSearchPassOver2000Names)->Unit(benchmark::kMillisecond);

static void BM_CodeManagerFilterPass(benchmark::State& state)
{
    CodeManagerWindow window;
    window.manager()->setCodeSearchShown(true);
    bool narrow = false;
    for (auto _ : state) {
        state.PauseTiming();
        // Flips before use: the first pass filters by "co*e 1", the second by "code", so no pass
        // repeats the filter before it.
        narrow = !narrow;
        window.manager()->getSearchCtrl()->setValue(narrow ? "co*e 1" : "code");
        state.ResumeTiming();
        window.manager()->applyCodeFilter();
    }
}
BENCHMARK(BM_CodeManagerFilterPass)->Unit(benchmark::kMillisecond);
