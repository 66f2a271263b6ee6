/*
 * Exercises the group commands by executing them and stepping back and forth through the project's
 * command stack. The helpers create groups, texts and memos through commands too, so each of those
 * steps also lies on the stack and an undo reaches the latest one first. State is compared as
 * short strings of group names, members or memo contents, which makes order part of every such
 * check. A recording observer adds the notifications sent along the way.
 */
#include "commands/GroupCommand.h"

#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/GroupRegistryUpdater.h"
#include "data/Memo.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Registers itself for its own lifetime, so the registry keeps no reference to it once a test's
// local observer goes out of scope. Entries appear in the order the callbacks arrive, with the
// property's number appended to updates.
class RecordingObserver : public GroupRegistryObserver {
public:
    RecordingObserver() { GroupRegistry::enregisterObserver(*this, false); }
    ~RecordingObserver() override { GroupRegistry::deregisterObserver(*this); }

    void afterUpdateGroup(std::weak_ptr<Group>, Group::Property property) override
    {
        log.push_back(L"update" + std::to_wstring(property));
    }
    void afterAddMember(std::weak_ptr<Group>, std::weak_ptr<Groupable>) override
    {
        log.push_back(L"add");
    }
    void afterRemoveMember(std::weak_ptr<Group>, std::weak_ptr<Groupable>) override
    {
        log.push_back(L"remove");
    }

    std::vector<std::wstring> log;
};

class GroupCommandTest : public ::testing::Test {
protected:
    GroupCommandTest()
    {
        if (!CommandRegistry::findCommandStack(m_project)) {
            CommandRegistry::createCommandStack(m_project);
        }
    }

    // With the default index of -1 the group lands at the end of the list. The group is taken from
    // the command, not looked up by name, so tests can compare object identity after a redo.
    std::shared_ptr<Group> newGroup(const std::wstring& name, int index = -1)
    {
        auto command = GroupCommand::createNewGroupCommand(name, m_project, index);
        command->execute();
        return command->getGroup();
    }

    std::shared_ptr<Text> newText(const std::wstring& title)
    {
        DocumentCommand::createNewTextCommand(title, m_project)->execute();
        return std::dynamic_pointer_cast<Text>(DocumentRegistry::getRecent());
    }

    std::shared_ptr<Memo> newMemo(const std::shared_ptr<Memoable>& owner, const std::wstring& text)
    {
        DocumentCommand::createNewMemoCommand(owner, text, {0})->execute();
        return std::dynamic_pointer_cast<Memo>(DocumentRegistry::getRecent());
    }

    void addMember(const std::shared_ptr<Group>& group, const std::shared_ptr<Groupable>& member)
    {
        GroupCommand::createInsertToGroupCommand(group, member)->execute();
    }

    std::wstring groups() const
    {
        std::wstring result;
        for (const auto& group : GroupRegistry::getAllGroups(m_project)) {
            result += group->getName() + L" ";
        }
        return result;
    }

    // Texts show their name and memos their content. An expired entry locks to null, fails both
    // casts and shows as "-", so it stays visible in the comparison.
    static std::wstring members(const Group& group)
    {
        std::wstring result;
        for (const auto& entry : group.getMember()) {
            const auto member = entry.lock();
            if (const auto owner = std::dynamic_pointer_cast<Memoable>(member)) {
                result += owner->getName();
            } else if (const auto memo = std::dynamic_pointer_cast<Memo>(member)) {
                result += memo->getContent();
            } else {
                result += L"-";
            }
            result += L" ";
        }
        return result;
    }

    // The brackets keep memos apart: "[one][two]" is two memos, while a single memo holding both
    // words would have one pair.
    static std::wstring memoContents(const Memoable& owner)
    {
        std::wstring result;
        for (const auto& memo : owner.getMemos(TypeFilter<Memo>())) {
            result += L"[" + memo->getContent() + L"]";
        }
        return result;
    }

    void undo() { CommandRegistry::undo(m_project); }
    void redo() { CommandRegistry::redo(m_project); }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
};

}  // namespace

TEST_F(GroupCommandTest, NewGroupAtIndexRedoesTheSameObject)
{
    for (const wchar_t* name : {L"a", L"b", L"c", L"d"}) {
        newGroup(name);
    }
    auto group = newGroup(L"x", 2);
    EXPECT_EQ(groups(), L"a b x c d ");
    undo();
    EXPECT_EQ(groups(), L"a b c d ");
    redo();
    EXPECT_EQ(groups(), L"a b x c d ");
    // The count rules out a redo that adds a second group, and the pointer comparison below rules
    // out one that builds a new object under the same name.
    EXPECT_EQ(GroupRegistry::getAllGroups(m_project).size(), 5u);
    EXPECT_EQ(GroupRegistry::getGroup(L"x", m_project), group);
}

TEST_F(GroupCommandTest, DeleteGroupRestoresMemosMembersAndPlace)
{
    newGroup(L"first");
    // Placed between two others so that the undo has to restore a middle position; appending the
    // group would give "first last g ".
    auto group = newGroup(L"g");
    newGroup(L"last");
    newMemo(group, L"one");
    newMemo(group, L"two");
    for (const wchar_t* title : {L"t1", L"t2", L"t3"}) {
        addMember(group, newText(title));
    }
    GroupCommand::createDeleteGroupCommand(group)->execute();
    EXPECT_EQ(groups(), L"first last ");
    // The local pointer keeps the deleted group alive, which allows checking that its memos were
    // taken off it.
    EXPECT_EQ(memoContents(*group), L"");
    undo();
    EXPECT_EQ(groups(), L"first g last ");
    EXPECT_EQ(members(*group), L"t1 t2 t3 ");
    EXPECT_EQ(memoContents(*group), L"[one][two]");
    redo();
    EXPECT_EQ(groups(), L"first last ");
}

TEST_F(GroupCommandTest, AddingAPresentMemberOrRemovingAnAbsentOneIsANoOp)
{
    auto group = newGroup(L"g");
    auto t1 = newText(L"t1");
    auto t2 = newText(L"t2");
    addMember(group, t1);
    // Created after the first insert, so the log starts empty and holds only what the following
    // commands send.
    RecordingObserver observer;

    addMember(group, t1);
    EXPECT_TRUE(observer.log.empty());
    EXPECT_EQ(members(*group), L"t1 ");
    // Its undo must not take away the member that was there before.
    undo();
    // The insert without effect still needs its own step on the stack. Otherwise this undo would
    // reach the first insert and leave the group empty.
    EXPECT_EQ(members(*group), L"t1 ");

    GroupCommand::createRemoveFromGroupCommand(group, t2)->execute();
    EXPECT_TRUE(observer.log.empty());
    undo();
    EXPECT_EQ(members(*group), L"t1 ");

    GroupCommand::createRemoveFromGroupCommand(group, t1)->execute();
    // The property update is announced before the removal itself, and the comparison fixes that
    // order.
    EXPECT_EQ(observer.log, (std::vector<std::wstring>{L"update2", L"remove"}));
    undo();
    EXPECT_EQ(members(*group), L"t1 ");
    EXPECT_EQ(observer.log.back(), L"add");
}

TEST_F(GroupCommandTest, MemberMovesUndoToTheFormerNeighbour)
{
    auto group = newGroup(L"g");
    std::vector<std::shared_ptr<Text>> texts;
    for (const wchar_t* title : {L"a", L"b", L"c", L"d"}) {
        texts.push_back(newText(title));
        addMember(group, texts.back());
    }
    // Both numbers index texts, which match the places in the group because every case starts from
    // "a b c d ".
    struct Case {
        int member;
        int target;
        RelativePosition position;
        std::wstring moved;
    };
    // The cases cover moves in both directions, to either end and between neighbours. In the
    // first, taking out a shifts c from place 2 to 1, so a goes in at 2 and gives "b c a d ".
    const Case cases[] = {
        {0, 2, RelativePosition::AFTER, L"b c a d "},
        {3, 0, RelativePosition::BEFORE, L"d a b c "},
        {1, 3, RelativePosition::AFTER, L"a c d b "},
        {2, 1, RelativePosition::BEFORE, L"a c b d "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.moved));
        GroupCommand::createMoveMemberCommand(group, texts[c.member], texts[c.target], c.position)
            ->execute();
        EXPECT_EQ(members(*group), c.moved);
        undo();
        EXPECT_EQ(members(*group), L"a b c d ");
        redo();
        EXPECT_EQ(members(*group), c.moved);
        undo();
    }

    auto single = newGroup(L"single");
    addMember(single, texts[0]);
    // The target b belongs to the other group only, so there is no neighbour here to move next to
    // and the order stays as it is.
    GroupCommand::createMoveMemberCommand(single, texts[0], texts[1], RelativePosition::AFTER)
        ->execute();
    EXPECT_EQ(members(*single), L"a ");
    // The inverse of moving the only member changes nothing.
    undo();
    EXPECT_EQ(members(*single), L"a ");
    EXPECT_EQ(members(*group), L"a b c d ");
}

TEST_F(GroupCommandTest, MoveGroupAndRename)
{
    auto a = newGroup(L"a");
    newGroup(L"b");
    auto c = newGroup(L"c");
    GroupCommand::createMoveGroupCommand(c, a)->execute();
    EXPECT_EQ(groups(), L"c a b ");
    undo();
    EXPECT_EQ(groups(), L"a b c ");

    RecordingObserver observer;
    GroupCommand::createRenameGroupCommand(a, L"a")->execute();
    // Renaming to the current name still notifies, exactly once.
    EXPECT_EQ(observer.log, std::vector<std::wstring>{L"update1"});
    GroupCommand::createRenameGroupCommand(a, L"z")->execute();
    undo();
    EXPECT_EQ(a->getName(), L"a");
}

TEST_F(GroupCommandTest, MergeKeepsOrderMemosAndRedoesTheSameGroup)
{
    newGroup(L"before");
    auto a = newGroup(L"A");
    auto b = newGroup(L"B");
    auto t1 = newText(L"t1");
    auto t2 = newText(L"t2");
    auto t3 = newText(L"t3");
    addMember(a, t1);
    addMember(a, t2);
    // t2 is in both groups. The merged list takes A's members first and then those of B not yet
    // present, giving t1, t2, t3.
    addMember(b, t2);
    addMember(b, t3);
    newMemo(a, L"from A");
    newMemo(b, L"from B");

    auto merge = GroupCommand::createMergeGroupsCommand(L"A+B", a, b);
    merge->execute();
    auto merged = merge->getMergedGroup();
    // Stops the test here on null, since the lines below dereference the merged group.
    ASSERT_TRUE(merged);
    EXPECT_EQ(groups(), L"before A+B ");
    EXPECT_EQ(members(*merged), L"t1 t2 t3 ");
    const std::wstring memos = memoContents(*merged);
    // Searching for each text leaves the layout of the joined memo open; the count below requires
    // that both ended up in one memo.
    EXPECT_NE(memos.find(L"from A"), std::wstring::npos);
    EXPECT_NE(memos.find(L"from B"), std::wstring::npos);
    EXPECT_EQ(merged->getMemos(TypeFilter<Memo>()).size(), 1u);

    undo();
    EXPECT_EQ(groups(), L"before A B ");
    EXPECT_EQ(members(*a), L"t1 t2 ");
    EXPECT_EQ(members(*b), L"t2 t3 ");
    EXPECT_EQ(memoContents(*a), L"[from A]");
    EXPECT_EQ(memoContents(*b), L"[from B]");

    redo();
    EXPECT_EQ(groups(), L"before A+B ");
    // The redo must bring back the very group the first run made, so pointers to it held elsewhere
    // stay meaningful.
    EXPECT_EQ(GroupRegistry::getGroup(L"A+B", m_project), merged);
    EXPECT_EQ(members(*merged), L"t1 t2 t3 ");
}

TEST_F(GroupCommandTest, MissingInputsChangeNothing)
{
    auto group = newGroup(L"g");
    GroupCommand::createDeleteGroupCommand(nullptr)->execute();
    GroupCommand::createInsertToGroupCommand(group, nullptr)->execute();
    GroupCommand::createRemoveFromGroupCommand(group, nullptr);
    // With one source missing, neither may "m" appear nor may the existing group be consumed.
    GroupCommand::createMergeGroupsCommand(L"m", group, nullptr)->execute();
    EXPECT_EQ(groups(), L"g ");
    EXPECT_EQ(group->size(), 0);
}

TEST_F(GroupCommandTest, DeletedTextsLeaveTheirGroupsMemosStay)
{
    GroupRegistryUpdater::getInstance();
    // The active project is global state, so it is reset at the end. The checks in between are
    // EXPECT, not ASSERT, so a failed one does not skip that reset.
    Project::setActiveProject(m_project);
    auto first = newGroup(L"first");
    auto second = newGroup(L"second");
    auto text = newText(L"t");
    auto memo = newMemo(first, L"m");
    addMember(first, text);
    addMember(second, text);
    addMember(first, memo);

    DocumentCommand::createDeleteDocumentCommand(text)->execute();
    EXPECT_EQ(members(*first), L"m ");
    EXPECT_EQ(members(*second), L"");
    undo();
    // The undo restores membership but not the place: t was added before m and returns behind it.
    EXPECT_EQ(members(*first), L"m t ");
    EXPECT_EQ(members(*second), L"t ");

    DocumentCommand::createDeleteDocumentCommand(memo)->execute();
    // Unlike a text, a deleted memo remains a member of the group.
    EXPECT_TRUE(first->contains(memo));
    Project::setActiveProject(nullptr);
}
