#pragma once

// How much longer the sanitized build (AddressSanitizer with its leak check) takes for what a
// test bounds in time, where the instrumentation itself is the cost: a program that frees a
// long transcript at its end, every block through the sanitizer's allocator, and then scans
// what is left for leaks. One factor for every such bound, so that a bound says what the user
// may expect of the program, times this.

namespace testsupport {

constexpr int SANITIZER_SLOWDOWN =
#if defined(__SANITIZE_ADDRESS__)
    3;
#else
    1;
#endif

}  // namespace testsupport
