/*
 * Measures sorting range borders and merging a chain of ranges, with input made by arithmetic so
 * that runs can be compared.
 */
#include "utils/Range.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

// Sorting and sweeping the borders of many ranges is what the editor does for every block.
static void BM_SortRangeBorders(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    std::vector<RangeBorder> borders;
    borders.reserve(static_cast<std::size_t>(count) * 2);
    for (int i = 0; i < count; ++i) {
        // 7919 shares no factor with 100000, so up to 100000 ranges get distinct, scattered
        // starts. The product fits an int up to i = 271181, which bounds the arguments below.
        const Range range((i * 7919) % 100000, i % 50);
        borders.emplace_back(range.getStart(), true);
        borders.emplace_back(range.getEnd(), false);
    }
    for (auto _ : state) {
        // Each round sorts a fresh copy, since a second sort would meet sorted input. The copying
        // is part of the measured time.
        auto copy = borders;
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SortRangeBorders)->Arg(1000)->Arg(100000);

static void BM_MergeOverlappingRanges(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    std::vector<Range> ranges;
    for (int i = 0; i < count; ++i) {
        ranges.emplace_back(i * 3, 5);
    }
    for (auto _ : state) {
        // Starting over from the first range gives each round the same work. This needs at least
        // one range.
        Range covered = ranges.front();
        for (const Range& range : ranges) {
            if (covered.mergeable(range)) {
                covered.merge(range);
            }
        }
        benchmark::DoNotOptimize(covered);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_MergeOverlappingRanges)->Arg(100000);
