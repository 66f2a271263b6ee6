#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

/// Single blocks of one size for the nodes of a node-based container that stores many small
/// entries (a map of a few hundred thousand entries filled in one go): blocks come from chunks
/// that grow with the pool, and a freed block goes onto a free list for the next one, so that
/// neither costs a call into the general heap. The size is that of the first block asked for;
/// other sizes and arrays go to the general heap. The chunks are given back when the pool goes,
/// so the containers that use it must go first. One thread at a time.
class NodePool {
public:
    NodePool() = default;
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;
    ~NodePool()
    {
        for (void* chunk : m_chunks) {
            ::operator delete(chunk);
        }
    }

    /// Whether blocks of this size come from the pool (fixed by the first block asked for). The
    /// blocks are aligned as `align` asks, not more: a map's node of 56 bytes takes 56.
    bool serves(std::size_t size, std::size_t align)
    {
        if (m_blockSize == 0) {
            m_blockSize = roundUp(size, align);
            m_askedSize = size;
        }
        return size == m_askedSize;
    }

    /// Makes the pool hold at least `count` free blocks once its free ones are used up: a bulk
    /// insertion that knows how many nodes follow gets one chunk of just that many, where growth
    /// by doubling would leave up to half of the last chunk unused for as long as the pool lives.
    void reserve(std::size_t count)
    {
        m_nextChunkBlocks = count > m_freeBlocks ? count - m_freeBlocks : 0;
    }

    /// The blocks the pool holds, in use or free.
    std::size_t capacity() const { return m_capacity; }

    /// A block of the pool's size; only after `serves` said yes.
    void* allocate()
    {
        if (m_free == nullptr) {
            grow();
        }
        FreeBlock* block = m_free;
        m_free = block->next;
        --m_freeBlocks;
        return block;
    }

    void deallocate(void* block)
    {
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = m_free;
        m_free = freed;
        ++m_freeBlocks;
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };

    static constexpr std::size_t FIRST_CHUNK_BLOCKS = 32;
    static constexpr std::size_t LARGEST_CHUNK_BLOCKS = 8192;

    static std::size_t roundUp(std::size_t size, std::size_t align)
    {
        align = std::max(align, alignof(FreeBlock));
        return (std::max(size, sizeof(FreeBlock)) + align - 1) / align * align;
    }

    void grow()
    {
        // Each chunk is twice the one before, so that a large container needs few of them; a
        // reserved chunk is as large as asked and leaves that doubling where it was.
        std::size_t blocks = m_nextChunkBlocks;
        if (blocks == 0) {
            blocks = m_lastChunkBlocks == 0 ? FIRST_CHUNK_BLOCKS
                                            : std::min(LARGEST_CHUNK_BLOCKS, m_lastChunkBlocks * 2);
            m_lastChunkBlocks = blocks;
        }
        m_nextChunkBlocks = 0;
        auto* chunk = static_cast<std::byte*>(::operator new(blocks* m_blockSize));
        m_chunks.push_back(chunk);
        m_capacity += blocks;
        for (std::size_t k = blocks; k-- > 0;) {
            deallocate(chunk + k * m_blockSize);
        }
    }

    std::size_t m_askedSize = 0;
    std::size_t m_blockSize = 0;
    std::size_t m_lastChunkBlocks = 0;
    std::size_t m_nextChunkBlocks = 0;
    std::size_t m_freeBlocks = 0;
    std::size_t m_capacity = 0;
    FreeBlock* m_free = nullptr;
    std::vector<void*> m_chunks;
};

/// A container allocator that takes its single nodes from a `NodePool` and everything else
/// from the general heap. A copy of the container (`select_on_container_copy_construction`)
/// uses the general heap only, so that it may outlive the pool.
template <class T> class NodePoolAllocator {
public:
    using value_type = T;

    explicit NodePoolAllocator(NodePool* pool) noexcept : m_pool(pool) {}
    template <class U>
    NodePoolAllocator(const NodePoolAllocator<U>& other) noexcept : m_pool(other.pool())
    {
    }

    T* allocate(std::size_t n)
    {
        if (n == 1 && m_pool != nullptr && m_pool->serves(sizeof(T), alignof(T))) {
            return static_cast<T*>(m_pool->allocate());
        }
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }

    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n == 1 && m_pool != nullptr && m_pool->serves(sizeof(T), alignof(T))) {
            m_pool->deallocate(p);
            return;
        }
        ::operator delete(p);
    }

    NodePoolAllocator select_on_container_copy_construction() const
    {
        return NodePoolAllocator(nullptr);
    }

    NodePool* pool() const noexcept { return m_pool; }

    template <class U> bool operator==(const NodePoolAllocator<U>& other) const noexcept
    {
        return m_pool == other.pool();
    }

private:
    NodePool* m_pool;
};
