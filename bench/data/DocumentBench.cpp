#include "data/Document.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// A document of `paragraphs` paragraphs of 40 characters each.
Document makeDocument(int paragraphs)
{
    std::wstring content;
    for (int i = 0; i < paragraphs; ++i) {
        if (i > 0) {
            content += wchar_t(0x2029);
        }
        content += std::wstring(40, L'x');
    }
    return Document(content);
}

void BM_ParagraphOfPosition(benchmark::State& state)
{
    const Document document = makeDocument(static_cast<int>(state.range(0)));
    const int length = document.getContentLength();
    int position = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(document.getParagraphIndexByCharIndex(position));
        position = (position + 7919) % length;
    }
}
BENCHMARK(BM_ParagraphOfPosition)->Range(64, 1 << 18);

/// The references of the passages a workbook export names: one on every fourth turn of a
/// transcript of `state.range(0)` turns, each over two paragraphs. The time of one iteration is
/// that of all references, so 100,000 turns cost about four times 25,000.
void BM_ReferencesOfEveryFourthTurn(benchmark::State& state)
{
    const auto turns = static_cast<int>(state.range(0));
    std::wstring content;
    for (int i = 0; i < turns; ++i) {
        if (i > 0) {
            content += wchar_t(0x2029);
        }
        // Every tenth turn is empty, as a transcript's pauses are.
        content += i % 10 == 9 ? std::wstring() : std::wstring(40, L'x');
    }
    const auto document = std::make_shared<Document>(content);
    const std::vector<int>& starts = document->getParaStartsRef();
    for (auto _ : state) {
        for (int turn = 0; turn + 1 < turns; turn += 4) {
            const int start = starts[static_cast<std::size_t>(turn)] + 2;
            benchmark::DoNotOptimize(
                document->getReferenceString(Range(start, starts[turn + 1] + 5 - start)));
        }
    }
    state.counters["turns"] = turns;
}
BENCHMARK(BM_ReferencesOfEveryFourthTurn)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FindWildcard(benchmark::State& state)
{
    const Document document = makeDocument(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(document.find(L"x*x;y?", 0));
    }
}
BENCHMARK(BM_FindWildcard)->Range(64, 4096);

}  // namespace
