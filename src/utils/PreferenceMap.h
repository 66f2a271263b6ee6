#pragma once

#include <wx/hashmap.h>
#include <wx/string.h>

/// The string-to-string hash map of every preference store and every text table. Its iteration
/// order is arbitrary.
WX_DECLARE_STRING_HASH_MAP(wxString, preferenceMap);
