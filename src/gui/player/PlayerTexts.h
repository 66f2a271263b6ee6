#pragma once

#include "settings/PreferenceManager.h"

#include <wx/string.h>

namespace playertexts {

/// The text of `key` in the current language; the key itself without a text table.
inline wxString text(const wxString& key)
{
    return languagePrefs != nullptr ? languagePrefs->GetPref(key) : key;
}

/// The main preference `key` as a number, `fallback` without a store.
inline long prefLong(const wxString& key, long fallback)
{
    return mainPrefs != nullptr && mainPrefs->keyExists(key) ? mainPrefs->GetPrefLong(key)
                                                             : fallback;
}

inline bool prefBool(const wxString& key, bool fallback)
{
    return mainPrefs != nullptr && mainPrefs->keyExists(key) ? mainPrefs->GetPrefBool(key)
                                                             : fallback;
}

}  // namespace playertexts
