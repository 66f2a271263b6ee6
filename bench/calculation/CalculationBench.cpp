#include "calculation/FrequenceAbsoluteData.h"
#include "calculation/IntersectionData.h"
#include "calculation/PercentagesPerCodeData.h"
#include "commands/CommandRegistry.h"
#include "commands/PassageCommand.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/Document.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/TableCellTypes.h"
#include "data/Text.h"
#include "support/LargeProjectFixture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

// The analysis tables on the large project: 200 texts, 2,000 codes, 100,000 codings.

namespace {

LargeProjectFixture& calculationFixture()
{
    LargeProjectFixture& fixture = LargeProjectFixture::get();
    Project::setActiveProject(fixture.project);
    return fixture;
}

TableFilterData calculationFilter(const LargeProjectFixture& fixture, int codes)
{
    FilterData data;
    FilterData::Texts texts;
    for (const auto& document : fixture.texts) {
        texts.push_back(std::dynamic_pointer_cast<Text>(document));
    }
    data.setTexts(texts);
    data.setCodes(FilterData::Codes(fixture.codes.begin(), fixture.codes.begin() + codes));
    return TableFilterData(data);
}

/// Writes a buffer larger than the processor's caches, so that the next calculation finds the
/// project's codings in memory only, as the window's click does after the user looked around.
void evictCaches()
{
    static std::vector<char> buffer(96U << 20U);
    for (std::size_t at = 0; at < buffer.size(); at += 64) {
        buffer[at] = static_cast<char>(buffer[at] + 1);
    }
    benchmark::DoNotOptimize(buffer.data());
}

template <class Table> void calculateAllCodesOverAllTexts(benchmark::State& state, bool cold)
{
    auto& fixture = calculationFixture();
    const auto filter = calculationFilter(fixture, static_cast<int>(fixture.codes.size()));
    Table table;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            evictCaches();
            state.ResumeTiming();
        }
        table.calculateCells(filter);
        benchmark::DoNotOptimize(table.size());
    }
    state.counters["cells"] = static_cast<double>(table.size());
}

void BM_AbsoluteFrequencyFullCalculation(benchmark::State& state)
{
    calculateAllCodesOverAllTexts<FrequenceAbsoluteData>(state, false);
}
BENCHMARK(BM_AbsoluteFrequencyFullCalculation)->Unit(benchmark::kMillisecond);

/// The same with the caches emptied before each calculation, as the window meets it.
void BM_AbsoluteFrequencyFullCalculationFromMemory(benchmark::State& state)
{
    calculateAllCodesOverAllTexts<FrequenceAbsoluteData>(state, true);
}
BENCHMARK(BM_AbsoluteFrequencyFullCalculationFromMemory)->Unit(benchmark::kMillisecond);

void BM_PercentagesPerCodeFullCalculation(benchmark::State& state)
{
    calculateAllCodesOverAllTexts<PercentagesPerCodeData>(state, false);
}
BENCHMARK(BM_PercentagesPerCodeFullCalculation)->Unit(benchmark::kMillisecond);

/// One new coding in an active 200 x 2,000 table: the update that follows it (the coding
/// itself is made, and undone, outside the measurement while the table is inactive).
void BM_AbsoluteFrequencyUpdateAfterNewCoding(benchmark::State& state)
{
    auto& fixture = calculationFixture();
    const auto filter = calculationFilter(fixture, static_cast<int>(fixture.codes.size()));
    FrequenceAbsoluteData table;
    table.calculateCells(filter);
    const auto& text = fixture.texts[5];
    const auto& code = fixture.codes[7];
    for (auto _ : state) {
        state.PauseTiming();
        table.setActive(false);
        PassageCommand::executeNewCoding(text, Range(85, 5), code);
        state.ResumeTiming();
        table.setActive(true);
        state.PauseTiming();
        table.setActive(false);
        CommandRegistry::undo(fixture.project);
        table.setActive(true);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AbsoluteFrequencyUpdateAfterNewCoding)->Unit(benchmark::kMillisecond);

/// The fixture's codings lie side by side; for the intersections each text gets a second layer
/// of codings of the first 200 codes, each over the gap between two codings of the first layer
/// (added without notifications, after the other measurements).
void addOverlappingCodings(LargeProjectFixture& fixture)
{
    static bool added = false;
    if (added) {
        return;
    }
    added = true;
    std::vector<std::shared_ptr<Coding>> codings;
    for (int t = 0; t < static_cast<int>(fixture.texts.size()); ++t) {
        const auto& text = fixture.texts[t];
        std::vector<std::pair<int, int>> layer;
        for (const auto& coding : PassageRegistry::getCodings(text)) {
            layer.emplace_back(coding->getRange().getEnd(), coding->getCode()->getId());
        }
        for (std::size_t j = 0; j + 1 < layer.size(); j += 2) {
            const auto& code = fixture.codes[(j * 13 + static_cast<std::size_t>(t)) % 200];
            const int end = layer[j].first;
            if (code->getId() == layer[j].second || code->getId() == layer[j + 1].second) {
                continue;  // codings of one code never overlap
            }
            codings.push_back(std::make_shared<Coding>(text, Range(end - 10, 30), code));
        }
    }
    PassageRegistry::bulkInsert(codings);
}

void BM_IntersectionFullCalculation(benchmark::State& state)
{
    auto& fixture = calculationFixture();
    addOverlappingCodings(fixture);
    const auto filter = calculationFilter(fixture, 200);
    IntersectionData table;
    for (auto _ : state) {
        table.calculateCells(filter);
        benchmark::DoNotOptimize(table.size());
    }
    state.counters["cells"] = static_cast<double>(table.size());
}
BENCHMARK(BM_IntersectionFullCalculation)->Unit(benchmark::kMillisecond);

}  // namespace
