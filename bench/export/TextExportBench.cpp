// The text exports: one transcript of 1,000,000 characters as a Word document (the long
// transcript of the editor benchmarks: speakers, timestamps, bold and italic runs, astral
// characters); all 200 texts of the large project (50,000 characters each) as the archive of
// Word documents and as the archive of subtitles; the subtitles of a three-hour transcript with
// word times (1,080 paragraphs of 25 words, a timestamp every 10 seconds, two speakers); the
// subtitles of the dense transcript of 25,000 and 100,000 turns (a timestamp on every turn), as
// one file and as the archive of all texts, where 100,000 turns cost about four times 25,000.
// Each writes its file into a private folder, with the fsync of the safe replace.
#include "commands/CommandRegistry.h"
#include "commands/SpeakerDetection.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "export/DocxTextExporter.h"
#include "export/Exporters.h"
#include "export/SrtCueBuilder.h"
#include "export/SrtTextExporter.h"
#include "support/DenseTranscriptFixture.h"
#include "support/LargeProjectFixture.h"
#include "support/LongTranscriptFixture.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem/operations.hpp>
#include <wx/init.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct TextExportFolder {
    TextExportFolder()
    {
        path = boost::filesystem::temp_directory_path() /
               boost::filesystem::unique_path("q7-bench-text-%%%%-%%%%");
        boost::filesystem::create_directories(path);
    }
    ~TextExportFolder()
    {
        boost::system::error_code error;
        boost::filesystem::remove_all(path, error);
    }
    wxInitializer wx;
    boost::filesystem::path path;
};

TextExportFolder& textExportFolder()
{
    static TextExportFolder folder;
    return folder;
}

/// Three hours of talk: two speakers taking turns, 25 words per paragraph, a timestamp
/// opening every paragraph ten seconds after the one before.
std::shared_ptr<Text> threeHourTranscript()
{
    static const std::shared_ptr<Text> text = [] {
        const auto project = ProjectRegistry::create();
        CommandRegistry::createCommandStack(project);
        const wchar_t TS = 62581;
        const std::vector<std::wstring> vocabulary = {L"well", L"we",      L"went",    L"to",
                                                      L"the",  L"village", L"school,", L"and",
                                                      L"then", L"über",    L"hill."};
        std::wstring content;
        std::vector<int> starts;
        std::vector<int> stamps;
        for (int p = 0; p < 1080; ++p) {
            if (p > 0) {
                content += static_cast<wchar_t>(0x2029);
            }
            starts.push_back(static_cast<int>(content.size()));
            content += p % 2 == 0 ? L"Anna: " : L"Ben: ";
            stamps.push_back(static_cast<int>(content.size()));
            content += TS;
            for (int w = 0; w < 25; ++w) {
                content += (w == 0 ? L"" : L" ") + vocabulary[(p * 7 + w) % vocabulary.size()];
            }
        }
        auto made = DocumentRegistry::createText(L"Three hours", content, starts, project);
        DocumentRegistry::insert(made, -1, project, false);
        std::vector<TimestampEntry> entries;
        for (std::size_t i = 0; i < stamps.size(); ++i) {
            entries.push_back({stamps[i], Timestamp(static_cast<long>(i) * 10000)});
        }
        made->bulkInsertTimestamps(entries);
        SpeakerDetection::detectAndInsertPersons(made, 10, nullptr);
        return made;
    }();
    return text;
}

void BM_DocxOfOneMillionCharacters(benchmark::State& state)
{
    const auto target = textExportFolder().path / "long.docx";
    const auto text = LongTranscriptFixture::get().text;
    DocxTextExporter exporter;
    exporter.setWithParaNumbers(true);
    for (auto _ : state) {
        exporter.doExport(text, target);
    }
    state.counters["bytes"] = static_cast<double>(boost::filesystem::file_size(target));
}
BENCHMARK(BM_DocxOfOneMillionCharacters)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AllTextsAsDocx(benchmark::State& state)
{
    const auto target = textExportFolder().path / "all-docx.zip";
    const AllTextsExporter exporter(std::make_shared<DocxTextExporter>(),
                                    LargeProjectFixture::get().project);
    for (auto _ : state) {
        AllTextsExporter(exporter).doExport(target);
    }
}
BENCHMARK(BM_AllTextsAsDocx)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AllTextsAsSrt(benchmark::State& state)
{
    const auto target = textExportFolder().path / "all-srt.zip";
    const AllTextsExporter exporter(std::make_shared<SrtTextExporter>(),
                                    LargeProjectFixture::get().project);
    for (auto _ : state) {
        AllTextsExporter(exporter).doExport(target);
    }
}
BENCHMARK(BM_AllTextsAsSrt)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SrtOfThreeHours(benchmark::State& state)
{
    const auto target = textExportFolder().path / "three-hours.srt";
    const auto text = threeHourTranscript();
    SrtTextExporter exporter;
    for (auto _ : state) {
        exporter.doExport(text, target);
    }
    state.counters["cues"] =
        static_cast<double>(SrtCueBuilder(exporter.getOptions()).build(text).size());
}
BENCHMARK(BM_SrtOfThreeHours)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SrtOfADenseTranscript(benchmark::State& state)
{
    const auto target = textExportFolder().path / "dense.srt";
    const auto& fixture = DenseTranscriptFixture::get(static_cast<int>(state.range(0)));
    SrtTextExporter exporter;
    for (auto _ : state) {
        exporter.doExport(fixture.text, target);
    }
    state.counters["timestamps"] = static_cast<double>(fixture.text->getTimestampsRef().size());
}
BENCHMARK(BM_SrtOfADenseTranscript)
    ->Arg(25000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_AllTextsAsSrtOfADenseTranscript(benchmark::State& state)
{
    const auto target = textExportFolder().path / "dense-srt.zip";
    const AllTextsExporter exporter(
        std::make_shared<SrtTextExporter>(),
        DenseTranscriptFixture::get(static_cast<int>(state.range(0))).project);
    for (auto _ : state) {
        AllTextsExporter(exporter).doExport(target);
    }
}
BENCHMARK(BM_AllTextsAsSrtOfADenseTranscript)
    ->Arg(25000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
