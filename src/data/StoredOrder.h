#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

/// The owning pointers of a list of stored passages in the order of storing. A list numbers its
/// passages as it stores them, so each new one goes behind the others: the pointers sit in an
/// append-only run of slots whose addresses stay while they are held, so that a passage and the
/// position index can point to its slot. A slot takes 16 bytes, where a tree node ordered by
/// number took 56; a project stores its passages by the hundred thousand.
///
/// A removed passage leaves an empty slot. Once as many slots are empty as held, `wantsPacking`
/// says so, and `pack` moves the held ones into one block and tells the owner where each went.
/// Adding, removing and packing end every walk over the slots. One thread at a time.
template <class Ptr> class StoredOrder {
    struct Block {
        std::unique_ptr<Ptr[]> slots;
        std::size_t capacity = 0;
        std::size_t used = 0;
    };

public:
    /// Walks the held pointers in the order of storing, past the empty slots.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Ptr;
        using difference_type = std::ptrdiff_t;
        using pointer = const Ptr*;
        using reference = const Ptr&;

        const_iterator() = default;
        const_iterator(const std::vector<Block>* blocks, std::size_t block)
            : m_blocks(blocks), m_block(block)
        {
            skipEmpty();
        }

        reference operator*() const { return (*m_blocks)[m_block].slots[m_slot]; }
        pointer operator->() const { return &**this; }
        const_iterator& operator++()
        {
            ++m_slot;
            skipEmpty();
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator& other) const
        {
            return m_block == other.m_block && m_slot == other.m_slot;
        }

    private:
        void skipEmpty()
        {
            while (m_block < m_blocks->size()) {
                const Block& block = (*m_blocks)[m_block];
                while (m_slot < block.used && !block.slots[m_slot]) {
                    ++m_slot;
                }
                if (m_slot < block.used) {
                    return;
                }
                ++m_block;
                m_slot = 0;
            }
        }

        const std::vector<Block>* m_blocks = nullptr;
        std::size_t m_block = 0;
        std::size_t m_slot = 0;
    };

    StoredOrder() = default;
    StoredOrder(const StoredOrder&) = delete;
    StoredOrder& operator=(const StoredOrder&) = delete;

    const_iterator begin() const { return const_iterator(&m_blocks, 0); }
    const_iterator end() const { return const_iterator(&m_blocks, m_blocks.size()); }
    bool empty() const { return m_held == 0; }
    std::size_t size() const { return m_held; }
    /// The slots, held, empty or not used yet.
    std::size_t capacity() const { return m_capacity; }

    /// Makes room for `count` more pointers: a bulk insertion that knows how many follow gets
    /// one block of just that many, where growth would leave a part of the last block unused.
    void reserve(std::size_t count)
    {
        const std::size_t room = m_blocks.empty() ? 0 : roomOf(m_blocks.back());
        m_nextBlock = count > room ? count - room : 0;
    }

    /// The slot that now holds `pointer` (not null) behind all others.
    Ptr* append(Ptr pointer)
    {
        if (m_blocks.empty() || roomOf(m_blocks.back()) == 0) {
            std::size_t slots = m_nextBlock;
            if (slots == 0) {
                // Grows with the list, so that a long one needs few blocks and a short one
                // leaves little unused.
                slots = std::clamp<std::size_t>(m_held / 2, FIRST_BLOCK, LARGEST_BLOCK);
            }
            m_nextBlock = 0;
            addBlock(slots);
        }
        Block& block = m_blocks.back();
        Ptr* slot = &block.slots[block.used++];
        *slot = std::move(pointer);
        ++m_held;
        return slot;
    }

    /// Empties a slot of this run and hands over the pointer it held.
    Ptr release(Ptr* slot)
    {
        Ptr pointer = std::move(*slot);
        slot->reset();
        --m_held;
        ++m_empty;
        return pointer;
    }

    bool wantsPacking() const { return m_empty >= FIRST_BLOCK && m_empty >= m_held; }

    /// Moves the held pointers, in order, into one block with just room for them and calls
    /// `moved(from, to)` with the old and the new slot of each (the old one is not read).
    template <class Moved> void pack(Moved&& moved)
    {
        std::vector<Block> old = std::exchange(m_blocks, {});
        m_capacity = 0;
        m_empty = 0;
        m_nextBlock = 0;
        if (m_held == 0) {
            return;
        }
        addBlock(m_held);
        Block& block = m_blocks.back();
        for (Block& from : old) {
            for (std::size_t k = 0; k < from.used; ++k) {
                if (from.slots[k]) {
                    Ptr* slot = &block.slots[block.used++];
                    *slot = std::move(from.slots[k]);
                    moved(static_cast<const Ptr*>(&from.slots[k]), *slot);
                }
            }
        }
    }

private:
    static constexpr std::size_t FIRST_BLOCK = 16;
    static constexpr std::size_t LARGEST_BLOCK = 4096;

    static std::size_t roomOf(const Block& block) { return block.capacity - block.used; }

    void addBlock(std::size_t slots)
    {
        m_blocks.push_back(Block{std::make_unique<Ptr[]>(slots), slots, 0});
        m_capacity += slots;
    }

    std::vector<Block> m_blocks;
    std::size_t m_held = 0;
    std::size_t m_empty = 0;
    std::size_t m_capacity = 0;
    std::size_t m_nextBlock = 0;
};
