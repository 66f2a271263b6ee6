#pragma once

#include "settings/PreferenceManager.h"

#include <wx/string.h>

/// The text of `key` in the user-interface language; the key itself before the texts are
/// loaded.
inline wxString mainText(const wxString& key)
{
    return languagePrefs == nullptr ? key : languagePrefs->GetPref(key);
}

/// The REFI-QDA information page linked from the exchange hints.
inline const wxString REFI_INFO_LINK = "https://www.qdasoftware.org/refi-qda/";
