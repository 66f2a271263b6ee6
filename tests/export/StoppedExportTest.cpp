// A quit that stops an export while its worker runs: the exporters look at the stop in their
// loops and write nothing, neither the file nor a part of it, and an existing file stays as it
// was. Without the stop the same exports write their files.
#include "ScopedTmpDir.h"
#include "TranscriptSample.h"

#include "export/DocxTextExporter.h"
#include "export/SrtTextExporter.h"
#include "export/XhtmlWriter.h"
#include "files/FileUtils.h"
#include "settings/Inits.h"
#include "support/TempDir.h"
#include "utils/LongWork.h"
#include "utils/ScopedHook.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace fs = boost::filesystem;

namespace {

/// The quit comes at the first answer of the window, and the worker starts the export only
/// once the work is stopped: the export itself must find the stop.
class StopBeforeTheExport : public LongWork::Hooks {
public:
    void answer(LongWork& work) override { work.quit(); }
    void beforeAside(LongWork& work) override
    {
        while (!work.isStopped()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

std::string contentOf(const fs::path& file)
{
    std::ifstream in(file.string(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> filesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (fs::directory_iterator entry(folder), end; entry != end; ++entry) {
        names.push_back(entry->path().filename().string());
    }
    return names;
}

class StoppedExportTest : public ::testing::Test {
protected:
    StoppedExportTest()
    {
        static TempDir settings;
        Inits::setMainPrefs(wxString::FromUTF8(settings.path().string()) + "/");
        std::vector<std::wstring> paragraphs;
        std::vector<std::pair<int, long>> stamps;
        int position = 0;
        for (int i = 0; i < 200; ++i) {
            const std::wstring paragraph = L"so we talked about the night shifts " +
                                           std::wstring(1, TranscriptSample::TS) + L" again";
            stamps.emplace_back(position + static_cast<int>(paragraph.size()) - 7, 1000L * i);
            position += static_cast<int>(paragraph.size()) + 1;
            paragraphs.push_back(paragraph);
        }
        text = sample.text(L"Interview", paragraphs, stamps);
    }

    TranscriptSample sample;
    std::shared_ptr<Text> text;
    TempDir dir;
};

}  // namespace

TEST_F(StoppedExportTest, AStoppedExportLeavesNoFileAndAnOldFileAsItWas)
{
    struct Case {
        const char* name;
        std::function<void(const std::shared_ptr<Text>&, const fs::path&)> exportTo;
    };
    const Case cases[] = {
        {"subtitles", [](const std::shared_ptr<Text>& text,
                         const fs::path& path) { SrtTextExporter().doExport(text, path); }},
        {"the print page",
         [this](const std::shared_ptr<Text>& text, const fs::path& path) {
             const std::string page = XhtmlWriter(sample.project).write(text);
             ASSERT_TRUE(FileUtils::writeTextFile(page, path));
         }},
        {"a Word document", [](const std::shared_ptr<Text>& text,
                               const fs::path& path) { DocxTextExporter().doExport(text, path); }},
    };
    int index = 0;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const fs::path folder = dir / std::to_string(index++);
        fs::create_directories(folder);
        const fs::path fresh = folder / "fresh";
        const fs::path old = folder / "old";
        std::ofstream(old.string(), std::ios::binary) << "what was there";
        {
            const ScopedHook<std::unique_ptr<LongWork::Hooks>> stopping{
                &LongWork::setHooks, std::make_unique<StopBeforeTheExport>()};
            for (const fs::path& target : {fresh, old}) {
                LongWork work("Exporting", LongWork::OnQuit::STOP);
                EXPECT_THROW(work.runAside([&] { each.exportTo(text, target); }), WorkStopped);
            }
        }
        EXPECT_FALSE(fs::exists(fresh)) << "nothing written";
        EXPECT_EQ(contentOf(old), "what was there");
        EXPECT_EQ(filesIn(folder), std::vector<std::string>{"old"}) << "no part of a file left";
        // Not stopped, the same export writes its file.
        LongWork work("Exporting", LongWork::OnQuit::STOP);
        work.runAside([&] { each.exportTo(text, fresh); });
        EXPECT_GT(fs::file_size(fresh), 100u);
    }
}
