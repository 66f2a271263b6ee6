#pragma once

#include <wx/string.h>

class PreferenceManager;

/// The remembered answers of messages the user switched off. A hint key names a boolean main
/// preference (true: do not show the message again) and an integer preference under the key +
/// "_ACTION" holding the answer given when it was switched off. Every operation works on the
/// store given (the main preferences in the program); a null store remembers nothing. Main
/// thread.
class HintKeys {
public:
    HintKeys() = delete;

    /// True when `hintKey` is not empty and its boolean preference is set ("1").
    static bool isSuppressed(const PreferenceManager* prefs, const wxString& hintKey);
    /// The integer under `hintKey` + "_ACTION" when the store has that key; else `fallback`.
    static int savedOrDefaultAction(const PreferenceManager* prefs, const wxString& hintKey,
                                    int fallback);
    /// Switches the message off: sets `hintKey` to true and `hintKey` + "_ACTION" to `action`
    /// (the store saves its file on each change). Nothing for an empty key.
    static void remember(PreferenceManager* prefs, const wxString& hintKey, int action);
};
