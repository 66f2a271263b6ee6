/*
 * Finds a value's name by walking the comma-separated list from the start and counting its
 * non-empty pieces.
 */
#include "Enum.h"

#include <cctype>

namespace {

std::string_view trimmed(std::string_view text)
{
    // std::isspace is undefined for negative char values, hence the cast.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::string enumValueName(std::string_view names, int index)
{
    if (index < 0) {
        return {};
    }
    int current = 0;
    std::size_t begin = 0;
    // For "A, B" (size 4), the last piece sets end to 4 and begin to 5, which ends the loop.
    while (begin <= names.size()) {
        std::size_t end = names.find(',', begin);
        if (end == std::string_view::npos) {
            end = names.size();
        }
        const std::string_view token = names.substr(begin, end - begin);
        if (!token.empty()) {  // two commas in a row name nothing
            if (current == index) {
                return std::string(trimmed(token));
            }
            ++current;
        }
        begin = end + 1;
    }
    return {};
}
