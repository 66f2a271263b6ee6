#pragma once

// The end-of-program leak check of a build with AddressSanitizer (the sanitized test build).

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

/// Reports the memory that nothing refers to any more and ends the program with an error when
/// there is some. Called at the end of main, while the objects of static lifetime still hold
/// theirs: the sanitizer's own check at exit runs after they are gone and would take what they
/// held for leaks. Does nothing in other builds.
inline void checkForLeaksNow()
{
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
}
