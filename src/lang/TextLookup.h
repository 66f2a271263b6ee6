#pragma once

#include "utils/PreferenceMap.h"

/// The text of `key` in `table`, as a copy of its own; the empty string when the table has no
/// such key, which `reportMissingTextKey` then records. Never throws for a missing key.
wxString lookupText(const preferenceMap& table, const wxString& key);

/// Records that `key` was looked up but has no text: the first report of a key writes one log
/// line ("Text key not found: <key>"), later reports of the same key write nothing. Returns
/// whether this call wrote the line. Safe to call from any thread.
bool reportMissingTextKey(const wxString& key);
