/*
 * Keeps the cells of a table together with maps between positions and item ids, and drives their
 * calculation. A full calculation empties everything, lets the subclass fill the maps from the
 * filter, then walks those maps to compute the cells and ends with `updateGlobal`. Later changes
 * go through `doUpdate`, which `update` runs while the table is active and which activation runs
 * directly. Counts enter through `setCount`, which can also record the rows and columns they
 * change.
 */
#include "calculation/TableData.h"

#include "data/ProjectRegistry.h"

#include <algorithm>

TableData::TableData()
{
    ProjectRegistry::enregisterObserver(*this, true);
}

TableData::~TableData()
{
    ProjectRegistry::deregisterObserver(*this);
}

void TableData::clear(bool deleteEntries)
{
    RelationalData<BaseTypeDataEntry>::clear(deleteEntries);
    m_itemsToCol.clear();
    m_itemsToRow.clear();
    m_colToItems.clear();
    m_rowToItems.clear();
}

void TableData::beforeClearRegistries(Project* /*project*/)
{
    m_handleNotifications = false;
}

void TableData::afterInitProject(Project* /*project*/)
{
    m_handleNotifications = true;
}

void TableData::calculateCells(const TableFilterData& filter)
{
    // Must come before `applyFilterData`, which supplies the new columns and rows; when that
    // returns false, no cell is calculated.
    clear(true);
    if (applyFilterData(filter)) {
        initCells();
    }
}

void TableData::initCells()
{
    const bool packed = packsColumnsOfFullCalculation();
    if (packed) {
        beginBulkInsert(static_cast<int>(m_itemsToCol.size()),
                        static_cast<int>(m_itemsToRow.size()));
    }
    for (const auto& [itemId, column] : m_itemsToCol) {
        updateCol(itemId, true);
    }
    // The totals have to be added before `endBulkInsert`, because they belong to the same pack as
    // the inner cells.
    if (packed) {
        // One pass over the collected cells instead of a query per row and per column.
        sumPackedTotals();
        endBulkInsert();
    } else {
        for (const auto& [itemId, row] : m_itemsToRow) {
            updateRow(itemId, true);
        }
    }
    updateGlobal(true);
}

void TableData::update()
{
    if (m_active) {
        doUpdate();
    }
}

void TableData::setActive(bool active)
{
    m_active = active;
    if (active) {
        doUpdate();
    }
}

int TableData::getColItem(int column) const
{
    const auto found = m_colToItems.find(column);
    return found == m_colToItems.end() ? 0 : found->second;
}

int TableData::getRowItem(int row) const
{
    const auto found = m_rowToItems.find(row);
    return found == m_rowToItems.end() ? 0 : found->second;
}

BaseTypeDataEntry* TableData::setCount(int column, int row, int count)
{
    // The lookup is skipped while an empty store is bulk filled, which relies on each place being
    // written once.
    BaseTypeDataEntry* entry = isBulkFillingEmptyStore() ? nullptr : findEntry(column, row);
    // Negative positions are not recorded. Counts below 1 compare as 0, so 3 changed to 0 is
    // recorded, while -2 for an empty place is not.
    if (m_trackingChanges && column >= 0 && row >= 0 &&
        (entry ? entry->intValue : 0) != std::max(count, 0)) {
        m_changedRows.insert(row);
        m_changedColumns.insert(column);
    }
    if (count < 1) {
        if (entry) {
            remove(column, row);
        }
        return nullptr;
    }
    if (!entry) {
        entry = &insert(column, row);
    }
    entry->valueType = BaseTypeDataEntry::INT;
    entry->intValue = count;
    return entry;
}

void TableData::mapColumn(int column, int itemId)
{
    // Both directions stay in step as long as each item and each column is mapped once after a
    // `clear`.
    m_itemsToCol[itemId] = column;
    m_colToItems[column] = itemId;
}

void TableData::mapRow(int row, int itemId)
{
    m_itemsToRow[itemId] = row;
    m_rowToItems[row] = itemId;
}

int TableData::columnOf(int itemId) const
{
    const auto found = m_itemsToCol.find(itemId);
    // Not 0 as in `getColItem`, since 0 is a valid position.
    return found == m_itemsToCol.end() ? -1 : found->second;
}

int TableData::rowOf(int itemId) const
{
    const auto found = m_itemsToRow.find(itemId);
    return found == m_itemsToRow.end() ? -1 : found->second;
}

void TableData::beginTrackingChanges()
{
    m_trackingChanges = true;
    m_changedRows.clear();
    m_changedColumns.clear();
}

std::pair<std::set<int>, std::set<int>> TableData::endTrackingChanges()
{
    m_trackingChanges = false;
    return {std::move(m_changedRows), std::move(m_changedColumns)};
}
