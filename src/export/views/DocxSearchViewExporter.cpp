/*
 * Writes a search and its results into one Word document: first the term, the range and the
 * settings, then the text shown from the start block on. The filter data is held by the exporter,
 * while the start block is a plain pointer it doesn't own, so the blocks must live until
 * `doExport` has returned.
 */
#include "export/views/DocxSearchViewExporter.h"

#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/Group.h"
#include "data/Text.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/string.h>

DocxSearchViewExporter::DocxSearchViewExporter(SearchFilterData data, Block* startBlock)
    : m_data(std::move(data)), m_startBlock(startBlock)
{
}

void DocxSearchViewExporter::doExport(const boost::filesystem::path& file)
{
    resetBuilder();
    m_builder.insertHeading(langText("SEARCH_IN_VIEW"), 1);
    exportHeaderArea(m_builder, m_data);
    exportResultArea(m_builder, m_startBlock);
    m_builder.writeDocx(file);
}

void DocxSearchViewExporter::exportHeaderArea(DocxBuilder& b, const SearchFilterData& data)
{
    b.insertHeading(langText("SEARCH_TERM"), 4);
    b.newStandardParagraph().addText(DocxBuilder::utf8(data.searchTerm));
    b.insertHeading(langText("SEARCH_RANGE"), 4);
    const FilterData& scope = data.scope;
    if (scope.empty()) {
        b.newStandardParagraph().addText(langText("WHOLE_PROJECT"));
    } else {
        const FilterData::Codes codes = scope.getCodes(false);
        for (const std::weak_ptr<Code>& code : codes) {
            // The range holds weak pointers, so an item deleted since the search was set up is
            // skipped.
            if (const auto live = code.lock()) {
                exportCodeItem(b, live);
            }
        }
        if (scope.getWithSubcodes() && !codes.empty()) {
            b.newStandardParagraph().addText(langText("WITH_SUBCODES"));
            b.newStyleParagraph("q7CodesystemGap");
        }
        // Generic because texts, groups and AI dialogs come in lists of different types that share
        // only `getName`.
        const auto labels = [&](const auto& items) {
            for (const auto& item : items) {
                if (const auto live = item.lock()) {
                    exportLabelItem(b, DocxBuilder::utf8(live->getName()));
                }
            }
        };
        labels(scope.getTexts());
        labels(scope.getGroups());
        labels(scope.getAIDialogs());
    }
    b.insertHeading(langText("SEARCH_PREFERENCES"), 4);
    if (data.caseSensitive) {
        b.newSelectionParagraph().addText(langText("CASE_SENSE"));
    }
    if (data.wholeWord) {
        b.newSelectionParagraph().addText(langText("WHOLE_WORD"));
    }
    // The bold label and the mode text added at the end of the method share this paragraph, so no
    // other paragraph may be opened between them.
    b.newSelectionParagraph().addText(langText("SHOW") + " ", DocxParagraph::BOLD);
    const std::string modeKey = toString(data.resultMode);
    std::string mode = langText(modeKey.c_str());
    if (data.resultMode == SearchFilterResultMode::WORD_COUNT) {
        long words = 0;
        if (mainPrefs != nullptr) {
            const wxString value = mainPrefs->GetPref(PREFID_SEARCHRESULT_WORDRANGE);
            wxString digits;
            // Takes only the leading digits of the setting: "12 abc" gives 12, while a value that
            // starts with anything else leaves 0, as do missing preferences.
            for (const wxUniChar c : value) {
                if (c < '0' || c > '9') {
                    break;
                }
                digits += c;
            }
            digits.ToLong(&words);
        }
        // For this mode the language text is itself a format string that receives the number. The
        // cast gives it a plain `int`, which the placeholder's type has to match.
        mode = wxString::Format(wxString::FromUTF8(mode), static_cast<int>(words)).utf8_string();
    }
    b.addText(mode);
}

void DocxSearchViewExporter::exportResultArea(DocxBuilder& b, const Block* startBlock)
{
    // The heading is written whatever the start block is; the block is passed on unchecked.
    b.insertHeading(langText("SEARCH_RESULTS"), 2);
    exportTextArea(b, startBlock);
}
