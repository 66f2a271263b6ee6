#pragma once

#include "gui/ppi/PPISupport.h"
#include "gui/styles/FontName.h"

#include <wx/panel.h>

class PreferenceManager;
class Q7ExtendedLabel;
class wxGridSizer;
class wxSizeEvent;

/// The base of the controls that edit one preference: a descriptive label in the left cell and
/// the editing control, added by the subclass, in the right cell of a one-row grid (both cells
/// equally wide, a scaled gap between them). Subclasses write every user change to their store
/// at once; there is no OK step. Main thread only.
class PrefCtrl : public wxPanel, public PPISupport {
public:
    /// `preferenceManager` is not owned and may be null for a control not bound to a store;
    /// `key` is the preference key (the hotkey id for the key control).
    PrefCtrl(wxWindow* parent, int id, const wxString& label, PreferenceManager* preferenceManager,
             const wxString& key);
    PrefCtrl(const PrefCtrl&) = delete;
    PrefCtrl& operator=(const PrefCtrl&) = delete;

    /// The child that takes the keyboard focus for the control.
    virtual wxWindow* getFocusObject() = 0;
    /// Lays the control out again and repaints it; the event goes on.
    virtual void onSize(wxSizeEvent& event);
    /// Applies the scaled gap between the cells.
    void updateSizes() override;

    /// The colour of the descriptive label's text.
    void setLabelClr(const wxColour& colour);
    void setLabelFont(FontName font);

    Q7ExtendedLabel* getLabel() const { return m_label; }
    const wxString& getKey() const { return m_key; }
    PreferenceManager* getPreferenceManager() const { return m_preferenceManager; }

protected:
    /// Greys the label out (or back) and enables the editing control as the store tells.
    void showEnabled(wxWindow* control, bool enabled);

    PreferenceManager* m_preferenceManager;
    wxString m_key;
    wxGridSizer* m_sizer;
    int* m_horizontalGap;
    Q7ExtendedLabel* m_label;
};
