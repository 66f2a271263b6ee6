// The readers against files of the shapes that once held them for minutes (see
// tests/support/HostileReaderInputs.h): a Word document whose styles are each referred to once
// must read in time linear in their number (the reported complexity is O(N)); files nested
// a hundred thousand levels deep, codings of length 2^31-1 and an archive entry that lies about
// its size are refused or fitted in milliseconds, whatever the depth or the length.
#include "data/ProjectRegistry.h"
#include "import/Q7ProjectLoader.h"
#include "import/RefiArchive.h"
#include "ooxml/DocxReader.h"
#include "support/HostileReaderInputs.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem/operations.hpp>
#include <wx/init.h>
#include <wx/log.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <fstream>
#include <stdexcept>
#include <string>

namespace {

struct HostileFolder {
    HostileFolder()
    {
        xercesc::XMLPlatformUtils::Initialize();
        // The refusals and fixes are logged as warnings: not part of the measurement.
        wxLog::EnableLogging(false);
        path = boost::filesystem::temp_directory_path() /
               boost::filesystem::unique_path("q7-bench-hostile-%%%%-%%%%");
        boost::filesystem::create_directories(path);
    }
    ~HostileFolder()
    {
        boost::system::error_code error;
        boost::filesystem::remove_all(path, error);
    }

    boost::filesystem::path write(const std::string& name, const std::string& bytes) const
    {
        const auto file = path / name;
        std::ofstream(file.string(), std::ios::binary) << bytes;
        return file;
    }

    wxInitializer wx;
    boost::filesystem::path path;
};

HostileFolder& hostileFolder()
{
    static HostileFolder folder;
    return folder;
}

void BM_DocxWithOneReferencePerStyle(benchmark::State& state)
{
    hostileFolder();
    const std::string package =
        HostileReaderInputs::docxWithManyStyles(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(DocxReader().parseDocxContent(package));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DocxWithOneReferencePerStyle)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_DocxNestingRunsIsRefused(benchmark::State& state)
{
    hostileFolder();
    const std::string package = HostileReaderInputs::docxNestingRuns(200000);
    for (auto _ : state) {
        try {
            DocxReader().parseDocxContent(package);
            state.SkipWithError("the nesting was read");
            return;
        } catch (const DocxReadError&) {
        }
    }
}
BENCHMARK(BM_DocxNestingRunsIsRefused)->Unit(benchmark::kMillisecond);

/// Loads the project file into a fresh project; `loads` says whether it should be read.
void loadProject(benchmark::State& state, const boost::filesystem::path& file, bool loads)
{
    for (auto _ : state) {
        auto project = ProjectRegistry::create();
        {
            Q7ProjectLoader loader(project);
            if (loader.loadProject(file) != loads) {
                state.SkipWithError("the project was not read as it should be");
            }
        }
        state.PauseTiming();
        ProjectRegistry::remove(project);
        state.ResumeTiming();
    }
}

void BM_ProjectNestedDeepIsRefused(benchmark::State& state)
{
    loadProject(
        state,
        hostileFolder().write("deep.q7project", HostileReaderInputs::projectNestedDeep(100000)),
        false);
}
BENCHMARK(BM_ProjectNestedDeepIsRefused)->Unit(benchmark::kMillisecond);

void BM_ProjectWithCodingsOfLength2To31(benchmark::State& state)
{
    loadProject(state,
                hostileFolder().write("huge.q7project", HostileReaderInputs::projectWithHugeRanges(
                                                            static_cast<int>(state.range(0)))),
                true);
}
BENCHMARK(BM_ProjectWithCodingsOfLength2To31)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_ArchiveEntryLyingAboutItsSizeIsRefused(benchmark::State& state)
{
    const auto file = hostileFolder().write(
        "lying.qdpx", HostileReaderInputs::archiveWithLyingEntry(std::size_t{1} << 30));
    for (auto _ : state) {
        try {
            const RefiArchive archive(file);
            state.SkipWithError("the archive was unpacked");
            return;
        } catch (const RefiArchiveError&) {
        }
    }
}
BENCHMARK(BM_ArchiveEntryLyingAboutItsSizeIsRefused)->Unit(benchmark::kMillisecond);

}  // namespace
