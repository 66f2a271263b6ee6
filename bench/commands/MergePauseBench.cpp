// The main loop's longest pause in the long works of the dense transcript
// (`DenseTranscriptFixture`) of 100,000 and 400,000 turns, without the window: the merge of
// another project of the same transcript, under the same title or under another ("another": a
// new text), as File > Merge project… runs it (with its parked
// commands freed in one go at its end, and freed between the window's answers as the main window
// does), and the copy that an export writes from (the snapshot, and the removal of the copy from
// the registries after the export). "pause_ms" is the longest stretch in which the window could
// not answer (`AnswerGaps`); it should stay within 100 ms.
#include "commands/CommandRegistry.h"
#include "commands/CommandStack.h"
#include "commands/Fusion/FusionProjectCommand.h"
#include "commands/ProjectSnapshotCommand.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "support/AnswerGaps.h"
#include "support/DenseTranscriptFixture.h"
#include "utils/LongWork.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace {

/// How many parked commands the main window frees between two looks at the clock.
constexpr std::size_t PARKED_SLICE = 32;

/// The project to merge: the same transcript, under the title of the open one (merged into it)
/// or under another (copied beside it as a new text).
DenseTranscriptFixture& sourceOf(int turns, bool another)
{
    static std::map<std::pair<int, bool>, DenseTranscriptFixture> built;
    auto found = built.find({turns, another});
    if (found == built.end()) {
        found =
            built.emplace(std::pair{turns, another}, DenseTranscriptFixture::build(turns)).first;
        found->second.project->setProjectType(ProjectType::FUSION_SOURCE);
        if (another) {
            found->second.text->setTitle(L"Other interview");
        }
    }
    return found->second;
}

void BM_MergePause(benchmark::State& state)
{
    static const wxInitializer initializer;
    const int turns = static_cast<int>(state.range(0));
    const bool freedBetweenAnswers = state.range(1) != 0;
    const bool another = state.range(2) != 0;
    DenseTranscriptFixture& target = DenseTranscriptFixture::get(turns);
    const DenseTranscriptFixture& source = sourceOf(turns, another);
    Project::setActiveProject(target.project);
    const std::shared_ptr<CommandStack> stack = CommandRegistry::findCommandStack(target.project);
    double longestMs = 0;
    for (auto _ : state) {
        std::shared_ptr<FusionProjectCommand> merge;
        {
            const LongWork comparing(wxString(), LongWork::OnQuit::STOP);
            const LongWork::Steps steps;
            merge = FusionProjectCommand::createFusionProjectCommand(target.project, source.project,
                                                                     L"again");
        }
        AnswerGaps gaps;
        const double seconds = gaps.measure(
            [&] {
                const LongWork merging(wxString("merge"), LongWork::OnQuit::STOP);
                std::optional<CommandStack::HoldingParked> holding;
                if (freedBetweenAnswers) {
                    holding.emplace(*stack);
                }
                merge->execute();
                stack->releaseParked(PARKED_SLICE, [] { LongWork::paceCurrent(); });
            },
            longestMs);
        state.SetIterationTime(seconds);
        merge.reset();
        stack->undo();
        stack->cleanUp();
    }
    Project::setActiveProject(nullptr);
    state.counters["pause_ms"] = longestMs;
}
BENCHMARK(BM_MergePause)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2)
    ->ArgNames({"turns", "sliced", "another"})
    ->Args({100000, 0, 0})
    ->Args({100000, 1, 0})
    ->Args({100000, 1, 1})
    ->Args({400000, 0, 0})
    ->Args({400000, 1, 0})
    ->Args({400000, 1, 1});

void BM_ExportCopyPause(benchmark::State& state)
{
    static const wxInitializer initializer;
    DenseTranscriptFixture& fixture = DenseTranscriptFixture::get(static_cast<int>(state.range(0)));
    Project::setActiveProject(fixture.project);
    double longestMs = 0;
    double removeMs = 0;
    for (auto _ : state) {
        std::shared_ptr<Project> snapshot;
        AnswerGaps gaps;
        const double seconds = gaps.measure(
            [&] {
                const LongWork copying(wxString(), LongWork::OnQuit::FINISH);
                auto command = ProjectSnapshotCommand::create(fixture.project);
                command->fire();
                snapshot = command->getSnapShotProject();
            },
            longestMs);
        state.SetIterationTime(seconds);
        const auto from = std::chrono::steady_clock::now();
        std::shared_ptr<void> remains = ProjectRegistry::removeKeepingItems(std::move(snapshot));
        removeMs = std::max(removeMs, std::chrono::duration<double, std::milli>(
                                          std::chrono::steady_clock::now() - from)
                                          .count());
        remains.reset();
    }
    Project::setActiveProject(nullptr);
    state.counters["pause_ms"] = longestMs;
    state.counters["remove_ms"] = removeMs;
}
BENCHMARK(BM_ExportCopyPause)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2)
    ->Arg(100000)
    ->Arg(400000);

}  // namespace
