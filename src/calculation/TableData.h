#pragma once

#include "calculation/RelationalData.h"
#include "calculation/TableCellLabelProvider.h"
#include "calculation/TableCellToolTipProvider.h"
#include "data/ProjectRegistryObserver.h"
#include "data/TableCellTypes.h"

#include <list>
#include <map>
#include <memory>
#include <set>
#include <utility>

class Passage;

/// The base of every analysis-table calculation: a sparse store of cells addressed as
/// (column, row), the maps between positions and the ids of the items shown there, and the
/// calculation cycle. `calculateCells` recalculates everything from a filter; afterwards
/// registry notifications mark pending work, which `update` runs while the calculation is active
/// and ends with `CHANGED`. Work marked while inactive is done at the next `setActive(true)`.
/// Main thread only.
class TableData : public RelationalData<BaseTypeDataEntry>,
                  public TableCellLabelProvider,
                  public TableCellToolTipProvider,
                  public ProjectRegistryObserver {
public:
    TableData();
    ~TableData() override;
    TableData(const TableData&) = delete;
    TableData& operator=(const TableData&) = delete;

    void clear(bool deleteEntries) override;
    void beforeClearRegistries(Project* project) override;
    void afterInitProject(Project* project) override;

    /// The passages behind the cell; empty for an empty place and for totals.
    virtual std::list<std::shared_ptr<Passage>> getPassages(int column, int row) = 0;
    /// Takes the columns and rows from the filter; false when it gives no table.
    virtual bool applyFilterData(const TableFilterData& filter) = 0;
    /// Recalculate the row or column of the item with that id (not the position); an id that is
    /// no row or column is ignored. True during `calculateCells`.
    virtual void updateRow(int itemId, bool duringFullCalculation) = 0;
    virtual void updateCol(int itemId, bool duringFullCalculation) = 0;
    virtual void updateGlobal(bool duringFullCalculation) = 0;
    /// Runs the pending work and signals `CHANGED` when there was some.
    virtual void doUpdate() = 0;
    /// Whether `updateCol` of a full calculation writes each inner place once without looking
    /// it up, so that its cells can be packed into the store at once; `sumPackedTotals` then
    /// adds the row and column totals to the same pack, in place of `updateRow` of each row.
    virtual bool packsColumnsOfFullCalculation() const { return false; }
    /// Stores the row and column totals of the inner cells collected for packing.
    virtual void sumPackedTotals() {}

    /// The full recalculation; emits nothing.
    void calculateCells(const TableFilterData& filter);
    /// `doUpdate` while active; otherwise the work waits.
    void update();
    /// Activation also runs the work collected meanwhile.
    void setActive(bool active);
    bool isActive() const { return m_active; }
    /// Takes effect at the next `calculateCells`.
    void setAggregationByCodes(bool aggregation) { m_aggregationByCodes = aggregation; }
    bool isAggregationByCodes() const { return m_aggregationByCodes; }
    void setHandleNotifications(bool handle) { m_handleNotifications = handle; }
    bool isHandleNotifications() const { return m_handleNotifications; }
    Calculation getCalculation() const { return m_calculation; }
    int getCalculationType() const { return m_calculationType; }

    /// The item id at the position; 0 when there is none.
    int getColItem(int column) const;
    int getRowItem(int row) const;
    const std::map<int, int>& getColToItems() const { return m_colToItems; }
    const std::map<int, int>& getRowToItems() const { return m_rowToItems; }
    const std::map<int, int>& getItemsToCol() const { return m_itemsToCol; }
    const std::map<int, int>& getItemsToRow() const { return m_itemsToRow; }
    bool containsColItems() const { return !m_colToItems.empty(); }
    bool containsRowItems() const { return !m_rowToItems.empty(); }

protected:
    /// Puts a count into the place: a new entry, or the existing one changed; a count below 1
    /// removes the place. Returns the entry (null when removed).
    BaseTypeDataEntry* setCount(int column, int row, int count);
    /// Starts recording the rows and columns whose inner cells change their count.
    void beginTrackingChanges();
    /// The rows and columns recorded since `beginTrackingChanges`, ascending; stops recording.
    std::pair<std::set<int>, std::set<int>> endTrackingChanges();
    void mapColumn(int column, int itemId);
    void mapRow(int row, int itemId);
    /// The position of the item, or -1.
    int columnOf(int itemId) const;
    int rowOf(int itemId) const;

    Calculation m_calculation = static_cast<Calculation>(0);
    int m_calculationType = 0;
    bool m_aggregationByCodes = false;

private:
    void initCells();

    std::map<int, int> m_itemsToCol;
    std::map<int, int> m_itemsToRow;
    std::map<int, int> m_colToItems;
    std::map<int, int> m_rowToItems;
    bool m_trackingChanges = false;
    std::set<int> m_changedRows;
    std::set<int> m_changedColumns;
    bool m_handleNotifications = true;
    bool m_active = false;
};
