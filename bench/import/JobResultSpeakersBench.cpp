// Taking over a transcription job's result with n speakers, each speaking once (two words), into
// a new text of a fresh project: every new speaker becomes a person with a speaker range. The
// time must grow linearly with n (the reported complexity is O(N)); a lookup that walks all
// persons or all meta information per speaker makes it quadratic. The counter "removal_ms" is
// the removal of the project afterwards (outside the timing), which takes every item out one by
// one with notifications.
#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "commands/InstallCommands.h"
#include "data/DocumentRegistry.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "import/JsonImporter.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include <chrono>
#include <string>

namespace {

struct JobResultEnvironment {
    JobResultEnvironment() { installCommands(); }
    wxInitializer wx;
};

void prepareJobResultEnvironment()
{
    static JobResultEnvironment env;
}

/// A job result in which each of `speakers` speakers says two words, one after the other.
std::string resultOfSpeakers(int speakers)
{
    std::string json = "{\"results\":[";
    double time = 0.0;
    for (int i = 0; i < speakers; ++i) {
        for (const char* word : {"hello", "there"}) {
            if (time > 0.0) {
                json += ',';
            }
            json += "{\"alternatives\":[{\"confidence\":0.9,\"content\":\"" + std::string(word) +
                    "\",\"speaker\":\"spk_" + std::to_string(i) +
                    "\"}],\"start_time\":" + std::to_string(time) +
                    ",\"end_time\":" + std::to_string(time + 0.4) + ",\"type\":\"word\"}";
            time += 0.5;
        }
    }
    return json + "]}";
}

void BM_JobResultWithManySpeakers(benchmark::State& state)
{
    prepareJobResultEnvironment();
    const int speakers = static_cast<int>(state.range(0));
    const std::string json = resultOfSpeakers(speakers);
    const Q7XJobOptions options(Q7XJobOptions::BEGIN_OF_PARAGRAPH, Q7XJobOptions::NONE, 1);
    std::chrono::steady_clock::duration removal{0};
    for (auto _ : state) {
        state.PauseTiming();
        auto project = ProjectRegistry::create();
        CommandRegistry::createCommandStack(project);
        DocumentCommand::createNewTextCommand(L"Job", project)->execute();
        const auto text = std::dynamic_pointer_cast<Text>(DocumentRegistry::getRecent());
        state.ResumeTiming();
        const bool imported = JsonImporter::importToText(json, text, options);
        state.PauseTiming();
        if (!imported ||
            PersonRegistry::getAllItems(project).size() != static_cast<std::size_t>(speakers)) {
            state.SkipWithError("the result was not taken over with one person per speaker");
        }
        const auto removalStart = std::chrono::steady_clock::now();
        ProjectRegistry::remove(project);
        removal += std::chrono::steady_clock::now() - removalStart;
        state.ResumeTiming();
    }
    state.counters["removal_ms"] =
        benchmark::Counter(std::chrono::duration<double, std::milli>(removal).count(),
                           benchmark::Counter::kAvgIterations);
    state.SetComplexityN(speakers);
}

}  // namespace

BENCHMARK(BM_JobResultWithManySpeakers)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
