#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

/// A bounded least-recently-used cache. Entries are held by value in recency order, the most
/// recently used first; a lookup hit or an `add` moves its entry to the front, and adding a new
/// key while the cache is full evicts the least recently used entry first. Lookup, insertion and
/// eviction take constant time.
///
/// A pointer returned by `find` stays valid until its entry is evicted. Values that are
/// reference-counted handles (pens, brushes, bitmaps) stay usable after eviction when copied.
/// Not thread-safe.
template <typename Key, typename Value, typename Hash = std::hash<Key>> class FastLRUCache {
public:
    /// A cache for at most `capacity` entries (at least one).
    explicit FastLRUCache(std::size_t capacity) : m_capacity(capacity > 0 ? capacity : 1)
    {
        m_index.max_load_factor(1.0F);
        m_index.reserve(m_capacity);
    }
    FastLRUCache(const FastLRUCache&) = delete;
    FastLRUCache& operator=(const FastLRUCache&) = delete;

    /// Inserts `value` under `key`, or replaces the value of a present key; either way the entry
    /// becomes the most recently used. Returns the cached value.
    Value& add(const Key& key, Value value)
    {
        const auto found = m_index.find(key);
        if (found != m_index.end()) {
            found->second->second = std::move(value);
            m_entries.splice(m_entries.begin(), m_entries, found->second);
            return found->second->second;
        }
        if (m_entries.size() >= m_capacity) {
            m_index.erase(m_entries.back().first);
            m_entries.pop_back();
        }
        m_entries.emplace_front(key, std::move(value));
        m_index.emplace(key, m_entries.begin());
        return m_entries.front().second;
    }

    /// The value of `key`, made the most recently used; null on a miss.
    Value* find(const Key& key)
    {
        const auto found = m_index.find(key);
        if (found == m_index.end()) {
            return nullptr;
        }
        m_entries.splice(m_entries.begin(), m_entries, found->second);
        return &found->second->second;
    }

    /// Whether `key` is cached; does not change the recency order.
    bool contains(const Key& key) const { return m_index.find(key) != m_index.end(); }

    std::size_t size() const { return m_entries.size(); }
    std::size_t capacity() const { return m_capacity; }

    /// The keys from the most recently used to the least.
    std::list<Key> keys() const
    {
        std::list<Key> result;
        for (const auto& entry : m_entries) {
            result.push_back(entry.first);
        }
        return result;
    }

private:
    using Entries = std::list<std::pair<Key, Value>>;

    std::size_t m_capacity;
    Entries m_entries;
    std::unordered_map<Key, typename Entries::iterator, Hash> m_index;
};
