/*
 * Replays one edit of a text field in either direction: Do and Undo each pass a stored pair of
 * text and insertion point to apply, which writes it into the field.
 */
#include "gui/controls/Q7TextCtrlCommand.h"

#include "gui/controls/Q7TextCtrl.h"

#include <wx/textctrl.h>

Q7TextCtrlCommand::Q7TextCtrlCommand(Q7TextCtrl* ctrl, const wxString& oldText, long oldPosition)
    : wxCommand(true, wxString()), m_oldPosition(oldPosition), m_oldText(oldText), m_ctrl(ctrl)
{
}

bool Q7TextCtrlCommand::Do()
{
    apply(m_newText, m_newPosition);
    return true;
}

bool Q7TextCtrlCommand::Undo()
{
    apply(m_oldText, m_oldPosition);
    return true;
}

void Q7TextCtrlCommand::apply(const wxString& text, long position)
{
    wxTextCtrl* field = m_ctrl != nullptr ? m_ctrl->getTextCtrl() : nullptr;
    if (field == nullptr) {
        return;
    }
    Q7TextCtrl::changeFieldText(field, text);
    // Comes after the text, since the position was recorded for that text.
    field->SetInsertionPoint(position);
}
