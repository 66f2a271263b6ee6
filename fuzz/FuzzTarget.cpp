// The libFuzzer program of one parser, named by Q7_FUZZ_TARGET (see FuzzEntryPoints).
#include "fuzzsupport/FuzzEntryPoints.h"

#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const FuzzEntryPoints::Target& target()
{
    // Looked up once and kept as a pointer, so the list from targets() must outlive the fuzzing.
    static const FuzzEntryPoints::Target* const found = [] {
        for (const auto& candidate : FuzzEntryPoints::targets()) {
            if (std::strcmp(candidate.name, Q7_FUZZ_TARGET) == 0) {
                return &candidate;
            }
        }
        std::fprintf(stderr, "no fuzz entry point named %s\n", Q7_FUZZ_TARGET);
        std::abort();
    }();
    return *found;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    // Static, so that wxWidgets stays initialised after this function returns, for the inputs that
    // follow.
    static wxInitializer wx;
    if (!wx.IsOk()) {
        std::abort();
    }
    FuzzEntryPoints::setUp();
    // Looks the target up now, so an unknown name aborts before the first input.
    static_cast<void>(target());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    target().run(data, size);
    return 0;
}
