// One character typed into the painted preview editor showing the long transcript (1,000,000
// characters) or its first 300,000 characters, in a shown frame of 1,200 × 800 (run under
// xvfb-run): the command, the block patch, the re-layout of the edited group and the caret.
// Each typed character is taken back with Backspace outside the timing. Before the runs, one
// character with the panel's timing line ("[PGF TypingPerf]") on standard error.
#include "BenchGui.h"
#include "support/LongTranscriptFixture.h"

#include "commands/CommandRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/TableCellTypes.h"
#include "data/Text.h"
#include "features/FeatureController.h"
#include "features/FeatureId.h"
#include "gui/pgf/preview/PGFEditorPreviewPanel.h"
#include "gui/pgf/preview/PaintedBlock.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <map>
#include <memory>

namespace {

struct PreviewBenchWindow {
    explicit PreviewBenchWindow(int length)
    {
        const auto& fixture = LongTranscriptFixture::get();
        std::shared_ptr<Text> shown = fixture.text;
        if (length < fixture.text->getContentLength()) {
            project = ProjectRegistry::create();
            CommandRegistry::createCommandStack(project);
            shown = DocumentRegistry::createText(
                L"part", fixture.text->getContent().substr(0, static_cast<std::size_t>(length)),
                {0}, project);
            DocumentRegistry::insert(shown, -1, project, false);
        }
        text = shown;
        frame = new wxFrame(nullptr, wxID_ANY, "preview typing");
        frame->SetClientSize(1200, 800);
        frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        panel = new PGFEditorPreviewPanel(frame, wxID_ANY);
        frame->GetSizer()->Add(panel, 1, wxEXPAND);
        frame->Show();
        frame->Layout();
        for (int k = 0; k < 20; ++k) {
            wxTheApp->Yield(true);
        }
        FilterData filter;
        filter.setTexts({text});
        panel->populateFromFilter(filter);
    }

    /// The caret `offset` characters into the paragraph in the middle of the text.
    void placeCaret(int offset)
    {
        const auto& blocks = panel->getBlocks();
        PaintedBlock* block = blocks[blocks.size() / 2];
        const Range& range = block->getRange();
        panel->setCaret(text.get(), range.getStart() + std::min(offset, range.getLength() - 1),
                        false);
    }

    std::shared_ptr<Project> project;
    std::shared_ptr<Text> text;
    wxFrame* frame = nullptr;
    PGFEditorPreviewPanel* panel = nullptr;
};

PreviewBenchWindow& previewWindow(int length)
{
    ensureGui();
    static std::map<int, std::unique_ptr<PreviewBenchWindow>> windows;
    auto& window = windows[length];
    if (!window) {
        window = std::make_unique<PreviewBenchWindow>(length);
    }
    return *window;
}

void BM_PreviewTypeOneCharacter(benchmark::State& state)
{
    PreviewBenchWindow& w = previewWindow(static_cast<int>(state.range(0)) * 1000);
    w.placeCaret(12);
    // One character with the panel's own timing line on standard error, where the time goes.
    FeatureController::getInstance()->enableFeature(FeatureId::PERFORMANCE_LOG);
    w.panel->insertTextAtCaret(L"x");
    FeatureController::getInstance()->disableFeature(FeatureId::PERFORMANCE_LOG);
    w.panel->deleteBeforeCaret();
    for (auto _ : state) {
        w.panel->insertTextAtCaret(L"x");
        state.PauseTiming();
        w.panel->deleteBeforeCaret();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PreviewTypeOneCharacter)->Arg(1000)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
