/*
 * Keeps a check box and one boolean preference in step. Clicks on the box and on the label both
 * end in updatePreferenceFromCurrentCheckState, which may ask a question before it writes, while
 * changes made elsewhere come in through onPreferenceEvent. Reading and writing both compare with
 * m_inverted, so a change to one side must be matched on the other.
 */
#include "gui/prefctrls/CheckBoxPrefCtrl.h"

#include "gui/controls/Q7CheckBox.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/prefctrls/PrefCtrlMessages.h"
#include "gui/styles/BaseSizes.h"
#include "settings/PreferenceManager.h"

#include <wx/sizer.h>

CheckBoxPrefCtrl::CheckBoxPrefCtrl(wxWindow* parent, int id, const wxString& label,
                                   PreferenceManager* preferenceManager, const wxString& key,
                                   const wxString& question, bool inverted)
    : PrefCtrl(parent, id, label, preferenceManager, key), m_question(question),
      m_inverted(inverted)
{
    m_checkBox = new Q7CheckBox(this, id, wxEmptyString);
    m_checkBox->setHeightBase(PREFERENCE_PANEL_HEIGHT_BASE);
    m_sizer->Add(m_checkBox, 0);
    // An empty key or text that is not a number counts as 0. With m_inverted set, a stored 1 gives
    // true != true, so the box starts unchecked.
    const int value = m_key.empty() ? 0 : wxAtoi(m_preferenceManager->GetPref(m_key));
    m_checkBox->setChecked((value != 0) != m_inverted);

    Bind(wxEVT_CHECKBOX, &CheckBoxPrefCtrl::onBoxClick, this, id);
    m_label->Bind(wxEVT_LEFT_DOWN, &CheckBoxPrefCtrl::onLabelClick, this);
    m_preferenceManager->registerObserver(this, m_key);
}

CheckBoxPrefCtrl::~CheckBoxPrefCtrl()
{
    m_label->Unbind(wxEVT_LEFT_DOWN, &CheckBoxPrefCtrl::onLabelClick, this);
    m_preferenceManager->deregisterObserver(this, m_key);
}

void CheckBoxPrefCtrl::onBoxClick(wxCommandEvent& event)
{
    updatePreferenceFromCurrentCheckState();
    event.Skip();
}

void CheckBoxPrefCtrl::onLabelClick(wxMouseEvent& event)
{
    // A disabled box must not be changed through its label either.
    if (m_checkBox != nullptr && m_checkBox->IsEnabled()) {
        m_checkBox->setChecked(!m_checkBox->isChecked());
        updatePreferenceFromCurrentCheckState();
    }
    event.Skip();
}

void CheckBoxPrefCtrl::updatePreferenceFromCurrentCheckState()
{
    if (m_checkBox == nullptr || m_preferenceManager == nullptr || m_key.empty()) {
        return;
    }
    // The box already shows the new state here, so a No has to flip it back. Only a checked box
    // asks, even when inverted, where checked stores false.
    if (!m_question.empty() && m_checkBox->isChecked() &&
        !prefctrlmessages::askIfYes(this, m_question)) {
        m_checkBox->setChecked(!m_checkBox->isChecked());
        return;
    }
    m_preferenceManager->ChangePref(m_key, m_checkBox->isChecked() != m_inverted);
}

void CheckBoxPrefCtrl::onPreferenceEvent(wxString /*key*/, PreferenceEventType type)
{
    switch (type) {
    case DISABLED:
        showEnabled(m_checkBox, false);
        break;
    case ENABLED:
        showEnabled(m_checkBox, true);
        break;
    case CHANGED: {
        const bool wanted = m_preferenceManager->GetPrefBool(m_key) != m_inverted;
        // Leaves the box alone when it already agrees, as it does after this control's own write.
        if (wanted != m_checkBox->isChecked()) {
            m_checkBox->setChecked(wanted);
        }
        break;
    }
    case REMOVED:
        break;
    }
}

wxWindow* CheckBoxPrefCtrl::getFocusObject()
{
    return m_checkBox->getFocusObject();
}
