#include "utils/FreedMemory.h"

#include "utils/SafeThread.h"

#include <malloc.h>

#include <system_error>

void FreedMemory::giveBack()
{
#if defined(__GLIBC__)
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
