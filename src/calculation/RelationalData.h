#pragma once

#include "calculation/RelationalDataActionObserveable.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

#include <algorithm>
#include <deque>
#include <iterator>
#include <memory>
#include <vector>

/// The value of one table cell.
struct BaseTypeDataEntry {
    /// Which value the entry carries.
    enum ValueType : int { BOOL = 0, DOUBLE = 1, INT = 2 };

    int column = 0;
    int row = 0;
    int valueType = INT;
    int intValue = 0;
    double doubleValue = 0;
    bool boolValue = false;
    /// Ids of the codings or comments behind the cell, in the order they were collected; empty
    /// for aggregate cells.
    std::vector<int> passageIds;

    /// Back to the defaults for another place; the id list keeps its memory.
    void reset()
    {
        column = 0;
        row = 0;
        valueType = INT;
        intValue = 0;
        doubleValue = 0;
        boolValue = false;
        passageIds.clear();
    }
};

/// One stored value of the store: a place and its entry (owned by the store).
template <class Entry> struct RelationalScope {
    int column = 0;
    int row = 0;
    Entry* entry = nullptr;

    bool operator==(const RelationalScope& other) const
    {
        return column == other.column && row == other.row && entry == other.entry;
    }
};

/// Presents a scope to the R-tree as the point (column, row).
template <class Entry> struct IndexableRelationalScope {
    using Point = boost::geometry::model::point<int, 2, boost::geometry::cs::cartesian>;
    using result_type = Point;
    result_type operator()(const RelationalScope<Entry>& scope) const
    {
        return Point(scope.column, scope.row);
    }
};

/// The sparse cell store of a table calculation: only places with a value have an entry, kept
/// in an R-tree so that one place is a point query and a whole row one box query. Column -1 of
/// a row is its total, row -1 of a column its total, (-1, -1) the grand total. In symmetric mode
/// (rows and columns are the same items) (a, b) and (b, a) are one place, stored as
/// (smaller, larger). The store owns its entries; their memory serves the store again after a
/// removal or a clear, so that a full recalculation allocates and frees little.
template <class Entry> class RelationalData : public RelationalDataActionObserveable {
public:
    using Scope = RelationalScope<Entry>;
    using Point = typename IndexableRelationalScope<Entry>::Point;
    using Box = boost::geometry::model::box<Point>;
    using Tree = boost::geometry::index::rtree<Scope, boost::geometry::index::quadratic<8, 4>,
                                               IndexableRelationalScope<Entry>>;

    RelationalData() = default;
    RelationalData(const RelationalData&) = delete;
    RelationalData& operator=(const RelationalData&) = delete;
    ~RelationalData() override = default;

    /// Adds a scope for the place without looking for one there: callers change an existing
    /// entry instead. The store takes the entry over (its value; the object is deleted) and
    /// writes the place into it. Returns the stored entry.
    Entry& insert(int column, int row, Entry* entry)
    {
        const std::unique_ptr<Entry> handed(entry);
        Entry& stored = insert(column, row);
        const int storedColumn = stored.column;
        const int storedRow = stored.row;
        stored = std::move(*handed);
        stored.column = storedColumn;
        stored.row = storedRow;
        return stored;
    }
    /// The same with a new entry holding the defaults of `Entry` (an empty id list).
    Entry& insert(int column, int row)
    {
        order(column, row);
        Entry& entry = acquire();
        entry.column = column;
        entry.row = row;
        if (m_bulk) {
            m_bulkScopes.push_back(Scope{column, row, &entry});
        } else {
            m_scopes.insert(Scope{column, row, &entry});
        }
        m_maxCol = std::max(m_maxCol, column);
        m_maxRow = std::max(m_maxRow, row);
        return entry;
    }

    /// From here until `endBulkInsert` insertions are collected and then packed into the tree at
    /// once, which gives a tree whose row and column queries visit few nodes. Meanwhile lookups
    /// do not see the collected entries: each place may be inserted once only.
    void beginBulkInsert()
    {
        m_bulk = true;
        m_bulkScopes.clear();
    }
    void endBulkInsert()
    {
        m_bulk = false;
        if (m_bulkScopes.empty()) {
            return;
        }
        m_bulkScopes.insert(m_bulkScopes.end(), m_scopes.begin(), m_scopes.end());
        Tree packed(m_bulkScopes.begin(), m_bulkScopes.end());
        m_scopes = std::move(packed);
        // The capacity stays for the next full calculation.
        m_bulkScopes.clear();
    }

    /// Calls `visit` with every entry collected since `beginBulkInsert`, in insertion order.
    template <class Visit> void forEachBulkEntry(Visit&& visit) const
    {
        for (const Scope& scope : m_bulkScopes) {
            visit(*scope.entry);
        }
    }

    /// Removes every scope at the place, releasing its entries; nothing happens when it is
    /// empty.
    void remove(int column, int row)
    {
        for (const Scope& scope : findScopes(column, row)) {
            m_scopes.remove(scope);
            m_spare.push_back(scope.entry);
        }
    }

    /// Every scope stored at exactly that place.
    std::vector<Scope> findScopes(int column, int row) const
    {
        order(column, row);
        std::vector<Scope> found;
        const Point point(column, row);
        m_scopes.query(boost::geometry::index::intersects(Box(point, point)),
                       std::back_inserter(found));
        return found;
    }

    /// The entry at the place, or null.
    Entry* findEntry(int column, int row) const
    {
        const auto scopes = findScopes(column, row);
        return scopes.empty() ? nullptr : scopes.front().entry;
    }

    /// The entries of the row in columns 0 to `maxCol`, in no particular order; in symmetric mode
    /// also those whose first coordinate is `row`, so that every pair containing the item is
    /// found once.
    std::vector<Entry*> findCols(int row) const
    {
        std::vector<Scope> found;
        m_scopes.query(boost::geometry::index::intersects(
                           Box(Point(0, row), Point(std::max(0, m_maxCol), row))),
                       std::back_inserter(found));
        if (m_symmetric && row >= 0) {
            m_scopes.query(boost::geometry::index::intersects(
                               Box(Point(row, 0), Point(row, std::max(0, m_maxRow)))),
                           std::back_inserter(found));
        }
        std::vector<Entry*> entries;
        entries.reserve(found.size());
        for (const Scope& scope : found) {
            // In symmetric mode the diagonal lies in both boxes.
            if (m_symmetric && scope.column == row && scope.row == row &&
                std::find(entries.begin(), entries.end(), scope.entry) != entries.end()) {
                continue;
            }
            entries.push_back(scope.entry);
        }
        return entries;
    }

    /// The sum of the counts stored in columns `firstColumn` to `lastColumn` of the row (one box
    /// query).
    int sumRow(int row, int firstColumn, int lastColumn) const
    {
        return sumBox(Box(Point(firstColumn, row), Point(lastColumn, row)));
    }
    /// The same over rows `firstRow` to `lastRow` of the column.
    int sumColumn(int column, int firstRow, int lastRow) const
    {
        return sumBox(Box(Point(column, firstRow), Point(column, lastRow)));
    }

    /// Calls `visit` with every entry whose place lies in the box from (`firstColumn`,
    /// `firstRow`) to (`lastColumn`, `lastRow`), in no particular order (one box query).
    template <class Visit>
    void forEachInBox(int firstColumn, int firstRow, int lastColumn, int lastRow, Visit&& visit)
    {
        m_scopes.query(boost::geometry::index::intersects(
                           Box(Point(firstColumn, firstRow), Point(lastColumn, lastRow))),
                       boost::make_function_output_iterator(
                           [&visit](const Scope& scope) { visit(*scope.entry); }));
    }

    /// Releases the entries (they are owned either way), empties the tree and resets the
    /// largest column and row; the symmetric mode stays.
    virtual void clear(bool /*deleteEntries*/)
    {
        m_scopes.clear();
        m_bulkScopes.clear();
        m_bulk = false;
        m_maxCol = 0;
        m_maxRow = 0;
        m_spare.clear();
        m_used = 0;
    }

    std::size_t size() const { return m_scopes.size(); }
    int getMaxCol() const { return m_maxCol; }
    int getMaxRow() const { return m_maxRow; }
    bool isSymmetric() const { return m_symmetric; }
    /// Whether insertions are collected for packing into a tree that holds nothing yet: then
    /// no place can be found, and callers need not look.
    bool isPackingIntoEmptyTree() const { return m_bulk && m_scopes.empty(); }
    void setSymmetric(bool symmetric) { m_symmetric = symmetric; }

private:
    /// An entry with its defaults (`Entry::reset`), from the released ones when there are some.
    Entry& acquire()
    {
        Entry* entry = nullptr;
        if (!m_spare.empty()) {
            entry = m_spare.back();
            m_spare.pop_back();
        } else if (m_used < m_entries.size()) {
            entry = &m_entries[m_used++];
        } else {
            ++m_used;
            return m_entries.emplace_back();
        }
        entry->reset();
        return *entry;
    }

    void order(int& column, int& row) const
    {
        if (m_symmetric && row < column) {
            std::swap(column, row);
        }
    }

    int sumBox(const Box& box) const
    {
        int sum = 0;
        m_scopes.query(boost::geometry::index::intersects(box),
                       boost::make_function_output_iterator(
                           [&sum](const Scope& scope) { sum += scope.entry->intValue; }));
        return sum;
    }

    Tree m_scopes;
    int m_maxCol = 0;
    int m_maxRow = 0;
    bool m_symmetric = false;
    bool m_bulk = false;
    std::vector<Scope> m_bulkScopes;
    /// Every entry the store has made; those from `m_used` on and those in `m_spare` are free.
    /// A deque keeps their addresses while it grows.
    std::deque<Entry> m_entries;
    std::size_t m_used = 0;
    std::vector<Entry*> m_spare;
};
