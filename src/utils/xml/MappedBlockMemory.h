#pragma once

#include <xercesc/framework/MemoryManager.hpp>

/// The memory of a DOM parser and of the documents it builds. The tree of a large document is
/// made of blocks of a quarter or half a megabyte: each of those is mapped from the system on
/// its own and handed back the moment it is freed, so that freeing a tree of gigabytes (on a
/// worker) never leaves them in the allocator's heaps, where the next thread that frees a
/// neighbour (the main thread) would hand them back in one long step. Smaller requests go to
/// the usual allocator. Stateless; any thread.
class MappedBlockMemory final : public xercesc::MemoryManager {
public:
    /// Requests of this many bytes or more are mapped on their own.
    static constexpr XMLSize_t MAPPED_FROM = XMLSize_t{1} << 18;

    static MappedBlockMemory& get();

    xercesc::MemoryManager* getExceptionMemoryManager() override;
    /// Throws the library's `OutOfMemoryException` when the memory cannot be had.
    void* allocate(XMLSize_t size) override;
    void deallocate(void* p) override;
};
