// Ctrl+Z and Ctrl+Y of two bulk changes of the dense transcript (`DenseTranscriptFixture`) of
// 25,000 and 100,000 turns, as the window runs them (`runUserUndo`, `runUserRedo`): Replace all
// of "market" (about every fourth turn) by "fair" in one step, and the deletion of a code with
// its codings. Each reports its time and, as "pause_ms", the longest stretch in which the window
// could not answer (from the start, between two answers of the long work, to the end): the main
// loop's pause without the paint. Both should grow linearly, and the stretch stay within 100 ms.
#include "commands/BulkTimestampReplacementCommand.h"
#include "commands/CodeCommand.h"
#include "commands/StoppableWork.h"
#include "data/Project.h"
#include "data/Text.h"
#include "support/AnswerGaps.h"
#include "support/DenseTranscriptFixture.h"
#include "utils/LongWork.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

/// The hits of `word` in the text, as the search bar finds them.
std::vector<Range> hitsOf(const Text& text, const std::wstring& word)
{
    std::vector<Range> hits;
    const std::wstring& content = text.getContent();
    for (std::size_t at = content.find(word); at != std::wstring::npos;
         at = content.find(word, at + word.size())) {
        hits.emplace_back(static_cast<int>(at), static_cast<int>(word.size()));
    }
    return hits;
}

/// Makes the bulk change as its long work does; false when it cannot be made.
bool change(DenseTranscriptFixture& fixture, bool replaceAll)
{
    LongWork running(wxString("change"), LongWork::OnQuit::STOP);
    std::shared_ptr<Command> command =
        replaceAll
            ? std::shared_ptr<Command>(BulkTimestampReplacementCommand::createTextReplacement(
                  fixture.text, hitsOf(*fixture.text, L"market"), L"fair"))
            : CodeCommand::createDeleteCodeCommand(fixture.codes.front());
    if (!command) {
        return false;
    }
    command->execute();
    return true;
}

/// Each round makes the change, undoes it, redoes it and undoes it again (the transcript is as
/// before); the undo or the redo is timed.
void runBulkUndo(benchmark::State& state, bool replaceAll, bool timeRedo)
{
    static const wxInitializer initializer;
    DenseTranscriptFixture& fixture = DenseTranscriptFixture::get(static_cast<int>(state.range(0)));
    // Ctrl+Z and Ctrl+Y act on the active project.
    Project::setActiveProject(fixture.project);
    double longestMs = 0;
    for (auto _ : state) {
        if (!change(fixture, replaceAll)) {
            state.SkipWithError("the change cannot be made in one step");
            break;
        }
        AnswerGaps gaps;
        double ignored = 0;
        const double undone = gaps.measure(runUserUndo, timeRedo ? ignored : longestMs);
        const double redone = gaps.measure(runUserRedo, timeRedo ? longestMs : ignored);
        runUserUndo();
        state.SetIterationTime(timeRedo ? redone : undone);
    }
    state.counters["pause_ms"] = longestMs;
}

void BM_UndoReplaceAll(benchmark::State& state)
{
    runBulkUndo(state, true, false);
}
void BM_RedoReplaceAll(benchmark::State& state)
{
    runBulkUndo(state, true, true);
}
void BM_UndoDeleteCode(benchmark::State& state)
{
    runBulkUndo(state, false, false);
}
void BM_RedoDeleteCode(benchmark::State& state)
{
    runBulkUndo(state, false, true);
}

#define BULK_UNDO_ROW(bench)                                                                       \
    BENCHMARK(bench)                                                                               \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseManualTime()                                                                          \
        ->Iterations(3)                                                                            \
        ->Arg(25000)                                                                               \
        ->Arg(100000)

BULK_UNDO_ROW(BM_UndoReplaceAll);
BULK_UNDO_ROW(BM_RedoReplaceAll);
BULK_UNDO_ROW(BM_UndoDeleteCode);
BULK_UNDO_ROW(BM_RedoDeleteCode);

}  // namespace
