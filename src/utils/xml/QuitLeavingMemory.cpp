#include "utils/xml/QuitLeavingMemory.h"

#include "utils/ProgramEnd.h"

#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

/// The blocks left to the program's end, kept where a leak check finds them: the list itself is
/// never freed.
struct LeftBlocks {
    std::mutex mutex;
    std::vector<void*> blocks;
};

LeftBlocks& leftBlocks()
{
    static auto* left = new LeftBlocks;
    return *left;
}

}  // namespace

QuitLeavingMemory& QuitLeavingMemory::get()
{
    static QuitLeavingMemory memory;
    return memory;
}

xercesc::MemoryManager* QuitLeavingMemory::getExceptionMemoryManager()
{
    return xercesc::XMLPlatformUtils::fgMemoryManager;
}

void* QuitLeavingMemory::allocate(XMLSize_t size)
{
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw xercesc::OutOfMemoryException();
    }
    return block;
}

void QuitLeavingMemory::deallocate(void* p)
{
    if (p == nullptr) {
        return;
    }
    if (ProgramEnd::quitLeavesMemory()) {
        LeftBlocks& left = leftBlocks();
        const std::lock_guard<std::mutex> lock(left.mutex);
        try {
            // Far cheaper than the free it stands for.
            left.blocks.push_back(p);
            return;
        } catch (const std::bad_alloc&) {
        }
    }
    std::free(p);
}
