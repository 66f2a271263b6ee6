#include "support/LargeProjectFixture.h"
#include "support/LongTranscriptFixture.h"

#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "commands/PassageCommand.h"
#include "data/Coding.h"
#include "data/Document.h"
#include "data/PassageRegistry.h"
#include "data/Text.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A new coding in a text that already holds 2,000 passages, with merge search and undo record.
void BM_NewCodingInDenseText(benchmark::State& state)
{
    LargeProjectFixture& fixture = LargeProjectFixture::get();
    const auto& text = fixture.texts[0];
    int k = 0;
    for (auto _ : state) {
        const Range range((k * 7919) % 49000, 12);
        benchmark::DoNotOptimize(
            PassageCommand::executeNewCoding(text, range, fixture.codes[(k * 31) % 2000]));
        state.PauseTiming();
        CommandRegistry::undo(fixture.project);
        state.ResumeTiming();
        ++k;
    }
}
BENCHMARK(BM_NewCodingInDenseText)->Unit(benchmark::kMicrosecond);

// One character typed at the start of the dense text: content, styles, all 2,000 passages moved,
// and the undo record.
void BM_TypeAtStartOfDenseText(benchmark::State& state)
{
    LargeProjectFixture& fixture = LargeProjectFixture::get();
    const auto& text = fixture.texts[0];
    for (auto _ : state) {
        DocumentCommand::createInsertTextCommand(text, 0, L"a", {})->execute();
        state.PauseTiming();
        CommandRegistry::undo(fixture.project);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TypeAtStartOfDenseText)->Unit(benchmark::kMicrosecond);

// All codings of one code across the project (200 texts, 100,000 codings).
void BM_CodingsOfOneCode(benchmark::State& state)
{
    LargeProjectFixture& fixture = LargeProjectFixture::get();
    int k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PassageRegistry::getCodings(fixture.codes[k++ % 2000]));
    }
}
BENCHMARK(BM_CodingsOfOneCode)->Unit(benchmark::kMicrosecond);

// The codings that intersect a range of 500 characters of the dense text.
void BM_CodingsInRange(benchmark::State& state)
{
    LargeProjectFixture& fixture = LargeProjectFixture::get();
    const auto& text = fixture.texts[0];
    int k = 0;
    for (auto _ : state) {
        const Range range((k++ * 7919) % 49000, 500);
        benchmark::DoNotOptimize(PassageRegistry::getCodings(text, range));
    }
}
BENCHMARK(BM_CodingsInRange)->Unit(benchmark::kMicrosecond);

// One character typed into the long transcript (19,000 passages: codings, comments, speaker
// ranges) at its start, middle and end: content, styles, timestamps, the passages behind the
// character moved, and the undo record. The data side of a keystroke in the editor.
void BM_TypeIntoLongTranscript(benchmark::State& state)
{
    LongTranscriptFixture& fixture = LongTranscriptFixture::get();
    const auto& text = fixture.text;
    const int position =
        static_cast<int>(static_cast<long>(text->getContent().size() - 1) * state.range(0) / 100);
    for (auto _ : state) {
        DocumentCommand::createInsertTextCommand(text, position, L"a", {})->execute();
        state.PauseTiming();
        CommandRegistry::undo(fixture.project);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TypeIntoLongTranscript)->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

// One character removed near the start of the long transcript, and its undo.
void BM_DeleteInLongTranscript(benchmark::State& state)
{
    LongTranscriptFixture& fixture = LongTranscriptFixture::get();
    const auto& text = fixture.text;
    for (auto _ : state) {
        DocumentCommand::createDeleteContentCommand(text, Range(5, 1))->execute();
        state.PauseTiming();
        CommandRegistry::undo(fixture.project);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteInLongTranscript)->Unit(benchmark::kMicrosecond);

// The same keystroke at the start after the caches were filled with other data, as in the
// editor, where painting comes between two keystrokes: the passages behind it are far away.
void BM_TypeIntoLongTranscriptColdCache(benchmark::State& state)
{
    LongTranscriptFixture& fixture = LongTranscriptFixture::get();
    const auto& text = fixture.text;
    std::vector<char> other(64 << 20, 1);
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t k = 0; k < other.size(); k += 64) {
            other[k] = static_cast<char>(other[k] + 1);
        }
        benchmark::DoNotOptimize(other.data());
        state.ResumeTiming();
        DocumentCommand::createInsertTextCommand(text, 0, L"a", {})->execute();
        state.PauseTiming();
        CommandRegistry::undo(fixture.project);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TypeIntoLongTranscriptColdCache)->Unit(benchmark::kMicrosecond);

// The undo of one character typed at the start of the long transcript.
void BM_UndoTypingInLongTranscript(benchmark::State& state)
{
    LongTranscriptFixture& fixture = LongTranscriptFixture::get();
    const auto& text = fixture.text;
    for (auto _ : state) {
        state.PauseTiming();
        DocumentCommand::createInsertTextCommand(text, 3, L"a", {})->execute();
        state.ResumeTiming();
        CommandRegistry::undo(fixture.project);
    }
}
BENCHMARK(BM_UndoTypingInLongTranscript)->Unit(benchmark::kMicrosecond);

}  // namespace
