// The main thread's costs of AI answers while the user watches the editor: one streamed chunk
// written into a long AI dialog, the Markdown styling of a long answer at its end, and the
// conversation built from a long transcript as the source of an AI impulse.
#include "commands/CommandRegistry.h"
#include "commands/InstallCommands.h"
#include "commands/PersonCommand.h"
#include "commands/PersonRangeSteps.h"
#include "data/AIMetaInfo.h"
#include "data/DataLockRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/LLM.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "services/ai/AnswerStreamHandlers.h"
#include "services/ai/Conversation.h"
#include "services/ai/DocMessageUtil.h"
#include "services/ai/MarkdownStyleProcessor.h"
#include "utils/Definitions.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The first call creates the project and its command stack; later calls return the same project,
// so the benchmarks' texts share it. That call comes while a benchmark runs, after main() has
// installed the commands.
std::shared_ptr<Project> project()
{
    static const std::shared_ptr<Project> shared = [] {
        auto created = ProjectRegistry::create();
        CommandRegistry::createCommandStack(created);
        return created;
    }();
    return shared;
}

// Works out the paragraph starts as 0 and each position behind a PAR_CHAR: "ab", the sign and "cd"
// give {0, 3}. A sign at the very end adds a start equal to the content's length.
std::shared_ptr<Text> textOf(const std::wstring& content)
{
    std::vector<int> starts{0};
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (content[i] == PAR_CHAR) {
            starts.push_back(static_cast<int>(i) + 1);
        }
    }
    auto text = DocumentRegistry::createText(L"Bench", content, starts, project());
    DocumentRegistry::insert(text, -1, project(), false);
    return text;
}

/// `turns` speaker turns of `length` characters each, spoken in turn by `speakers` persons.
std::shared_ptr<Text> transcript(int turns, int length, int speakers)
{
    const std::wstring words = L"we talked about the village and the school that was far away ";
    std::wstring content;
    std::vector<Range> ranges;
    for (int turn = 0; turn < turns; ++turn) {
        const int start = static_cast<int>(content.size());
        content += PERSON_STRING;
        // A turn is its person mark, `length` - 2 characters of words and the paragraph sign: 398
        // passes for a length of 400. The ranges fit only while mark and sign take one character
        // each.
        for (int i = 1; i < length - 1; ++i) {
            content += words[static_cast<std::size_t>(i) % words.size()];
        }
        content += PAR_SIGN;
        ranges.emplace_back(start, length);
    }
    auto text = textOf(content);
    std::vector<std::shared_ptr<Person>> persons;
    // getRecent() is asked right after each creation, before the next person takes that place, so
    // persons[s] is "Speaker s".
    for (int s = 0; s < speakers; ++s) {
        PersonCommand::createNewPersonCommand(L"Speaker " + std::to_wstring(s), text)
            ->fireAndForget();
        persons.push_back(PersonRegistry::getRecent(project()));
    }
    // With 3 persons, turns 0 to 3 go to persons 0, 1, 2 and 0; the remainder needs at least one
    // speaker.
    for (std::size_t turn = 0; turn < ranges.size(); ++turn) {
        PersonRangeSteps::executeInsertPersonRange(persons[turn % persons.size()], text,
                                                   ranges[turn], MergeIntent{0, 0});
    }
    return text;
}

void BM_DialogChunk(benchmark::State& state)
{
    const auto dialog = transcript(100, 400, 3);
    auto llm = std::make_shared<LLM>();
    llm->id = 1;
    llm->name = "Speaker 1";
    AIDialogStreamMessageHandler handler;
    handler.prepareResponse(dialog, llm);
    handler.handleRawMessage(dialog, R"({"responseCode": "BEGIN_OF_STREAM"})");
    for (auto _ : state) {
        // The status message is placed while the clock stands still, so each measured chunk meets
        // a freshly placed one and its cost stays out of the result.
        state.PauseTiming();
        DocMessageUtil::getInstance()->placeTemporaryStatusMessage(AIStatus::THINKING, dialog,
                                                                   DocMessagePlacement::SAME_LINE);
        state.ResumeTiming();
        handler.handleRawMessage(dialog, "a chunk of the answer, ");
    }
    handler.forceCleanup(dialog);
    state.counters["content"] = dialog->getContentLength();
}
// The iteration count is fixed because all chunks go to one dialog: 2,000 chunks of 23 characters
// send 46,000 in a run, after a start of 40,000.
BENCHMARK(BM_DialogChunk)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_MarkdownAnswer(benchmark::State& state)
{
    // 50,000 characters with 2,000 markers: bold and italic words, and headings.
    std::wstring answer;
    int markers = 0;
    // A pair around a word counts as two markers and a heading as one, so 50 sentences give 101.
    // The loop ends after 990 sentences and 20 headings at exactly 2,000 markers and 48,870
    // characters; the resize below then only pads with spaces and cuts no marker.
    for (int sentence = 0; markers < 2000; ++sentence) {
        if (sentence % 50 == 0) {
            answer += L"## A heading line\n";
            ++markers;
        }
        answer += sentence % 2 == 0 ? L"Plain words of the answer, then a **bold** word. "
                                    : L"Plain words of the answer, then an *italic* one. ";
        markers += 2;
    }
    answer.resize(50000, L' ');
    state.counters["markers"] = markers;
    // Each round styles a new text made from the raw answer, never the result of the round before.
    // Creating and removing it is not timed, and the removal keeps the texts from piling up in the
    // shared project.
    for (auto _ : state) {
        state.PauseTiming();
        const auto text = textOf(answer);
        state.ResumeTiming();
        MarkdownStyleProcessor().process(text, 0);
        benchmark::DoNotOptimize(text->getContentLength());
        state.PauseTiming();
        DocumentRegistry::remove(text);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MarkdownAnswer)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ImpulseSourceConversation(benchmark::State& state)
{
    const auto source = transcript(1000, 200, 2);
    state.counters["content"] = source->getContentLength();
    for (auto _ : state) {
        // A new conversation each round keeps contributions of earlier rounds out of the
        // measurement.
        Conversation conversation;
        conversation.addText(source, &Conversation::interviewOriginSelector,
                             &Conversation::personNameRangeModifier, 1, true);
        benchmark::DoNotOptimize(conversation.getContributions().size());
    }
}
BENCHMARK(BM_ImpulseSourceConversation)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

// The wx initializer lives until main() returns, and the commands are installed before the
// benchmarks run, since transcript() creates its persons through them.
int main(int argc, char** argv)
{
    wxInitializer wx;
    installCommands();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
