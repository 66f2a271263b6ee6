// Reading a REFI-QDA project document whose one long transcript carries n coded selections: the
// speakers' labels become speaker marks and every selection a coding on the same characters. It
// must grow linearly with n (the reported complexity is O(N)), whatever the number of labels.
#include "commands/CommandRegistry.h"
#include "commands/InstallCommands.h"
#include "data/DocumentRegistry.h"
#include "data/PassageRegistry.h"
#include "data/ProjectRegistry.h"
#include "import/RefiProjectLoader.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/operations.hpp>
#include <wx/init.h>
#include <wx/log.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstdio>
#include <string>
#include <utility>

namespace {

struct RefiEnvironment {
    RefiEnvironment()
    {
        installCommands();
        xercesc::XMLPlatformUtils::Initialize();
        wxLog::EnableLogging(false);
        folder = boost::filesystem::temp_directory_path() /
                 boost::filesystem::unique_path("q7-bench-refi-%%%%-%%%%");
        boost::filesystem::create_directories(folder);
    }
    ~RefiEnvironment()
    {
        boost::system::error_code error;
        boost::filesystem::remove_all(folder, error);
    }
    RefiEnvironment(const RefiEnvironment&) = delete;
    RefiEnvironment& operator=(const RefiEnvironment&) = delete;

    wxInitializer wx;
    boost::filesystem::path folder;
};

RefiEnvironment& refiEnvironment()
{
    static RefiEnvironment env;
    return env;
}

std::string guid(long kind, long n)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "00000000-0000-4%03ld-8000-%012ld", kind, n);
    return buffer;
}

/// A project document of one code and one source embedding its plain text: one speaker line
/// ("I: ..." and "B: ..." in turn) per two selections, each selection coding a word of it.
boost::filesystem::path writeProject(long selections)
{
    const long lines = selections / 2 + 1;
    std::string content;
    std::string body;
    body.reserve(static_cast<std::size_t>(selections) * 220);
    const std::string code = guid(1, 0);
    long made = 0;
    for (long line = 0; line < lines; ++line) {
        const long start = static_cast<long>(content.size());
        content += line % 2 == 0 ? "I: Und dann kam er. " : "B: Ja, gut war es. ";
        content += std::to_string(line) + "\n";
        // The two words after the label: "Und", "dann" (or "Ja,", "gut").
        for (const auto& [from, to] : {std::pair{3L, 6L}, std::pair{7L, 10L}}) {
            if (made == selections) {
                break;
            }
            const long n = made++;
            body += "<PlainTextSelection guid=\"" + guid(2, n) + "\" startPosition=\"" +
                    std::to_string(start + from) + "\" endPosition=\"" +
                    std::to_string(start + to) + "\"><Coding guid=\"" + guid(3, n) +
                    "\"><CodeRef targetGUID=\"" + code + "\"/></Coding></PlainTextSelection>\n";
        }
    }
    const auto file =
        refiEnvironment().folder / ("selections-" + std::to_string(selections) + ".qde");
    boost::filesystem::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Project xmlns=\"urn:QDA-XML:project:1.0\" name=\"bench\" origin=\"bench\">\n"
           "<CodeBook><Codes><Code guid=\""
        << code
        << "\" name=\"C\" isCodable=\"true\"/></Codes></CodeBook>\n"
           "<Sources><TextSource guid=\""
        << guid(4, 0) << "\" name=\"Interview\"><PlainTextContent>" << content
        << "</PlainTextContent>\n"
        << body << "</TextSource></Sources>\n</Project>\n";
    return file;
}

void BM_RefiSourceWithManySelections(benchmark::State& state)
{
    const auto file = writeProject(state.range(0));
    for (auto _ : state) {
        std::shared_ptr<Project> project;
        {
            RefiProjectLoader loader;
            project = loader.getProject();
            if (!loader.loadProject(file)) {
                state.SkipWithError("the file was not read");
                return;
            }
        }
        state.PauseTiming();
        std::size_t codings = 0;
        for (const auto& text : DocumentRegistry::getAllTexts(project)) {
            codings += PassageRegistry::getCodings(text).size();
        }
        ProjectRegistry::remove(project);
        if (codings != static_cast<std::size_t>(state.range(0))) {
            state.SkipWithError("not every selection became a coding");
            return;
        }
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RefiSourceWithManySelections)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
