#pragma once

#include "calculation/RelationalDataActionObserveable.h"

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <utility>
#include <vector>

/// The ids of the passages behind one cell. Most cells of a large table hold one or two, which
/// stay inside the entry: filling a table does not allocate per cell.
using PassageIdList = boost::container::small_vector<int, 2>;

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
    PassageIdList passageIds;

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

/// The sparse cell store of a table calculation: only places with a value have an entry. The
/// entries stand in a grid of pointers by row and column, one row vector per row as wide as its
/// rightmost entry, so that one place is an index and a row or a column a walk along it; a full
/// recalculation of a large table fills it without sorting or packing anything. Column -1 of a
/// row is its total, row -1 of a column its total, (-1, -1) the grand total. In symmetric mode
/// (rows and columns are the same items) (a, b) and (b, a) are one place, stored as
/// (smaller, larger). The store owns its entries; their memory serves the store again after a
/// removal or a clear, so that a full recalculation allocates and frees little.
template <class Entry> class RelationalData : public RelationalDataActionObserveable {
public:
    using Scope = RelationalScope<Entry>;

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
        Entry** slot = insideGrid(column, row) ? &slotFor(column, row) : nullptr;
        if (slot != nullptr && *slot == nullptr) {
            *slot = &entry;
        } else {
            // A second scope at a taken place, or a place left of column -1 or above row -1.
            m_extra.emplace(std::make_pair(column, row), &entry);
        }
        ++m_size;
        if (m_bulk) {
            m_bulkEntries.push_back(&entry);
        }
        m_maxCol = std::max(m_maxCol, column);
        m_maxRow = std::max(m_maxRow, row);
        return entry;
    }

    /// From here until `endBulkInsert` the store records its insertions for `forEachBulkEntry`;
    /// each place may be inserted once only. `columns` and `rows` say how far the fill reaches
    /// (columns and rows from 0, totals aside): the grid is widened to them at once, so that an
    /// insertion need not grow its row.
    void beginBulkInsert(int columns = 0, int rows = 0)
    {
        m_bulk = true;
        m_bulkIntoEmpty = m_size == 0;
        m_bulkEntries.clear();
        if (columns > 0 && rows > 0) {
            widenGrid(columns, rows);
        }
    }
    void endBulkInsert()
    {
        m_bulk = false;
        m_bulkIntoEmpty = false;
        // The capacity stays for the next full calculation.
        m_bulkEntries.clear();
    }

    /// Asks for the memory of the place's slot ahead of an insertion there (no effect on the
    /// content): a column-by-column fill of a wide grid reaches another row's memory at every
    /// insertion, and the reads overlap when they are asked for ahead.
    void prefetchPlace(int column, int row) const
    {
        order(column, row);
        if (!insideGrid(column, row)) {
            return;
        }
        const auto r = static_cast<std::size_t>(row - ORIGIN);
        const auto c = static_cast<std::size_t>(column - ORIGIN);
        if (r < m_rows.size() && c < m_rows[r].size()) {
            __builtin_prefetch(&m_rows[r][c], 1);
        }
    }

    /// Calls `visit` with every entry inserted since `beginBulkInsert`, in insertion order.
    template <class Visit> void forEachBulkEntry(Visit&& visit) const
    {
        for (const Entry* entry : m_bulkEntries) {
            visit(*entry);
        }
    }

    /// Removes every scope at the place, releasing its entries; nothing happens when it is
    /// empty.
    void remove(int column, int row)
    {
        order(column, row);
        if (Entry** slot = findSlot(column, row); slot != nullptr && *slot != nullptr) {
            release(*slot);
            *slot = nullptr;
        }
        if (m_extra.empty()) {
            return;
        }
        const auto [first, last] = m_extra.equal_range(std::make_pair(column, row));
        for (auto it = first; it != last; ++it) {
            release(it->second);
        }
        m_extra.erase(first, last);
    }

    /// Every scope stored at exactly that place.
    std::vector<Scope> findScopes(int column, int row) const
    {
        order(column, row);
        std::vector<Scope> found;
        if (Entry* entry = at(column, row)) {
            found.push_back(Scope{column, row, entry});
        }
        if (!m_extra.empty()) {
            const auto [first, last] = m_extra.equal_range(std::make_pair(column, row));
            for (auto it = first; it != last; ++it) {
                found.push_back(Scope{column, row, it->second});
            }
        }
        return found;
    }

    /// The entry at the place, or null.
    Entry* findEntry(int column, int row) const
    {
        order(column, row);
        if (Entry* entry = at(column, row)) {
            return entry;
        }
        if (m_extra.empty()) {
            return nullptr;
        }
        const auto found = m_extra.find(std::make_pair(column, row));
        return found == m_extra.end() ? nullptr : found->second;
    }

    /// The entries of the row in columns 0 to `maxCol`, in no particular order; in symmetric mode
    /// also those whose first coordinate is `row`, so that every pair containing the item is
    /// found once.
    std::vector<Entry*> findCols(int row) const
    {
        std::vector<Entry*> entries;
        const auto collect = [&entries](Entry& entry) { entries.push_back(&entry); };
        visitBox(0, row, std::max(0, m_maxCol), row, collect);
        if (m_symmetric && row >= 0) {
            // The diagonal lies in both ranges.
            const auto collectOffDiagonal = [&entries, row](Entry& entry) {
                if (entry.row != row ||
                    std::find(entries.begin(), entries.end(), &entry) == entries.end()) {
                    entries.push_back(&entry);
                }
            };
            visitBox(row, 0, row, std::max(0, m_maxRow), collectOffDiagonal);
        }
        return entries;
    }

    /// The sum of the counts stored in columns `firstColumn` to `lastColumn` of the row.
    int sumRow(int row, int firstColumn, int lastColumn) const
    {
        return sumBox(firstColumn, row, lastColumn, row);
    }
    /// The same over rows `firstRow` to `lastRow` of the column.
    int sumColumn(int column, int firstRow, int lastRow) const
    {
        return sumBox(column, firstRow, column, lastRow);
    }

    /// Calls `visit` with every entry whose place lies in the box from (`firstColumn`,
    /// `firstRow`) to (`lastColumn`, `lastRow`), in no particular order.
    template <class Visit>
    void forEachInBox(int firstColumn, int firstRow, int lastColumn, int lastRow, Visit&& visit)
    {
        visitBox(firstColumn, firstRow, lastColumn, lastRow, visit);
    }

    /// Releases the entries (they are owned either way), empties the store and resets the
    /// largest column and row; the symmetric mode stays.
    virtual void clear(bool /*deleteEntries*/)
    {
        // The row vectors keep their capacity for the next full calculation.
        for (std::vector<Entry*>& columns : m_rows) {
            columns.clear();
        }
        m_extra.clear();
        m_size = 0;
        m_bulkEntries.clear();
        m_bulk = false;
        m_bulkIntoEmpty = false;
        m_maxCol = 0;
        m_maxRow = 0;
        m_spare.clear();
        m_used = 0;
    }

    std::size_t size() const { return m_size; }
    int getMaxCol() const { return m_maxCol; }
    int getMaxRow() const { return m_maxRow; }
    bool isSymmetric() const { return m_symmetric; }
    /// Whether a bulk insertion started on an empty store: then each place is new, and callers
    /// need not look for one.
    bool isBulkFillingEmptyStore() const { return m_bulkIntoEmpty; }
    void setSymmetric(bool symmetric) { m_symmetric = symmetric; }

private:
    /// The grid starts at column -1 and row -1, the totals.
    static constexpr int ORIGIN = -1;

    /// Entries are made in blocks of this many, which never move.
    static constexpr std::size_t BLOCK_SIZE = 256;

    /// An entry with its defaults (`Entry::reset`), from the released ones when there are some.
    Entry& acquire()
    {
        Entry* entry = nullptr;
        if (!m_spare.empty()) {
            entry = m_spare.back();
            m_spare.pop_back();
        } else {
            const std::size_t block = m_used / BLOCK_SIZE;
            if (block == m_blocks.size()) {
                // Fresh entries hold their defaults already.
                m_blocks.push_back(std::make_unique<Entry[]>(BLOCK_SIZE));
                return m_blocks.back()[m_used++ % BLOCK_SIZE];
            }
            entry = &m_blocks[block][m_used++ % BLOCK_SIZE];
        }
        entry->reset();
        return *entry;
    }

    /// Makes every row from -1 to `rows` - 1 reach column `columns` - 1, keeping its entries.
    void widenGrid(int columns, int rows)
    {
        const auto rowCount = static_cast<std::size_t>(rows - ORIGIN);
        const auto width = static_cast<std::size_t>(columns - ORIGIN);
        if (m_rows.size() < rowCount) {
            m_rows.resize(rowCount);
        }
        for (std::vector<Entry*>& row : m_rows) {
            if (row.size() < width) {
                row.resize(width, nullptr);
            }
        }
    }

    void release(Entry* entry)
    {
        m_spare.push_back(entry);
        --m_size;
    }

    void order(int& column, int& row) const
    {
        if (m_symmetric && row < column) {
            std::swap(column, row);
        }
    }

    static bool insideGrid(int column, int row) { return column >= ORIGIN && row >= ORIGIN; }

    /// The grid's slot of a place inside it, made when missing.
    Entry*& slotFor(int column, int row)
    {
        const auto r = static_cast<std::size_t>(row - ORIGIN);
        const auto c = static_cast<std::size_t>(column - ORIGIN);
        if (r >= m_rows.size()) {
            m_rows.resize(r + 1);
        }
        std::vector<Entry*>& columns = m_rows[r];
        if (c >= columns.size()) {
            columns.resize(c + 1, nullptr);
        }
        return columns[c];
    }

    /// The grid's slot of the place, or null when the grid does not reach it.
    Entry** findSlot(int column, int row)
    {
        if (!insideGrid(column, row)) {
            return nullptr;
        }
        const auto r = static_cast<std::size_t>(row - ORIGIN);
        const auto c = static_cast<std::size_t>(column - ORIGIN);
        if (r >= m_rows.size() || c >= m_rows[r].size()) {
            return nullptr;
        }
        return &m_rows[r][c];
    }

    /// The entry in the grid's slot of the place, or null.
    Entry* at(int column, int row) const
    {
        if (!insideGrid(column, row)) {
            return nullptr;
        }
        const auto r = static_cast<std::size_t>(row - ORIGIN);
        const auto c = static_cast<std::size_t>(column - ORIGIN);
        return r < m_rows.size() && c < m_rows[r].size() ? m_rows[r][c] : nullptr;
    }

    /// Walks the box row by row, then the overflow's scopes inside it.
    template <class Visit>
    void visitBox(int firstColumn, int firstRow, int lastColumn, int lastRow, Visit& visit) const
    {
        if (firstColumn > lastColumn || firstRow > lastRow) {
            return;
        }
        const int rowEnd = std::min(lastRow - ORIGIN + 1, static_cast<int>(m_rows.size()));
        for (int r = std::max(firstRow - ORIGIN, 0); r < rowEnd; ++r) {
            const std::vector<Entry*>& columns = m_rows[static_cast<std::size_t>(r)];
            const int columnEnd =
                std::min(lastColumn - ORIGIN + 1, static_cast<int>(columns.size()));
            for (int c = std::max(firstColumn - ORIGIN, 0); c < columnEnd; ++c) {
                if (Entry* entry = columns[static_cast<std::size_t>(c)]) {
                    visit(*entry);
                }
            }
        }
        for (const auto& [place, entry] : m_extra) {
            if (place.first >= firstColumn && place.first <= lastColumn &&
                place.second >= firstRow && place.second <= lastRow) {
                visit(*entry);
            }
        }
    }

    int sumBox(int firstColumn, int firstRow, int lastColumn, int lastRow) const
    {
        int sum = 0;
        const auto add = [&sum](const Entry& entry) { sum += entry.intValue; };
        visitBox(firstColumn, firstRow, lastColumn, lastRow, add);
        return sum;
    }

    /// The grid by row, then column, both from `ORIGIN`.
    std::vector<std::vector<Entry*>> m_rows;
    /// Scopes that share a place with another, or lie outside the grid; usually none.
    std::multimap<std::pair<int, int>, Entry*> m_extra;
    std::size_t m_size = 0;
    int m_maxCol = 0;
    int m_maxRow = 0;
    bool m_symmetric = false;
    bool m_bulk = false;
    bool m_bulkIntoEmpty = false;
    std::vector<Entry*> m_bulkEntries;
    /// Every entry the store has made, in blocks of `BLOCK_SIZE`; those from `m_used` on and
    /// those in `m_spare` are free. A block never moves, so the entries keep their addresses.
    std::vector<std::unique_ptr<Entry[]>> m_blocks;
    std::size_t m_used = 0;
    std::vector<Entry*> m_spare;
};
