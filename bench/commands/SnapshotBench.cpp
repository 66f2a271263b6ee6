// The snapshot runs at every save and autosave: the time to copy the large fixture (200 texts,
// 100,000 codings, 10,000 comments) into a snapshot project and to remove it again.
#include "commands/ProjectSnapshotCommand.h"

#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "support/LargeProjectFixture.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Snapshot(benchmark::State& state)
{
    const auto project = LargeProjectFixture::getWithCodeTree().project;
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
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
