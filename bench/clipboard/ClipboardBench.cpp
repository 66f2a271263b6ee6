// A copy of a whole transcript of many speaker turns, as Ctrl+A, Ctrl+C in the text view makes
// it: the snapshot, the plain text with the speakers' names, the inline content and its RTF,
// written to a clipboard in memory. 100,000 turns cost about four times 25,000.
#include "clipboard/DataClipboardModel.h"
#include "clipboard/Q7Clipboard.h"
#include "data/Selection.h"
#include "data/Text.h"
#include "support/TurnsTranscriptFixture.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include <list>
#include <memory>

namespace {

void BM_CopyOfAWholeTranscript(benchmark::State& state)
{
    static wxInitializer wx;
    DataClipboardModel::install();
    const TurnsTranscriptFixture& fixture =
        TurnsTranscriptFixture::get(static_cast<int>(state.range(0)));
    const auto selection =
        std::make_shared<Selection>(fixture.text, Range(0, fixture.text->getContentLength()));
    Q7Clipboard clipboard(std::make_unique<MemoryClipboardBackend>());
    for (auto _ : state) {
        if (!clipboard.copy({selection}, "#HH:MM:SS#", SelectionCopyType::COPY_WITHOUT_REFERENCE,
                            L"\n")) {
            state.SkipWithError("the copy was not written");
            break;
        }
    }
    state.counters["characters"] = fixture.text->getContentLength();
}
BENCHMARK(BM_CopyOfAWholeTranscript)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
