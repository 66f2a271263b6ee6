#pragma once

#include "lang/TextAddresses.h"

#include <wx/intl.h>
#include <wx/string.h>

/// Start-up steps that bring up the global stores `mainPrefs` and `languagePrefs`.
/// Main thread, once each at start-up (tests may repeat them).
class Inits {
public:
    /// Creates `mainPrefs` with the file `settingsDir` + "prefs.pref", declares every main
    /// preference with its default and resettable flag, loads the file and fills the remove
    /// list with the hint keys. `settingsDir` ends with the path separator (one is added when
    /// it does not). A missing or unreadable file leaves the defaults (logged); nothing is
    /// thrown. A store made by an earlier call is replaced.
    static void setMainPrefs(const wxString& settingsDir);

    /// Lays the English text table into `languagePrefs` (created with the file name "lang" when
    /// start-up has not made it yet) and the table of the language chosen in `mainPrefs` over
    /// it; for a language other than English also switches on the GUI library's locale of that
    /// language when the system offers it (once per process; it stays installed). An unknown
    /// language id selects English. The web pages and the support address of the settings go
    /// into the texts that name them (the reserved defaults stay where none is given). Needs
    /// `mainPrefs`.
    static void setLanguage(const TextAddresses& addresses = TextAddresses());

    /// The GUI library's language for a language id ("de", "fr", "tr", "pt", "es", exactly);
    /// wxLANGUAGE_UNKNOWN for English and every other text.
    static wxLanguage localeLanguage(const wxString& languageId);
};
