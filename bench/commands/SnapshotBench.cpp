// The snapshot runs at every save and autosave: the time to copy the large fixture (200 texts,
// 100,000 codings, 10,000 comments; the argument 4 takes four times that) into a snapshot
// project, and the time to remove it again (`BM_SnapshotRemoval`, also on the main thread, when
// the writing thread reports back).
#include "commands/ProjectSnapshotCommand.h"

#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "support/LargeProjectFixture.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Snapshot(benchmark::State& state)
{
    const auto project =
        LargeProjectFixture::getWithCodeTree(static_cast<int>(state.range(0))).project;
    for (auto _ : state) {
        auto command = ProjectSnapshotCommand::create(project);
        command->fire();
        auto snapshot = command->getSnapShotProject();
        benchmark::DoNotOptimize(snapshot.get());
        state.PauseTiming();
        ProjectRegistry::remove(snapshot);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(1)->Arg(4);

void BM_SnapshotRemoval(benchmark::State& state)
{
    const auto project =
        LargeProjectFixture::getWithCodeTree(static_cast<int>(state.range(0))).project;
    for (auto _ : state) {
        state.PauseTiming();
        auto command = ProjectSnapshotCommand::create(project);
        command->fire();
        auto snapshot = command->getSnapShotProject();
        command.reset();
        state.ResumeTiming();
        ProjectRegistry::remove(snapshot);
    }
}
BENCHMARK(BM_SnapshotRemoval)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(1)->Arg(4);

}  // namespace
