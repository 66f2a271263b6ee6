// Built with ThreadSanitizer: the save of the large project as the main window runs it (a
// snapshot taken on the main thread, the project file built and safely written on a worker)
// while the main thread keeps creating, changing and deleting items of the active project.
// Any state the save shares with the editing shows up as a reported race.
#include "commands/CodeCommand.h"
#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "commands/PassageCommand.h"
#include "commands/ProjectSnapshotCommand.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "export/Q7ProjectXmlBuilder.h"
#include "support/LargeProjectFixture.h"
#include "support/TempDir.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

TEST(SaveLargeProjectThreadingTest, SaveWhileMainThreadCreatesChangesAndDeletes)
{
    LargeProjectFixture& large = LargeProjectFixture::get();
    const std::shared_ptr<Project> active = large.project;
    Project::setActiveProject(active);
    const auto text = std::dynamic_pointer_cast<Text>(large.texts.front());
    ASSERT_TRUE(text);
    const auto code = large.codes.front();

    const auto command = ProjectSnapshotCommand::createForProjectFile(active);
    command->fire();
    const std::shared_ptr<Project> snapshot = command->getSnapShotProject();
    ASSERT_TRUE(snapshot);

    TempDir dir;
    const auto target = dir / "large.q7project";
    std::atomic<bool> written = false;
    std::atomic<bool> done = false;
    std::thread writer([&] {
        written = Q7ProjectXmlBuilder::writeProjectFile(snapshot, target);
        done = true;
    });

    constexpr int minRounds = 10;
    constexpr int maxRounds = 2000;
    int round = 0;
    for (; round < maxRounds && (round < minRounds || !done); ++round) {
        const std::wstring name = L"Edit " + std::to_wstring(round);
        CodeCommand::createNewCodeCommand(name, active->getRootCode())->execute();
        const auto added = CodeRegistry::getRecent();
        CodeCommand::createRenameCodeCommand(added, name + L" renamed")->execute();
        const auto coding = PassageCommand::executeNewCoding(text, Range(round % 100, 5), added);
        DocumentCommand::createInsertTextCommand(text, 3, L"xy", {})->execute();
        if (coding) {
            PassageCommand::createDeletePassageCommand(std::shared_ptr<Passage>(coding))->execute();
        }
        CodeCommand::createDeleteCodeCommand(added)->execute();
        DocumentCommand::createNewTextCommand(name, L"new text", {0}, nullptr, active)->execute();
        DocumentCommand::createDeleteDocumentCommand(DocumentRegistry::getAllTexts(active).back())
            ->execute();
    }
    writer.join();
    RecordProperty("editRounds", round);
    EXPECT_TRUE(written);
    EXPECT_GT(boost::filesystem::file_size(target), 1000000u);
    EXPECT_NE(code, nullptr);

    ProjectRegistry::remove(snapshot);
}
