/*
 * Asks and informs the user through modal toolkit dialogs, each built on the stack and gone when
 * its method returns. cancelModalDialogs cuts such waits short: the waiting ShowModal then returns
 * wxID_CANCEL, which chooseLanguage turns into English and showCrashDialog into declining the
 * mail.
 */
#include "DefaultAppUi.h"

#include "Mail.h"
#include "MainWindowLink.h"

#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choicdlg.h>
#include <wx/dialog.h>
#include <wx/richmsgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

#include <vector>

wxString DefaultAppUi::chooseLanguage()
{
    // Both arrays must keep the same order, as the index chosen among the labels picks the id.
    // Index 1, English, is preselected.
    const wxString ids[] = {LANGID_DE, LANGID_EN, LANGID_ES, LANGID_FR, LANGID_PT, LANGID_TR};
    const wxString labels[] = {LANGLABEL_DE, LANGLABEL_EN, LANGLABEL_ES,
                               LANGLABEL_FR, LANGLABEL_PT, LANGLABEL_TR};
    wxSingleChoiceDialog dialog(nullptr, "", "q7", WXSIZEOF(labels), labels);
    dialog.SetSelection(1);
    if (dialog.ShowModal() != wxID_OK) {
        return LANGID_EN;
    }
    return ids[dialog.GetSelection()];
}

void DefaultAppUi::notifyHint(wxWindow* parent, const wxString& message, const wxString& hintKey)
{
    // With an empty key the hint is shown every time and has no check box; without preferences it
    // is shown too, but a tick is not stored.
    if (mainPrefs != nullptr && !hintKey.empty() && mainPrefs->GetPrefBool(hintKey)) {
        return;
    }
    wxRichMessageDialog dialog(parent, message, "q7", wxOK | wxICON_INFORMATION);
    if (!hintKey.empty()) {
        dialog.ShowCheckBox(languageString("NEVER_SHOW_AGAIN"));
    }
    dialog.ShowModal();
    if (mainPrefs != nullptr && !hintKey.empty() && dialog.IsCheckBoxChecked()) {
        mainPrefs->ChangePref(hintKey, true);
    }
}

void DefaultAppUi::cancelModalDialogs()
{
    // Gathered first, so that wxTopLevelWindows is not walked while dialogs end. New windows are
    // appended to that list, hence the reverse pass reaches the newest first.
    std::vector<wxDialog*> modal;
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* dialog = dynamic_cast<wxDialog*>(window);
            dialog != nullptr && dialog->IsModal()) {
            modal.push_back(dialog);
        }
    }
    for (auto it = modal.rbegin(); it != modal.rend(); ++it) {
        (*it)->EndModal(wxID_CANCEL);
    }
}

// Returns true when no crash mail is wanted, because the box was ticked or a quit ended the
// dialog.
bool DefaultCrashRecoveryUi::showCrashDialog(bool projectWillOpen)
{
    wxWindow* parent = m_mainWindow == nullptr ? nullptr : m_mainWindow->getWindow();
    wxDialog dialog(parent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE);
    // The dialog owns its controls and, from SetSizerAndFit on, the sizer, so nothing is deleted
    // here.
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* intro = new wxStaticText(&dialog, wxID_ANY, languageString("CRASH_INTRO"));
    intro->SetFont(intro->GetFont().Bold().Larger());
    sizer->Add(intro, 0, wxALL, 12);
    auto* message = new wxStaticText(
        &dialog, wxID_ANY,
        languageString(projectWillOpen ? "CRASH_MESSAGE" : "CRASH_MESSAGE_NO_PROJECT"));
    // Wrapped before SetSizerAndFit, which sizes the dialog from the height of the wrapped text.
    message->Wrap(440);
    sizer->Add(message, 0, wxLEFT | wxRIGHT | wxBOTTOM, 12);
    auto* declineMail = new wxCheckBox(&dialog, wxID_ANY, languageString("CRASH_HINT"));
    sizer->Add(declineMail, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    sizer->Add(new wxButton(&dialog, wxID_OK), 0, wxALIGN_RIGHT | wxALL, 12);
    dialog.SetSizerAndFit(sizer);
    dialog.CentreOnScreen();
    // Only a quit ends it as cancelled: it answers as declining, which changes nothing.
    const bool quit = dialog.ShowModal() == wxID_CANCEL;
    return quit || declineMail->IsChecked();
}

bool DefaultCrashRecoveryUi::openCrashReportMail(const std::string& logFilePath)
{
    return Mail::createCrashReportMail(wxString::FromUTF8(logFilePath));
}

void DefaultCrashRecoveryUi::recoverProject(const LockfileData& data)
{
    if (m_mainWindow != nullptr) {
        m_mainWindow->recoverProject(data);
    }
}
