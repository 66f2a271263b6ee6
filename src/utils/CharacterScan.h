#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

/// Finding one of a few characters in a long text.
namespace CharacterScan {

/// The place of the first of `characters` in `text`, or `std::wstring_view::npos`; the same as
/// `text.find_first_of(characters)`. That one looks each character of the text up in the set,
/// a library call per character; for a set of a few this scans the text in stretches, each
/// stretch once per character of the set with a vectorised search, and stops in the stretch
/// where the first of them stands. The stretches grow from a short first one, so a character
/// found near the start costs little and one found far away costs about as much as one scan.
/// What is read is proportional to the place found (or the text's length), never to the length
/// of the text behind it.
std::size_t findFirstOf(std::wstring_view text, std::wstring_view characters);

/// The characters that the scans of the calling thread have read so far, each counted once for
/// every character of the set it was compared with: how much of a text a caller's scans read,
/// whatever the time they took.
std::uint64_t charactersRead();

}  // namespace CharacterScan
