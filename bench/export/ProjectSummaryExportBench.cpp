// The Word documents of the project on the large fixture project (200 texts of 50,000
// characters, 2,000 codes in a tree, 100,000 codings, 10,000 comments): the code system with
// every coded passage, and the case summaries with a memo on every text and on every comment.
// Each writes its document into a private folder, with the fsync of the safe replace.
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/Text.h"
#include "export/DocxCaseSummariesExporter.h"
#include "export/DocxCodesystemExporter.h"
#include "support/LargeProjectFixture.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem/operations.hpp>
#include <wx/init.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct SummaryFolder {
    SummaryFolder()
    {
        path = boost::filesystem::temp_directory_path() /
               boost::filesystem::unique_path("q7-bench-summary-%%%%-%%%%");
        boost::filesystem::create_directories(path);
    }
    ~SummaryFolder()
    {
        boost::system::error_code error;
        boost::filesystem::remove_all(path, error);
    }
    wxInitializer wx;
    boost::filesystem::path path;
};

SummaryFolder& summaryFolder()
{
    static SummaryFolder folder;
    return folder;
}

/// Memos on every text and comment of the fixture for the time of one benchmark; taken off
/// again so that the other benchmarks of the program see the fixture as it was.
class FixtureMemos {
public:
    explicit FixtureMemos(const std::shared_ptr<Project>& project)
    {
        for (const auto& text : DocumentRegistry::getAllTexts(project)) {
            add(text, L"What the case is about: " + text->getName());
            for (const auto& comment :
                 PassageRegistry::getComments(text, TypeFilter<Passage>())) {
                add(comment, L"A note on the passage, with a few words more.");
            }
        }
    }
    ~FixtureMemos()
    {
        for (const auto& [owner, memo] : m_added) {
            owner->removeMemo(memo);
        }
    }
    std::size_t size() const { return m_added.size(); }

private:
    void add(const std::shared_ptr<Memoable>& owner, const std::wstring& text)
    {
        const auto memo =
            std::make_shared<Memo>(owner, std::vector<std::wstring>{text, L"Second paragraph."});
        owner->addMemo(memo);
        m_added.emplace_back(owner, memo);
    }

    std::vector<std::pair<std::shared_ptr<Memoable>, std::shared_ptr<Memo>>> m_added;
};

void BM_CodeSystemOfTheLargeProject(benchmark::State& state)
{
    const auto target = summaryFolder().path / "codes.docx";
    const LargeProjectFixture& fixture = LargeProjectFixture::getWithCodeTree();
    for (auto _ : state) {
        DocxCodesystemExporter(fixture.project->getRootCode()).doExport(target);
    }
    state.counters["bytes"] = static_cast<double>(boost::filesystem::file_size(target));
}
BENCHMARK(BM_CodeSystemOfTheLargeProject)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CaseSummariesOfTheLargeProject(benchmark::State& state)
{
    const auto target = summaryFolder().path / "cases.docx";
    const LargeProjectFixture& fixture = LargeProjectFixture::getWithCodeTree();
    const FixtureMemos memos(fixture.project);
    for (auto _ : state) {
        DocxCaseSummariesExporter(fixture.project).doExport(target);
    }
    state.counters["memos"] = static_cast<double>(memos.size());
    state.counters["bytes"] = static_cast<double>(boost::filesystem::file_size(target));
}
BENCHMARK(BM_CaseSummariesOfTheLargeProject)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
