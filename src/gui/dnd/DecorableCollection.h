#pragma once

#include <algorithm>
#include <vector>

/// A list of `T` whose operations are virtual, so that a subclass can decorate them (register
/// connections on `add`, drop them on `remove`).
template <typename T> class DecorableCollection {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    DecorableCollection() = default;
    virtual ~DecorableCollection() = default;

    /// Appends `item`; an item already held is held twice.
    virtual void add(const T& item) { m_items.push_back(item); }
    /// Removes every entry equal to `item`, keeping the order of the rest.
    virtual void remove(const T& item) { std::erase(m_items, item); }
    virtual bool contains(const T& item) const
    {
        return std::find(m_items.begin(), m_items.end(), item) != m_items.end();
    }
    virtual iterator begin() { return m_items.begin(); }
    virtual iterator end() { return m_items.end(); }
    virtual const_iterator begin() const { return m_items.begin(); }
    virtual const_iterator end() const { return m_items.end(); }

    std::size_t size() const { return m_items.size(); }
    const std::vector<T>& items() const { return m_items; }

private:
    std::vector<T> m_items;
};
