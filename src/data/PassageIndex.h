#pragma once

#include "data/LifeCycle.h"
#include "utils/Range.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class Passage;

/// The stored passages of one kind in one document, ordered by position: start, then length,
/// then the order of storing. Finds the passages near a range without visiting the others: the
/// entries are kept in blocks, and a tree over the blocks knows the greatest end inside each, so
/// a search goes straight to the blocks that reach the range. Updating a passage that keeps its
/// place among its neighbours costs a binary search; moving all passages behind an edit is one
/// pass over them.
///
/// A removed entry leaves a gap in its place, taken again by an entry stored right there (the
/// passage that replaces another one over the same characters, as a merge or its undo stores
/// them) and closed up once the gaps are as many as the entries: removing and replacing passages
/// one by one then costs a binary search each rather than a move of all entries behind them.
class PassageIndex {
public:
    struct Entry {
        int start;
        int length;
        std::uint64_t seq;
        /// Null in a gap left by a removed entry, which keeps its place in the order.
        Passage* passage;
        /// The owner's handle of the stored passage (opaque here).
        const void* handle;

        int end() const { return start + length; }
        bool held() const { return passage != nullptr; }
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
    /// Old and new handles, sorted by the old one (`std::less`).
    using HandleMoves = std::vector<std::pair<const void*, const void*>>;
    /// Replaces each entry's handle by the one it moved to, after the owner moved them.
    void moveHandles(const HandleMoves& moves);

    std::size_t size() const { return m_entries.size() - m_gaps; }
    /// All entries in position order, without gaps (which this closes first: a walk over all of
    /// them costs that much anyway).
    const std::vector<Entry>& entries() const
    {
        closeGaps();
        return m_entries;
    }

    /// Calls `visit(entry)`, in position order, for every entry with start <= `to` and end >=
    /// `from`: every passage that overlaps, touches or lies in [from, to].
    template <class Visit> void forEachNear(int from, int to, Visit&& visit) const
    {
        ensureBlocks();
        const std::size_t limit = upperByStart(to);
        const std::size_t blocks = (limit + BLOCK - 1) / BLOCK;
        for (std::size_t block = nextBlockReaching(0, from); block < blocks;
             block = nextBlockReaching(block + 1, from)) {
            const std::size_t last = std::min(limit, (block + 1) * BLOCK);
            for (std::size_t k = block * BLOCK; k < last; ++k) {
                const Entry& entry = m_entries[k];
                if (entry.held() && entry.end() >= from) {
                    visit(entry);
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
            if (it->held() && visit(*it)) {
                return;
            }
        }
    }

private:
    static constexpr std::size_t BLOCK = 32;
    /// Gaps are closed once there are this many and as many as held entries.
    static constexpr std::size_t FEWEST_GAPS_CLOSED = 64;

    /// The place of the held entry (`start`, `length`, `seq`); `m_entries.size()` when none.
    std::size_t find(int start, int length, std::uint64_t seq) const;
    /// The index of the first entry whose start is greater than `start`.
    std::size_t upperByStart(int start) const;
    /// Puts the entry into its place in the order (into a gap next to it when there is one) and
    /// returns where it went.
    std::size_t place(const Entry& entry);
    /// Turns the held entry at `at` into a gap.
    void leaveGap(std::size_t at);
    void closeGapsWhenMany();
    void closeGaps() const;

    /// The first block from `block` on that holds an entry ending at `from` or later; the number
    /// of blocks when none. No entry of the blocks passed over reaches `from`.
    std::size_t nextBlockReaching(std::size_t block, int from) const;
    /// Recomputes the greatest end of the blocks that hold the entries `from` to `to`.
    void refreshBlocks(std::size_t from, std::size_t to) const;
    /// The greatest end of the block holding the entry at `at` is at least `end` now.
    void raiseBlock(std::size_t at, int end) const;
    /// The block ends from the entry at `from` on are recomputed before the next search, so
    /// that storing many passages one after another costs one pass over their blocks.
    void markBlocksFrom(std::size_t from) const { m_staleFrom = std::min(m_staleFrom, from); }
    void ensureBlocks() const;
    void setBlock(std::size_t block, int maxEnd) const;
    /// The tree's nodes above the blocks `first` to `last` (inclusive) follow their blocks.
    void updateTree(std::size_t first, std::size_t last) const;

    /// Mutable: closing the gaps changes no entry a reader sees.
    mutable std::vector<Entry> m_entries;
    mutable std::size_t m_gaps = 0;
    /// A tree of maxima over the blocks' greatest ends: leaf `m_leaves + b` is block b (the
    /// greatest end of its held entries, or an upper bound of it), each inner node the greater
    /// of its two children; INT_MIN where no entry lies.
    mutable std::vector<int> m_tree;
    mutable std::size_t m_leaves = 0;
    /// The blocks the tree was last given.
    mutable std::size_t m_blocks = 0;
    mutable std::size_t m_staleFrom = SIZE_MAX;
};
