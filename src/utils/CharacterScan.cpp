#include "utils/CharacterScan.h"

namespace CharacterScan {

std::size_t findFirstOf(std::wstring_view text, std::wstring_view characters)
{
    // Beyond a few characters the scans would cost more than the look-ups.
    constexpr std::size_t MOST_SCANNED = 4;
    if (characters.size() > MOST_SCANNED) {
        return text.find_first_of(characters);
    }
    std::size_t first = text.size();
    for (const wchar_t character : characters) {
        const std::size_t found = text.substr(0, first).find(character);
        if (found != std::wstring_view::npos) {
            first = found;
        }
    }
    return first == text.size() ? std::wstring_view::npos : first;
}

}  // namespace CharacterScan
