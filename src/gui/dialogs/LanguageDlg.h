#pragma once

#include "gui/dialogs/Q7NonOwnedDialog.h"

#include <map>

class Q7Button;
class wxBoxSizer;
class wxCommandEvent;
class wxEraseEvent;

/// Asks for the language of the user interface at the first start, before any text table or
/// main window exists: fixed English and German prompts and one button per language, each named
/// in its own language (German, English, French, Spanish, Portuguese, Turkish). Modal; only a
/// language button closes it (Escape does not). Main thread only.
class LanguageDlg : public Q7NonOwnedDialog {
public:
    LanguageDlg();
    ~LanguageDlg() override;

    /// The language id of the button that closed the dialog; empty when it was closed without
    /// a choice (for example by closing every dialog at once).
    wxString getSelection() const;

private:
    void init();
    void initLanguages();
    Q7Button* addLanguage(int id, const wxString& languageId, const wxString& label);
    void onLanguageButton(wxCommandEvent& event);
    void onErase(wxEraseEvent& event);

    int m_selectedId = -1;
    std::map<int, wxString> m_languageIds;
    wxBoxSizer* m_languageSizer = nullptr;
};
