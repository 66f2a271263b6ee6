/*
 * Checks the order in which the items of a project are displayed and how passages are sorted by
 * it. PassageOrder::createDisplayOrder turns the chosen left items and codes into a list of items,
 * and a PassageOrder built from that list gives each item its index. A passage gets a key of item
 * index, kind and start, and the object itself serves as the comparator of a sort. SubPassageOrder
 * does the same for pairs of a range and a passage, where the range's start decides between pairs
 * of one passage.
 */
#include "data/SubPassageOrder.h"

#include "data/AIDialog.h"
#include "data/AIMetaInfo.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/LLM.h"
#include "data/Memo.h"
#include "data/MetaInfoRegistry.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Three texts T1..T3 (T1 and T2 in group G), an AI dialog D, codes A and B under the root.
class SubPassageOrderTest : public ::testing::Test {
protected:
    SubPassageOrderTest()
    {
        // The loop runs over pointers to the members, because it has to assign the created texts
        // to them.
        for (auto* text : {&m_t1, &m_t2, &m_t3}) {
            *text = DocumentRegistry::createText(L"T", std::wstring(40, L'x'), {0}, m_project);
            DocumentRegistry::insert(*text, -1, m_project, false);
        }
        m_group = GroupRegistry::create(L"G", m_project, -1, false);
        m_group->add(std::static_pointer_cast<Groupable>(m_t1));
        m_group->add(std::static_pointer_cast<Groupable>(m_t2));
        m_dialog = AIDialogRegistry::create(L"D", m_project, -1, false);
        m_a = Code::create(L"A", m_project->getRootCode());
        m_b = Code::create(L"B", m_project->getRootCode());
        m_project->getRootCode()->addChild(m_a, -1);
        m_project->getRootCode()->addChild(m_b, -1);
    }
    // The project was created through the registry, so it is also taken out there; otherwise it
    // would still be registered when the next test runs.
    ~SubPassageOrderTest() override { ProjectRegistry::remove(m_project); }

    // Items that are not passed still appear in the result, behind the chosen ones. Two empty
    // lists thus give the default order of the project.
    PassageOrder::Order order(std::list<std::shared_ptr<Memoable>> left,
                              std::list<std::shared_ptr<Code>> codes = {}) const
    {
        return PassageOrder::createDisplayOrder(left, codes, m_project);
    }
    // Raw pointers let the tests compare items by identity across their different types. They are
    // only compared and not followed, since the order may be a temporary that is gone by then.
    static std::vector<DataItem*> items(const PassageOrder::Order& order)
    {
        std::vector<DataItem*> out;
        for (const auto& item : order) {
            out.push_back(item.get());
        }
        return out;
    }
    std::shared_ptr<Memo> memoOf(const std::shared_ptr<Memoable>& owner)
    {
        auto memo = DocumentRegistry::createMemo(owner, L"memo text", {0});
        // The index -1 puts the memo behind those that the owner already has, so a second call
        // makes the second memo.
        owner->insertMemo(memo, -1);
        return memo;
    }
    // Makes a passage of two characters to ask keys for. It is not passed to
    // PassageRegistry::insert, unlike the comment in the key test.
    static std::shared_ptr<Passage> passage(const std::shared_ptr<Document>& document, int start)
    {
        return PassageRegistry::create(document, Range(start, 2));
    }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    std::shared_ptr<Text> m_t1, m_t2, m_t3;
    std::shared_ptr<Group> m_group;
    std::shared_ptr<AIDialog> m_dialog;
    std::shared_ptr<Code> m_a, m_b;
};

TEST_F(SubPassageOrderTest, DisplayOrderPutsGroupMembersBeforeTheGroupAndThenTheRest)
{
    const auto built = items(order({m_group}));
    const std::vector<DataItem*> front{m_t1.get(),
                                       m_t2.get(),
                                       m_group.get(),
                                       m_t3.get(),
                                       m_dialog->getOriginal().get(),
                                       m_dialog->getDialogText().get(),
                                       m_dialog.get()};
    // The length is asserted first because begin() + 7 on a shorter list would be out of bounds.
    // The list goes on with codes, which this test leaves open.
    ASSERT_GE(built.size(), front.size());
    EXPECT_EQ(std::vector<DataItem*>(built.begin(), built.begin() + 7), front);
}

TEST_F(SubPassageOrderTest, AnAIDialogAmongTheLeftItemsComesFirstAfterItsTexts)
{
    // The dialog is moved ahead of all texts, and its two texts come along directly before it. T3
    // follows as the second chosen item.
    const auto built = items(order({m_dialog, m_t3}));
    ASSERT_GE(built.size(), 4U);
    EXPECT_EQ(built[0], m_dialog->getOriginal().get());
    EXPECT_EQ(built[1], m_dialog->getDialogText().get());
    EXPECT_EQ(built[2], m_dialog.get());
    EXPECT_EQ(built[3], m_t3.get());
}

TEST_F(SubPassageOrderTest, CodesGivenComeFirstOnceAndPseudoCodesAfterAllCodes)
{
    auto llm = std::make_shared<LLM>();
    llm->name = "m";
    llm->systemPrompt = "prompt";
    auto info = MetaInfoRegistry::createAndInsertAIMetaInfo(llm, m_project);
    // B is given twice, and the two memo codes are mixed in ahead of codes that were not given.
    const auto built = order({}, {m_b, m_project->getMemoCode(), m_b, m_project->getAIMemoCode()});
    const PassageOrder places(built);
    // Texts, dialog parts and the group come first; then B, A, the AI memo code, the memo code.
    const int b = places.getIndex(m_b);
    EXPECT_GT(b, places.getIndex(m_group));
    // A was not given but still comes before the memo codes: these wait until all ordinary codes
    // are placed, and their order among themselves does not follow the order given.
    EXPECT_EQ(places.getIndex(m_a), b + 1);
    EXPECT_EQ(places.getIndex(m_project->getAIMemoCode()), b + 2);
    EXPECT_EQ(places.getIndex(m_project->getMemoCode()), b + 3);
    EXPECT_EQ(places.getIndex(info->getSystemPromptText()), b + 4);
    // The system prompt text is the last item. The exact size also shows that the second B did not
    // get a place of its own.
    EXPECT_EQ(static_cast<int>(built.size()), b + 5);
    EXPECT_EQ(places.getIndex(m_project->getRootCode()), -1);
    // A code that was not added to the tree has no place and gets -1, like the root code above.
    EXPECT_EQ(places.getIndex(Code::create(L"elsewhere", m_project)), -1);
}

TEST_F(SubPassageOrderTest, KeysOrderPassagesByItemThenKindThenStart)
{
    // The order is built before the memos exist. A memo needs no entry in it, because its key
    // takes the index of the item it belongs to.
    const PassageOrder less(order({m_t2}, {m_a}));
    const auto memo0 = memoOf(m_t2);
    const auto memo1 = memoOf(m_t2);
    const auto comment = PassageRegistry::create(m_t2, Range(30, 4));
    PassageRegistry::insert(comment, false);
    const auto commentMemo = memoOf(comment);
    const auto codeMemo = memoOf(m_a);
    const auto other = ProjectRegistry::create();
    const auto foreign = DocumentRegistry::createText(L"F", L"foreign text", {0}, other);

    // The key holds the index of the item, the kind of place within it, and the start of the
    // passage, compared in that order.
    struct Case {
        const char* name;
        std::shared_ptr<Passage> passage;
        PassageOrder::PassageIndex key;
    };
    const int t2 = less.getIndex(m_t2);
    // For one text the middle number is 1 for its own passages, 0, -1 and so on for its memos, and
    // 2 for the memos of its comments. Sorted upwards, later memos thus come before earlier ones,
    // then the text, then the comments' memos. An item outside the order has index -1 and sorts
    // ahead of everything.
    const Case cases[] = {
        {"text", passage(m_t2, 5), {t2, 1, 5}},
        {"first memo of the text", passage(memo0, 1), {t2, 0, 1}},
        {"second memo of the text", passage(memo1, 1), {t2, -1, 1}},
        {"memo of a comment in the text", passage(commentMemo, 3), {t2, 2, 3}},
        {"memo of a code", passage(codeMemo, 0), {less.getIndex(m_a), 0, 0}},
        {"text of another project", passage(foreign, 4), {-1, 1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(less.getPassageIndex(c.passage), c.key);
    }

    // A stable sort: the other project first, then T2's memos (last memo first), T2's passages
    // by start, its comments' memos; T1 (after T2 here) and the code memo last.
    std::vector<std::shared_ptr<Passage>> list{
        passage(m_t1, 0),  passage(m_t2, 9),    passage(commentMemo, 0), passage(m_t2, 2),
        passage(memo0, 0), passage(foreign, 0), passage(codeMemo, 0),    passage(memo1, 0)};
    // This has to be filled before the sort, while the indices still refer to the unsorted list.
    // T2's passages at 2 and 9 are list[3] and list[1].
    const std::vector<std::shared_ptr<Passage>> expected{list[5], list[7], list[4], list[3],
                                                         list[1], list[2], list[0], list[6]};
    std::stable_sort(list.begin(), list.end(), less);
    EXPECT_EQ(list, expected);
    // The fixture removes only its own project, so the second one is removed here.
    ProjectRegistry::remove(other);
}

TEST_F(SubPassageOrderTest, EqualKeysStayInTheirOrderAndSubPassagesSortByRangeStart)
{
    const SubPassageOrder less(order({}));
    const auto coding = passage(m_t1, 0);
    std::vector<std::pair<Range, std::shared_ptr<Passage>>> list{
        {Range(20, 1), coding}, {Range(3, 1), coding}, {Range(3, 5), coding}};
    // All three pairs have the same passage, so the start of the range decides. The two ranges at
    // 3 count as equal despite their lengths 1 and 5, and the stable sort keeps them as they were
    // given.
    std::stable_sort(list.begin(), list.end(), less);
    EXPECT_EQ(list[0].first, Range(3, 1));
    EXPECT_EQ(list[1].first, Range(3, 5));
    EXPECT_EQ(list[2].first, Range(20, 1));
}

}  // namespace
