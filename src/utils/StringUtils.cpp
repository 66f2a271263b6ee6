/*
 * Overwrites memory with zeros, tolerating null or empty input.
 */
#include "utils/StringUtils.h"

#include <string.h>

namespace StringUtils {

void secureZero(void* data, std::size_t size)
{
    if (data != nullptr && size > 0) {
        explicit_bzero(data, size);
    }
}

void wipe(std::string& text)
{
    if (text.empty()) {
        return;
    }
    // Must come before clear(), after which size() would be 0.
    secureZero(text.data(), text.size());
    text.clear();
    text.shrink_to_fit();
}

}  // namespace StringUtils
