#pragma once

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <string>
#include <utility>

/// Small helpers of the media engine.
namespace MediaSupport {

/// `value` with six decimals and a decimal point whatever the locale ("4.000000").
std::string fixed(double value);

/// Whether the current user may read the file.
bool isReadable(const boost::filesystem::path& path);

/// A width and height in one 64-bit value, so both change atomically.
inline std::uint64_t packSize(int width, int height)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(width)) << 32) |
           static_cast<std::uint32_t>(height);
}
inline std::pair<int, int> unpackSize(std::uint64_t packed)
{
    return {static_cast<int>(static_cast<std::uint32_t>(packed >> 32)),
            static_cast<int>(static_cast<std::uint32_t>(packed & 0xFFFFFFFFu))};
}

}  // namespace MediaSupport
