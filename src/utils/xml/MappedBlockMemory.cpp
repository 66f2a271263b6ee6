/*
 * Gives the XML library memory that remembers how it was obtained: allocate writes a BlockHeader
 * in front of the block it returns, and deallocate steps back to that header to choose between
 * munmap and free.
 */
#include "utils/xml/MappedBlockMemory.h"

#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>

namespace {

/// Before each block: its length, and whether it was mapped. Keeps the block aligned as the
/// allocator's own memory is.
struct alignas(std::max_align_t) BlockHeader {
    std::size_t length;
    bool mapped;
};

}  // namespace

MappedBlockMemory& MappedBlockMemory::get()
{
    static MappedBlockMemory memory;
    return memory;
}

xercesc::MemoryManager* MappedBlockMemory::getExceptionMemoryManager()
{
    return xercesc::XMLPlatformUtils::fgMemoryManager;
}

void* MappedBlockMemory::allocate(XMLSize_t size)
{
    const std::size_t length = sizeof(BlockHeader) + size;
    // The unsigned sum wraps for huge sizes, which would yield a block shorter than the request.
    if (length < size) {
        throw xercesc::OutOfMemoryException();
    }
    void* block = nullptr;
    // The header counts towards the limit: where it takes 16 bytes, a request of 262128 bytes is
    // already mapped.
    const bool mapped = length >= MAPPED_FROM;
    if (mapped) {
        block = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // mmap reports failure as MAP_FAILED, not null; converting it lets one check below serve
        // both sources.
        if (block == MAP_FAILED) {
            block = nullptr;
        }
    } else {
        block = std::malloc(length);
    }
    if (block == nullptr) {
        throw xercesc::OutOfMemoryException();
    }
    auto* header = static_cast<BlockHeader*>(block);
    header->length = length;
    header->mapped = mapped;
    return header + 1;
}

void MappedBlockMemory::deallocate(void* p)
{
    if (p == nullptr) {
        return;
    }
    auto* header = static_cast<BlockHeader*>(p) - 1;
    if (header->mapped) {
        munmap(header, header->length);
    } else {
        std::free(header);
    }
}
