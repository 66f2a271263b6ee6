#pragma once

#include "ProgramImage.h"

#include <cstdint>
#include <string>
#include <vector>

/// Names the frames of crash entries as the report that the next start offers shows them. An
/// entry names each frame by its image and offset (`SignalExceptionHandler`); in an entry whose
/// line "Program: " names this program with its build ID, the frames of the program get the
/// function and, where the program carries line tables, the source file and line at their
/// offset ("  [01] Block::layOut(...) at BlockLayout.cpp:1160 (q7+0x5d3c1)"). The mangled names
/// that the loader gave for the frames of other images are demangled. Every other line stays
/// as it is. Any thread; it reads the program's debug sections and allocates.
class CrashReportResolver {
public:
    /// Resolves against the running program.
    CrashReportResolver();
    /// Resolves against `image`, which must be this process's program for the names to be true.
    explicit CrashReportResolver(ProgramImage image);

    /// The lines of a log with the frames named.
    std::vector<std::string> resolve(const std::vector<std::string>& lines) const;

    /// "<function> at <file>:<line>" of this program at `offset` from its load address, the
    /// parts that are known; a return address (a caller's frame) is looked up one byte before,
    /// inside the call. Empty when nothing is known there.
    std::string describe(std::uint64_t offset, bool returnAddress) const;

private:
    std::string resolveFrame(const std::string& line, bool ownEntry) const;

    ProgramImage m_image;
};
