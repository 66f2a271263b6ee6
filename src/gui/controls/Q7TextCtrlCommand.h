#pragma once

#include <wx/cmdproc.h>
#include <wx/string.h>

class Q7TextCtrl;

/// One step of a text field's own undo history: the whole text and the insertion point before
/// and after one key press. Applying it replaces the field's text without a text event.
class Q7TextCtrlCommand : public wxCommand {
public:
    /// `ctrl` is not owned and must outlive the step (the field's history owns its steps).
    Q7TextCtrlCommand(Q7TextCtrl* ctrl, const wxString& oldText, long oldPosition);

    void setNewText(const wxString& text) { m_newText = text; }
    void setNewPosition(long position) { m_newPosition = position; }
    const wxString& getOldText() const { return m_oldText; }
    const wxString& getNewText() const { return m_newText; }
    long getOldPosition() const { return m_oldPosition; }
    long getNewPosition() const { return m_newPosition; }

    /// Puts the new text and insertion point into the field; no event, no tooltip update.
    bool Do() override;
    /// Puts the old text and insertion point back; no event, no tooltip update.
    bool Undo() override;

private:
    void apply(const wxString& text, long position);

    long m_oldPosition;
    long m_newPosition = 0;
    wxString m_oldText;
    wxString m_newText;
    Q7TextCtrl* m_ctrl;
};
