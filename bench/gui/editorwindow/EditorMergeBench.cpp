// File > Merge project… of the densely coded transcript (`DenseTranscriptFixture`: a coding on
// every fourth turn, a comment with a memo on every 13th) into the project that holds it, while
// an editor of 1,200 × 800 shows the text with every memo (run under xvfb-run): the merge as the
// main window runs it, in its undo context, and its undo and redo, each to the editor's memo
// blocks rebuilt. All three should grow linearly with the turns.
#include "BenchGui.h"
#include "ShownTranscript.h"
#include "support/DenseTranscriptFixture.h"

#include "commands/CommandRegistry.h"
#include "commands/CommandStack.h"
#include "commands/ContextCommand.h"
#include "commands/Fusion/FusionProjectCommand.h"
#include "data/DocRange.h"
#include "data/Project.h"
#include "data/Text.h"
#include "gui/editorwindow/Editor.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <map>
#include <memory>

namespace {

/// The undo context in which the main window merges a project.
constexpr int MERGE_CONTEXT = 13;

/// The dense transcript shown with its memos, and the same transcript once more as a merge
/// reads it from its file.
struct ShownMerge {
    wxFrame* frame = nullptr;
    Editor* editor = nullptr;
    DenseTranscriptFixture source;
};

/// The transcript of `turns` shown with its memos, in the one frame the rows keep: the frame of
/// another length is closed first, so that one editor follows the merges.
ShownMerge& shownMerge(int turns)
{
    static std::map<int, ShownMerge> built;
    auto found = built.find(turns);
    if (found != built.end() && found->second.frame != nullptr) {
        return found->second;
    }
    ensureGui();
    for (auto& [length, other] : built) {
        if (other.frame != nullptr) {
            other.frame->Destroy();
            other.frame = nullptr;
            other.editor = nullptr;
            wxTheApp->Yield(true);
        }
    }
    const DenseTranscriptFixture& target = DenseTranscriptFixture::get(turns);
    ShownMerge& shown = built[turns];
    shown.editor = showEditorFrame(shown.frame, "merge", BENCH_EDITOR_WIDTH, BENCH_EDITOR_HEIGHT);
    shown.editor->setData({DocRange(target.text, Range(0, target.text->getContentLength()))});
    shown.editor->renderAll(false, wxEmptyString);
    shown.editor->completeLayout();
    shown.editor->showAllComments();
    if (!shown.source.project) {
        shown.source = DenseTranscriptFixture::build(turns);
        shown.source.project->setProjectType(ProjectType::FUSION_SOURCE);
    }
    return shown;
}

void merge(int turns)
{
    const auto& target = DenseTranscriptFixture::get(turns).project;
    const auto start = ContextCommand::createStartCommand(MERGE_CONTEXT, target);
    start->execute();
    start->executeAndBundleWith(FusionProjectCommand::createFusionProjectCommand(
        target, shownMerge(turns).source.project, L"again"));
    start->executeAndBundleWith(ContextCommand::createEndCommand(MERGE_CONTEXT, target));
}

std::shared_ptr<CommandStack> stackOf(int turns)
{
    return CommandRegistry::findCommandStack(DenseTranscriptFixture::get(turns).project);
}

/// Which part of the merge's round a row measures.
enum class Part { MERGE, UNDO, REDO };

void BM_MergeShownDenseTranscriptIntoItself(benchmark::State& state)
{
    const int turns = static_cast<int>(state.range(0));
    const auto part = static_cast<Part>(state.range(1));
    ShownMerge& shown = shownMerge(turns);
    Project::setActiveProject(DenseTranscriptFixture::get(turns).project);
    // Only the part measured runs with the clock on.
    const auto step = [&state, part](Part which, auto&& work) {
        if (which == part) {
            state.ResumeTiming();
        }
        work();
        if (which == part) {
            state.PauseTiming();
        }
    };
    for (auto _ : state) {
        state.PauseTiming();
        step(Part::MERGE, [turns] { merge(turns); });
        step(Part::UNDO, [turns] { stackOf(turns)->undo(); });
        if (part == Part::REDO) {
            step(Part::REDO, [turns] { stackOf(turns)->redo(); });
            stackOf(turns)->undo();
        }
        // A merge drops the history that can be redone: that of the run before is let go
        // here, as the first merge of a session has none.
        stackOf(turns)->cleanUp();
        shown.editor->renderAll(true, wxEmptyString);
        state.ResumeTiming();
    }
    Project::setActiveProject(nullptr);
    state.counters["turns"] = turns;
    state.counters["comments"] = DenseTranscriptFixture::commentsOf(turns);
}
BENCHMARK(BM_MergeShownDenseTranscriptIntoItself)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Apply([](benchmark::internal::Benchmark* rows) {
        // By length first: the rows of one length share the shown transcript.
        for (const int turns : {25000, 100000, 400000}) {
            for (const Part part : {Part::MERGE, Part::UNDO, Part::REDO}) {
                rows->Args({turns, static_cast<int>(part)});
            }
        }
    });

}  // namespace
