#include "utils/xml/QuitLeavingMemory.h"

#include "utils/ProgramEnd.h"

#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstdlib>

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
    if (p != nullptr && !ProgramEnd::quitLeavesMemory()) {
        std::free(p);
    }
}
