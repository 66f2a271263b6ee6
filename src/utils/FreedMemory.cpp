#include "utils/FreedMemory.h"

#include "utils/ProgramEnd.h"
#include "utils/SafeThread.h"

#include <malloc.h>

#include <system_error>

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
