// A copy of a whole transcript of many speaker turns, as Ctrl+A, Ctrl+C in the text view makes
// it: the snapshot, the plain text with the speakers' names, the inline content and its RTF,
// written to a clipboard in memory. 100,000 turns cost about four times 25,000. The same copy of
// the dense transcript (speakers, a timestamp on every turn, codings and comments) in one piece
// per paragraph, as Ctrl+A hands the editor's blocks over.
#include "clipboard/DataClipboardModel.h"
#include "clipboard/Q7Clipboard.h"
#include "data/Selection.h"
#include "data/Text.h"
#include "support/DenseTranscriptFixture.h"
#include "support/TurnsTranscriptFixture.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include <list>
#include <memory>
#include <vector>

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

void BM_CopyOfADenseTranscriptInPieces(benchmark::State& state)
{
    static wxInitializer wx;
    DataClipboardModel::install();
    const auto& text = DenseTranscriptFixture::get(static_cast<int>(state.range(0))).text;
    std::list<std::shared_ptr<Selection>> pieces;
    const std::vector<int>& starts = text->getParaStartsRef();
    for (std::size_t i = 0; i < starts.size(); ++i) {
        // A block ends before its paragraph sign.
        const int end = i + 1 < starts.size() ? starts[i + 1] - 1 : text->getContentLength();
        pieces.push_back(std::make_shared<Selection>(text, Range(starts[i], end - starts[i])));
    }
    Q7Clipboard clipboard(std::make_unique<MemoryClipboardBackend>());
    for (auto _ : state) {
        if (!clipboard.copy(pieces, "#HH:MM:SS#", SelectionCopyType::COPY_WITHOUT_REFERENCE,
                            L"\n")) {
            state.SkipWithError("the copy was not written");
            break;
        }
    }
    state.counters["pieces"] = static_cast<double>(pieces.size());
}
BENCHMARK(BM_CopyOfADenseTranscriptInPieces)
    ->Arg(25000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
