#pragma once

#include <wx/string.h>

#include <string>

/// The text of `key` in the chosen user-interface language (`languagePrefs`); empty when the key
/// is absent or no language table is loaded yet. Main thread.
std::wstring languageText(const wxString& key);
