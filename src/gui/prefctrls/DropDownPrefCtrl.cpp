/*
 * Links a drop-down list of string values to one preference. The constructor selects the option
 * that matches the stored value, a choice by the user reaches ChangePref through onDataUpdated,
 * and a change from elsewhere reaches the list through onPreferenceEvent and setValue. Options are
 * compared by value after a dynamic_cast, so an option of another type is skipped and cannot
 * match.
 */
#include "gui/prefctrls/DropDownPrefCtrl.h"

#include "gui/controls/Q7TextCtrl.h"
#include "gui/painted/DropDownOption.h"
#include "gui/popups/DropDownCtrl.h"
#include "gui/styles/BaseSizes.h"
#include "settings/PreferenceManager.h"

#include <wx/sizer.h>

namespace {

using ValueOption = TypedDropDownOption<wxString>;

}  // namespace

DropDownPrefCtrl::DropDownPrefCtrl(wxWindow* parent, int id, const wxString& label,
                                   PreferenceManager* preferenceManager, const wxString& key,
                                   const std::vector<DropDownOption*>& options)
    : PrefCtrl(parent, id, label, preferenceManager, key)
{
    const wxString stored = m_preferenceManager->GetPref(m_key);
    // Stays null when no option holds the stored value; the list is then built without an initial
    // option and the preference is left as it is.
    DropDownOption* initial = nullptr;
    for (DropDownOption* option : options) {
        const auto* typed = dynamic_cast<ValueOption*>(option);
        if (typed != nullptr && typed->getValue() == stored) {
            initial = option;
            break;
        }
    }
    m_comboBox = new DropDownCtrl(this, id, options, initial, PREFERENCE_PANEL_HEIGHT_BASE);
    m_comboBox->createComponents();
    m_comboBox->connectComponents();
    m_comboBox->initComponents();

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_comboBox, 0, wxEXPAND);
    m_sizer->Add(column, 0, wxEXPAND);

    // Binding after the setup calls keeps a text event handled during them from writing to the
    // preference.
    Bind(wxEVT_TEXT, &DropDownPrefCtrl::onDataUpdated, this, id);
    m_preferenceManager->registerObserver(this, m_key);
}

DropDownPrefCtrl::~DropDownPrefCtrl()
{
    m_preferenceManager->deregisterObserver(this, m_key);
}

void DropDownPrefCtrl::onDataUpdated(wxCommandEvent& event)
{
    if (m_comboBox != nullptr) {
        // The text to store comes from the selected option and not from the event, which keeps the
        // displayed title out of the preference.
        m_preferenceManager->ChangePref(m_key, getValue());
    }
    event.Skip();
}

wxString DropDownPrefCtrl::getValue() const
{
    // The cast gives null both for no selection and for an option of another type.
    const auto* selected = dynamic_cast<const ValueOption*>(m_comboBox->getSelectedOption());
    return selected != nullptr ? selected->getValue() : wxString();
}

void DropDownPrefCtrl::setValue(const wxString& value)
{
    for (DropDownOption* option : m_comboBox->getOptions()) {
        const auto* typed = dynamic_cast<ValueOption*>(option);
        if (typed != nullptr && typed->getValue() == value) {
            m_comboBox->setSelection(option, false);
        }
    }
}

void DropDownPrefCtrl::onPreferenceEvent(wxString /*key*/, PreferenceEventType type)
{
    switch (type) {
    case DISABLED:
        showEnabled(m_comboBox, false);
        break;
    case ENABLED:
        showEnabled(m_comboBox, true);
        break;
    case CHANGED: {
        const wxString stored = m_preferenceManager->GetPref(m_key);
        // Without this test the control's own write would select the same option again when it is
        // reported back.
        if (stored != getValue()) {
            setValue(stored);
        }
        break;
    }
    case REMOVED:
        break;
    }
}

wxWindow* DropDownPrefCtrl::getFocusObject()
{
    return m_comboBox->getTextCtrl();
}
