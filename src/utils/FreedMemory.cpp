#include "utils/FreedMemory.h"

#include "utils/ProgramEnd.h"
#include "utils/SafeThread.h"

#include <malloc.h>

#include <cstdlib>
#include <system_error>

namespace {

/// A request larger than the allocator's small blocks (glibc's large bins start at 1 KiB).
constexpr std::size_t LARGE_REQUEST = 4096;

}  // namespace

void FreedMemory::giveBack()
{
#if defined(__GLIBC__)
    // The trim holds each heap's lock while it walks the heap, and a quit's own work on the main
    // thread waited for it; the process end gives everything back anyway.
    if (ProgramEnd::quitLeavesMemory()) {
        return;
    }
    malloc_trim(0);
#endif
}

void FreedMemory::giveBackInBackground()
{
    try {
        SafeThread::create("FreedMemory::giveBack", [] { giveBack(); }).detach();
    } catch (const std::system_error&) {
        giveBack();
    }
}

void FreedMemory::releaseInBackground(std::function<void()> release)
{
    try {
        SafeThread::create("FreedMemory::release", std::move(release)).detach();
    } catch (const std::system_error&) {
        release();
    }
}

void FreedMemory::mergeFreedSmallBlocks()
{
    void* volatile block = std::malloc(LARGE_REQUEST);
    std::free(block);
}
