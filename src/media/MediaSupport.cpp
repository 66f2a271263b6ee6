/*
 * Formats numbers independently of the locale and asks the system about read permission.
 */
#include "media/MediaSupport.h"

#include <unistd.h>

#include <charconv>

std::string MediaSupport::fixed(double value)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

bool MediaSupport::isReadable(const boost::filesystem::path& path)
{
    // access judges by the real user id, not the effective one.
    return ::access(path.c_str(), R_OK) == 0;
}
