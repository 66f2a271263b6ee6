#pragma once

#include "utils/PreferenceMap.h"

#include <cstddef>

/// One entry of a compiled-in text table: a key and its text, both UTF-8.
struct TextEntry {
    const char* key;
    const char* text;
};

/// Builds a text table from `count` entries in their order, then fills in what the settings own:
/// each address key that the entries list with an empty text gets the default web address for
/// `languageId`, and "%mail%" becomes the default support address. Later entries of a repeated
/// key win. Throws only std::bad_alloc.
preferenceMap makeTextTable(const TextEntry* entries, std::size_t count, const char* languageId);

template <std::size_t N>
preferenceMap buildTextTable(const TextEntry (&entries)[N], const char* languageId)
{
    return makeTextTable(entries, N, languageId);
}
