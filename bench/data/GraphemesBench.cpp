#include "data/Graphemes.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

/// One line of `characters` characters without a paragraph break: words of Latin with accents,
/// Devanagari conjuncts, Thai and emoji families.
std::wstring longLine(int characters)
{
    const std::wstring words = L"cafe\u0301 \u0915\u094D\u0937\u0924\u094D\u0930\u093F\u092F "
                               L"\u0E19\u0E49\u0E33 \U0001F469\u200D\U0001F469\u200D\U0001F467 "
                               L"plain words ";
    std::wstring line;
    while (static_cast<int>(line.size()) < characters) {
        line += words;
    }
    line.resize(static_cast<std::size_t>(characters));
    return line;
}

/// What typing at the end of a long line asks: the boundaries beside the caret.
void BM_ClusterQueriesAtTheEndOfALongLine(benchmark::State& state)
{
    const std::wstring line = longLine(static_cast<int>(state.range(0)));
    const int end = static_cast<int>(line.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(Graphemes::previous(line, end));
        benchmark::DoNotOptimize(Graphemes::isBoundary(line, end - 3));
        benchmark::DoNotOptimize(Graphemes::floor(line, end - 5));
        benchmark::DoNotOptimize(Graphemes::next(line, end - 9));
    }
}
BENCHMARK(BM_ClusterQueriesAtTheEndOfALongLine)->Range(1 << 10, 1 << 20);

/// What laying out a paragraph asks: all of its boundaries.
void BM_InnerBoundariesOfAParagraph(benchmark::State& state)
{
    const std::wstring line = longLine(static_cast<int>(state.range(0)));
    std::vector<int> breaks;
    for (auto _ : state) {
        Graphemes::innerBoundaries(line, breaks);
        benchmark::DoNotOptimize(breaks.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InnerBoundariesOfAParagraph)->Range(1 << 8, 1 << 16);

}  // namespace
