#pragma once

#include "gui/ppi/PPISupport.h"
#include "gui/scaling/BaseSize.h"
#include "gui/styles/FontName.h"

#include <wx/panel.h>

class Q7Button;
class Q7ExtendedLabel;
class wxCommandEvent;
class wxMouseEvent;

/// A check box of windows built from wx controls: a toggle image button as the box with an
/// extended label beside it. Pressing the box (mouse, or Return, numpad Enter or Space while it
/// has the focus) or clicking the label of an enabled check box toggles the state and queues a
/// `wxEVT_CHECKBOX` with the check box's id to the parent; the event carries no state, receivers
/// read `isChecked()`. `setChecked` sends nothing. Main thread only.
class Q7CheckBox : public wxPanel, public PPISupport {
public:
    Q7CheckBox(wxWindow* parent, int id, const wxString& label);

    void setChecked(bool checked);
    bool isChecked() const;
    /// The colour of the panel, the box and the label.
    bool SetBackgroundColour(const wxColour& colour) override;
    void setFont(FontName font);
    /// The height of the box, in base pixels; lays the panel out again.
    void setHeightBase(const BaseSize<int>& height);
    /// White label and white box images, for dark backgrounds.
    void adaptToDarkBackground();
    /// The window that takes the keyboard focus for the check box: the box.
    virtual wxWindow* getFocusObject() const;
    /// Queues the `wxEVT_CHECKBOX` to the parent.
    void emitCheckboxClickedEvent();

    Q7Button* getBox() const { return m_box; }
    Q7ExtendedLabel* getLabel() const { return m_label; }

private:
    void onBoxClick(wxCommandEvent& event);
    void onLabelClick(wxMouseEvent& event);

    Q7Button* m_box;
    Q7ExtendedLabel* m_label;
};
