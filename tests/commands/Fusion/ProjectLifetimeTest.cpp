// Every save and autosave works on a snapshot of the whole project: removing a project must free
// it and every item it had, or memory grows with each save.
#include "commands/ProjectSnapshotCommand.h"

#include "commands/Fusion/FusionTestData.h"
#include "data/DataItem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace fusiontest;

namespace {

/// Weak references to a project and to items of each kind it holds.
struct Watched {
    std::weak_ptr<Project> project;
    std::weak_ptr<Code> rootCode;
    std::weak_ptr<Code> memoCode;
    std::weak_ptr<Code> code;
    std::weak_ptr<Text> text;
    std::weak_ptr<Memo> memo;
    std::weak_ptr<AIDialog> dialog;
    std::weak_ptr<Group> group;
    std::weak_ptr<Person> person;
    std::weak_ptr<MetaInfo> metaInfo;
};

Watched watch(const std::shared_ptr<Project>& project)
{
    Watched watched;
    watched.project = project;
    watched.rootCode = project->getRootCode();
    watched.memoCode = project->getMemoCode();
    watched.code = project->getCodes().back();
    const auto text = DocumentRegistry::getAllTexts(project).front();
    watched.text = text;
    watched.memo = text->getMemos().front();
    watched.dialog = AIDialogRegistry::getAllItems(project).front();
    watched.group = GroupRegistry::getAllGroups(project).front();
    watched.person = PersonRegistry::getAllItems(project).front();
    watched.metaInfo = MetaInfoRegistry::getAllItems(project).front();
    return watched;
}

void expectFreed(const Watched& watched)
{
    EXPECT_TRUE(watched.project.expired()) << "project";
    EXPECT_TRUE(watched.rootCode.expired()) << "root code";
    EXPECT_TRUE(watched.memoCode.expired()) << "memo code";
    EXPECT_TRUE(watched.code.expired()) << "code";
    EXPECT_TRUE(watched.text.expired()) << "text";
    EXPECT_TRUE(watched.memo.expired()) << "memo";
    EXPECT_TRUE(watched.dialog.expired()) << "AI dialog";
    EXPECT_TRUE(watched.group.expired()) << "group";
    EXPECT_TRUE(watched.person.expired()) << "person";
    EXPECT_TRUE(watched.metaInfo.expired()) << "meta information";
}

std::shared_ptr<Project> takeSnapshot(const std::shared_ptr<Project>& project)
{
    auto command = ProjectSnapshotCommand::create(project);
    command->fire();
    return command->getSnapShotProject();
}

/// The rich project with twenty more coded and commented texts.
std::shared_ptr<Project> mediumProject()
{
    auto project = richProject();
    const auto codes = project->getCodes();
    std::wstring content;
    for (int i = 0; i < 200; ++i) {
        content += L"word" + std::to_wstring(i) + L" ";
    }
    for (int t = 0; t < 20; ++t) {
        auto text = newText(project, L"Text " + std::to_wstring(t), content);
        for (int j = 0; j < 20; ++j) {
            PassageCommand::executeNewCoding(text, Range(j * 40, 30),
                                             *std::next(codes.begin(), j % codes.size()));
        }
        fillComment(PassageCommand::executeNewComment(text, Range(5, 10)), L"comment");
        newMemo(text, L"memo");
    }
    return project;
}

}  // namespace

TEST(ProjectLifetimeTest, RemovingAProjectFreesItWithItsItems)
{
    struct Case {
        const char* what;
        std::function<std::shared_ptr<Project>(const std::shared_ptr<Project>& source)> make;
    };
    const Case cases[] = {
        {"a snapshot", [](const auto& source) { return takeSnapshot(source); }},
        // Edited through commands, so that its history holds items too.
        {"a project with a history", [](const auto&) { return richProject(L"own "); }},
    };
    const auto source = richProject();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Watched watched;
        {
            const auto project = c.make(source);
            watched = watch(project);
            ProjectRegistry::remove(project);
        }
        // The registry keeps the project created last, removed or not.
        ProjectRegistry::remove(ProjectRegistry::create());
        expectFreed(watched);
    }
    ProjectRegistry::remove(source);
}

TEST(ProjectLifetimeTest, RepeatedSnapshotsKeepTheNumberOfItemsFlat)
{
    const auto source = mediumProject();
    // One round first, so that whatever is made once per process exists already.
    ProjectRegistry::remove(takeSnapshot(source));
    const std::size_t living = DataItem::countLiving();
    for (int round = 0; round < 50; ++round) {
        const auto snapshot = takeSnapshot(source);
        ASSERT_GT(DataItem::countLiving(), living + 100) << "the snapshot copies the items";
        ProjectRegistry::remove(snapshot);
    }
    EXPECT_EQ(DataItem::countLiving(), living);
    ProjectRegistry::remove(source);
}
