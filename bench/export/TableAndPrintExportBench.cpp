// The table workbook and the print page:
// - the workbook of a transcript of 25,000 and 100,000 turns with a coding on every fourth;
// - the workbook of all codes over all texts of the large project (200 texts of 50,000
//   characters, 2,000 codes, 100,000 codings): calculating the table, its number sheet and its
//   passage sheet with the text of every coding, written into a private folder and moved over
//   the target;
// - the print page of the long transcript (1,000,000 characters, 10,000 codings of 200 codes,
//   1,000 comments with memos, speakers and timestamps), rendered and written through the safe
//   write as the main window does.
#include "data/Code.h"
#include "data/Coding.h"
#include "data/DocumentRegistry.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "export/XhtmlWriter.h"
#include "export/excel/ExcelExporter.h"
#include "files/FileUtils.h"
#include "support/LargeProjectFixture.h"
#include "support/LongTranscriptFixture.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem/operations.hpp>
#include <wx/init.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Folder {
    Folder()
    {
        path = boost::filesystem::temp_directory_path() /
               boost::filesystem::unique_path("q7-bench-table-%%%%-%%%%");
        boost::filesystem::create_directories(path);
    }
    ~Folder()
    {
        boost::system::error_code error;
        boost::filesystem::remove_all(path, error);
    }
    wxInitializer wx;
    boost::filesystem::path path;
};

Folder& folder()
{
    static Folder made;
    return made;
}

/// The long transcript with its codes in the project's code tree, as a loaded project holds
/// them, so that the page's code system and colours cover every code.
LongTranscriptFixture& transcriptWithCodeTree()
{
    static LongTranscriptFixture& fixture = []() -> LongTranscriptFixture& {
        LongTranscriptFixture& built = LongTranscriptFixture::get();
        hangCodesIntoTree(built.project, built.codes);
        return built;
    }();
    return fixture;
}

/// The workbook of all codes over all texts of `project`, once per iteration, into `name`.
void writeWorkbooks(benchmark::State& state, const std::shared_ptr<Project>& project,
                    const char* name)
{
    const std::string target = (folder().path / name).string();
    for (auto _ : state) {
        ExcelExporter exporter(project, nullptr);
        exporter.doExport(target, ExcelExportType::ALL_CODES_ALL_TEXTS);
        if (!exporter.getErrors().empty()) {
            state.SkipWithError(exporter.getErrors().begin()->c_str());
            return;
        }
    }
    state.counters["bytes"] = static_cast<double>(boost::filesystem::file_size(target));
}

void BM_WorkbookOfAllCodesOverAllTexts(benchmark::State& state)
{
    writeWorkbooks(state, LargeProjectFixture::getWithCodeTree().project, "all.xlsx");
}
BENCHMARK(BM_WorkbookOfAllCodesOverAllTexts)->Unit(benchmark::kMillisecond)->Iterations(3);

/// A transcript of `turns` turns with a coding of one code on every fourth turn, in a project of
/// its own: the workbook names each coding's paragraphs.
struct CodedTurns {
    explicit CodedTurns(int turns)
    {
        project = ProjectRegistry::create();
        const std::shared_ptr<Code> code = Code::create(L"Topic", project);
        hangCodesIntoTree(project, {code});
        const std::wstring turn = L"so we talked about the shift plan and the night turns";
        const auto text = DocumentRegistry::createText(
            L"Interview", std::vector<std::wstring>(static_cast<std::size_t>(turns), turn),
            project);
        DocumentRegistry::insert(text, -1, project, false);
        const int step = static_cast<int>(turn.size()) + 1;
        std::vector<std::shared_ptr<Coding>> codings;
        for (int i = 0; i < turns; i += 4) {
            codings.push_back(std::make_shared<Coding>(
                text, Range(i * step, static_cast<int>(turn.size())), code));
        }
        PassageRegistry::bulkInsert(codings);
    }
    ~CodedTurns() { ProjectRegistry::remove(project); }
    CodedTurns(const CodedTurns&) = delete;
    CodedTurns& operator=(const CodedTurns&) = delete;

    std::shared_ptr<Project> project;
};

/// The workbook of 25,000 and 100,000 turns coded on every fourth: 100,000 cost about four
/// times 25,000.
void BM_WorkbookOfEveryFourthTurnCoded(benchmark::State& state)
{
    const CodedTurns fixture(static_cast<int>(state.range(0)));
    writeWorkbooks(state, fixture.project, "turns.xlsx");
}
BENCHMARK(BM_WorkbookOfEveryFourthTurnCoded)
    ->Arg(25000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_PrintPageOfTheLongTranscript(benchmark::State& state)
{
    const auto& fixture = transcriptWithCodeTree();
    const boost::filesystem::path target = folder().path / "page.html";
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string page = XhtmlWriter(fixture.project).write(fixture.text);
        size = page.size();
        const bool written = FileUtils::streamOperation(target, [&page](std::ostream& out) {
            out.write(page.data(), static_cast<std::streamsize>(page.size()));
            return static_cast<bool>(out);
        });
        if (!written) {
            state.SkipWithError("the page was not written");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_PrintPageOfTheLongTranscript)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
