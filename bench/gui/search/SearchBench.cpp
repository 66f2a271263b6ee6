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
// result passages widened by ten words, as the search view hands them to its editor, joined
// where they overlap (the editor's blocks and rendering left out).
void BM_WholeProjectSearchToOrderedResults(benchmark::State& state)
{
    LargeProjectFixture& fixture = LargeProjectFixture::get();
    const std::wstring term = L"dolor";
    std::size_t results = 0;
    std::size_t handedOver = 0;
    for (auto _ : state) {
        const auto items = SearchCollection::createFilterItems({}, {});
        const auto order = SearchCollection::createSortOrder({}, {}, fixture.project);
        const auto hits = SearchCollection::findHits(items, fixture.project, term, 0);
        std::vector<std::pair<const Document*, Range>> shown;
        SearchCollection::forEachResult(
            hits, order, SearchFilterResultMode::WORD_COUNT, 10, {},
            [&shown](const std::shared_ptr<Document>& document, Range range) {
                shown.emplace_back(document.get(), range);
            });
        results = static_cast<std::size_t>(SearchCollection::countHits(hits));
        handedOver = shown.size();
        benchmark::DoNotOptimize(shown.data());
    }
    state.counters["hits"] = static_cast<double>(results);
    // Ranges of one document that overlap or touch are handed to the editor as one.
    state.counters["ranges"] = static_cast<double>(handedOver);
}
BENCHMARK(BM_WholeProjectSearchToOrderedResults)->Unit(benchmark::kMillisecond);

}  // namespace
