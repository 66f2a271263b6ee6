// Built with ThreadSanitizer: the Word exports of the project (code system, case summaries,
// group comments, AI documentation) tokenize the documents of a snapshot on a worker, as the
// main window runs them, while the main thread types, codes and adds texts in the active
// project. State the tokenizer or the exporters share with the editing shows up as a race.
#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "commands/PassageCommand.h"
#include "commands/ProjectSnapshotCommand.h"
#include "data/CodeRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "export/DocxAIDocumentationExporter.h"
#include "export/DocxCaseSummariesExporter.h"
#include "export/DocxCodesystemExporter.h"
#include "export/RichProject.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

/// The document body of each project export of the project, in one text.
std::string exportAll(const std::shared_ptr<Project>& project, const TempDir& dir)
{
    std::string bodies;
    const auto run = [&](DocxExporterBase&& exporter, const char* name) {
        exporter.doExport(dir / name);
        DocxBuilder builder = exporter.getBuilder();
        builder.buildDocumentXml();
        bodies += builder.getBody();
    };
    run(DocxCodesystemExporter(project->getRootCode()), "codes.docx");
    run(DocxCaseSummariesExporter(project), "cases.docx");
    run(DocxGroupCommentsExporter(project), "groups.docx");
    run(DocxAIDocumentationExporter(project), "ai.docx");
    return bodies;
}

}  // namespace

TEST(SnapshotExportThreadingTest, ExportsTokenizeSnapshotWhileMainThreadEdits)
{
    const TempDir dir;
    const std::shared_ptr<Project> active = RichProject::build();
    Project::setActiveProject(active);
    CommandRegistry::createCommandStack(active);
    const auto interview = DocumentRegistry::getAllTexts(active).front();
    const auto code = CodeRegistry::getRecent();
    const auto snapshotCommand = ProjectSnapshotCommand::create(active);
    snapshotCommand->fire();
    const std::shared_ptr<Project> snapshot = snapshotCommand->getSnapShotProject();
    ASSERT_TRUE(snapshot);
    const std::string expected = exportAll(snapshot, dir);
    ASSERT_NE(expected.find("Hallo"), std::string::npos);

    constexpr int exports = 3;
    std::atomic<bool> done = false;
    std::atomic<int> differing = 0;
    std::thread worker([&] {
        for (int i = 0; i < exports; ++i) {
            if (exportAll(snapshot, dir) != expected) {
                ++differing;
            }
        }
        done = true;
    });

    constexpr int minRounds = 20;
    constexpr int maxRounds = 500;
    int round = 0;
    for (; round < maxRounds && (round < minRounds || !done); ++round) {
        DocumentCommand::createInsertTextCommand(interview, 1, L"ab", {})->execute();
        PassageCommand::executeNewCoding(interview, Range(1, 2), code);
        DocumentCommand::createNewTextCommand(L"Added " + std::to_wstring(round), L"new text", {0},
                                              nullptr, active)
            ->execute();
    }
    worker.join();
    RecordProperty("editRounds", round);

    EXPECT_EQ(differing, 0) << "the snapshot's exports changed while the project was edited";

    ProjectRegistry::remove(snapshot);
    Project::setActiveProject(nullptr);
    ProjectRegistry::remove(active);
}
