#include "lang/TextAddresses.h"

#include "lang/TextTableData.h"

#include <algorithm>

namespace {

const char* const kSupportMail = "support@q7.example";
const char* const kSiteRoot = "https://q7.example/";

struct PageDefault {
    const char* key;
    const char* path;
};

// Paths below the site's root of one language ("<root><lang>/<path>").
const PageDefault kPages[] = {
    {"Q7X_AGB_CHANGES_URI", "contract/changes"},
    {"Q7X_BUY_QUOTA_URI", "shop/quota"},
    {"Q7_PASSWORD_LOST_URI", "account/password-reset"},
    {"Q7X_PRIVACY_POLICY_URI", "privacy"},
    {"Q7_REGISTER_URI", "account/register"},
    {"Q7X_WEB_URI", ""},
    {"MANUAL_LINK", "manual"},
};

const wxString kMailToken = "%mail%";

bool isAddressKey(const wxString& key)
{
    const std::vector<wxString>& keys = webAddressKeys();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

const std::vector<wxString>& webAddressKeys()
{
    static const std::vector<wxString> keys = [] {
        std::vector<wxString> result;
        for (const PageDefault& page : kPages) {
            result.emplace_back(page.key);
        }
        return result;
    }();
    return keys;
}

wxString defaultSupportMailAddress()
{
    return kSupportMail;
}

TextAddresses defaultTextAddresses(const wxString& languageId)
{
    TextAddresses addresses;
    addresses.supportMail = kSupportMail;
    // Only English and German have pages of their own; every other language links the English.
    const wxString pageLanguage = languageId == "de" ? "de" : "en";
    for (const PageDefault& page : kPages) {
        addresses.webPages[page.key] = wxString(kSiteRoot) + pageLanguage + "/" + page.path;
    }
    return addresses;
}

void applyTextAddresses(preferenceMap& table, const TextAddresses& addresses)
{
    for (const auto& [key, address] : addresses.webPages) {
        if (!address.empty() && isAddressKey(key)) {
            table[key] = address;
        }
    }
    if (!addresses.supportMail.empty()) {
        auto hint = table.find("BETA_HINT");
        if (hint != table.end()) {
            hint->second.Replace(kSupportMail, addresses.supportMail);
        }
    }
}

preferenceMap makeTextTable(const TextEntry* entries, std::size_t count, const char* languageId)
{
    preferenceMap table;
    for (std::size_t i = 0; i < count; ++i) {
        table[wxString::FromUTF8(entries[i].key)] = wxString::FromUTF8(entries[i].text);
    }
    for (auto& entry : table) {
        if (entry.second.Contains(kMailToken)) {
            entry.second.Replace(kMailToken, kSupportMail);
        }
    }
    // Only the address keys that the entries list get an address: a table that lacks one leaves
    // it to the table it is laid over.
    for (const auto& [key, address] : defaultTextAddresses(languageId).webPages) {
        auto listed = table.find(key);
        if (listed != table.end() && listed->second.empty()) {
            listed->second = address;
        }
    }
    return table;
}
