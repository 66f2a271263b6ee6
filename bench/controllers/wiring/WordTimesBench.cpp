// Correction mode on a long automatic transcript: the worker's word times and one highlight
// step as the player's position reports run it.
#include "controllers/wiring/WordHighlight.h"
#include "utils/Definitions.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

/// An automatic transcript of `length` characters: words of three to eight letters, a
/// timestamp every four words (two seconds apart), a paragraph every 40 words.
struct Transcript {
    explicit Transcript(int length)
    {
        const std::wstring vocabulary[] = {L"well",   L"then",  L"interview", L"because", L"we",
                                           L"really", L"think", L"about",     L"that",    L"again"};
        int words = 0;
        long millis = 0;
        while (static_cast<int>(content.size()) < length) {
            content += vocabulary[words % 10];
            ++words;
            if (words % 40 == 0) {
                content += PAR_CHAR;
            } else {
                content += L' ';
            }
            if (words % 4 == 0) {
                stamps.emplace_back(static_cast<int>(content.size()), Timestamp(millis += 2000));
                content += TS_CHAR;
                content += L' ';
            }
        }
        content.resize(static_cast<std::size_t>(length));
        while (!stamps.empty() && stamps.back().first >= length) {
            stamps.pop_back();
        }
    }
    std::wstring content;
    std::vector<TimestampEntry> stamps;
};

const Transcript& transcript()
{
    static const Transcript made(50000);
    return made;
}

void BM_WordTimesOfTranscript(benchmark::State& state)
{
    const Transcript& t = transcript();
    for (auto _ : state) {
        auto times = Text::getWordTimes(0, 0, t.content, t.stamps);
        benchmark::DoNotOptimize(times);
    }
    state.counters["chars"] = static_cast<double>(t.content.size());
}
BENCHMARK(BM_WordTimesOfTranscript)->Unit(benchmark::kMillisecond);

void BM_HighlightStep(benchmark::State& state)
{
    const Transcript& t = transcript();
    const std::vector<WordTime> words = *Text::getWordTimes(0, 0, t.content, t.stamps);
    const std::int64_t end = words.back().millis;
    std::int64_t position = 0;
    for (auto _ : state) {
        // The step copies the list (under the controller's mutex) and walks it.
        const std::vector<WordTime> copy = words;
        benchmark::DoNotOptimize(WordHighlight::compute(copy, position, t.stamps,
                                                        static_cast<int>(t.content.size()), 10));
        position = (position + 7919) % end;
    }
    state.counters["words"] = static_cast<double>(words.size());
}
BENCHMARK(BM_HighlightStep)->Unit(benchmark::kMicrosecond);

}  // namespace
