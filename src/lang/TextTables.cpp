#include "lang/TextTables.h"

const std::vector<wxString>& overlayLanguageIds()
{
    static const std::vector<wxString> ids = {"de", "fr", "tr", "pt", "es"};
    return ids;
}

preferenceMap getLanguageTable(const wxString& languageId)
{
    using Builder = preferenceMap (*)();
    static const Builder builders[] = {get_de_lang, get_fr_lang, get_tr_lang, get_pt_lang,
                                       get_es_lang};
    const std::vector<wxString>& ids = overlayLanguageIds();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (languageId == ids[i]) {
            return builders[i]();
        }
    }
    return preferenceMap();
}

void layOver(preferenceMap& base, const preferenceMap& overlay)
{
    for (const auto& [key, text] : overlay) {
        base[key] = text;
    }
}

preferenceMap buildTextTable(const wxString& languageId, const TextAddresses& addresses)
{
    preferenceMap table = get_en_lang();
    layOver(table, getLanguageTable(languageId));
    applyTextAddresses(table, addresses);
    return table;
}
