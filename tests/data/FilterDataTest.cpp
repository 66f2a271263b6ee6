/*
 * Checks the selection a filter record holds: separate lists of texts, groups, codes and AI
 * dialogs, plus one combined sequence of left items that setting or clearing a list of texts,
 * groups or dialogs also updates. The record hands out weak references, so the fixture owns the
 * objects and the helpers lock the references before comparing. The tests cover the order of the
 * left items, removal, expansion to subcodes and group members, and equality. The equality test
 * also needs an active project, because the memo code comes from it.
 */
#include "data/TableCellTypes.h"

#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/Group.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

/// Texts A, B, C, group G holding A and C, a parent code with a child, another code and an AI
/// dialog.
class FilterDataTest : public ::testing::Test {
protected:
    // The members declared below are already built when this body runs, so it only links them. The
    // parent and child are tied from both sides.
    FilterDataTest()
    {
        parent->addChild(child, 0);
        child->setParent(parent);
        group->add(a);
        group->add(c);
    }

    static std::vector<std::shared_ptr<Memoable>> left(const FilterData& data)
    {
        // An expired reference would show up as a null entry instead of being skipped, so a
        // comparison with live items fails on it.
        std::vector<std::shared_ptr<Memoable>> items;
        for (const auto& item : data.getTextAndGroups()) {
            items.push_back(item.lock());
        }
        return items;
    }
    template <class T>
    static std::vector<std::shared_ptr<T>> live(const std::list<std::weak_ptr<T>>& list)
    {
        std::vector<std::shared_ptr<T>> items;
        for (const auto& entry : list) {
            items.push_back(entry.lock());
        }
        return items;
    }

    using Items = std::vector<std::shared_ptr<Memoable>>;
    // These strong references keep the items alive for the whole test; without them the locks in
    // left() and live() would give null.
    std::shared_ptr<Text> a = std::make_shared<Text>(L"a", NullProject::getShPtr());
    std::shared_ptr<Text> b = std::make_shared<Text>(L"b", NullProject::getShPtr());
    std::shared_ptr<Text> c = std::make_shared<Text>(L"c", NullProject::getShPtr());
    std::shared_ptr<Group> group = std::make_shared<Group>(L"g");
    std::shared_ptr<Code> parent = std::make_shared<Code>(L"parent");
    std::shared_ptr<Code> child = std::make_shared<Code>(L"child");
    std::shared_ptr<Code> other = std::make_shared<Code>(L"other");
    std::shared_ptr<AIDialog> dialog = std::make_shared<AIDialog>(L"d");
};

}  // namespace

TEST_F(FilterDataTest, LeftItemsFollowTheKindListsInTheOrderItemsWereFirstAdded)
{
    FilterData data;
    data.setTexts({a, b});
    EXPECT_EQ(left(data), (Items{a, b}));
    data.setGroups({group});
    EXPECT_EQ(left(data), (Items{a, b, group}));
    // Dropping a from the list takes it out of the left items, while b keeps its place before the
    // group.
    data.setTexts({b});
    EXPECT_EQ(left(data), (Items{b, group}));

    // b already has a place and stays first; c is new and goes to the end, although the list of
    // texts itself starts with c.
    data.setTexts({c, b});
    EXPECT_EQ(live(data.getTexts()), (std::vector<std::shared_ptr<Text>>{c, b}));
    EXPECT_EQ(left(data), (Items{b, group, c})) << "a reordered list keeps the places";

    data.setCodes({parent});
    data.addCode(other);
    EXPECT_EQ(left(data), (Items{b, group, c})) << "codes never enter the left items";

    data.setAIDialogs({dialog});
    // Only the texts b and c go; the group and the dialog keep their order.
    data.clearTexts();
    EXPECT_EQ(left(data), (Items{group, dialog}));
    data.clearLeftItems();
    EXPECT_TRUE(data.leftItemsEmpty());
    EXPECT_EQ(data.getCodes().size(), 2u);
}

TEST_F(FilterDataTest, RemovingReportsWhetherTheSelectionChanged)
{
    FilterData data;
    data.setTexts({a});
    EXPECT_FALSE(data.removeText(b)) << "not selected";
    EXPECT_FALSE(data.removeText(std::weak_ptr<Text>())) << "expired";
    EXPECT_TRUE(data.removeText(a));
    EXPECT_TRUE(data.leftItemsEmpty());

    data.setCodes({parent});
    // The given order is taken as it is: it may hold a code, and the text a, which is no longer in
    // the list of texts.
    data.setLeftItemsOrder({parent, a});
    EXPECT_FALSE(data.removeCode(child.get())) << "only the parent is selected";
    // With subcodes on, removing the child returns true because the selection covered it through
    // its parent, yet the list of codes stays as it was.
    data.setWithSubcodes(true);
    EXPECT_TRUE(data.removeCode(child.get())) << "the parent stands for its child";
    EXPECT_EQ(data.getCodes().size(), 1u) << "nothing removed for a descendant";
    EXPECT_TRUE(data.removeCode(parent.get()));
    EXPECT_EQ(left(data), (Items{parent, a})) << "the pointer form leaves the left items";

    data.setCodes({parent});
    EXPECT_TRUE(data.removeCode(std::weak_ptr<Code>(parent)));
    EXPECT_EQ(left(data), (Items{a})) << "the reference form removes it there too";
}

TEST_F(FilterDataTest, CodesWithSubcodesAndTextsWithGroupMembers)
{
    FilterData data;
    std::weak_ptr<Code> gone;
    {
        auto temporary = std::make_shared<Code>(L"gone");
        gone = temporary;
        data.setCodes({parent, child});
        // The record does not keep the code alive: the reference expires at the end of this block
        // but still takes up an entry.
        data.addCode(gone);
    }
    EXPECT_EQ(data.getCodes(false).size(), 3u) << "expired kept";
    // The parent expands to itself and its child, then the child's own entry adds it again, which
    // makes three entries without the expired one.
    EXPECT_EQ(live(data.getCodes(true)), (std::vector<std::shared_ptr<Code>>{parent, child, child}))
        << "expired dropped, the selected child twice";

    data.setTexts({a});
    data.setGroups({group});
    // The group holds a and c, but a is already there as a selected text and is not repeated.
    EXPECT_EQ(data.getAllTexts(), (std::vector<std::shared_ptr<Text>>{a, c}));
    EXPECT_EQ(data.allTextsSize(), 2u);
    EXPECT_FALSE(data.allTextsEmpty());

    CodeFilterData slice{{parent, gone}, false, CodeFilterOperator::OR};
    // Unlike FilterData, this drops the expired code even without subcodes. The false given at
    // construction does not stop getCodes(true) from adding the child.
    EXPECT_EQ(live(slice.getCodes(false)), (std::vector<std::shared_ptr<Code>>{parent}));
    EXPECT_EQ(live(slice.getCodes(true)), (std::vector<std::shared_ptr<Code>>{parent, child}));
}

TEST_F(FilterDataTest, EqualityComparesAsSetsWithTheMemoCodeRule)
{
    auto project = ProjectRegistry::create();
    Project::setActiveProject(project);
    const std::shared_ptr<Code> memoCode = project->getMemoCode();
    ASSERT_NE(memoCode, nullptr);

    FilterData base;
    base.setTexts({a, b});
    base.setCodes({parent});

    FilterData reordered;
    reordered.setTexts({b, a});
    reordered.setCodes({parent});
    EXPECT_EQ(reordered, base) << "texts in another order";

    FilterData withDialog = base;
    withDialog.setAIDialogs({dialog});
    // Setting the dialogs also put the dialog among the left items; this order takes it out again,
    // so only the list of dialogs differs from the base.
    withDialog.setLeftItemsOrder({a, b});
    EXPECT_EQ(withDialog, base) << "AI dialogs compare only through the left items";

    FilterData otherOperator = base;
    otherOperator.setCodeOperator(CodeFilterOperator::AND);
    EXPECT_NE(otherOperator, base);

    FilterData otherSubcodes = base;
    otherSubcodes.setWithSubcodes(true);
    EXPECT_NE(otherSubcodes, base);

    for (const bool memo : {true, false}) {
        SCOPED_TRACE(memo ? "the memo code" : "another code");
        FilterData leftRecord;
        leftRecord.setCodes({memo ? memoCode : other});
        leftRecord.setConsiderMemosForComparison(true);
        // The two records differ only in the subcodes flag. With memos considered, that difference
        // is ignored when the selected code is the memo code, but counts for another code.
        FilterData rightRecord = leftRecord;
        rightRecord.setWithSubcodes(true);
        EXPECT_EQ(leftRecord == rightRecord, memo);
    }

    // Starts from the record with the AND operator, so that all three settings differ from their
    // defaults: clear() empties the selection and leaves the settings alone.
    FilterData cleared = otherOperator;
    cleared.setWithSubcodes(true);
    cleared.setConsiderMemosForComparison(true);
    cleared.clear();
    EXPECT_TRUE(cleared.empty());
    EXPECT_TRUE(cleared.getWithSubcodes());
    EXPECT_TRUE(cleared.getConsiderMemosForComparison());
    EXPECT_EQ(cleared.getCodeOperator(), CodeFilterOperator::AND);
    EXPECT_EQ(FilterData(), FilterData());
    // The active project is set through a static call and would outlast this test, so it is reset
    // for the tests that follow.
    Project::setActiveProject(nullptr);
}
