// A long transcript saved and merged into itself: the snapshot that every save and autosave takes
// of a transcript of 25,000, 100,000 and 400,000 speaker turns (`TurnsTranscriptFixture`), and
// File > Merge project… of such a transcript, with a coding on every fourth turn and a comment
// on every fiftieth, into a project that already holds it (its undo and redo beside). All should
// grow linearly with the turns: four times the turns, at most four times the time.
#include "commands/CommandRegistry.h"
#include "commands/CommandStack.h"
#include "commands/Fusion/FusionProjectCommand.h"
#include "commands/PassageCommand.h"
#include "commands/ProjectSnapshotCommand.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "support/TurnsTranscriptFixture.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int CODES = 10;

void BM_SnapshotOfTranscript(benchmark::State& state)
{
    const auto& fixture = TurnsTranscriptFixture::get(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto command = ProjectSnapshotCommand::createForProjectFile(fixture.project);
        command->fire();
        auto snapshot = command->getSnapShotProject();
        benchmark::DoNotOptimize(snapshot.get());
        state.PauseTiming();
        command.reset();
        ProjectRegistry::remove(snapshot);
        state.ResumeTiming();
    }
    state.counters["turns"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SnapshotOfTranscript)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Arg(25000)
    ->Arg(100000)
    ->Arg(400000);

/// The transcript of the fixture with codings and comments, as the open project, and the same
/// project once more as a merge reads it from its file.
struct MergePair {
    std::shared_ptr<Project> target;
    std::shared_ptr<Project> source;
};

std::shared_ptr<Project> codedTranscript(int turns)
{
    const auto& fixture = TurnsTranscriptFixture::get(turns);
    auto command = ProjectSnapshotCommand::create(fixture.project);
    command->fire();
    auto project = command->getSnapShotProject();
    project->setProjectType(ProjectType::DEFAULT);
    if (!CommandRegistry::findCommandStack(project)) {
        CommandRegistry::createCommandStack(project);
    }
    const auto text = DocumentRegistry::getAllTexts(project).front();
    std::vector<std::shared_ptr<Code>> codes;
    for (int c = 0; c < CODES; ++c) {
        auto code = Code::create(L"Code " + std::to_wstring(c), project->getRootCode());
        CodeRegistry::insert(code);
        project->getRootCode()->addChild(code, -1);
        code->setParent(project->getRootCode());
        codes.push_back(code);
    }
    const std::vector<int>& starts = text->getParaStartsRef();
    std::vector<std::shared_ptr<Coding>> codings;
    for (std::size_t t = 0; t < starts.size(); t += 4) {
        codings.push_back(
            PassageRegistry::create(text, Range(starts[t] + 6, 12), codes[(t / 4) % CODES]));
    }
    PassageRegistry::bulkInsert(codings);
    for (std::size_t t = 0; t < starts.size(); t += 50) {
        auto memo =
            DocumentRegistry::createMemo(std::weak_ptr<Memoable>(), L"a note on this turn", {0});
        auto comment = PassageRegistry::create(text, Range(starts[t] + 20, 8), memo);
        memo->setOwner(comment);
        DocumentRegistry::insert(memo, -1, project, false);
        PassageRegistry::insert(comment, false);
    }
    return project;
}

MergePair& mergePair(int turns)
{
    static std::map<int, MergePair> built;
    auto found = built.find(turns);
    if (found == built.end()) {
        MergePair pair{codedTranscript(turns), codedTranscript(turns)};
        pair.source->setProjectType(ProjectType::FUSION_SOURCE);
        found = built.emplace(turns, pair).first;
    }
    return found->second;
}

void merge(const MergePair& pair)
{
    auto command =
        FusionProjectCommand::createFusionProjectCommand(pair.target, pair.source, L"again");
    command->execute();
}

std::shared_ptr<CommandStack> stackOf(const MergePair& pair)
{
    return CommandRegistry::findCommandStack(pair.target);
}

void BM_MergeTranscriptIntoItself(benchmark::State& state)
{
    const MergePair& pair = mergePair(static_cast<int>(state.range(0)));
    Project::setActiveProject(pair.target);
    for (auto _ : state) {
        merge(pair);
        state.PauseTiming();
        stackOf(pair)->undo();
        // A merge drops the history that can be redone: that of the run before is let go
        // here, as the first merge of a session has none.
        stackOf(pair)->cleanUp();
        state.ResumeTiming();
    }
    Project::setActiveProject(nullptr);
    state.counters["turns"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_MergeTranscriptIntoItself)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Arg(25000)
    ->Arg(100000)
    ->Arg(400000);

void BM_UndoMergeOfTranscript(benchmark::State& state)
{
    const MergePair& pair = mergePair(static_cast<int>(state.range(0)));
    Project::setActiveProject(pair.target);
    for (auto _ : state) {
        state.PauseTiming();
        merge(pair);
        state.ResumeTiming();
        stackOf(pair)->undo();
    }
    Project::setActiveProject(nullptr);
}
BENCHMARK(BM_UndoMergeOfTranscript)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Arg(25000)
    ->Arg(100000)
    ->Arg(400000);

void BM_RedoMergeOfTranscript(benchmark::State& state)
{
    const MergePair& pair = mergePair(static_cast<int>(state.range(0)));
    Project::setActiveProject(pair.target);
    for (auto _ : state) {
        state.PauseTiming();
        merge(pair);
        stackOf(pair)->undo();
        state.ResumeTiming();
        stackOf(pair)->redo();
        state.PauseTiming();
        stackOf(pair)->undo();
        state.ResumeTiming();
    }
    Project::setActiveProject(nullptr);
}
BENCHMARK(BM_RedoMergeOfTranscript)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Arg(25000)
    ->Arg(100000)
    ->Arg(400000);

}  // namespace
