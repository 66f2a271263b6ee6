// The snapshot runs at every save and autosave: the time to copy the large fixture (200 texts,
// 100,000 codings, 10,000 comments; the argument 4 takes four times that) into a snapshot
// project, and the time to remove it again (`BM_SnapshotRemoval`, also on the main thread, when
// the writing thread reports back). The `ForProjectFile` forms are the snapshot that saving and
// autosaving take, whose codings are records; the others the one of the exports.
#include "commands/ProjectSnapshotCommand.h"

#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "support/LargeProjectFixture.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using Maker = std::shared_ptr<ProjectSnapshotCommand> (*)(const std::shared_ptr<Project>&);

void snapshotTime(benchmark::State& state, Maker make)
{
    const auto project =
        LargeProjectFixture::getWithCodeTree(static_cast<int>(state.range(0))).project;
    for (auto _ : state) {
        auto command = make(project);
        command->fire();
        auto snapshot = command->getSnapShotProject();
        benchmark::DoNotOptimize(snapshot.get());
        state.PauseTiming();
        ProjectRegistry::remove(snapshot);
        state.ResumeTiming();
    }
}

void removalTime(benchmark::State& state, Maker make)
{
    const auto project =
        LargeProjectFixture::getWithCodeTree(static_cast<int>(state.range(0))).project;
    for (auto _ : state) {
        state.PauseTiming();
        auto command = make(project);
        command->fire();
        auto snapshot = command->getSnapShotProject();
        command.reset();
        state.ResumeTiming();
        ProjectRegistry::remove(snapshot);
    }
}

void BM_Snapshot(benchmark::State& state)
{
    snapshotTime(state, &ProjectSnapshotCommand::create);
}
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(1)->Arg(4);

void BM_SnapshotForProjectFile(benchmark::State& state)
{
    snapshotTime(state, &ProjectSnapshotCommand::createForProjectFile);
}
BENCHMARK(BM_SnapshotForProjectFile)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(1)->Arg(4);

void BM_SnapshotRemoval(benchmark::State& state)
{
    removalTime(state, &ProjectSnapshotCommand::create);
}
BENCHMARK(BM_SnapshotRemoval)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(1)->Arg(4);

void BM_SnapshotForProjectFileRemoval(benchmark::State& state)
{
    removalTime(state, &ProjectSnapshotCommand::createForProjectFile);
}
BENCHMARK(BM_SnapshotForProjectFileRemoval)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Arg(1)
    ->Arg(4);

}  // namespace
