/*
 * Tests a registry that keeps an ordered list of groups for each project, and the notifications it
 * sends. The registry is reached through static calls, so the fixture creates a new project per
 * test and asks for that project's groups alone. Helpers add groups silently and join their names
 * into one string, which turns each ordering check into a short text comparison. Where
 * notifications matter, a recording observer is created after the setup and its log is compared
 * with the exact expected sequence, or expected to stay empty.
 */
#include "data/GroupRegistry.h"

#include "data/Code.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Registers itself on construction and deregisters on destruction, so the log holds only what
// happens during its lifetime. Groups made before it was declared leave no trace.
class GroupRecordingObserver : public GroupRegistryObserver {
public:
    GroupRecordingObserver() { GroupRegistry::enregisterObserver(*this, false); }
    ~GroupRecordingObserver() override { GroupRegistry::deregisterObserver(*this); }

    void afterCreateGroup(std::weak_ptr<Group> group) override { add(L"create", group); }
    void afterUpdateGroup(std::weak_ptr<Group> group, Group::Property property) override
    {
        // The property is written as its number: NAME is logged as "update1".
        add(L"update" + std::to_wstring(property), group);
    }
    void beforeDeleteGroup(std::weak_ptr<Group> group) override { add(L"before", group); }
    // By now the group arrives as a raw pointer, but its name must still be readable during the
    // call.
    void afterDeleteGroup(Group* group) override { log.push_back(L"after " + group->getName()); }
    void afterMoveGroup(std::weak_ptr<Group> group) override { add(L"move", group); }

    std::vector<std::wstring> log;

private:
    void add(const std::wstring& what, const std::weak_ptr<Group>& group)
    {
        // The locked pointer is used at once, so a notification for an expired group would
        // dereference null here.
        log.push_back(what + L" " + group.lock()->getName());
    }
};

class GroupRegistryTest : public ::testing::Test {
protected:
    // The defaults append the group and send no notification, which keeps setup out of an
    // observer's log.
    std::shared_ptr<Group> make(const std::wstring& name, int index = -1, bool notify = false)
    {
        return GroupRegistry::create(name, m_project, index, notify);
    }

    // Tests use one-letter names, so "xab" reads as three groups in list order.
    std::wstring order() const
    {
        std::wstring result;
        for (const auto& group : GroupRegistry::getAllGroups(m_project)) {
            result += group->getName();
        }
        return result;
    }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
};

}  // namespace

TEST_F(GroupRegistryTest, InsertPlacesByIndexAndIgnoresListedGroups)
{
    struct Case {
        int index;
        std::wstring expected;
    };
    // With a and b listed, 0 and 1 are real positions. Index 2 equals the size and appends, as do
    // -1 and the too large 7.
    const Case cases[] = {{0, L"xab"}, {1, L"axb"}, {-1, L"abx"}, {2, L"abx"}, {7, L"abx"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // The same project serves each case, so the list has to be emptied first.
        GroupRegistry::bulkClear(m_project);
        make(L"a");
        make(L"b");
        make(L"x", c.index);
        EXPECT_EQ(order(), c.expected);
    }

    auto listed = GroupRegistry::getGroup(L"a", m_project);
    auto recent = GroupRegistry::getRecent(m_project);
    GroupRecordingObserver observer;
    // Asks for position 0 with notification for a group that is already listed. The call must
    // change nothing: the order, the recent group and the log stay as they were.
    GroupRegistry::insert(listed, 0, true);
    EXPECT_EQ(order(), L"abx");
    EXPECT_EQ(GroupRegistry::getRecent(m_project), recent);
    EXPECT_TRUE(observer.log.empty());
}

TEST_F(GroupRegistryTest, RemoveClearAndBulkClear)
{
    auto a = make(L"a");
    auto b = make(L"b");
    GroupRecordingObserver observer;
    // A group that was never registered is not announced as deleted.
    GroupRegistry::remove(std::make_shared<Group>(L"stray"));
    EXPECT_TRUE(observer.log.empty());

    // Clearing deletes group by group from the front, and each group's before and after messages
    // come as a pair before the next one starts.
    GroupRegistry::clear(m_project);
    EXPECT_EQ(observer.log,
              (std::vector<std::wstring>{L"before a", L"after a", L"before b", L"after b"}));
    EXPECT_EQ(order(), L"");
    // Clearing leaves the recent group alone. It is still reachable because the local variable b
    // owns it.
    EXPECT_EQ(GroupRegistry::getRecent(m_project), b);

    observer.log.clear();
    make(L"c");
    // The bulk variant sends no messages. Nothing in the test holds on to c, and no recent group
    // remains afterwards.
    GroupRegistry::bulkClear(m_project);
    EXPECT_TRUE(observer.log.empty());
    EXPECT_EQ(GroupRegistry::getRecent(m_project), nullptr);
}

TEST_F(GroupRegistryTest, RecentGroupIsWeak)
{
    make(L"a");
    auto b = make(L"b");
    GroupRegistry::remove(b);
    // Removal from the list does not reset the recent group while somebody still owns it.
    EXPECT_EQ(GroupRegistry::getRecent(m_project), b);
    // Drops the test's own reference. The registry must not keep the group alive through its
    // memory of the recent one.
    b.reset();
    EXPECT_EQ(GroupRegistry::getRecent(m_project), nullptr);
}

TEST_F(GroupRegistryTest, TestTitleAppendsTheCounterToTheRequestedName)
{
    struct Case {
        std::vector<std::wstring> existing;
        std::wstring expected;
    };
    // With A and A_1 taken the result is A_2, not A_1_1, because the counter goes onto the
    // requested name. The third case shows that list order does not matter, the last that a and A
    // are different names.
    const Case cases[] = {
        {{}, L"A"},
        {{L"A", L"A_1"}, L"A_2"},
        {{L"A_1", L"A", L"A_2"}, L"A_3"},
        {{L"a"}, L"A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.expected));
        GroupRegistry::bulkClear(m_project);
        for (const auto& name : c.existing) {
            make(name);
        }
        EXPECT_EQ(GroupRegistry::testTitle(L"A", m_project), c.expected);
    }
}

TEST_F(GroupRegistryTest, MoveBefore)
{
    auto a = make(L"a");
    auto b = make(L"b");
    auto c = make(L"c");
    GroupRecordingObserver observer;
    // A null target means the end of the list: abc becomes bca.
    GroupRegistry::moveBefore(a, nullptr);
    EXPECT_EQ(order(), L"bca");
    GroupRegistry::moveBefore(a, b);
    EXPECT_EQ(order(), L"abc");
    // The target belongs to another project and is not in this list, so b goes to the end: abc
    // becomes acb. Creating it silently keeps the log down to the three moves.
    auto foreign = GroupRegistry::create(L"f", ProjectRegistry::create(), -1, false);
    GroupRegistry::moveBefore(b, foreign);
    EXPECT_EQ(order(), L"acb");
    EXPECT_EQ(observer.log, (std::vector<std::wstring>{L"move a", L"move a", L"move b"}));

    observer.log.clear();
    // An unregistered group is neither inserted nor announced, even though the target is listed.
    GroupRegistry::moveBefore(std::make_shared<Group>(L"stray"), a);
    EXPECT_EQ(order(), L"acb");
    EXPECT_TRUE(observer.log.empty());
}

TEST_F(GroupRegistryTest, Lookups)
{
    auto a = make(L"a");
    auto b = make(L"b");
    EXPECT_EQ(GroupRegistry::getGroupIndex(b), 1);
    // An unlisted group yields 0, the same as the first listed one, so the index alone does not
    // prove membership.
    EXPECT_EQ(GroupRegistry::getGroupIndex(std::make_shared<Group>(L"stray")), 0);
    EXPECT_EQ(GroupRegistry::getGroup(a.get()), a);
    EXPECT_EQ(GroupRegistry::getGroup(a->getId()), a);
    // The id of an item that is not a group finds nothing.
    EXPECT_EQ(GroupRegistry::getGroup(m_project->getRootCode()->getId()), nullptr);
    EXPECT_EQ(GroupRegistry::getGroup(L"b", m_project), b);
    EXPECT_EQ(GroupRegistry::getGroup(L"B", m_project), nullptr);
    EXPECT_EQ(GroupRegistry::getSuccessor(a), b);
    EXPECT_EQ(GroupRegistry::getSuccessor(b), nullptr);

    auto text = std::make_shared<Text>(L"t", m_project);
    auto code = std::make_shared<Code>(L"c");
    // The code in a must be filtered out of the text members, while the text is put in both groups
    // so that the reverse lookup has to return two, in list order.
    a->add(code);
    a->add(text);
    b->add(text);
    EXPECT_EQ(GroupRegistry::getTextMembers(a), (std::list<std::shared_ptr<Text>>{text}));
    EXPECT_EQ(GroupRegistry::getGroupsWithGroupable(text), (GroupRegistry::GroupList{a, b}));
    EXPECT_EQ(GroupRegistry::getGroupsWithGroupable(code), (GroupRegistry::GroupList{a}));
}

TEST_F(GroupRegistryTest, SendersStayQuietForGoneGroups)
{
    GroupRecordingObserver observer;
    std::weak_ptr<Group> gone;
    {
        auto group = make(L"g");
        GroupRegistry::updateNotification(group, Group::NAME);
        gone = group;
        // Removes the registry's hold on the group. The local pointer ends with the block, after
        // which the weak pointer is expired.
        GroupRegistry::bulkClear(m_project);
    }
    // Must be dropped before it reaches the observer, which would otherwise dereference a null
    // pointer.
    GroupRegistry::updateNotification(gone, Group::MEMBERS);
    EXPECT_EQ(observer.log, std::vector<std::wstring>{L"update1 g"});
}
