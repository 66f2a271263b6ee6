/*
 * Checks the registry's queries that go beyond one document: codings connected to a group or an AI
 * dialog, the ids of the side panel items a passage belongs to, and the comments gathered from a
 * group's texts. The fixture builds a small project and makes it the active one, because the
 * lookup of side panel items takes groups from the active project. It keeps the codings it stores
 * as members, so the tests can compare results by object and order. The helpers `memoOf` and
 * `code` add a memo to an owner and a stored coding to a document, and the tests extend the
 * project with them.
 */
#include "data/PassageRegistry.h"

#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Memo.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

// A text in two groups of the active project, with codings in the text, in the memo of one of
// its comments, in its own memo and in the memo of one group.
class PassageQueriesTest : public ::testing::Test {
protected:
    PassageQueriesTest()
    {
        // Has to come before the lookups, which would leave out this project's groups if another
        // project were active.
        Project::setActiveProject(m_project);
        m_text = DocumentRegistry::createText(L"T", std::wstring(50, L'x'), {0}, m_project);
        DocumentRegistry::insert(m_text, -1, m_project, false);
        m_code = Code::create(L"A", m_project);
        m_other = Code::create(L"B", m_project);

        m_inText = code(m_text, Range(0, 5), m_code);
        // Not kept in a member: a coding of the second code in the same text, which the queries
        // for `m_code` have to leave out.
        code(m_text, Range(20, 5), m_other);
        m_comment = PassageRegistry::create(m_text, Range(10, 5));
        PassageRegistry::insert(m_comment, false);
        m_inCommentMemo = code(memoOf(m_comment), Range(0, 3), m_code);
        m_inTextMemo = code(memoOf(m_text), Range(0, 3), m_code);

        m_group = GroupRegistry::create(L"G", m_project, -1, false);
        m_group->add(std::static_pointer_cast<Groupable>(m_text));
        m_secondGroup = GroupRegistry::create(L"H", m_project, -1, false);
        m_secondGroup->add(std::static_pointer_cast<Groupable>(m_text));
        // A group without the text, which the ids found for the text's passages must not contain.
        GroupRegistry::create(L"empty", m_project, -1, false);
        m_inGroupMemo = code(memoOf(m_group), Range(0, 3), m_code);
    }
    ~PassageQueriesTest() override
    {
        // The earlier project becomes active again before this one is removed, so the active
        // project is not one that has left the registry.
        Project::setActiveProject(m_previous);
        ProjectRegistry::remove(m_project);
    }

    // Naming the owner on creation is not enough for these tests; the memo is also put into the
    // owner's own list. Its nine characters leave room for the codings over Range(0, 3).
    std::shared_ptr<Memo> memoOf(const std::shared_ptr<Memoable>& owner)
    {
        auto memo = DocumentRegistry::createMemo(owner, L"memo text", {0});
        owner->insertMemo(memo, -1);
        return memo;
    }
    std::shared_ptr<Coding> code(const std::shared_ptr<Document>& doc, Range range,
                                 const std::shared_ptr<Code>& code)
    {
        auto coding = PassageRegistry::create(doc, range, code);
        PassageRegistry::insert(coding, false);
        return coding;
    }
    // Turns a result into raw pointers, so a comparison covers identity and order at once; equal
    // ranges in another object would not pass.
    static std::vector<const Coding*> objects(const std::list<std::shared_ptr<Coding>>& codings)
    {
        std::vector<const Coding*> out;
        for (const auto& coding : codings) {
            out.push_back(coding.get());
        }
        return out;
    }

    // Filled by its initializer, before the constructor body changes the active project.
    std::shared_ptr<Project> m_previous = Project::getActiveProject();
    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    std::shared_ptr<Text> m_text;
    std::shared_ptr<Code> m_code;
    std::shared_ptr<Code> m_other;
    std::shared_ptr<Comment> m_comment;
    std::shared_ptr<Group> m_group;
    std::shared_ptr<Group> m_secondGroup;
    std::shared_ptr<Coding> m_inText;
    std::shared_ptr<Coding> m_inCommentMemo;
    std::shared_ptr<Coding> m_inTextMemo;
    std::shared_ptr<Coding> m_inGroupMemo;
};

}  // namespace

TEST_F(PassageQueriesTest, GroupConnectedCodingsFollowMembersThenOwnMemos)
{
    auto secondText = DocumentRegistry::createText(L"U", std::wstring(50, L'x'), {0}, m_project);
    DocumentRegistry::insert(secondText, -1, m_project, false);
    auto inSecond = code(secondText, Range(0, 5), m_code);
    m_group->add(std::static_pointer_cast<Groupable>(secondText));

    // The order is by member, not by time of storing: the text's own coding, its comment's memo,
    // its memo, then the second text, and the group's memo last, although that one was coded
    // before the second text existed.
    EXPECT_EQ(objects(PassageRegistry::getAllConnectedCodings(m_group, m_code)),
              (std::vector<const Coding*>{m_inText.get(), m_inCommentMemo.get(), m_inTextMemo.get(),
                                          inSecond.get(), m_inGroupMemo.get()}));
    EXPECT_TRUE(PassageRegistry::getAllConnectedCodings(std::shared_ptr<Group>(), m_code).empty());

    // A member that no longer exists is skipped.
    auto passing = std::make_shared<Text>(L"V", m_project);
    m_group->add(std::static_pointer_cast<Groupable>(passing));
    std::weak_ptr<Text> gone = passing;
    passing.reset();
    // Shows that the group does not keep its members alive; otherwise the count below would prove
    // nothing about skipping.
    ASSERT_TRUE(gone.expired());
    EXPECT_EQ(PassageRegistry::getAllConnectedCodings(m_group, m_code).size(), 5U);
}

TEST_F(PassageQueriesTest, DialogConnectedCodingsLeaveThePromptOut)
{
    auto dialog = AIDialogRegistry::create(L"d", m_project, -1, false);
    auto original = std::static_pointer_cast<Document>(dialog->getOriginal());
    auto dialogText = std::static_pointer_cast<Document>(dialog->getDialogText());
    auto prompt = std::static_pointer_cast<Document>(dialog->getUserPrompt());
    // The dialog's three documents get nine characters each, so Range(0, 4) and Range(5, 4) both
    // lie inside the text.
    for (const auto& doc : {original, dialogText, prompt}) {
        doc->insertText(0, L"some text");
    }
    auto inDialogMemo = code(memoOf(dialog), Range(0, 3), m_code);
    auto inDialogText = code(dialogText, Range(0, 4), m_code);
    auto inOriginal = code(original, Range(0, 4), m_code);
    // This coding and the next must stay out of the result, one for its document, the other for
    // its code.
    code(prompt, Range(0, 4), m_code);
    code(original, Range(5, 4), m_other);

    // The codings were stored in the reverse order, memo first and original last, so the result
    // follows the parts of the dialog.
    EXPECT_EQ(
        objects(PassageRegistry::getAllConnectedCodings(dialog, m_code)),
        (std::vector<const Coding*>{inOriginal.get(), inDialogText.get(), inDialogMemo.get()}));

    EXPECT_EQ(PassageRegistry::getConnectedLeftItems(inOriginal.get()),
              (std::list<int>{dialog->getId()}));
    EXPECT_EQ(PassageRegistry::getConnectedLeftItems(inDialogMemo.get()),
              (std::list<int>{dialog->getId()}));
    // The fixture's destructor has no step for dialogs, so the test clears them itself.
    AIDialogRegistry::clear(m_project);
}

TEST_F(PassageQueriesTest, ConnectedLeftItemsNameTheSidePanelItems)
{
    // The text comes first, then its groups in the order they were created.
    const std::list<int> textAndGroups{m_text->getId(), m_group->getId(), m_secondGroup->getId()};
    auto codeMemo = memoOf(m_code);
    auto inCodeMemo = code(codeMemo, Range(0, 3), m_code);
    auto loose = std::make_shared<Document>(L"loose");
    // Neither the document nor the coding is registered, so the lookup has to cope with a passage
    // that leads to no side panel item.
    auto inLoose = std::make_shared<Coding>(loose, Range(0, 2), m_code);

    struct Case {
        const char* name;
        const Passage* passage;
        std::list<int> expected;
    };
    // A passage in a memo is followed up to the memo's owner: a comment's memo leads through the
    // comment to the text and its groups, a group's memo to that group alone, a code's memo to
    // nothing.
    const Case cases[] = {
        {"coding in the text", m_inText.get(), textAndGroups},
        {"comment in the text", m_comment.get(), textAndGroups},
        {"memo of a comment in the text", m_inCommentMemo.get(), textAndGroups},
        {"memo of the text", m_inTextMemo.get(), textAndGroups},
        {"memo of a group", m_inGroupMemo.get(), {m_group->getId()}},
        {"memo of a code", inCodeMemo.get(), {}},
        {"plain document", inLoose.get(), {}},
        {"no passage", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PassageRegistry::getConnectedLeftItems(c.passage), c.expected);
    }

    // Only groups of the active project count.
    Project::setActiveProject(ProjectRegistry::create());
    // The text is still a member of both groups, but they belong to a project that is no longer
    // active, so its own id is what remains.
    EXPECT_EQ(PassageRegistry::getConnectedLeftItems(m_inText.get()),
              (std::list<int>{m_text->getId()}));
    ProjectRegistry::remove(Project::getActiveProject());
}

TEST_F(PassageQueriesTest, AppendMemosCollectsTheCommentsOfTheGroupsTexts)
{
    PassageRegistry::SubPassages subPassages;
    // The result pairs the comment with its range; the codings in the same text are not collected.
    PassageRegistry::appendMemos(subPassages, m_group);
    ASSERT_EQ(subPassages.size(), 1U);
    EXPECT_EQ(subPassages.front().first, Range(10, 5));
    EXPECT_EQ(subPassages.front().second, m_comment);
    // A null group adds nothing and leaves the earlier entry in place, as the call appends and
    // does not start afresh.
    PassageRegistry::appendMemos(subPassages, nullptr);
    EXPECT_EQ(subPassages.size(), 1U);
}

TEST_F(PassageQueriesTest, CommentPointersStandInTheOrderOfTheListedComments)
{
    // Stored out of position order, some over the same characters, one taken out again: the
    // pointers of a snapshot's copy list the comments as the shared list does.
    const Range ranges[] = {Range(30, 4), Range(2, 3), Range(30, 4), Range(12, 1), Range(2, 9)};
    std::vector<std::shared_ptr<Comment>> stored;
    for (const Range range : ranges) {
        stored.push_back(PassageRegistry::create(m_text, range));
        PassageRegistry::insert(stored.back(), false);
    }
    PassageRegistry::remove(stored[3]);
    const auto listed = PassageRegistry::getComments(m_text, TypeFilter<Passage>());
    std::vector<Comment*> expected;
    for (const auto& comment : listed) {
        expected.push_back(comment.get());
    }
    // Five stored here and one by the fixture, less the one removed: (2,3), (2,9), (10,5) and
    // twice (30,4). The two over the same characters must stand in the same order in both lists.
    EXPECT_EQ(expected.size(), 5u);
    EXPECT_EQ(PassageRegistry::getCommentPointers(m_text.get()), expected);
    EXPECT_TRUE(PassageRegistry::getCommentPointers(nullptr).empty());
}
