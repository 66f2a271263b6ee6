#pragma once

#include "data/TableCellTypes.h"

#include <memory>

class AIDialog;
class Code;
class Group;
class Memoable;
class Text;

/// One cell of an analysis table: the table's calculation, the item of the row (a text, group,
/// code or AI dialog), the code of the column and the filter the table was computed with. It
/// holds no numbers and no passages. The row and column items are shared, not copied, between
/// copies of a cell.
///
/// A default cell has no items: it equals another default cell with an equal filter and is
/// associated with nothing. Main thread.
class TableCell {
public:
    /// The item a row stands for: exactly one of the four is set.
    class RowItem {
    public:
        explicit RowItem(std::shared_ptr<Text> text) : m_text(std::move(text)) {}
        explicit RowItem(std::shared_ptr<Code> code) : m_code(std::move(code)) {}
        explicit RowItem(std::shared_ptr<Group> group) : m_group(std::move(group)) {}
        explicit RowItem(std::shared_ptr<AIDialog> dialog) : m_dialog(std::move(dialog)) {}

        const std::shared_ptr<Text>& getText() const { return m_text; }
        const std::shared_ptr<Code>& getCode() const { return m_code; }
        const std::shared_ptr<Group>& getGroup() const { return m_group; }
        const std::shared_ptr<AIDialog>& getDialog() const { return m_dialog; }
        /// The first set of text, code, group, dialog; null when none is.
        std::shared_ptr<Memoable> getItem() const;

        /// All four pointers name the same objects.
        bool operator==(const RowItem& other) const;
        bool operator!=(const RowItem& other) const { return !(*this == other); }
        bool isSame(const std::shared_ptr<RowItem>& other) const
        {
            return other && *this == *other;
        }

    private:
        std::shared_ptr<Text> m_text;
        std::shared_ptr<Code> m_code;
        std::shared_ptr<Group> m_group;
        std::shared_ptr<AIDialog> m_dialog;
    };

    /// The code a column stands for.
    class ColItem {
    public:
        explicit ColItem(std::shared_ptr<Code> code) : m_code(std::move(code)) {}

        const std::shared_ptr<Code>& getCode() const { return m_code; }

        bool operator==(const ColItem& other) const { return m_code == other.m_code; }
        bool operator!=(const ColItem& other) const { return !(*this == other); }
        bool isSame(const std::shared_ptr<ColItem>& other) const
        {
            return other && *this == *other;
        }

    private:
        std::shared_ptr<Code> m_code;
    };

    /// No items, an empty filter, the calculation `ABSOLUTE_FREQUENCY` (never read).
    TableCell() = default;
    TableCell(Calculation calculation, const std::shared_ptr<Text>& row,
              const std::shared_ptr<Code>& column, const TableFilterData& filter);
    TableCell(Calculation calculation, const std::shared_ptr<Group>& row,
              const std::shared_ptr<Code>& column, const TableFilterData& filter);
    TableCell(Calculation calculation, const std::shared_ptr<Code>& row,
              const std::shared_ptr<Code>& column, const TableFilterData& filter);
    TableCell(Calculation calculation, const std::shared_ptr<AIDialog>& row,
              const std::shared_ptr<Code>& column, const TableFilterData& filter);

    /// Copies share the row and column items; a move leaves the source without items.
    TableCell(const TableCell&) = default;
    TableCell& operator=(const TableCell&) = default;
    TableCell(TableCell&&) noexcept = default;
    TableCell& operator=(TableCell&&) noexcept = default;

    Calculation getCalculation() const { return m_calculation; }
    const TableFilterData& getFilter() const { return m_filter; }
    TableFilterData& getFilter() { return m_filter; }
    const std::shared_ptr<RowItem>& getRowItem() const { return m_rowItem; }
    const std::shared_ptr<ColItem>& getColItem() const { return m_colItem; }

    /// Equal row items, the same column code, equal calculations and equal filters.
    bool operator==(const TableCell& other) const;
    bool operator!=(const TableCell& other) const { return !(*this == other); }

    /// The row's code or the column's code is `code`.
    bool isAssociatedWith(const Code* code) const;
    bool isAssociatedWith(const Text* text) const;
    bool isAssociatedWith(const Group* group) const;
    bool isAssociatedWith(const std::shared_ptr<AIDialog>& dialog) const;

private:
    Calculation m_calculation = Calculation::ABSOLUTE_FREQUENCY;
    TableFilterData m_filter;
    std::shared_ptr<RowItem> m_rowItem;
    std::shared_ptr<ColItem> m_colItem;
};
