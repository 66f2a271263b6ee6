/*
 * Checks the value behaviour of TableCell, which joins a calculation, a row item, a column item
 * and a filter, and of the filter data itself. The fixture supplies one item of each needed kind
 * and a filter with one text and one code. The tests vary one part of a cell at a time, or copy,
 * move and query cells, and compare the held items by pointer.
 */
#include "data/TableCell.h"

#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/Group.h"
#include "data/Project.h"
#include "data/Text.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class TableCellTest : public ::testing::Test {
protected:
    // The filter is filled in the body, when all the items it refers to have been created.
    TableCellTest()
    {
        m_filter.setTexts({m_text});
        m_filter.setCodes({m_code});
    }

    std::shared_ptr<Text> m_text = std::make_shared<Text>(L"t", NullProject::getShPtr());
    std::shared_ptr<Code> m_code = std::make_shared<Code>(L"c");
    std::shared_ptr<Code> m_other = std::make_shared<Code>(L"o");
    std::shared_ptr<Group> m_group = std::make_shared<Group>(L"g");
    TableFilterData m_filter;
};

}  // namespace

TEST_F(TableCellTest, EqualityNeedsSameItemsCalculationAndFilter)
{
    const TableCell cell(Calculation::ABSOLUTE_FREQUENCY, m_text, m_code, m_filter);
    // The same lists are set in the opposite order, which must not make the filters differ.
    TableFilterData reordered;
    reordered.setCodes({m_code});
    reordered.setTexts({m_text});
    EXPECT_EQ(cell, TableCell(Calculation::ABSOLUTE_FREQUENCY, m_text, m_code, reordered));
    // From here each cell differs from the first in one part only: calculation, row, column and
    // then filter.
    EXPECT_NE(cell, TableCell(Calculation::INTERSECTION, m_text, m_code, m_filter));
    EXPECT_NE(cell, TableCell(Calculation::ABSOLUTE_FREQUENCY, m_group, m_code, m_filter));
    EXPECT_NE(cell, TableCell(Calculation::ABSOLUTE_FREQUENCY, m_text, m_other, m_filter));
    EXPECT_NE(cell, TableCell(Calculation::ABSOLUTE_FREQUENCY, m_text, m_code, TableFilterData()));
}

TEST_F(TableCellTest, AssociationByIdentity)
{
    // With codes on both axes, the row and the column have to be searched for the same kind of
    // item.
    const TableCell codes(Calculation::INTERSECTION, m_other, m_code, m_filter);
    EXPECT_TRUE(codes.isAssociatedWith(m_code.get()));
    EXPECT_TRUE(codes.isAssociatedWith(m_other.get()));
    EXPECT_FALSE(codes.isAssociatedWith(m_text.get()));

    const TableCell texts(Calculation::ABSOLUTE_FREQUENCY, m_text, m_code, m_filter);
    EXPECT_TRUE(texts.isAssociatedWith(m_text.get()));
    EXPECT_FALSE(texts.isAssociatedWith(m_group.get()));
    auto dialog = std::make_shared<AIDialog>(L"d");
    const TableCell dialogs(Calculation::ABSOLUTE_FREQUENCY, dialog, m_code, m_filter);
    EXPECT_TRUE(dialogs.isAssociatedWith(dialog));
    EXPECT_FALSE(texts.isAssociatedWith(dialog));
}

TEST_F(TableCellTest, CopiesShareTheItemsAndMovesTakeThem)
{
    TableCell source(Calculation::PERCENTAGES_PER_CODE, m_group, m_code, m_filter);
    // The assignments start from default cells, so this also covers replacing a cell without
    // items.
    TableCell copy;
    copy = source;
    EXPECT_EQ(copy.getRowItem().get(), source.getRowItem().get());
    EXPECT_EQ(copy.getColItem().get(), source.getColItem().get());
    EXPECT_EQ(copy.getCalculation(), Calculation::PERCENTAGES_PER_CODE);

    TableCell moved;
    moved = std::move(source);
    // The comparison is with copy, since source has given its items away.
    EXPECT_EQ(moved.getRowItem().get(), copy.getRowItem().get());
    EXPECT_EQ(source.getRowItem(), nullptr);  // NOLINT(bugprone-use-after-move)
}

TEST_F(TableCellTest, RowItemNamesItsOneItem)
{
    EXPECT_EQ(TableCell::RowItem(m_group).getItem(), m_group);
    EXPECT_EQ(TableCell::RowItem(m_text).getItem(), m_text);
    EXPECT_EQ(TableCell::RowItem(m_text).getGroup(), nullptr);
    // A null pointer that still has the type Text must act like no item.
    EXPECT_EQ(TableCell::RowItem(std::shared_ptr<Text>()).getItem(), nullptr);
}

TEST_F(TableCellTest, DefaultCellsAreSafeToCompareAndQuery)
{
    const TableCell empty;
    // Two cells without items are equal, so the comparison must cope with null on both sides.
    EXPECT_EQ(empty, TableCell());
    EXPECT_NE(empty, TableCell(Calculation::ABSOLUTE_FREQUENCY, m_text, m_code, m_filter));
    EXPECT_FALSE(empty.isAssociatedWith(m_code.get()));
    EXPECT_FALSE(empty.isAssociatedWith(m_text.get()));
}

TEST(TableFilterDataTest, LeftItemsFollowTheKindLists)
{
    auto a = std::make_shared<Text>(L"a", NullProject::getShPtr());
    auto b = std::make_shared<Text>(L"b", NullProject::getShPtr());
    auto g = std::make_shared<Group>(L"g");
    TableFilterData data;
    data.setTexts({a, b});
    data.setGroups({g});
    // Setting the texts again replaces the earlier list, so a disappears. The remaining text still
    // comes before the group, although the groups were set earlier.
    data.setTexts({b});
    std::vector<std::shared_ptr<Memoable>> left;
    for (const auto& item : data.getTextAndGroups()) {
        // The filter hands out weak pointers; the local variables keep the items alive, so each
        // lock succeeds.
        left.push_back(item.lock());
    }
    EXPECT_EQ(left, (std::vector<std::shared_ptr<Memoable>>{b, g}));
    EXPECT_TRUE(TableFilterData().empty());
    EXPECT_EQ(TableFilterData(), TableFilterData());
}
