/*
 * Shows the language buttons and remembers which one was pressed. The constructor runs init, which
 * creates the sizer and prompts before initLanguages adds the buttons, since addLanguage appends
 * to that sizer. A press stores the button's id and closes the dialog; getSelection later
 * translates the id into a language id through the map that addLanguage filled.
 */
#include "gui/dialogs/LanguageDlg.h"

#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/theming/Theme.h"
#include "utils/Definitions.h"

#include <wx/panel.h>
#include <wx/sizer.h>

LanguageDlg::LanguageDlg() : Q7NonOwnedDialog(this, wxID_ANY, wxString())
{
    setModal(true);
    // No text table exists yet, and only a language button may end the dialog.
    SetEscapeId(wxID_NONE);
    init();
    Bind(wxEVT_ERASE_BACKGROUND, &LanguageDlg::onErase, this);
}

LanguageDlg::~LanguageDlg() = default;

void LanguageDlg::init()
{
    setCenterOnFirstView(true);
    setMoveable(true);
    // No button uses -1, so getSelection finds nothing in the map and returns an empty string
    // until a button is pressed.
    m_selectedId = -1;

    wxPanel* content = getContentPanel();
    auto* contentSizer = new wxBoxSizer(wxHORIZONTAL);
    content->SetSizer(contentSizer);
    m_languageSizer = new wxBoxSizer(wxVERTICAL);
    for (const wxString& prompt : {wxString("Please choose your language"),
                                   wxString::FromUTF8("Bitte wähle deine Sprache")}) {
        auto* label = new Q7ExtendedLabel(content, prompt);
        label->setTextColor(DIALOG_TEXT_CLR);
        addToDragArea(label);
        m_languageSizer->Add(label, 0, wxEXPAND);
    }
    // addLanguage puts a BUTTON_SPACE_BASE spacer above each button, the first included. Taking
    // that amount off here makes the gap between prompts and buttons add up to
    // DIALOG_PADDING_BIG_BASE.
    addScalableSpacer(m_languageSizer, DIALOG_PADDING_BIG_BASE - BUTTON_SPACE_BASE);
    initLanguages();

    setPadding(DIALOG_PADDING_BIG_BASE);
    contentSizer->Add(m_languageSizer, 1, wxEXPAND);
    updatePPI();
    Fit();
}

void LanguageDlg::initLanguages()
{
    Q7Button* german = addLanguage(159, LANGID_DE, LANGLABEL_DE);
    addLanguage(173, LANGID_EN, LANGLABEL_EN);
    addLanguage(212, LANGID_FR, LANGLABEL_FR);
    addLanguage(174, LANGID_ES, LANGLABEL_ES);
    addLanguage(310, LANGID_PT, LANGLABEL_PT);
    addLanguage(355, LANGID_TR, LANGLABEL_TR);
    setFocusWindowAfterShow(german);
}

Q7Button* LanguageDlg::addLanguage(int id, const wxString& languageId, const wxString& label)
{
    // Ids must be unique: emplace keeps an existing entry, so a second language under a used id
    // would report the first one's language.
    m_languageIds.emplace(id, languageId);
    Q7Button* button =
        Q7Button::createLabelButton(getContentPanel(), id, label, THEME_DARK_LABEL_BUTTON);
    addScalableSpacer(m_languageSizer, BUTTON_SPACE_BASE);
    m_languageSizer->Add(button, 0, wxEXPAND);
    // Bound for this id alone, so a button event with another id does not reach the handler
    // through this binding.
    Bind(wxEVT_BUTTON, &LanguageDlg::onLanguageButton, this, id);
    return button;
}

wxString LanguageDlg::getSelection() const
{
    const auto found = m_languageIds.find(m_selectedId);
    return found == m_languageIds.end() ? wxString() : found->second;
}

void LanguageDlg::onLanguageButton(wxCommandEvent& event)
{
    // Stored before ok, so that the choice is in place when the dialog closes.
    m_selectedId = event.GetId();
    ok();
}

void LanguageDlg::onErase(wxEraseEvent&)
{
}
