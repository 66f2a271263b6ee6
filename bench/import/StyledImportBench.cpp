// Importing styled transcripts: an RTF document of n paragraphs with two styled words each
// (bold and italic), read into a new text of a fresh project, and the project file of such a
// text loaded back. Both must grow linearly with n (the reported complexity is O(N)): each
// styling joins the document's style list beside its predecessor.
#include "commands/CommandRegistry.h"
#include "commands/InstallCommands.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "export/Q7ProjectXmlBuilder.h"
#include "import/Q7ProjectLoader.h"
#include "import/TextImporter.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem/operations.hpp>
#include <wx/init.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <string>

namespace {

// Members are built before the constructor body runs and destroyed after the destructor body, so
// wxWidgets is up before installCommands() and still up while the folder is deleted.
struct Environment {
    Environment()
    {
        xercesc::XMLPlatformUtils::Initialize();
        installCommands();
        // Each percent sign becomes a random hexadecimal digit, so runs going on at the same time
        // get folders of their own.
        folder = boost::filesystem::temp_directory_path() /
                 boost::filesystem::unique_path("q7-bench-styles-%%%%-%%%%");
        boost::filesystem::create_directories(folder);
    }
    ~Environment()
    {
        // Given an error code, remove_all reports a failure instead of throwing, which from a
        // destructor would end the program.
        boost::system::error_code error;
        boost::filesystem::remove_all(folder, error);
    }

    wxInitializer wx;
    boost::filesystem::path folder;
};

// The environment is built on the first call, so a run that selects neither benchmark makes no
// folder.
Environment& environment()
{
    static Environment env;
    return env;
}

// The closing brace of each inner group ends its bold or italic, so n paragraphs yield 2n separate
// stylings: 10000 paragraphs give 20000.
std::string styledRtf(int paragraphs)
{
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 ";
    for (int i = 0; i < paragraphs; ++i) {
        rtf += "Paragraph " + std::to_string(i) +
               " with {\\b bold} words and {\\i italic} ones too.\\par\n";
    }
    return rtf + "}";
}

// Returns null when the import fails, having removed the project itself; on success the caller
// must remove the project from the registry.
std::shared_ptr<Project> importInto(std::string& rtf)
{
    auto project = ProjectRegistry::create();
    CommandRegistry::createCommandStack(project);
    TextImporter importer(project, nullptr);
    if (!importer.importRTFString(L"Styled", rtf, L"", L"", {})) {
        ProjectRegistry::remove(project);
        return nullptr;
    }
    return project;
}

void BM_ImportStyledRtf(benchmark::State& state)
{
    environment();
    const std::string rtf = styledRtf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // importInto() takes its string by non-const reference, so each pass works on a copy and
        // rtf stays the same; the copying is part of the measured time.
        std::string content = rtf;
        const auto project = importInto(content);
        if (!project) {
            state.SkipWithError("the RTF was not imported");
            return;
        }
        state.PauseTiming();
        ProjectRegistry::remove(project);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ImportStyledRtf)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(160000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_LoadProjectWithStyledText(benchmark::State& state)
{
    Environment& env = environment();
    std::string rtf = styledRtf(static_cast<int>(state.range(0)));
    const auto source = importInto(rtf);
    if (!source) {
        state.SkipWithError("the RTF was not imported");
        return;
    }
    // The number of paragraphs in the name, as in styled-10000.q7project, keeps the files of
    // different sizes apart.
    const auto file = env.folder / ("styled-" + std::to_string(state.range(0)) + ".q7project");
    Q7ProjectXmlBuilder::writeProjectFile(source, file);
    // The source project is needed only to write the file, so it leaves the registry before the
    // timing starts.
    ProjectRegistry::remove(source);
    for (auto _ : state) {
        auto project = ProjectRegistry::create();
        Q7ProjectLoader loader(project);
        if (!loader.loadProject(file)) {
            state.SkipWithError("the project was not loaded");
            return;
        }
        state.PauseTiming();
        ProjectRegistry::remove(project);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadProjectWithStyledText)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(160000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
