/*
 * Stores and reads the answers of switched-off messages as two preferences per hint key. The
 * readers and the writer share the "_ACTION" suffix constant, and both treat a null store or an
 * empty key as nothing remembered.
 */
#include "settings/HintKeys.h"

#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

bool HintKeys::isSuppressed(const PreferenceManager* prefs, const wxString& hintKey)
{
    return prefs != nullptr && !hintKey.empty() && prefs->GetPrefBool(hintKey);
}

int HintKeys::savedOrDefaultAction(const PreferenceManager* prefs, const wxString& hintKey,
                                   int fallback)
{
    const wxString actionKey = hintKey + PREFSUFFIX_HINT_ACTION;
    // The key's existence is checked rather than its value, so a stored answer of 0 is told apart
    // from no answer.
    if (prefs == nullptr || hintKey.empty() || !prefs->keyExists(actionKey)) {
        return fallback;
    }
    return prefs->GetPrefInt(actionKey);
}

void HintKeys::remember(PreferenceManager* prefs, const wxString& hintKey, int action)
{
    if (prefs == nullptr || hintKey.empty()) {
        return;
    }
    // The action first: a reader that sees the key set always finds the answer beside it.
    prefs->ChangePref(hintKey + PREFSUFFIX_HINT_ACTION, action);
    prefs->ChangePref(hintKey, true);
}
