#pragma once

#include <cstdint>
#include <string>

/// The running program's own image as the dynamic loader knows it: its file name, the address
/// it was loaded at and its build ID. A crash entry names each frame by its image and the
/// offset from that image's load address, which stay the same in every run of one build, and
/// the build ID tells whether a later run is that build.
struct ProgramImage {
    /// The file name without folders; empty when the loader does not know it.
    std::string name;
    /// The load address, as the loader reports it for an address in the image (`dli_fbase`).
    std::uint64_t loadAddress = 0;
    /// The GNU build ID in lower-case hexadecimal; empty when the program has none.
    std::string buildId;

    /// The image of the program this process runs. Not for signal handlers: it may allocate.
    static ProgramImage ofThisProcess();
};
