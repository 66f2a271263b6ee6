/*
 * Tests a group as an ordered collection of weakly held members: adding, removing, moving,
 * neighbour lookup, text extraction and hashing. The fixture owns four codes named a to d, since
 * the group itself does not keep its members alive. Tests let a temporary item die to see how an
 * expired entry behaves in the list. Most order checks go through a helper that joins the member
 * names into one string.
 */
#include "data/Group.h"

#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/Project.h"
#include "data/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class GroupTest : public ::testing::Test {
protected:
    GroupTest()
    {
        // These shared pointers keep the codes alive for the whole test; without them the group's
        // entries would expire at once.
        for (const wchar_t* name : {L"a", L"b", L"c", L"d"}) {
            m_items.push_back(std::make_shared<Code>(name));
        }
    }

    std::shared_ptr<Groupable> item(int index) const { return m_items.at(index); }

    void addAll()
    {
        for (const auto& member : m_items) {
            m_group.add(member);
        }
    }

    /// The names of the live members in order; a dead entry shows as "-".
    std::wstring order() const
    {
        std::wstring result;
        for (const auto& entry : m_group.getMember()) {
            // The cast gives null for an expired entry and also for a live member that is not a
            // code, so this helper suits groups of codes only.
            const auto code = std::dynamic_pointer_cast<Code>(entry.lock());
            result += code ? code->getName() : L"-";
        }
        return result;
    }

    std::vector<std::shared_ptr<Code>> m_items;
    Group m_group{L"group"};
};

}  // namespace

TEST_F(GroupTest, AddRefusesDuplicatesAndKeepsDeadEntries)
{
    EXPECT_TRUE(m_group.add(item(0)));
    EXPECT_TRUE(m_group.add(item(1)));
    EXPECT_FALSE(m_group.add(item(0)));
    EXPECT_EQ(order(), L"ab");

    std::weak_ptr<Groupable> gone;
    {
        auto temporary = std::make_shared<Code>(L"t");
        gone = temporary;
    }
    // An expired pointer is accepted and counts towards the size, yet it can be neither found nor
    // removed afterwards.
    EXPECT_TRUE(m_group.add(gone));
    EXPECT_EQ(m_group.size(), 3);
    EXPECT_FALSE(m_group.contains(gone));
    EXPECT_FALSE(m_group.remove(gone));
    EXPECT_EQ(order(), L"ab-");
}

TEST_F(GroupTest, RemoveOnlyMembers)
{
    m_group.add(item(0));
    EXPECT_FALSE(m_group.remove(item(1)));
    EXPECT_TRUE(m_group.remove(item(0)));
    EXPECT_TRUE(m_group.empty());
}

TEST_F(GroupTest, MovesFollowTheirTargets)
{
    struct Case {
        const char* name;
        int member;
        int target;  // -1: null
        RelativePosition position;
        std::wstring expected;
    };
    // The member is taken out first and then placed relative to the target. Moving a after c turns
    // abcd into bcd and then bcad. A null target means the end for BEFORE and the front for AFTER.
    // Position values 0 and 3 name neither side and leave the order alone.
    const Case cases[] = {
        {"before null goes to the end", 0, -1, RelativePosition::BEFORE, L"bcda"},
        {"after null goes to the front", 3, -1, RelativePosition::AFTER, L"dabc"},
        {"after a member", 0, 2, RelativePosition::AFTER, L"bcad"},
        {"before a member", 3, 1, RelativePosition::BEFORE, L"adbc"},
        {"invalid position changes nothing", 0, 2, static_cast<RelativePosition>(0), L"abcd"},
        {"invalid position 3 changes nothing", 0, 2, static_cast<RelativePosition>(3), L"abcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects to start from abcd, so the result of the previous move is thrown away.
        m_group.clear();
        addAll();
        m_group.moveMember(item(c.member), c.target < 0 ? nullptr : item(c.target), c.position);
        EXPECT_EQ(order(), c.expected);
    }
}

TEST_F(GroupTest, MovesWithATargetOutsideTheGroupAppend)
{
    m_group.add(item(0));
    m_group.add(item(1));
    // Item d is not in the group, so after and before both fall back to appending: ab becomes ba,
    // then ab again.
    m_group.moveMemberAfter(item(0), item(3));
    EXPECT_EQ(order(), L"ba");
    m_group.moveMemberBefore(item(1), item(3));
    EXPECT_EQ(order(), L"ab");
    // A non-member that is moved becomes a member at the place asked for.
    m_group.moveMemberBefore(item(2), item(1));
    EXPECT_EQ(order(), L"acb");
}

TEST_F(GroupTest, IndexOfAMissingMemberIsNeverTheFirstPosition)
{
    addAll();
    EXPECT_EQ(m_group.getIndexOfMember(item(0)), 0);
    EXPECT_EQ(m_group.getIndexOfMember(item(2)), 2);
    auto stranger = std::make_shared<Code>(L"x");
    // With four members a missing one yields 4, the size, which cannot be mistaken for a valid
    // position. Null is treated the same way.
    EXPECT_EQ(m_group.getIndexOfMember(stranger), 4);
    EXPECT_EQ(m_group.getIndexOfMember(nullptr), 4);
}

TEST_F(GroupTest, NeighboursSkipDeadEntries)
{
    m_group.add(item(0));
    {
        // Dies at the end of the block and leaves an expired entry between a and b.
        auto temporary = std::make_shared<Code>(L"t");
        m_group.add(temporary);
    }
    m_group.add(item(1));
    // The lookup does not reach past the expired entry: a has no successor and b no predecessor,
    // although both are live members of the group.
    EXPECT_EQ(m_group.getSuccessor(item(0)), nullptr);
    EXPECT_EQ(m_group.getPredecessor(item(1)), nullptr);
    EXPECT_EQ(m_group.getPredecessor(item(0)), nullptr);
    EXPECT_EQ(m_group.getSuccessor(item(1)), nullptr);
    // The expired entry still takes up position 1, so b is at 2.
    EXPECT_EQ(m_group.getIndexOfMember(item(1)), 2);
    // c stands directly beside b with no dead entry between them, so both directions find their
    // neighbour.
    m_group.add(item(2));
    EXPECT_EQ(m_group.getSuccessor(item(1)), item(2));
    EXPECT_EQ(m_group.getPredecessor(item(2)), item(1));
}

TEST_F(GroupTest, TextContentIncludesTheTextsOfAIDialogs)
{
    auto project = NullProject::getShPtr();
    auto text = std::make_shared<Text>(L"T", project);
    auto dialog = std::make_shared<AIDialog>(L"D");
    dialog->getOriginal()->setTitle(L"original");
    dialog->getUserPrompt()->setTitle(L"prompt");
    dialog->getDialogText()->setTitle(L"dialog");
    m_group.add(text);
    m_group.add(item(0));
    m_group.add(dialog);
    std::vector<std::wstring> names;
    for (const auto& content : m_group.getTextContent()) {
        names.push_back(content->getName());
    }
    // The code adds nothing, and the dialog adds its original and its dialog text in place, but
    // not its prompt. The lookup by name misses the prompt too.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"T", L"original", L"dialog"}));
    EXPECT_EQ(m_group.getTextByName(L"T"), text);
    EXPECT_EQ(m_group.getTextByName(L"prompt"), nullptr);
}

TEST_F(GroupTest, HashOfTheNameAlone)
{
    Group other(L"group");
    other.add(item(0));
    // One group has a member and the other has none, yet the hashes agree because the names do.
    EXPECT_EQ(other.hashCode(), m_group.hashCode());
    EXPECT_NE(Group(L"else").hashCode(), m_group.hashCode());
    EXPECT_EQ(m_group.getTagValue(), DataItemType::GROUP);
    EXPECT_EQ(m_group.getTagSet(), 0x45001u);
}
