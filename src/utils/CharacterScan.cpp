#include "utils/CharacterScan.h"

#include <algorithm>

namespace CharacterScan {

namespace {

thread_local std::uint64_t readCount = 0;

}  // namespace

std::size_t findFirstOf(std::wstring_view text, std::wstring_view characters)
{
    // Beyond a few characters the scans would cost more than the look-ups.
    constexpr std::size_t MOST_SCANNED = 4;
    if (characters.size() > MOST_SCANNED) {
        const std::size_t found = text.find_first_of(characters);
        readCount +=
            (found == std::wstring_view::npos ? text.size() : found + 1) * characters.size();
        return found;
    }
    // A paragraph is short: the first stretch reads little past its end. Longer stretches later
    // keep the calls of the vectorised search few over a long text.
    constexpr std::size_t FIRST_STRETCH = 64;
    constexpr std::size_t LONGEST_STRETCH = 16384;
    std::size_t stretch = FIRST_STRETCH;
    for (std::size_t from = 0; from < text.size();
         from += stretch, stretch = std::min(stretch * 2, LONGEST_STRETCH)) {
        const std::wstring_view part = text.substr(from, stretch);
        std::size_t first = part.size();
        for (const wchar_t character : characters) {
            const std::size_t found = part.substr(0, first).find(character);
            if (found != std::wstring_view::npos) {
                readCount += found + 1;
                first = found;
            } else {
                readCount += first;
            }
        }
        if (first < part.size()) {
            return from + first;
        }
    }
    return std::wstring_view::npos;
}

std::uint64_t charactersRead()
{
    return readCount;
}

}  // namespace CharacterScan
