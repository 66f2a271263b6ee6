/*
 * Shows a directory preference as a path with a button below it to change it. The constructor
 * fills the label from the store; a press of the button goes to onDataUpdated, which asks for a
 * directory and then updates the label, its tooltip and the preference together. The directory
 * comes from a chooser function shared by the controls of this class, or from wxDirSelector when
 * none is set.
 */
#include "gui/prefctrls/PathPrefCtrl.h"

#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7Label.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"
#include "settings/PreferenceManager.h"

#include <wx/dirdlg.h>
#include <wx/sizer.h>

namespace {

/// The window id of the preferences dialog.
constexpr int PREFERENCES_DIALOG_ID = 305;

// Created empty on first use, which selects the system's dialog until setDirectoryChooser installs
// a function.
PathPrefCtrl::DirectoryChooser& chooserHook()
{
    static PathPrefCtrl::DirectoryChooser chooser;
    return chooser;
}

}  // namespace

PathPrefCtrl::DirectoryChooser PathPrefCtrl::setDirectoryChooser(DirectoryChooser chooser)
{
    // The former chooser is handed back so that the caller can restore it later; an empty one
    // restores the system's dialog.
    DirectoryChooser previous = std::move(chooserHook());
    chooserHook() = std::move(chooser);
    return previous;
}

PathPrefCtrl::PathPrefCtrl(wxWindow* parent, int id, const wxString& label,
                           PreferenceManager* preferenceManager, const wxString& key)
    : PrefCtrl(parent, id, label, preferenceManager, key)
{
    // The preference's label is only the starting text. It remains visible when there is no
    // manager or no key to read a path from.
    m_pathLabel = new Q7Label(this, label, true);
    m_pathLabel->setFont(FONT_22);
    m_pathLabel->SetForegroundColour(LABEL_CLR);
    m_pathLabel->SetBackgroundColour(*wxWHITE);
    if (m_preferenceManager != nullptr && !m_key.empty()) {
        const wxString path = m_preferenceManager->GetPref(m_key);
        m_pathLabel->setLabel(path);
        m_pathLabel->SetToolTip(path);
    }
    m_changeButton = Q7Button::createLabelButton(this, CHANGE_BUTTON_ID, languageString("CHANGE"),
                                                 THEME_LIGHT_LABEL_BUTTON);
    m_changeButton->getStyles()->setScaledHeight(PREFERENCE_PANEL_HEIGHT_BASE);

    auto* column = new wxBoxSizer(wxVERTICAL);
    wxSizerItem* labelItem = column->Add(m_pathLabel, 0, wxEXPAND | wxBOTTOM);
    addScalableBorderItem(labelItem, 9);
    column->Add(m_changeButton, 0, wxEXPAND);
    m_sizer->Add(column, 0, wxEXPAND);

    Bind(wxEVT_BUTTON, &PathPrefCtrl::onDataUpdated, this, CHANGE_BUTTON_ID);
    updatePPI();
}

void PathPrefCtrl::onDataUpdated(wxCommandEvent& event)
{
    // The label, the manager and the key are all used below, so nothing is asked or stored unless
    // they are present.
    if (m_pathLabel == nullptr || m_preferenceManager == nullptr || m_key.empty() ||
        m_changeButton == nullptr || event.GetId() != CHANGE_BUTTON_ID) {
        return;
    }
    // Clicks in the system's chooser must not close the preferences dialog.
    LockAutoCloseOnClick lock(PREFERENCES_DIALOG_ID);
    const wxString message = languageString("SELECT_DIRECTORY");
    const wxString current = m_preferenceManager->GetPref(m_key);
    const DirectoryChooser& chooser = chooserHook();
    const wxString chosen =
        chooser ? chooser(message, current)
                : wxDirSelector(message, current, wxDD_DEFAULT_STYLE, wxDefaultPosition, nullptr);
    // An empty result means that the dialog was cancelled, so the old path stays both shown and
    // stored.
    if (chosen.empty()) {
        return;
    }
    m_pathLabel->setLabel(chosen);
    m_pathLabel->SetToolTip(chosen);
    m_preferenceManager->ChangePref(m_key, chosen);
    // The new path may need a different width than the old one.
    Layout();
}

void PathPrefCtrl::onSize(wxSizeEvent& event)
{
    // Limits the path to half the width left after the gap, so that a long path cannot crowd out
    // the other cell: a width of 610 and a gap of 10 give 300. The -1 leaves the height unlimited.
    m_pathLabel->SetMaxSize(wxSize((GetClientSize().x - *m_horizontalGap) / 2, -1));
    event.Skip();
}

wxWindow* PathPrefCtrl::getFocusObject()
{
    return m_changeButton;
}
