#pragma once

#include "data/LifeCycle.h"
#include "utils/Range.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

class Passage;

/// The stored passages of one kind in one document, ordered by position: start, then length,
/// then the order of storing. Finds the passages near a range without visiting the others: the
/// entries are kept in blocks that know the greatest end inside them, so a search skips every
/// block that ends before the range. Updating a passage that keeps its place among its
/// neighbours costs a binary search; moving all passages behind an edit is one pass over them.
class PassageIndex {
public:
    struct Entry {
        int start;
        int length;
        std::uint64_t seq;
        Passage* passage;
        /// The owner's handle of the stored passage (opaque here).
        const void* handle;

        int end() const { return start + length; }
        bool operator<(const Entry& other) const
        {
            if (start != other.start) {
                return start < other.start;
            }
            if (length != other.length) {
                return length < other.length;
            }
            return seq < other.seq;
        }
    };

    void insert(Passage* passage, const void* handle, const Range& range, std::uint64_t seq);
    /// Makes room for `count` more entries; the room grows at least twofold, so that many small
    /// reservations one after the other still cost linear time.
    void reserveMore(std::size_t count);
    void erase(const Range& range, std::uint64_t seq);
    /// The passage stored as (`before`, `seq`) now covers `now`.
    void update(const Range& before, const Range& now, std::uint64_t seq);
    /// Moves every entry that starts at `from` or later by `distance`, and its passage with it
    /// (whose modification time becomes `modified`); the passages' range listeners are not told.
    /// Returns how many moved.
    std::size_t shiftFrom(int from, int distance, LifeCycle::Time modified);
    void clear();
    /// Replaces each entry's handle by the one it moved to, after the owner moved them.
    void moveHandles(const std::unordered_map<const void*, const void*>& moves);

    std::size_t size() const { return m_entries.size(); }
    /// All entries in position order.
    const std::vector<Entry>& entries() const { return m_entries; }

    /// Calls `visit(entry)`, in position order, for every entry with start <= `to` and end >=
    /// `from`: every passage that overlaps, touches or lies in [from, to].
    template <class Visit> void forEachNear(int from, int to, Visit&& visit) const
    {
        ensureBlocks();
        const std::size_t limit = upperByStart(to);
        for (std::size_t block = firstBlockReaching(from); block * BLOCK < limit; ++block) {
            if (m_blockMaxEnd[block] < from) {
                continue;
            }
            const std::size_t last = std::min(limit, (block + 1) * BLOCK);
            for (std::size_t k = block * BLOCK; k < last; ++k) {
                if (m_entries[k].end() >= from) {
                    visit(m_entries[k]);
                }
            }
        }
    }

    /// Calls `visit(entry)`, in position order, for the entries with start >= `from` until it
    /// returns true.
    template <class Visit> void forEachFrom(int from, Visit&& visit) const
    {
        const auto first =
            std::lower_bound(m_entries.begin(), m_entries.end(), from,
                             [](const Entry& e, int value) { return e.start < value; });
        for (auto it = first; it != m_entries.end(); ++it) {
            if (visit(*it)) {
                return;
            }
        }
    }

private:
    static constexpr std::size_t BLOCK = 32;

    std::size_t find(const Entry& key) const;
    /// The index of the first entry whose start is greater than `start`.
    std::size_t upperByStart(int start) const;
    void refreshBlocks(std::size_t from, std::size_t to) const;
    /// The first block that holds or follows an entry ending at `from` or later: no entry of
    /// the blocks before it reaches `from`. A search near a position then starts there rather
    /// than at the first block, which a long text's speaker lookups would otherwise all do.
    std::size_t firstBlockReaching(int from) const;
    /// The block ends from the entry at `from` on are recomputed before the next search, so
    /// that storing many passages one after another costs one pass over their blocks.
    void markBlocksFrom(std::size_t from) { m_staleFrom = std::min(m_staleFrom, from); }
    void ensureBlocks() const;

    std::vector<Entry> m_entries;
    mutable std::vector<int> m_blockMaxEnd;
    mutable std::size_t m_staleFrom = SIZE_MAX;
    /// The greatest end up to each block, rebuilt on the first search after the blocks' ends
    /// changed.
    mutable std::vector<int> m_reachUpTo;
    mutable bool m_reachStale = true;
};
