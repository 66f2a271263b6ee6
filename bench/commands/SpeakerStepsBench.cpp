// The speaker work of Enter and Backspace in the long transcript (7,822 paragraphs, each with a
// speaker mark and range): the plan that gives a new paragraph its speaker, the speaker that
// typing at the caret would belong to, and the search for marks that lost their range.
#include "commands/PersonRangeSteps.h"

#include "data/PersonRegistry.h"
#include "data/Text.h"
#include "support/LongTranscriptFixture.h"

#include <benchmark/benchmark.h>

namespace {

int middleParagraphStart()
{
    const auto& text = LongTranscriptFixture::get().text;
    const auto& starts = text->getParaStartsRef();
    return starts[starts.size() / 2];
}

void BM_PlanSpeakerOfNewParagraph(benchmark::State& state)
{
    LongTranscriptFixture& fixture = LongTranscriptFixture::get();
    const int at = middleParagraphStart() + 40;
    for (auto _ : state) {
        auto plan = PersonRangeSteps::planInsertPersonRange(fixture.persons[1], fixture.text,
                                                            Range(at, 0), true);
        benchmark::DoNotOptimize(plan.data());
    }
}
BENCHMARK(BM_PlanSpeakerOfNewParagraph)->Unit(benchmark::kMicrosecond);

void BM_ActiveSpeakerAtCaret(benchmark::State& state)
{
    LongTranscriptFixture& fixture = LongTranscriptFixture::get();
    const int at = middleParagraphStart() + 40;
    for (auto _ : state) {
        auto person = PersonRegistry::getActivePersonAtCaret(fixture.text, at);
        benchmark::DoNotOptimize(person);
    }
}
BENCHMARK(BM_ActiveSpeakerAtCaret)->Unit(benchmark::kMicrosecond);

void BM_MarksWithoutSpeakerRange(benchmark::State& state)
{
    LongTranscriptFixture& fixture = LongTranscriptFixture::get();
    for (auto _ : state) {
        auto marks = PersonRegistry::getMarksWithoutSpeakerRange(fixture.text);
        benchmark::DoNotOptimize(marks.data());
    }
}
BENCHMARK(BM_MarksWithoutSpeakerRange)->Unit(benchmark::kMicrosecond);

}  // namespace
