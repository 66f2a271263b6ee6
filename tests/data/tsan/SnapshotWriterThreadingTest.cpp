// Built with ThreadSanitizer: the project writer runs on a worker over a snapshot, as the save
// thread does, while the main thread types, codes, adds persons and adds texts in the active
// project. Any state the writer reads that the editing shares shows up as a reported race.
#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "commands/PassageCommand.h"
#include "commands/PersonCommand.h"
#include "commands/ProjectSnapshotCommand.h"
#include "data/AIDialog.h"
#include "data/CodeRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/PassageRegistry.h"
#include "data/PassageStore.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "export/Q7ProjectXmlBuilder.h"
#include "export/RichProject.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

/// The project file text of the project, built in memory.
std::string writeToMemory(const std::shared_ptr<Project>& project)
{
    Q7ProjectXmlBuilder builder(project);
    builder.addProjectElements();
    return Q7ProjectXmlBuilder::printDocument(builder.getDocument());
}

/// What the registries hold for the documents: passages of each kind and persons. Reads only,
/// and no lock besides the registries' own, so that nothing else orders them after the main
/// thread's changes.
std::size_t countEntries(const std::shared_ptr<Project>& project,
                         const std::vector<std::shared_ptr<Document>>& documents)
{
    std::size_t count = PersonRegistry::getAllItems(project).size();
    for (const auto& document : documents) {
        count += PassageRegistry::getCodings(document).size() +
                 PassageRegistry::getComments(document, TypeFilter<Passage>()).size() +
                 PassageRegistry::getMetaInfoRanges(document).size() +
                 PersonRegistry::getPersons(document).size();
    }
    return count;
}

}  // namespace

TEST(SnapshotWriterThreadingTest, WriterReadsSnapshotWhileMainThreadEdits)
{
    const std::shared_ptr<Project> active = RichProject::build();
    Project::setActiveProject(active);
    CommandRegistry::createCommandStack(active);
    const auto interview = DocumentRegistry::getAllTexts(active).front();
    const auto code = CodeRegistry::getRecent();
    const auto snapshotCommand = ProjectSnapshotCommand::create(active);
    snapshotCommand->fire();
    const std::shared_ptr<Project> snapshot = snapshotCommand->getSnapShotProject();
    ASSERT_TRUE(snapshot);
    const std::string expected = writeToMemory(snapshot);
    ASSERT_NE(expected.find("Anna"), std::string::npos);
    ASSERT_NE(expected.find("Everything"), std::string::npos);
    ASSERT_NE(expected.find("Dialog"), std::string::npos);

    std::vector<std::shared_ptr<Document>> documents;
    for (const auto& text : DocumentRegistry::getAllTexts(snapshot)) {
        documents.push_back(text);
    }
    for (const auto& dialog : AIDialogRegistry::getAllItems(snapshot)) {
        documents.push_back(dialog->getOriginal());
        documents.push_back(dialog->getDialogText());
    }
    for (const auto& document : documents) {
        const DocumentPassages* passages = PassageStore::find(document.get());
        EXPECT_TRUE(passages == nullptr || &passages->store == PassageStore::find(snapshot))
            << "the snapshot's passages are kept with another project's";
    }
    const std::size_t entries = countEntries(snapshot, documents);
    ASSERT_GT(entries, 10U);

    constexpr int writes = 6;
    constexpr int readsPerWrite = 50;
    std::atomic<bool> writerDone = false;
    std::atomic<int> differing = 0;
    std::thread writer([&] {
        for (int i = 0; i < writes; ++i) {
            if (writeToMemory(snapshot) != expected) {
                ++differing;
            }
            for (int k = 0; k < readsPerWrite; ++k) {
                if (countEntries(snapshot, documents) != entries) {
                    ++differing;
                }
            }
        }
        writerDone = true;
    });

    // Edits go on while the writer works, at least a few rounds and never without end.
    constexpr int minRounds = 20;
    constexpr int maxRounds = 500;
    int round = 0;
    for (; round < maxRounds && (round < minRounds || !writerDone); ++round) {
        DocumentCommand::createInsertTextCommand(interview, 1, L"ab", {})->execute();
        PassageCommand::executeNewCoding(interview, Range(1, 2), code);
        if (round % 5 == 0) {
            PersonCommand::createNewPersonCommand(L"Speaker " + std::to_wstring(round), interview)
                ->execute();
        }
        // A new text gets its first passages and persons while the writer works.
        DocumentCommand::createNewTextCommand(L"Added " + std::to_wstring(round), L"new text", {0},
                                              nullptr, active)
            ->execute();
        const auto added = DocumentRegistry::getAllTexts(active).back();
        PassageCommand::executeNewCoding(added, Range(0, 3), code);
        PersonCommand::createNewPersonCommand(L"Guest", added)->execute();
    }
    writer.join();
    RecordProperty("editRounds", round);

    EXPECT_EQ(differing, 0) << "the snapshot changed while it was written";
    EXPECT_NE(writeToMemory(active), expected);

    ProjectRegistry::remove(snapshot);
    Project::setActiveProject(nullptr);
    ProjectRegistry::remove(active);
}
