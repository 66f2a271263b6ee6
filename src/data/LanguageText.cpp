/*
 * Looks up a key in the global language table and yields an empty text as long as there is no
 * table.
 */
#include "data/LanguageText.h"

#include "settings/PreferenceManager.h"

std::wstring languageText(const wxString& key)
{
    if (languagePrefs == nullptr) {
        return {};
    }
    return languagePrefs->GetPref(key).ToStdWstring();
}
