// The search view's Word export of a transcript of 25,000 and 100,000 turns with a result in
// every fourth turn, each result a group of its own with its paragraph reference, as the view's
// editor holds them. Writes the document into a private folder, with the fsync of the safe
// replace. 100,000 turns cost about four times 25,000.
#include "ViewBenchFixture.h"

#include "controllers/content/SearchFilterData.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "export/views/DocxSearchViewExporter.h"
#include "gui/editor/Block.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem/operations.hpp>
#include <wx/init.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct SearchResultsFixture : ViewBenchFixture {
    explicit SearchResultsFixture(int turns) : ViewBenchFixture("q7-bench-search-%%%%-%%%%")
    {
        const std::wstring sentence = L"so we talked about the shift plan and the night turns";
        const auto text = DocumentRegistry::createText(
            L"Interview", std::vector<std::wstring>(static_cast<std::size_t>(turns), sentence),
            project);
        DocumentRegistry::insert(text, -1, project, false);
        const int step = static_cast<int>(sentence.size()) + 1;
        for (int turn = 0; turn < turns; turn += 4) {
            chain.group({{text, turn * step, static_cast<int>(sentence.size())}});
        }
    }
};

void BM_SearchViewOfEveryFourthTurn(benchmark::State& state)
{
    SearchResultsFixture fixture(static_cast<int>(state.range(0)));
    const auto target = fixture.folder / "search.docx";
    SearchFilterData data;
    data.searchTerm = L"shift";
    for (auto _ : state) {
        DocxSearchViewExporter exporter(data, fixture.chain.head());
        exporter.doExport(target);
    }
    state.counters["bytes"] = static_cast<double>(boost::filesystem::file_size(target));
}
BENCHMARK(BM_SearchViewOfEveryFourthTurn)
    ->Arg(25000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
