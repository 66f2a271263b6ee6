#include "data/PassageIndex.h"

#include "data/Passage.h"

#include <algorithm>
#include <climits>

std::size_t PassageIndex::find(const Entry& key) const
{
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key);
    if (it == m_entries.end() || it->seq != key.seq) {
        // Should not happen: the index mirrors the stored ranges. Fall back to a search by id.
        const auto byId = std::find_if(m_entries.begin(), m_entries.end(),
                                       [&](const Entry& e) { return e.seq == key.seq; });
        return static_cast<std::size_t>(byId - m_entries.begin());
    }
    return static_cast<std::size_t>(it - m_entries.begin());
}

std::size_t PassageIndex::upperByStart(int start) const
{
    const auto it = std::upper_bound(m_entries.begin(), m_entries.end(), start,
                                     [](int value, const Entry& e) { return value < e.start; });
    return static_cast<std::size_t>(it - m_entries.begin());
}

void PassageIndex::ensureBlocks() const
{
    if (m_staleFrom != SIZE_MAX) {
        refreshBlocks(m_staleFrom, m_entries.size());
        m_staleFrom = SIZE_MAX;
    }
}

std::size_t PassageIndex::firstBlockReaching(int from) const
{
    if (m_reachStale) {
        m_reachUpTo.resize(m_blockMaxEnd.size());
        int reach = INT_MIN;
        for (std::size_t block = 0; block < m_blockMaxEnd.size(); ++block) {
            reach = std::max(reach, m_blockMaxEnd[block]);
            m_reachUpTo[block] = reach;
        }
        m_reachStale = false;
    }
    return static_cast<std::size_t>(std::lower_bound(m_reachUpTo.begin(), m_reachUpTo.end(), from) -
                                    m_reachUpTo.begin());
}

void PassageIndex::refreshBlocks(std::size_t from, std::size_t to) const
{
    m_reachStale = true;
    const std::size_t blocks = (m_entries.size() + BLOCK - 1) / BLOCK;
    m_blockMaxEnd.resize(blocks);
    const std::size_t first = from / BLOCK;
    const std::size_t last = std::min(blocks, to / BLOCK + 1);
    for (std::size_t block = first; block < last; ++block) {
        int maxEnd = INT_MIN;
        const std::size_t end = std::min(m_entries.size(), (block + 1) * BLOCK);
        for (std::size_t k = block * BLOCK; k < end; ++k) {
            maxEnd = std::max(maxEnd, m_entries[k].end());
        }
        m_blockMaxEnd[block] = maxEnd;
    }
}

void PassageIndex::insert(Passage* passage, const void* handle, const Range& range,
                          std::uint64_t seq)
{
    const Entry entry{range.getStart(), range.getLength(), seq, passage, handle};
    // Passages stored in position order (a copied or a loaded text) go behind the last one.
    const auto it = m_entries.empty() || m_entries.back() < entry
                        ? m_entries.end()
                        : std::upper_bound(m_entries.begin(), m_entries.end(), entry);
    const std::size_t at = static_cast<std::size_t>(it - m_entries.begin());
    m_entries.insert(it, entry);
    markBlocksFrom(at);
}

void PassageIndex::moveHandles(const std::unordered_map<const void*, const void*>& moves)
{
    for (Entry& entry : m_entries) {
        if (const auto moved = moves.find(entry.handle); moved != moves.end()) {
            entry.handle = moved->second;
        }
    }
}

void PassageIndex::reserveMore(std::size_t count)
{
    const std::size_t needed = m_entries.size() + count;
    if (needed > m_entries.capacity()) {
        m_entries.reserve(std::max(needed, 2 * m_entries.capacity()));
    }
}

void PassageIndex::erase(const Range& range, std::uint64_t seq)
{
    const std::size_t at = find(Entry{range.getStart(), range.getLength(), seq, nullptr, nullptr});
    if (at >= m_entries.size()) {
        return;
    }
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(at));
    markBlocksFrom(at);
}

void PassageIndex::update(const Range& before, const Range& now, std::uint64_t seq)
{
    ensureBlocks();
    std::size_t at = find(Entry{before.getStart(), before.getLength(), seq, nullptr, nullptr});
    if (at >= m_entries.size()) {
        return;
    }
    Entry entry = m_entries[at];
    entry.start = now.getStart();
    entry.length = now.getLength();
    const bool afterPrevious = at == 0 || m_entries[at - 1] < entry;
    const bool beforeNext = at + 1 == m_entries.size() || entry < m_entries[at + 1];
    if (afterPrevious && beforeNext) {
        m_entries[at] = entry;
        m_reachStale = true;
        int& blockMax = m_blockMaxEnd[at / BLOCK];
        if (entry.end() >= blockMax) {
            blockMax = entry.end();
        } else {
            refreshBlocks(at, at);
        }
        return;
    }
    const std::size_t old = at;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(at));
    const auto it = std::upper_bound(m_entries.begin(), m_entries.end(), entry);
    at = static_cast<std::size_t>(it - m_entries.begin());
    m_entries.insert(it, entry);
    refreshBlocks(std::min(old, at), std::max(old, at));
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
    for (auto it = first; it != end; ++it) {
        if (end - it > AHEAD) {
            (it + AHEAD)->passage->prefetchForMove();
        }
        it->start += distance;
        it->passage->moveIndexed(distance, modified);
    }
    const std::size_t at = static_cast<std::size_t>(first - m_entries.begin());
    // The moved entries keep their order among themselves; a move backwards may only pass
    // entries before them when the caller left some in the way.
    if (at > 0 && !(m_entries[at - 1] < m_entries[at])) {
        std::sort(m_entries.begin(), m_entries.end());
        markBlocksFrom(0);
    } else {
        // The blocks behind the first moved entry moved whole: their greatest end moves with
        // them, and only the block holding that entry is looked at again.
        for (std::size_t block = at / BLOCK + 1; block < m_blockMaxEnd.size(); ++block) {
            m_blockMaxEnd[block] += distance;
        }
        // Also stales the greatest ends up to each block.
        refreshBlocks(at, at);
    }
    return m_entries.size() - at;
}

void PassageIndex::clear()
{
    m_entries.clear();
    m_blockMaxEnd.clear();
    m_staleFrom = SIZE_MAX;
    m_reachStale = true;
}
