#include "support/LargeProjectFixture.h"

#include "data/Coding.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/SubPassageOrder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The stable sort of all 100,000 codings of the large project in display order, from an order
// that interleaves the texts, with the display order built inside the measurement.
void BM_StableSortOfPassagesInDisplayOrder(benchmark::State& state)
{
    LargeProjectFixture& fixture = LargeProjectFixture::getWithCodeTree();
    std::vector<std::shared_ptr<Passage>> passages;
    for (const auto& code : fixture.codes) {
        for (const auto& coding : PassageRegistry::getCodings(code)) {
            passages.push_back(coding);
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::shared_ptr<Passage>> list = passages;
        state.ResumeTiming();
        const PassageOrder less(PassageOrder::createDisplayOrder({}, {}, fixture.project));
        std::stable_sort(list.begin(), list.end(), less);
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["passages"] = static_cast<double>(passages.size());
}
BENCHMARK(BM_StableSortOfPassagesInDisplayOrder)->Unit(benchmark::kMillisecond);

}  // namespace
