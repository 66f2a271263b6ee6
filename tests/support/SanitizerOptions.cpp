#include "support/SanitizerOptions.h"

#ifdef Q7_SANITIZE

#include <sanitizer/lsan_interface.h>

#include <cstdlib>

namespace {

// A report ends the program with an error, so the test that caused it fails. The leak check
// passes over the leaks of the system's libraries named in the suppression file, never ours.
constexpr const char* ASAN_DEFAULTS = "detect_leaks=1:check_initialization_order=1";
constexpr const char* UBSAN_DEFAULTS = "print_stacktrace=1:halt_on_error=1";
constexpr const char* LSAN_DEFAULTS = "suppressions=" Q7_LSAN_SUPPRESSIONS ":print_suppressions=0";

}  // namespace

// Read by the sanitizers' runtime while the process starts, before main.
extern "C" const char* __asan_default_options()
{
    return ASAN_DEFAULTS;
}

extern "C" const char* __ubsan_default_options()
{
    return UBSAN_DEFAULTS;
}

extern "C" const char* __lsan_default_options()
{
    return LSAN_DEFAULTS;
}

void exportSanitizerOptions()
{
    setenv("ASAN_OPTIONS", ASAN_DEFAULTS, 0);
    setenv("UBSAN_OPTIONS", UBSAN_DEFAULTS, 0);
    setenv("LSAN_OPTIONS", LSAN_DEFAULTS, 0);
}

void checkForLeaksNow()
{
    __lsan_do_leak_check();
}

#else

void exportSanitizerOptions()
{
}

void checkForLeaksNow()
{
}

#endif
