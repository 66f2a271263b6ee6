// Importing a plain text transcript: a .txt file of n speaker lines ("I: ..." and "B: ..." in
// turn, about 20 bytes each, so one million lines make 20 MB), read, decoded and made into a
// new text of a fresh project with its speakers detected. It must grow linearly with n (the
// reported complexity is O(N)).
#include "commands/CommandRegistry.h"
#include "commands/InstallCommands.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "import/MemoryBudget.h"
#include "import/TextImporter.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/operations.hpp>
#include <wx/init.h>

#include <limits>
#include <string>

namespace {

struct TextEnvironment {
    TextEnvironment()
    {
        installCommands();
        folder = boost::filesystem::temp_directory_path() /
                 boost::filesystem::unique_path("q7-bench-txt-%%%%-%%%%");
        boost::filesystem::create_directories(folder);
    }
    ~TextEnvironment()
    {
        boost::system::error_code error;
        boost::filesystem::remove_all(folder, error);
    }
    TextEnvironment(const TextEnvironment&) = delete;
    TextEnvironment& operator=(const TextEnvironment&) = delete;

    wxInitializer wx;
    boost::filesystem::path folder;
};

TextEnvironment& textEnvironment()
{
    static TextEnvironment env;
    return env;
}

boost::filesystem::path writeTranscript(long lines)
{
    const auto file = textEnvironment().folder / ("transcript-" + std::to_string(lines) + ".txt");
    boost::filesystem::ofstream out(file, std::ios::binary | std::ios::trunc);
    std::string line;
    for (long i = 0; i < lines; ++i) {
        line = i % 2 == 0 ? "I: Und dann? " : "B: Ja, gut. ";
        line += std::to_string(i % 10000000);
        line.resize(20, '.');
        line += '\n';
        out << line;
    }
    return file;
}

void BM_ImportTxtTranscript(benchmark::State& state)
{
    const auto file = writeTranscript(state.range(0));
    const auto bytes = boost::filesystem::file_size(file);
    for (auto _ : state) {
        auto project = ProjectRegistry::create();
        CommandRegistry::createCommandStack(project);
        {
            // The import's own work, whatever the window could hold: a million speaker turns
            // cost more than one file may bring in to be opened.
            MemoryBudget unbounded(std::numeric_limits<std::uint64_t>::max());
            TextImporter importer(project, nullptr);
            if (!importer.importRead(file, TextImporter::read(file, &unbounded)) ||
                !importer.getTextToAutoLoad() ||
                importer.getTextToAutoLoad()->getParaStartsRef().size() !=
                    static_cast<std::size_t>(state.range(0))) {
                state.SkipWithError("the text was not imported whole");
                return;
            }
        }
        state.PauseTiming();
        ProjectRegistry::remove(project);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ImportTxtTranscript)
    ->Arg(250000)
    ->Arg(500000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
