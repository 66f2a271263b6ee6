#include "data/Document.h"

#include <benchmark/benchmark.h>

#include <string>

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

void BM_FindWildcard(benchmark::State& state)
{
    const Document document = makeDocument(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(document.find(L"x*x;y?", 0));
    }
}
BENCHMARK(BM_FindWildcard)->Range(64, 4096);

}  // namespace
