#pragma once

#include "lang/TextAddresses.h"
#include "utils/PreferenceMap.h"

#include <vector>

/// The text tables of the user interface: each builds and returns a new map of text keys to the
/// texts of one language. English holds every key; the others are laid over it, so a key they
/// lack keeps its English text. Building only allocates (std::bad_alloc is the only failure).
preferenceMap get_en_lang();
preferenceMap get_de_lang();
preferenceMap get_fr_lang();
preferenceMap get_es_lang();
preferenceMap get_pt_lang();
preferenceMap get_tr_lang();

/// The language ids that have a table of their own to lay over English, in the order in which
/// the chosen language is compared with them: "de", "fr", "tr", "pt", "es".
const std::vector<wxString>& overlayLanguageIds();

/// The own table of `languageId`, compared exactly (case-sensitive) with `overlayLanguageIds()`;
/// an empty map for any other id, "en" included.
preferenceMap getLanguageTable(const wxString& languageId);

/// Sets every key of `overlay` in `base` to the overlay's text; keys that the overlay lacks keep
/// their text in `base`.
void layOver(preferenceMap& base, const preferenceMap& overlay);

/// The complete text table of `languageId`: the English table with the language's own table
/// laid over it (English alone for an id that names no table), then the given addresses put in
/// (see `applyTextAddresses`; the default leaves the built-in addresses).
preferenceMap buildTextTable(const wxString& languageId,
                             const TextAddresses& addresses = TextAddresses());
