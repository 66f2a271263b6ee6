#pragma once

#include "gui/prefctrls/PrefCtrl.h"
#include "settings/PreferenceObserver.h"

#include <vector>

class DropDownCtrl;
class DropDownOption;
class wxCommandEvent;

/// A preference control that chooses one of a fixed list of values in a drop-down list. Every
/// option must be a `TypedDropDownOption<wxString>`: its title is shown, its value stored. A
/// committed choice is stored at once; the control follows changes of the key made elsewhere
/// and the store's disable and enable notifications.
class DropDownPrefCtrl : public PrefCtrl, public PreferenceObserver {
public:
    /// `preferenceManager` is required; the options are not owned and must outlive the control.
    DropDownPrefCtrl(wxWindow* parent, int id, const wxString& label,
                     PreferenceManager* preferenceManager, const wxString& key,
                     const std::vector<DropDownOption*>& options);
    ~DropDownPrefCtrl() override;

    /// The value of the selected option; empty when none is selected.
    wxString getValue() const;
    /// Shows the (last) option with `value` without storing anything; an unknown value leaves
    /// the selection as it is.
    void setValue(const wxString& value);

    void onPreferenceEvent(wxString key, PreferenceEventType type) override;
    wxWindow* getFocusObject() override;
    DropDownCtrl* getComboBox() const { return m_comboBox; }

private:
    void onDataUpdated(wxCommandEvent& event);

    DropDownCtrl* m_comboBox = nullptr;
};
