#pragma once

#include "utils/PreferenceMap.h"

#include <vector>

/// The web pages and the support mail address that some texts hold. They are settings, not
/// texts: each table carries defaults, and the settings layer may hand its own values to
/// `applyTextAddresses` (or `buildTextTable`) before the texts are used.
struct TextAddresses {
    /// Address key (one of `webAddressKeys()`) to the address for the chosen language. Keys that
    /// are absent or empty, and keys that are no address keys, leave the table as it is.
    preferenceMap webPages;
    /// The support address named in "BETA_HINT"; empty leaves the default.
    wxString supportMail;
};

/// The keys whose texts are web addresses: the six pages of the online service and the online
/// manual ("MANUAL_LINK").
const std::vector<wxString>& webAddressKeys();

/// The default support address that the tables name until the settings give another.
wxString defaultSupportMailAddress();

/// The default addresses of the pages for language `languageId`: the German pages for "de", the
/// English pages for any other id (only English and German have pages of their own).
TextAddresses defaultTextAddresses(const wxString& languageId);

/// Puts the given addresses into a table as the builders made it: sets each given web page and
/// replaces the default support address in "BETA_HINT" by the given one.
void applyTextAddresses(preferenceMap& table, const TextAddresses& addresses);
