#include "support/LargeProjectFixture.h"

#include "data/DocRange.h"
#include "data/Document.h"
#include "data/Project.h"
#include "gui/search/SearchCollection.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// A whole-project search of the large project for a word of every sentence, up to the ordered
// list of result passages widened by ten words, as the search view hands them to its editor
// (the editor's blocks and rendering left out).
void BM_WholeProjectSearchToOrderedResults(benchmark::State& state)
{
    LargeProjectFixture& fixture = LargeProjectFixture::get();
    const std::wstring term = L"dolor";
    std::size_t results = 0;
    for (auto _ : state) {
        const auto items = SearchCollection::createFilterItems({}, {});
        const auto order = SearchCollection::createSortOrder({}, {}, fixture.project);
        const auto hits = SearchCollection::findHits(items, fixture.project, term, 0);
        std::vector<std::pair<const Document*, Range>> shown;
        SearchCollection::forEachResult(
            SearchCollection::toPassages(hits), order, SearchFilterResultMode::WORD_COUNT, 10, {},
            [&shown](const std::shared_ptr<Document>& document, Range range) {
                shown.emplace_back(document.get(), range);
            });
        results = shown.size();
        benchmark::DoNotOptimize(shown.data());
    }
    state.counters["hits"] = static_cast<double>(results);
}
BENCHMARK(BM_WholeProjectSearchToOrderedResults)->Unit(benchmark::kMillisecond);

}  // namespace
