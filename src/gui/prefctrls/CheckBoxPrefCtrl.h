#pragma once

#include "gui/prefctrls/PrefCtrl.h"
#include "settings/PreferenceObserver.h"

class Q7CheckBox;
class wxCommandEvent;
class wxMouseEvent;

/// A preference control for a boolean setting: a check box in the right cell. A click on the box
/// or on the label stores the new state at once ("1" or "0"); with a question, checking the box
/// asks first and a No puts the box back. The box follows changes of the key made elsewhere, and
/// the store's disable and enable notifications grey the control out and back.
class CheckBoxPrefCtrl : public PrefCtrl, public PreferenceObserver {
public:
    /// `preferenceManager` is required. With `inverted` the box shows the negation of the stored
    /// value. `question` (may be empty) is asked before the box becomes checked.
    CheckBoxPrefCtrl(wxWindow* parent, int id, const wxString& label,
                     PreferenceManager* preferenceManager, const wxString& key,
                     const wxString& question, bool inverted);
    ~CheckBoxPrefCtrl() override;

    /// Stores the box's state (after the question, when the box became checked).
    void updatePreferenceFromCurrentCheckState();
    void onPreferenceEvent(wxString key, PreferenceEventType type) override;
    wxWindow* getFocusObject() override;
    Q7CheckBox* getCheckBox() const { return m_checkBox; }

private:
    void onBoxClick(wxCommandEvent& event);
    void onLabelClick(wxMouseEvent& event);

    Q7CheckBox* m_checkBox = nullptr;
    wxString m_question;
    bool m_inverted;
};
