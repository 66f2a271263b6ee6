#pragma once

#include <cstddef>
#include <string_view>

/// Finding one of a few characters in a long text.
namespace CharacterScan {

/// The place of the first of `characters` in `text`, or `std::wstring_view::npos`; the same as
/// `text.find_first_of(characters)`. That one looks each character of the text up in the set,
/// a library call per character; for a set of a few this takes one vectorised scan per
/// character of the set, each over the text before the first one found so far.
std::size_t findFirstOf(std::wstring_view text, std::wstring_view characters);

}  // namespace CharacterScan
