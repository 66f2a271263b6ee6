// Saving and loading the project file of the large fixture project (200 texts of 50,000
// characters, 2,000 codes, 100,000 codings, 10,000 comments), each next to its floor:
// - save: building the tree from the model, printing it and writing it through the safe write
//   (CR LF line ends, temporary file, fsync, rename), against the floor: a bare tinyxml2 print
//   plus write of an equal-sized tree (the same file parsed back, printed with the library's
//   own printer into memory and written with one fwrite, no line-end conversion, no fsync);
// - load: reading, validating and taking over the file into a new project, against a bare
//   validating parse of the same bytes.
// The floor leaves out building the tree and the durability of the safe write on purpose; the
// step benchmarks below show what each of those costs.
#include "export/Q7ProjectXmlBuilder.h"

#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "files/FileUtils.h"
#include "import/Q7ProjectLoader.h"
#include "import/Q7SchemaResolver.h"
#include "import/XmlLoader.h"
#include "support/LargeProjectFixture.h"
#include "support/TranscriptProjectFile.h"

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
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <unistd.h>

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
        Q7ProjectXmlBuilder builder(LargeProjectFixture::get().project);
        builder.addProjectElements();
        printed = Q7ProjectXmlBuilder::printDocument(builder.getDocument());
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
    std::string printed;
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

/// The steps of a save, for finding where its time goes.
void BM_SaveStepBuildTree(benchmark::State& state)
{
    environment();
    const auto project = LargeProjectFixture::get().project;
    for (auto _ : state) {
        auto builder = std::make_unique<Q7ProjectXmlBuilder>(project);
        builder->addProjectElements();
        benchmark::DoNotOptimize(&builder->getDocument());
        state.PauseTiming();
        builder.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveStepBuildTree)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveStepFreeTree(benchmark::State& state)
{
    environment();
    const auto project = LargeProjectFixture::get().project;
    for (auto _ : state) {
        state.PauseTiming();
        auto builder = std::make_unique<Q7ProjectXmlBuilder>(project);
        builder->addProjectElements();
        benchmark::DoNotOptimize(&builder->getDocument());
        state.ResumeTiming();
        builder.reset();
    }
}
BENCHMARK(BM_SaveStepFreeTree)->Unit(benchmark::kMillisecond)->Iterations(5);

/// Takes every byte and keeps none: the printing alone, without a file.
class DiscardingBuffer : public std::streambuf {
protected:
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

void BM_SaveStepPrint(benchmark::State& state)
{
    environment();
    Q7ProjectXmlBuilder builder(LargeProjectFixture::get().project);
    builder.addProjectElements();
    const tinyxml2::XMLDocument& document = builder.getDocument();
    DiscardingBuffer buffer;
    std::ostream out(&buffer);
    for (auto _ : state) {
        Q7ProjectXmlBuilder::printDocument(document, out);
    }
}
BENCHMARK(BM_SaveStepPrint)->Unit(benchmark::kMillisecond)->Iterations(5);

/// The safe write of the printed text (LF line ends, as the printer gives it).
void BM_SaveStepSafeWrite(benchmark::State& state)
{
    Environment& env = environment();
    const auto target = env.folder / "safe.q7project";
    for (auto _ : state) {
        FileUtils::streamOperation(target, [&env](std::ostream& out) {
            out.write(env.printed.data(), static_cast<std::streamsize>(env.printed.size()));
            return static_cast<bool>(out);
        });
    }
}
BENCHMARK(BM_SaveStepSafeWrite)->Unit(benchmark::kMillisecond)->Iterations(5);

/// The floor of saving: a bare tinyxml2 print plus write of an equal-sized tree (the saved file
/// parsed back), with the library's printer into memory and one unsynced write.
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

/// Not a floor: the floor's file also synced to the disk, i.e. what the durability of the safe
/// write (fsync) adds on this machine.
void BM_SaveFloorPrintWriteAndSync(benchmark::State& state)
{
    Environment& env = environment();
    const std::string target = (env.folder / "floor-sync.q7project").string();
    for (auto _ : state) {
        tinyxml2::XMLPrinter printer(nullptr, false, 0);
        env.tree.Print(&printer);
        std::FILE* out = std::fopen(target.c_str(), "wb");
        std::fwrite(printer.CStr(), 1, static_cast<size_t>(printer.CStrSize() - 1), out);
        std::fflush(out);
        ::fsync(::fileno(out));
        std::fclose(out);
    }
}
BENCHMARK(BM_SaveFloorPrintWriteAndSync)->Unit(benchmark::kMillisecond)->Iterations(5);

/// Not a floor: the bare print plus write of a tree assembled node by node (a deep copy of the
/// parsed tree), whose names and values each sit in their own allocation as in any built tree,
/// while the parsed tree of the floor keeps them in one contiguous buffer.
void BM_SaveFloorPrintAndWriteOfACopiedTree(benchmark::State& state)
{
    Environment& env = environment();
    tinyxml2::XMLDocument copy;
    env.tree.DeepCopy(&copy);
    const std::string target = (env.folder / "floor-copy.q7project").string();
    for (auto _ : state) {
        tinyxml2::XMLPrinter printer(nullptr, false, 0);
        copy.Print(&printer);
        std::FILE* out = std::fopen(target.c_str(), "wb");
        std::fwrite(printer.CStr(), 1, static_cast<size_t>(printer.CStrSize() - 1), out);
        std::fclose(out);
    }
}
BENCHMARK(BM_SaveFloorPrintAndWriteOfACopiedTree)->Unit(benchmark::kMillisecond)->Iterations(5);

bool loadOnce(const boost::filesystem::path& file, std::shared_ptr<Project>& project)
{
    project = ProjectRegistry::create();
    Q7ProjectLoader loader(project);
    return loader.loadProject(file);
}

/// Each iteration loads `file` into a new project, removed again outside the timing.
void timeLoads(benchmark::State& state, const boost::filesystem::path& file)
{
    for (auto _ : state) {
        const std::shared_ptr<Project> project = ProjectRegistry::create();
        {
            Q7ProjectLoader loader(project);
            if (!loader.loadProject(file)) {
                state.SkipWithError("the project file did not load");
            }
        }
        state.PauseTiming();
        ProjectRegistry::remove(project);
        state.ResumeTiming();
    }
}

void BM_LoadProjectFile(benchmark::State& state)
{
    Environment& env = environment();
    std::shared_ptr<Project> warm;
    loadOnce(env.file, warm);  // warm-up
    ProjectRegistry::remove(warm);
    timeLoads(state, env.file);
}
BENCHMARK(BM_LoadProjectFile)->Unit(benchmark::kMillisecond)->Iterations(5);

/// The parse step of a load: the program's hardened, cleaning XML loader alone, set up as the
/// project reader sets it up (a compact tree, the keys checked aside).
void BM_LoadStepXmlLoaderImport(benchmark::State& state)
{
    Environment& env = environment();
    Q7SchemaResolver resolver;
    Q7SchemaResolver treeResolver(Q7SchemaResolver::Facets::TREE);
    for (auto _ : state) {
        XmlLoader loader(resolver);
        loader.setCompactTree(true);
        loader.setKeepIgnorableWhitespace(false);
        loader.setKeyCheckAsideFrom(Q7ProjectLoader::KEY_CHECK_ASIDE_BYTES);
        loader.setTreeResolver(&treeResolver);
        if (!loader.importFile(env.file, true)) {
            state.SkipWithError("the project file did not parse");
        }
    }
}
BENCHMARK(BM_LoadStepXmlLoaderImport)->Unit(benchmark::kMillisecond)->Iterations(5);

/// For comparison with the load: reading the file and a validating parse with the built-in grammar
/// into the XML library's full DOM, on one thread. The load reads a compact tree and checks the
/// keys aside, and takes less time than this parse alone.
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

/// The file of `transcriptProjectFile(turns, ...)`, written once, apart from the large project.
struct TranscriptEnvironment {
    explicit TranscriptEnvironment(int turns = 100000, bool withRanges = true)
        : TranscriptEnvironment(turns, withRanges ? TranscriptSpeakers::RANGES
                                                  : TranscriptSpeakers::MARKS_WITHOUT_RANGES)
    {
    }
    TranscriptEnvironment(int turns, TranscriptSpeakers speakers)
    {
        xercesc::XMLPlatformUtils::Initialize();
        folder = boost::filesystem::temp_directory_path() /
                 boost::filesystem::unique_path("q7-bench-%%%%-%%%%");
        boost::filesystem::create_directories(folder);
        file = folder / "transcript.q7project";
        const std::string bytes = transcriptProjectFile(turns, speakers);
        std::ofstream out(file.string(), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ~TranscriptEnvironment()
    {
        boost::system::error_code error;
        boost::filesystem::remove_all(folder, error);
    }

    wxInitializer wx;
    boost::filesystem::path folder;
    boost::filesystem::path file;
};

/// Opening the saved transcript of 100,000 speaker turns: each turn's mark is checked against
/// the speaker ranges.
void BM_LoadProjectFileOfATranscriptOf100kTurns(benchmark::State& state)
{
    static TranscriptEnvironment env;
    timeLoads(state, env.file);
}
BENCHMARK(BM_LoadProjectFileOfATranscriptOf100kTurns)->Unit(benchmark::kMillisecond)->Iterations(3);

/// Opening a saved transcript whose speaker marks lost their ranges: every mark is removed, in
/// one pass over the text; its time grows with the number of marks.
void BM_LoadProjectFileOfMarksWithoutRanges(benchmark::State& state)
{
    const TranscriptEnvironment env(static_cast<int>(state.range(0)), false);
    timeLoads(state, env.file);
}
BENCHMARK(BM_LoadProjectFileOfMarksWithoutRanges)
    ->Arg(40000)
    ->Arg(60000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

/// Opening a transcript whose speaker ranges another writer put off their marks: each range
/// paired with its mark in text order, its time growing with the number of turns. Argument 0:
/// ranges at their marks; 1: two characters late; 2: counted with CR LF line ends.
void BM_LoadTranscriptWithSpeakerRangesOffTheirMarks(benchmark::State& state)
{
    static constexpr TranscriptSpeakers kinds[] = {TranscriptSpeakers::RANGES,
                                                   TranscriptSpeakers::RANGES_TWO_LATE,
                                                   TranscriptSpeakers::RANGES_CR_LF};
    const TranscriptEnvironment env(static_cast<int>(state.range(1)),
                                    kinds[static_cast<std::size_t>(state.range(0))]);
    timeLoads(state, env.file);
}
BENCHMARK(BM_LoadTranscriptWithSpeakerRangesOffTheirMarks)
    ->ArgsProduct({{0, 1, 2}, {20000, 80000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
