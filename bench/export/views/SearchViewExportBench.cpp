// The search view's Word export of a transcript of 25,000 and 100,000 turns with a result in
// every fourth turn, each result a group of its own with its paragraph reference, as the view's
// editor holds them. Writes the document into a private folder, with the fsync of the safe
// replace. 100,000 turns cost about four times 25,000.
#include "BenchFolder.h"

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

struct SearchResultsFixture {
    explicit SearchResultsFixture(int turns)
    {
        project = ProjectRegistry::create();
        const std::wstring sentence = L"so we talked about the shift plan and the night turns";
        const auto text = DocumentRegistry::createText(
            L"Interview", std::vector<std::wstring>(static_cast<std::size_t>(turns), sentence),
            project);
        DocumentRegistry::insert(text, -1, project, false);
        const int step = static_cast<int>(sentence.size()) + 1;
        Block* tail = nullptr;
        for (int turn = 0; turn < turns; turn += 4) {
            // "the shift plan" and ten words around it, as the view widens a hit.
            Block* b = new Block(text, turn * step, static_cast<int>(sentence.size()), 3, nullptr,
                                 nullptr, false, 0, 2, 4, 6);
            b->setGroupLeader(b);
            if (tail == nullptr) {
                head = b;
            } else {
                tail->setNextBlock(b);
                b->setPrevBlock(tail);
            }
            tail = b;
        }
    }
    ~SearchResultsFixture()
    {
        Block::deleteAllBlock(head);
        ProjectRegistry::remove(project);
    }
    wxInitializer wx;
    BenchFolder folder{"q7-bench-search-%%%%-%%%%"};
    std::shared_ptr<Project> project;
    Block* head = nullptr;
};

void BM_SearchViewOfEveryFourthTurn(benchmark::State& state)
{
    SearchResultsFixture fixture(static_cast<int>(state.range(0)));
    const auto target = fixture.folder.path / "search.docx";
    SearchFilterData data;
    data.searchTerm = L"shift";
    for (auto _ : state) {
        DocxSearchViewExporter exporter(data, fixture.head);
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
