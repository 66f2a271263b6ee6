#include "support/LargeProjectFixture.h"

#include "data/Code.h"
#include "data/Coding.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/SelectiveCollection.h"
#include "data/TableCellTypes.h"
#include "data/Text.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int PAIR_CODINGS_PER_TEXT = 50;  // 10,000 over the fixture's 200 texts

/// The large project with two more codes of 10,000 codings each; B's codings overlap the second
/// half of A's and reach past them, so that AND and NAND both cut every coding of A.
struct PairFixture {
    LargeProjectFixture* large = nullptr;
    std::shared_ptr<Code> a;
    std::shared_ptr<Code> b;

    static PairFixture& get()
    {
        static PairFixture fixture = [] {
            PairFixture made;
            made.large = &LargeProjectFixture::get();
            Project::setActiveProject(made.large->project);
            made.a = Code::create(L"Pair A", made.large->project);
            made.b = Code::create(L"Pair B", made.large->project);
            std::vector<std::shared_ptr<Coding>> codings;
            for (const auto& document : made.large->texts) {
                for (int j = 0; j < PAIR_CODINGS_PER_TEXT; ++j) {
                    const int start = j * 1000;
                    codings.push_back(
                        std::make_shared<Coding>(document, Range(start, 400), made.a));
                    codings.push_back(
                        std::make_shared<Coding>(document, Range(start + 200, 400), made.b));
                }
            }
            PassageRegistry::bulkInsert(codings);
            return made;
        }();
        return fixture;
    }
};

FilterData everyText(const LargeProjectFixture& large)
{
    FilterData data;
    FilterData::Texts texts;
    for (const auto& document : large.texts) {
        texts.push_back(std::static_pointer_cast<Text>(document));
    }
    data.setTexts(texts);
    return data;
}

/// Collection, combination and display ordering, without the editor.
std::size_t collectAndOrder(const FilterData& data, const std::shared_ptr<Project>& project)
{
    auto entries = SelectiveCollection::collect(data, project);
    entries = PassageRegistry::orderSubPassages(std::move(entries),
                                                SelectiveCollection::createSortOrder(data));
    return entries.size();
}

// Every text, no code: every coding of the project is an entry.
void BM_SelectiveEveryTextNoCode(benchmark::State& state)
{
    PairFixture& pair = PairFixture::get();
    const FilterData data = everyText(*pair.large);
    std::size_t entries = 0;
    for (auto _ : state) {
        entries = collectAndOrder(data, pair.large->project);
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_SelectiveEveryTextNoCode)->Unit(benchmark::kMillisecond);

// Two codes of 10,000 codings each under AND or NAND, over every text.
void BM_SelectiveTwoCodes(benchmark::State& state)
{
    PairFixture& pair = PairFixture::get();
    FilterData data = everyText(*pair.large);
    data.setCodes({pair.a, pair.b});
    data.setCodeOperator(static_cast<CodeFilterOperator>(state.range(0)));
    std::size_t entries = 0;
    for (auto _ : state) {
        entries = collectAndOrder(data, pair.large->project);
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = static_cast<double>(entries);
    state.SetLabel(state.range(0) == static_cast<int>(CodeFilterOperator::AND) ? "AND" : "NAND");
}
BENCHMARK(BM_SelectiveTwoCodes)
    ->Arg(static_cast<int>(CodeFilterOperator::AND))
    ->Arg(static_cast<int>(CodeFilterOperator::NAND))
    ->Unit(benchmark::kMillisecond);

// The stale test a passage notification runs: is a new coding of another code relevant to a
// selection of every text and the two codes?
void BM_SelectiveStaleTestPerNotification(benchmark::State& state)
{
    PairFixture& pair = PairFixture::get();
    FilterData data = everyText(*pair.large);
    data.setCodes({pair.a, pair.b});
    data.setWithSubcodes(true);
    const Code* other = pair.large->codes[17].get();
    for (auto _ : state) {
        benchmark::DoNotOptimize(SelectiveCollection::isCodingRelevant(data, other));
    }
}
BENCHMARK(BM_SelectiveStaleTestPerNotification)->Unit(benchmark::kNanosecond);

}  // namespace
