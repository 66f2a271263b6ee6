// The selective view's Word export with 5,000 coded passages, each shown with the memo of the
// comment over it, in the groups the view's editor forms: 50 texts of 100 coded sentences.
// Writes the document into a private folder, with the fsync of the safe replace.
#include "ViewBenchFixture.h"

#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "export/views/DocxSelectionViewExporter.h"
#include "gui/editor/Block.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem/operations.hpp>
#include <wx/init.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Measures the Word export of a prepared selection view. The fixture fills a project with texts,
// codings, comments and memos and, in the same pass, links each passage with its memo into the
// block chain. The benchmark hands that chain's head and the code to the exporter, so the fixture
// has to outlive the timed loop.
constexpr int TEXTS = 50;
constexpr int PASSAGES_PER_TEXT = 100;

struct SelectionFixture : ViewBenchFixture {
    SelectionFixture() : ViewBenchFixture("q7-bench-selection-%%%%-%%%%")
    {
        CodeRegistry::create(project->getRootCode(), L"Topic", -1, false);
        // The code is fetched as the most recent one, so no other code may be created between
        // these two calls.
        code = CodeRegistry::getRecent();
        const std::wstring sentence = L"The speaker talks about the topic at some length here.";
        for (int t = 0; t < TEXTS; ++t) {
            const auto text = DocumentRegistry::createText(
                L"Interview " + std::to_wstring(t + 1),
                std::vector<std::wstring>(PASSAGES_PER_TEXT, sentence), project);
            DocumentRegistry::insert(text, -1, project, false);
            // One more than the sentence for the paragraph separator: 54 characters give a step of
            // 55, so passage 2 starts at 110.
            const int step = static_cast<int>(sentence.size()) + 1;
            for (int p = 0; p < PASSAGES_PER_TEXT; ++p) {
                const Range range(p * step, static_cast<int>(sentence.size()));
                PassageRegistry::insert(std::make_shared<Coding>(text, range, code), false);
                // Skips "The " and covers the 7 letters of "speaker", so the comment lies inside
                // the coding; a new sentence must keep at least 11 characters.
                const auto comment = PassageRegistry::create(text, Range(range.getStart() + 4, 7));
                const auto memo = DocumentRegistry::createMemo(
                    comment, {L"What this passage shows, in a sentence or two."});
                DocumentRegistry::insert(memo, -1, project, false);
                comment->addMemo(memo);
                PassageRegistry::insert(comment, false);
                // One group per passage, 5,000 in all: first the coded sentence, then the memo
                // over its whole length.
                chain.group({{text, range.getStart(), range.getLength()},
                             {memo, 0, memo->getContentLength()}});
            }
        }
    }
    std::shared_ptr<Code> code;
};

void BM_SelectionViewOfFiveThousandPassages(benchmark::State& state)
{
    // Static, so the setup runs once and outside the timed loop.
    static SelectionFixture fixture;
    const auto target = fixture.folder / "selection.docx";
    SelectionViewData a({fixture.code}, CodeFilterOperator::OR, {}, {}, {}, fixture.chain.head(),
                        {}, false);
    std::size_t paragraphs = 0;
    for (auto _ : state) {
        DocxSelectionViewExporter exporter(SelectionViewExportData(a, SelectionViewData()));
        exporter.doExport(target);
        // Copied out because the exporter ends with each iteration.
        paragraphs = exporter.getBuilder().getParagraphs().size();
    }
    state.counters["paragraphs"] = static_cast<double>(paragraphs);
    state.counters["bytes"] = static_cast<double>(boost::filesystem::file_size(target));
}
BENCHMARK(BM_SelectionViewOfFiveThousandPassages)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
