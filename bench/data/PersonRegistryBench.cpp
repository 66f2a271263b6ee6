// Inserting n persons into one document's list and then asking for each of them, as a job
// result with n speakers does: linear in n (the reported complexity is O(N)), since the lists
// keep an index of their persons.
#include "data/Document.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void BM_PersonRegistryInsertMany(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const auto project = ProjectRegistry::create();
        const auto document = std::make_shared<Document>(L"text");
        document->setProject(project);
        std::vector<std::shared_ptr<Person>> persons;
        persons.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            persons.push_back(
                std::make_shared<Person>(L"Person " + std::to_wstring(i), document, project));
        }
        state.ResumeTiming();
        for (const auto& person : persons) {
            PersonRegistry::insert(person, document, -1, false);
        }
        bool listed = true;
        for (const auto& person : persons) {
            listed = listed && PersonRegistry::hasPerson(document, person);
        }
        state.PauseTiming();
        if (!listed ||
            PersonRegistry::getAllItems(project).size() != static_cast<std::size_t>(count)) {
            state.SkipWithError("a person is missing");
        }
        PersonRegistry::bulkClear(project);
        ProjectRegistry::remove(project);
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}

}  // namespace

BENCHMARK(BM_PersonRegistryInsertMany)
    ->RangeMultiplier(2)
    ->Range(10000, 160000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
