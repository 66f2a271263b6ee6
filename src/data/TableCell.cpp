/*
 * Builds a cell from one row item and one column code and answers whether it equals another cell
 * or involves a given item. The constructors differ only in the kind of row and wrap both items in
 * shared holders, so only a default or moved-from cell lacks them. The equality and association
 * tests therefore check a holder before they read it.
 */
#include "data/TableCell.h"

#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/Group.h"
#include "data/Text.h"

std::shared_ptr<Memoable> TableCell::RowItem::getItem() const
{
    if (m_text) {
        return m_text;
    }
    if (m_code) {
        return m_code;
    }
    if (m_group) {
        return m_group;
    }
    return m_dialog;
}

bool TableCell::RowItem::operator==(const RowItem& other) const
{
    return m_text == other.m_text && m_code == other.m_code && m_group == other.m_group &&
           m_dialog == other.m_dialog;
}

TableCell::TableCell(Calculation calculation, const std::shared_ptr<Text>& row,
                     const std::shared_ptr<Code>& column, const TableFilterData& filter)
    : m_calculation(calculation), m_filter(filter), m_rowItem(std::make_shared<RowItem>(row)),
      m_colItem(std::make_shared<ColItem>(column))
{
}

TableCell::TableCell(Calculation calculation, const std::shared_ptr<Group>& row,
                     const std::shared_ptr<Code>& column, const TableFilterData& filter)
    : m_calculation(calculation), m_filter(filter), m_rowItem(std::make_shared<RowItem>(row)),
      m_colItem(std::make_shared<ColItem>(column))
{
}

TableCell::TableCell(Calculation calculation, const std::shared_ptr<Code>& row,
                     const std::shared_ptr<Code>& column, const TableFilterData& filter)
    : m_calculation(calculation), m_filter(filter), m_rowItem(std::make_shared<RowItem>(row)),
      m_colItem(std::make_shared<ColItem>(column))
{
}

TableCell::TableCell(Calculation calculation, const std::shared_ptr<AIDialog>& row,
                     const std::shared_ptr<Code>& column, const TableFilterData& filter)
    : m_calculation(calculation), m_filter(filter), m_rowItem(std::make_shared<RowItem>(row)),
      m_colItem(std::make_shared<ColItem>(column))
{
}

namespace {

/// Items compare by their contents; a missing item equals only a missing item.
template <class Item>
bool sameItems(const std::shared_ptr<Item>& left, const std::shared_ptr<Item>& right)
{
    // Both pointers must be set before the dereference below; one missing side already decides the
    // answer.
    if (!left || !right) {
        return !left && !right;
    }
    return *left == *right;
}

}  // namespace

bool TableCell::operator==(const TableCell& other) const
{
    // Two cells without items are settled by the filter alone; calculation and aggregation setting
    // do not count here. A cell with items compared with one without goes on to sameItems, which
    // finds the item missing on one side.
    if (!m_rowItem && !other.m_rowItem && !m_colItem && !other.m_colItem) {
        return m_filter == other.m_filter;
    }
    // The aggregation setting is tested on its own because the comparison of FilterData leaves it
    // out; cells differing only in it would otherwise be equal.
    return sameItems(m_rowItem, other.m_rowItem) && sameItems(m_colItem, other.m_colItem) &&
           m_calculation == other.m_calculation && m_filter == other.m_filter &&
           m_filter.isAggregationByCodes() == other.m_filter.isAggregationByCodes();
}

bool TableCell::isAssociatedWith(const Code* code) const
{
    // Objects are compared by address. Null is refused first because a row made from a text holds
    // a null code, which would equal a null argument.
    return code != nullptr && ((m_rowItem && m_rowItem->getCode().get() == code) ||
                               (m_colItem && m_colItem->getCode().get() == code));
}

bool TableCell::isAssociatedWith(const Text* text) const
{
    return text != nullptr && m_rowItem && m_rowItem->getText().get() == text;
}

bool TableCell::isAssociatedWith(const Group* group) const
{
    return group != nullptr && m_rowItem && m_rowItem->getGroup().get() == group;
}

bool TableCell::isAssociatedWith(const std::shared_ptr<AIDialog>& dialog) const
{
    return dialog && m_rowItem && m_rowItem->getDialog() == dialog;
}
