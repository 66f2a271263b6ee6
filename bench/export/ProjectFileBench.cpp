// Saving and loading the project file of the large fixture project (200 texts of 50,000
// characters, 2,000 codes, 100,000 codings, 10,000 comments), each next to its floor:
// - save: building the tree from the model, printing it and writing it through the safe write,
//   against printing an equal tree with the plain library printer and writing it unsafely;
// - load: reading, validating and taking over the file into a new project, against a bare
//   validating parse of the same bytes.
#include "export/Q7ProjectXmlBuilder.h"

#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "files/FileUtils.h"
#include "import/Q7ProjectLoader.h"
#include "import/Q7SchemaResolver.h"
#include "import/XmlLoader.h"
#include "support/LargeProjectFixture.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem/operations.hpp>
#include <tinyxml2.h>
#include <wx/init.h>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct Environment {
    Environment()
    {
        xercesc::XMLPlatformUtils::Initialize();
        folder = boost::filesystem::temp_directory_path() /
                 boost::filesystem::unique_path("q7-bench-%%%%-%%%%");
        boost::filesystem::create_directories(folder);
        file = folder / "large.q7project";
        Q7ProjectXmlBuilder::writeProjectFile(LargeProjectFixture::get().project, file);
        std::ifstream in(file.string(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        tree.Parse(bytes.data(), bytes.size());
    }
    ~Environment()
    {
        boost::system::error_code error;
        boost::filesystem::remove_all(folder, error);
    }

    wxInitializer wx;
    boost::filesystem::path folder;
    boost::filesystem::path file;
    std::string bytes;
    tinyxml2::XMLDocument tree;
};

Environment& environment()
{
    static Environment env;
    return env;
}

void BM_SaveProjectFile(benchmark::State& state)
{
    Environment& env = environment();
    const auto project = LargeProjectFixture::get().project;
    const auto target = env.folder / "save.q7project";
    Q7ProjectXmlBuilder::writeProjectFile(project, target);  // warm-up
    for (auto _ : state) {
        benchmark::DoNotOptimize(Q7ProjectXmlBuilder::writeProjectFile(project, target));
    }
    state.counters["MB"] = static_cast<double>(env.bytes.size()) / 1e6;
}
BENCHMARK(BM_SaveProjectFile)->Unit(benchmark::kMillisecond)->Iterations(5);

/// The three steps of a save, for finding where its time goes.
void BM_SaveStepBuildTree(benchmark::State& state)
{
    environment();
    const auto project = LargeProjectFixture::get().project;
    for (auto _ : state) {
        Q7ProjectXmlBuilder builder(project);
        builder.addProjectElements();
        benchmark::DoNotOptimize(&builder.getDocument());
    }
}
BENCHMARK(BM_SaveStepBuildTree)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveStepPrint(benchmark::State& state)
{
    environment();
    Q7ProjectXmlBuilder builder(LargeProjectFixture::get().project);
    builder.addProjectElements();
    const tinyxml2::XMLDocument& document = builder.getDocument();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Q7ProjectXmlBuilder::printDocument(document));
    }
}
BENCHMARK(BM_SaveStepPrint)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveStepSafeWrite(benchmark::State& state)
{
    Environment& env = environment();
    const auto target = env.folder / "safe.q7project";
    for (auto _ : state) {
        FileUtils::streamOperation(target, [&env](std::ostream& out) {
            out.write(env.bytes.data(), static_cast<std::streamsize>(env.bytes.size()));
            return static_cast<bool>(out);
        });
    }
}
BENCHMARK(BM_SaveStepSafeWrite)->Unit(benchmark::kMillisecond)->Iterations(5);

/// The floor of saving: the plain printer over a tree of the same file, written unsafely.
void BM_SaveFloorPrintAndWrite(benchmark::State& state)
{
    Environment& env = environment();
    const std::string target = (env.folder / "floor.q7project").string();
    for (auto _ : state) {
        tinyxml2::XMLPrinter printer(nullptr, false, 0);
        env.tree.Print(&printer);
        std::FILE* out = std::fopen(target.c_str(), "wb");
        std::fwrite(printer.CStr(), 1, static_cast<size_t>(printer.CStrSize() - 1), out);
        std::fclose(out);
    }
}
BENCHMARK(BM_SaveFloorPrintAndWrite)->Unit(benchmark::kMillisecond)->Iterations(5);

bool loadOnce(const boost::filesystem::path& file, std::shared_ptr<Project>& project)
{
    project = ProjectRegistry::create();
    Q7ProjectLoader loader(project);
    return loader.loadProject(file);
}

void BM_LoadProjectFile(benchmark::State& state)
{
    Environment& env = environment();
    std::shared_ptr<Project> warm;
    loadOnce(env.file, warm);  // warm-up
    ProjectRegistry::remove(warm);
    for (auto _ : state) {
        const std::shared_ptr<Project> project = ProjectRegistry::create();
        {
            Q7ProjectLoader loader(project);
            if (!loader.loadProject(env.file)) {
                state.SkipWithError("the project file did not load");
            }
        }
        state.PauseTiming();
        ProjectRegistry::remove(project);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadProjectFile)->Unit(benchmark::kMillisecond)->Iterations(5);

/// The parse step of a load: the program's hardened, cleaning XML loader alone.
void BM_LoadStepXmlLoaderImport(benchmark::State& state)
{
    Environment& env = environment();
    Q7SchemaResolver resolver;
    for (auto _ : state) {
        XmlLoader loader(resolver);
        if (!loader.importFile(env.file, true)) {
            state.SkipWithError("the project file did not parse");
        }
    }
}
BENCHMARK(BM_LoadStepXmlLoaderImport)->Unit(benchmark::kMillisecond)->Iterations(5);

/// The floor of loading: reading the file and a validating parse with the built-in grammar.
void BM_LoadFloorValidatingParse(benchmark::State& state)
{
    Environment& env = environment();
    Q7SchemaResolver resolver;
    for (auto _ : state) {
        std::ifstream in(env.file.string(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        xercesc::XercesDOMParser parser;
        parser.setValidationScheme(xercesc::XercesDOMParser::Val_Always);
        parser.setDoNamespaces(true);
        parser.setDoSchema(true);
        parser.setValidationSchemaFullChecking(true);
        parser.setXMLEntityResolver(&resolver);
        const xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()),
                                                bytes.size(), "bench", false);
        parser.parse(source);
        if (parser.getErrorCount() != 0) {
            state.SkipWithError("the project file is not valid");
        }
        benchmark::DoNotOptimize(parser.getDocument());
    }
}
BENCHMARK(BM_LoadFloorValidatingParse)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
