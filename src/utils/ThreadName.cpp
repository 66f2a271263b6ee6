/*
 * Keeps a name per thread for the program itself and, separately, hands a shortened one to
 * pthreads.
 */
#include "ThreadName.h"

#include <pthread.h>

thread_local const char* gThreadName = "(unnamed)";

namespace {
thread_local std::string tThreadNameStorage;
}

void setCurrentThreadName(const std::string& name)
{
    tThreadNameStorage = name;
    // Assigning the string can move its buffer, so the pointer is taken again afterwards.
    gThreadName = tThreadNameStorage.c_str();
}

std::string osThreadName(const std::string& name, std::size_t maxBytes)
{
    if (name.size() <= maxBytes) {
        return name;
    }
    // Only longer names get here, so name[maxBytes] exists.
    std::size_t length = maxBytes;
    // Back off over continuation bytes so the cut falls before a character's lead byte.
    while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) {
        --length;
    }
    return name.substr(0, length);
}

void setOsThreadName(const std::string& name)
{
    pthread_setname_np(pthread_self(), osThreadName(name).c_str());
}
