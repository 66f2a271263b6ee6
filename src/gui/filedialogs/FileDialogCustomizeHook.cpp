#include "gui/filedialogs/FileDialogCustomizeHook.h"

#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

namespace {

wxFileDialogCheckBox* addBox(wxFileDialogCustomize& customizer, const char* labelKey,
                             const wxString& prefKey)
{
    const wxString label = languagePrefs ? languagePrefs->GetPref(labelKey) : wxString();
    wxFileDialogCheckBox* box = customizer.AddCheckBox(label);
    box->SetValue(mainPrefs && mainPrefs->GetPrefBool(prefKey));
    return box;
}

void store(wxFileDialogCheckBox* box, const wxString& prefKey)
{
    if (box && mainPrefs) {
        mainPrefs->ChangePref(prefKey, box->GetValue());
    }
}

}  // namespace

void ExportOptionsHook::AddCustomControls(wxFileDialogCustomize& customizer)
{
    m_first = addBox(customizer, "EXPORT_TEXT_WITH_TIMESTAMPS", PREFID_EXPORT_WITH_TIMESTAMPS);
    m_second =
        addBox(customizer, "EXPORT_TEXT_WITH_PARA_NUMBERS", PREFID_EXPORT_WITH_PARAGRAPH_NUMBERS);
}

void ExportOptionsHook::TransferDataFromCustomControls()
{
    store(m_second, PREFID_EXPORT_WITH_PARAGRAPH_NUMBERS);
    store(m_first, PREFID_EXPORT_WITH_TIMESTAMPS);
}

void SrtExportOptionsHook::AddCustomControls(wxFileDialogCustomize& customizer)
{
    m_first = addBox(customizer, "SRT_EXPORT_WITH_PERSON_LABELS_SHORT",
                     PREFID_SRT_EXPORT_WITH_PERSON_LABELS);
    m_second = addBox(customizer, "SRT_EXPORT_SPLIT_LONG_PARAGRAPHS_SHORT",
                      PREFID_SRT_EXPORT_SPLIT_LONG_PARAGRAPHS);
}

void SrtExportOptionsHook::TransferDataFromCustomControls()
{
    store(m_first, PREFID_SRT_EXPORT_WITH_PERSON_LABELS);
    store(m_second, PREFID_SRT_EXPORT_SPLIT_LONG_PARAGRAPHS);
}
