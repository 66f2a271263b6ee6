#pragma once

#include <wx/gdicmn.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

/// The caret rectangles of a block's laid-out lines by offset from the block start, in offset
/// order: a sorted vector, which a layout fills line by line at its end and which an edit
/// shifts behind the change by moving plain values. Iterates as a map of offset to rectangle.
class LineMap {
public:
    using value_type = std::pair<int, wxRect>;
    using Entries = std::vector<value_type>;
    using const_iterator = Entries::const_iterator;

    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }
    void clear() { m_entries.clear(); }

    const_iterator lower_bound(int key) const
    {
        return std::lower_bound(m_entries.begin(), m_entries.end(), key,
                                [](const value_type& entry, int k) { return entry.first < k; });
    }
    const_iterator upper_bound(int key) const
    {
        return std::upper_bound(m_entries.begin(), m_entries.end(), key,
                                [](int k, const value_type& entry) { return k < entry.first; });
    }
    const_iterator find(int key) const
    {
        const auto found = lower_bound(key);
        return found != end() && found->first == key ? found : end();
    }

    /// Adds the entry unless the key is there already (the first one for a key stays).
    void emplace(int key, const wxRect& rect)
    {
        if (m_entries.empty() || m_entries.back().first < key) {
            m_entries.emplace_back(key, rect);
            return;
        }
        const auto at = lower_bound(key);
        if (at == end() || at->first != key) {
            m_entries.emplace(m_entries.begin() + (at - begin()), key, rect);
        }
    }

    /// Takes the entries from `key` on out of the map, in order.
    Entries takeFrom(int key)
    {
        const auto from = m_entries.begin() + (lower_bound(key) - begin());
        Entries taken(std::make_move_iterator(from), std::make_move_iterator(m_entries.end()));
        m_entries.erase(from, m_entries.end());
        return taken;
    }

    /// Appends `entries` from `key` on, their keys moved by `keyDelta` and their rectangles by
    /// `yDelta`; a moved key that does not lie after every key of the map is passed over (the
    /// entry there stays: a line that ends where the next begins has its end at that key).
    void appendMoved(const Entries& entries, int key, int keyDelta, int yDelta)
    {
        for (auto it =
                 std::lower_bound(entries.begin(), entries.end(), key,
                                  [](const value_type&entry, int k) { return entry.first < k; });
             it != entries.end(); ++it) {
            if (!m_entries.empty() && it->first + keyDelta <= m_entries.back().first) {
                continue;
            }
            wxRect rect = it->second;
            rect.y += yDelta;
            m_entries.emplace_back(it->first + keyDelta, rect);
        }
    }

    bool operator==(const LineMap& other) const { return m_entries == other.m_entries; }

private:
    Entries m_entries;
};
