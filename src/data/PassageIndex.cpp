#include "data/PassageIndex.h"

#include "data/Passage.h"

#include <algorithm>
#include <bit>
#include <climits>

std::size_t PassageIndex::find(int start, int length, std::uint64_t seq) const
{
    const Entry key{start, length, seq, nullptr, nullptr};
    // A gap may keep the key of an entry that moved away and back: the held one follows it.
    for (auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key);
         it != m_entries.end() && !(key < *it); ++it) {
        if (it->held() && it->seq == seq) {
            return static_cast<std::size_t>(it - m_entries.begin());
        }
    }
    // Should not happen: the index mirrors the stored ranges. Fall back to a search by id.
    const auto byId = std::find_if(m_entries.begin(), m_entries.end(),
                                   [&](const Entry& e) { return e.held() && e.seq == seq; });
    return static_cast<std::size_t>(byId - m_entries.begin());
}

std::size_t PassageIndex::upperByStart(int start) const
{
    const auto it = std::upper_bound(m_entries.begin(), m_entries.end(), start,
                                     [](int value, const Entry& e) { return value < e.start; });
    return static_cast<std::size_t>(it - m_entries.begin());
}

// ---- The blocks and their tree ----

void PassageIndex::setBlock(std::size_t block, int maxEnd) const
{
    m_tree[m_leaves + block] = maxEnd;
}

void PassageIndex::updateTree(std::size_t first, std::size_t last) const
{
    std::size_t low = (m_leaves + first) / 2;
    std::size_t high = (m_leaves + last) / 2;
    while (low >= 1) {
        for (std::size_t node = low; node <= high; ++node) {
            m_tree[node] = std::max(m_tree[2 * node], m_tree[2 * node + 1]);
        }
        if (low == 1) {
            break;
        }
        low /= 2;
        high /= 2;
    }
}

void PassageIndex::ensureBlocks() const
{
    if (m_staleFrom == SIZE_MAX) {
        return;
    }
    const std::size_t blocks = (m_entries.size() + BLOCK - 1) / BLOCK;
    std::size_t first = std::min(m_staleFrom / BLOCK, blocks);
    m_staleFrom = SIZE_MAX;
    if (blocks > m_leaves) {
        // The tree grows by doubling, so that storing passages one by one rebuilds it seldom.
        m_leaves = std::bit_ceil(std::max<std::size_t>(blocks, 16));
        m_tree.assign(2 * m_leaves, INT_MIN);
        m_blocks = 0;
        first = 0;
    }
    // Blocks behind the new last one held entries before the index shrank.
    const std::size_t reach = std::max(blocks, m_blocks);
    m_blocks = blocks;
    if (first >= reach) {
        return;
    }
    for (std::size_t block = first; block < reach; ++block) {
        setBlock(block, INT_MIN);
    }
    refreshBlocks(first * BLOCK, m_entries.size());
    updateTree(first, reach - 1);
}

void PassageIndex::refreshBlocks(std::size_t from, std::size_t to) const
{
    if (m_entries.empty() || from >= m_entries.size()) {
        return;
    }
    const std::size_t first = from / BLOCK;
    const std::size_t last = std::min(to, m_entries.size() - 1) / BLOCK;
    for (std::size_t block = first; block <= last; ++block) {
        int maxEnd = INT_MIN;
        const std::size_t end = std::min(m_entries.size(), (block + 1) * BLOCK);
        for (std::size_t k = block * BLOCK; k < end; ++k) {
            if (m_entries[k].held()) {
                maxEnd = std::max(maxEnd, m_entries[k].end());
            }
        }
        setBlock(block, maxEnd);
    }
    updateTree(first, last);
}

void PassageIndex::raiseBlock(std::size_t at, int end) const
{
    if (at >= m_staleFrom) {
        return;
    }
    std::size_t node = m_leaves + at / BLOCK;
    while (node >= 1 && m_tree[node] < end) {
        m_tree[node] = end;
        node /= 2;
    }
}

std::size_t PassageIndex::nextBlockReaching(std::size_t block, int from) const
{
    if (block >= m_blocks) {
        return m_blocks;
    }
    std::size_t node = m_leaves + block;
    for (;;) {
        if (m_tree[node] >= from) {
            while (node < m_leaves) {
                node *= 2;
                if (m_tree[node] < from) {
                    ++node;
                }
            }
            return std::min(node - m_leaves, m_blocks);
        }
        // Up past the subtrees this one ends, then on to the next one on the right.
        while ((node & 1) != 0) {
            node /= 2;
            if (node <= 1) {
                return m_blocks;
            }
        }
        ++node;
    }
}

// ---- Storing and removing ----

std::size_t PassageIndex::place(const Entry& entry)
{
    // Passages stored in position order (a copied or a loaded text) go behind the last one.
    if (m_entries.empty() || m_entries.back() < entry) {
        m_entries.push_back(entry);
        markBlocksFrom(m_entries.size() - 1);
        return m_entries.size() - 1;
    }
    const auto it = std::upper_bound(m_entries.begin(), m_entries.end(), entry);
    const std::size_t at = static_cast<std::size_t>(it - m_entries.begin());
    // A gap right before or after the place keeps the order when the entry takes it.
    for (const std::size_t gap : {at - 1, at}) {
        if (gap < m_entries.size() && !m_entries[gap].held()) {
            m_entries[gap] = entry;
            --m_gaps;
            raiseBlock(gap, entry.end());
            return gap;
        }
    }
    m_entries.insert(it, entry);
    markBlocksFrom(at);
    return at;
}

void PassageIndex::insert(Passage* passage, const void* handle, const Range& range,
                          std::uint64_t seq)
{
    place(Entry{range.getStart(), range.getLength(), seq, passage, handle});
}

void PassageIndex::reserveMore(std::size_t count)
{
    const std::size_t needed = m_entries.size() + count;
    if (needed > m_entries.capacity()) {
        m_entries.reserve(std::max(needed, 2 * m_entries.capacity()));
    }
}

void PassageIndex::leaveGap(std::size_t at)
{
    // The greatest end of its block may now be too great, which only makes a search look into
    // the block.
    m_entries[at].passage = nullptr;
    m_entries[at].handle = nullptr;
    ++m_gaps;
    while (!m_entries.empty() && !m_entries.back().held()) {
        m_entries.pop_back();
        --m_gaps;
        markBlocksFrom(m_entries.size());
    }
}

void PassageIndex::closeGapsWhenMany()
{
    if (m_gaps >= FEWEST_GAPS_CLOSED && 2 * m_gaps >= m_entries.size()) {
        closeGaps();
    }
}

void PassageIndex::closeGaps() const
{
    if (m_gaps == 0) {
        return;
    }
    const auto firstGap =
        std::find_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.held(); });
    markBlocksFrom(static_cast<std::size_t>(firstGap - m_entries.begin()));
    m_entries.erase(
        std::remove_if(firstGap, m_entries.end(), [](const Entry& e) { return !e.held(); }),
        m_entries.end());
    m_gaps = 0;
}

void PassageIndex::erase(const Range& range, std::uint64_t seq)
{
    const std::size_t at = find(range.getStart(), range.getLength(), seq);
    if (at >= m_entries.size()) {
        return;
    }
    leaveGap(at);
    closeGapsWhenMany();
}

void PassageIndex::update(const Range& before, const Range& now, std::uint64_t seq)
{
    ensureBlocks();
    const std::size_t at = find(before.getStart(), before.getLength(), seq);
    if (at >= m_entries.size()) {
        return;
    }
    Entry entry = m_entries[at];
    const int oldEnd = entry.end();
    entry.start = now.getStart();
    entry.length = now.getLength();
    const bool afterPrevious = at == 0 || m_entries[at - 1] < entry;
    const bool beforeNext = at + 1 == m_entries.size() || entry < m_entries[at + 1];
    if (afterPrevious && beforeNext) {
        m_entries[at] = entry;
        if (entry.end() >= oldEnd) {
            raiseBlock(at, entry.end());
        } else {
            refreshBlocks(at, at);
        }
        return;
    }
    // The entry moves among its neighbours, usually by a few places: the entries in between
    // move by one, the others stay.
    m_entries[at] = entry;
    const auto here = m_entries.begin() + static_cast<std::ptrdiff_t>(at);
    std::size_t to = 0;
    if (!afterPrevious) {
        const auto target = std::upper_bound(m_entries.begin(), here, entry);
        std::rotate(target, here, here + 1);
        to = static_cast<std::size_t>(target - m_entries.begin());
    } else {
        const auto target = std::upper_bound(here + 1, m_entries.end(), entry);
        std::rotate(here, here + 1, target);
        to = static_cast<std::size_t>(target - m_entries.begin()) - 1;
    }
    refreshBlocks(std::min(at, to), std::max(at, to));
}

std::size_t PassageIndex::shiftFrom(int from, int distance, LifeCycle::Time modified)
{
    const auto first = std::lower_bound(m_entries.begin(), m_entries.end(), from,
                                        [](const Entry& e, int value) { return e.start < value; });
    if (first == m_entries.end() || distance == 0) {
        return 0;
    }
    ensureBlocks();
    // The passages lie scattered over the heap and an edit rarely finds them in the cache:
    // asking for those a few entries ahead lets their loads overlap.
    constexpr std::ptrdiff_t AHEAD = 16;
    const auto end = m_entries.end();
    std::size_t moved = 0;
    for (auto it = first; it != end; ++it) {
        if (end - it > AHEAD && (it + AHEAD)->held()) {
            (it + AHEAD)->passage->prefetchForMove();
        }
        it->start += distance;
        if (it->held()) {
            it->passage->moveIndexed(distance, modified);
            ++moved;
        }
    }
    const std::size_t at = static_cast<std::size_t>(first - m_entries.begin());
    // The moved entries keep their order among themselves; a move backwards may only pass
    // entries before them when the caller left some in the way.
    if (at > 0 && !(m_entries[at - 1] < m_entries[at])) {
        std::sort(m_entries.begin(), m_entries.end());
        markBlocksFrom(0);
        closeGaps();
    } else {
        // The blocks behind the first moved entry moved whole: their greatest end moves with
        // them, and only the block holding that entry is looked at again.
        const std::size_t firstWhole = at / BLOCK + 1;
        for (std::size_t block = firstWhole; block < m_blocks; ++block) {
            int& maxEnd = m_tree[m_leaves + block];
            if (maxEnd != INT_MIN) {
                maxEnd += distance;
            }
        }
        if (firstWhole < m_blocks) {
            updateTree(firstWhole, m_blocks - 1);
        }
        refreshBlocks(at, at);
    }
    return moved;
}

void PassageIndex::clear()
{
    m_entries.clear();
    m_gaps = 0;
    m_tree.clear();
    m_leaves = 0;
    m_blocks = 0;
    m_staleFrom = SIZE_MAX;
}

void PassageIndex::moveHandles(const HandleMoves& moves)
{
    const std::less<const void*> before;
    for (Entry& entry : m_entries) {
        if (!entry.held()) {
            continue;
        }
        const auto moved = std::lower_bound(
            moves.begin(), moves.end(), entry.handle,
            [&before](const auto& move, const void* handle) { return before(move.first, handle); });
        if (moved != moves.end() && moved->first == entry.handle) {
            entry.handle = moved->second;
        }
    }
}
