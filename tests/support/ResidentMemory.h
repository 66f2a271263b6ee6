#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

/// A field of this process's memory counts ("VmRSS", "VmHWM") in bytes; 0 when it cannot be
/// read.
inline std::uint64_t residentBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            std::istringstream value(line.substr(field.size() + 1));
            std::uint64_t kilobytes = 0;
            value >> kilobytes;
            return kilobytes * 1024;
        }
    }
    return 0;
}

/// The peak of the resident memory from here on: the kernel's high-water mark is set back to
/// what is resident now.
inline void startResidentPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

/// How far the resident memory rose above what it was at `startResidentPeak`, at its peak.
inline std::uint64_t residentPeakSince(std::uint64_t residentAtStart)
{
    const std::uint64_t peak = residentBytes("VmHWM");
    return peak > residentAtStart ? peak - residentAtStart : 0;
}

}  // namespace testsupport
