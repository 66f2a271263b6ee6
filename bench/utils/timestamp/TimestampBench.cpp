#include "utils/timestamp/Timestamp.h"
#include "utils/timestamp/TimestampFormatDetector.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A transcript of `turns` speaker turns with untouched words and no timestamps.
std::wstring plainTranscript(int turns)
{
    std::wstring text;
    for (int i = 0; i < turns; ++i) {
        text += L"B: Also, wir haben am Anfang 3 Stunden gebraucht, dann ging es schneller. "
                L"Das war im Jahr 2019, glaube ich.\n";
    }
    return text;
}

}  // namespace

// The editor renders every timestamp token of a text in the configured format.
static void BM_MillisToString(benchmark::State& state)
{
    long ms = 0;
    for (auto _ : state) {
        Timestamp stamp(ms);
        stamp.setFormat("#HH:MM:SS-m#");
        benchmark::DoNotOptimize(stamp.millisToString("[H:MM:SS.mmm]"));
        ms += 1234;
    }
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_MillisToString);

// Saving a project writes the ISO form of every timestamp; loading reads it back.
static void BM_IsoRoundTrip(benchmark::State& state)
{
    const Timestamp stamp(123456789);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Timestamp::getIsoStringToMillis(stamp.getIsoString()));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IsoRoundTrip);

// The conversion of typed timestamps reads every match of the format's expression.
static void BM_StringToMillis(benchmark::State& state)
{
    const std::wstring texts[] = {L"#01:02:03-4#", L"[00:12:34]", L"12:34:567", L"(5:07)"};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Timestamp::stringToMillis(texts[i++ % 4]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StringToMillis);

// Worst case of detection: a long text without timestamps is scanned up to the limit.
static void BM_DetectWithoutStamps(benchmark::State& state)
{
    const std::wstring text = plainTranscript(static_cast<int>(state.range(0)));
    const TimestampFormatDetector detector;
    for (auto _ : state) {
        benchmark::DoNotOptimize(detector.detect(text));
    }
    state.SetItemsProcessed(state.iterations() *
                            static_cast<long>(std::min<size_t>(text.size(), 100000)));
}
BENCHMARK(BM_DetectWithoutStamps)->Arg(100)->Arg(2000);

// The common case: stamps of the default format decide early.
static void BM_DetectDefaultStamps(benchmark::State& state)
{
    std::wstring text;
    for (int i = 0; i < 1000; ++i) {
        text += L"I: Und dann? #00:" + std::to_wstring(10 + i % 50) + L":00#\n";
    }
    const TimestampFormatDetector detector;
    for (auto _ : state) {
        benchmark::DoNotOptimize(detector.detect(text));
    }
}
BENCHMARK(BM_DetectDefaultStamps);
