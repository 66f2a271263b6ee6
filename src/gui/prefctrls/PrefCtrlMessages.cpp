/*
 * Both functions let Q7DialogBase resolve the parent window from the given control, so a caller
 * need not know which dialog holds it.
 */
#include "gui/prefctrls/PrefCtrlMessages.h"

#include "gui/dialogs/MessageDlg.h"
#include "gui/dialogs/Q7DialogBase.h"

namespace prefctrlmessages {

void notify(wxWindow* control, const wxString& text)
{
    MessageDlg::notify(Q7DialogBase::resolveDialogParent(control), text, wxString());
}

bool askIfYes(wxWindow* control, const wxString& text)
{
    return MessageDlg::askIfYes(Q7DialogBase::resolveDialogParent(control), text);
}

}  // namespace prefctrlmessages
