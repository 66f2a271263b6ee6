/*
 * Times how long SummaryContentCollector takes to collect the summary of one code, for two shapes
 * of the same load: codings spread over many subcodes, and codings held by a single code. Both
 * benchmarks draw their code from one SummaryFixture, which extends the shared large project on
 * first use, and hand it to collectFor, which runs the timed loop. The additions stay in that
 * project, so either benchmark runs with both top-level codes present.
 */
#include "controllers/content/SummaryContentCollector.h"

#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "support/LargeProjectFixture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int SUBTREE_CODES = 400;  // of 50 codings each: 20,000 codings

/// The large project with a memo on every comment, and two top-level codes: one whose 400
/// subcodes (each with a memo) hold 20,000 codings, and one that holds 20,000 codings itself.
struct SummaryFixture {
    std::shared_ptr<Code> subtreeTop;
    std::shared_ptr<Code> codingsTop;

    static SummaryFixture& get()
    {
        // Built on the first call only. Callers fetch the fixture before their timed loop starts,
        // so the slow build never counts as collection time.
        static SummaryFixture fixture = build();
        return fixture;
    }

private:
    static std::shared_ptr<Code> topLevel(const std::shared_ptr<Project>& project,
                                          const wchar_t* name)
    {
        auto code = Code::create(name, project);
        CodeRegistry::insert(code);
        // The link is set from both sides: the parent lists the child here, and the child is told
        // its parent on the next line.
        project->getRootCode()->addChild(code, -1);
        code->setParent(project->getRootCode());
        return code;
    }

    static SummaryFixture build()
    {
        LargeProjectFixture& large = LargeProjectFixture::get();
        Project::setActiveProject(large.project);
        SummaryFixture fixture;
        fixture.subtreeTop = topLevel(large.project, L"Subtree");
        for (int k = 0; k < SUBTREE_CODES; ++k) {
            const auto& code = large.codes[k];
            fixture.subtreeTop->addChild(code, -1);
            code->setParent(fixture.subtreeTop);
            code->insertMemo(DocumentRegistry::createMemo(code, L"a note on the code", {0}), -1);
        }
        for (const auto& comment : PassageRegistry::getComments(large.project)) {
            comment->insertMemo(
                DocumentRegistry::createMemo(comment, L"a note on the passage", {0}), -1);
        }
        fixture.codingsTop = topLevel(large.project, L"Many codings");
        std::vector<std::shared_ptr<Coding>> codings;
        for (const auto& text : large.texts) {
            const int length = static_cast<int>(text->getContent().size());
            for (int j = 0; j < 100; ++j) {
                // Spreads 100 codings of 40 characters evenly over each text: with 50,000
                // characters they start at 0, 500, 1,000 and so on up to 49,500, so none overlap.
                // 200 texts give the 20,000.
                codings.push_back(std::make_shared<Coding>(text, Range(j * length / 100, 40),
                                                           fixture.codingsTop));
            }
        }
        PassageRegistry::bulkInsert(codings);
        return fixture;
    }
};

// Filter and collector are set up once, outside the loop. Each iteration times one collect call
// and also the destruction of its result, which goes out of scope inside the loop.
void collectFor(benchmark::State& state, const std::shared_ptr<Code>& code)
{
    SummaryFilterData data;
    data.filterData.setCodes({code});
    data.showCodings = true;
    data.showMemos = true;
    data.showComments = true;
    const SummaryContentCollector collector;
    // Declared outside the loop so that the count of the last iteration is still there for the
    // counter.
    std::size_t passages = 0;
    for (auto _ : state) {
        const auto content = collector.collect(data);
        passages = content.passages.size();
        benchmark::DoNotOptimize(passages);
    }
    state.counters["passages"] = static_cast<double>(passages);
}

/// The summary of a top-level code whose subtree holds 20,000 codings, comments and memos shown.
void BM_SummaryOfCodeSubtree(benchmark::State& state)
{
    collectFor(state, SummaryFixture::get().subtreeTop);
}
BENCHMARK(BM_SummaryOfCodeSubtree)->Unit(benchmark::kMillisecond);

/// The same for a code that holds 20,000 codings itself, each meeting commented passages.
void BM_SummaryOfCodeWithCodings(benchmark::State& state)
{
    collectFor(state, SummaryFixture::get().codingsTop);
}
BENCHMARK(BM_SummaryOfCodeWithCodings)->Unit(benchmark::kMillisecond);

}  // namespace
