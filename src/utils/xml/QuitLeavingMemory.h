#pragma once

#include <xercesc/framework/MemoryManager.hpp>

/// The memory of a parser whose state grows with the file, a checking scan's key tables among
/// it: the usual allocator, but what is freed while a quit under way leaves memory to the
/// program's end (`ProgramEnd::quitLeavesMemory`) stays with the process, which gives it back at
/// once (a list of those blocks keeps them reachable, as a leak check expects). Freeing the key
/// tables of a large file block by block took half a second, which a quit that came meanwhile
/// waited for. (Should that quit be withdrawn, what was freed meanwhile stays taken until the
/// process ends.) Any thread.
class QuitLeavingMemory final : public xercesc::MemoryManager {
public:
    static QuitLeavingMemory& get();

    xercesc::MemoryManager* getExceptionMemoryManager() override;
    /// Throws the library's `OutOfMemoryException` when the memory cannot be had.
    void* allocate(XMLSize_t size) override;
    void deallocate(void* p) override;
};
