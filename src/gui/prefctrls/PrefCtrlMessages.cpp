#include "gui/prefctrls/PrefCtrlMessages.h"

#include <wx/log.h>

namespace prefctrlmessages {

void notify(wxWindow* /*control*/, const wxString& text)
{
    wxLogMessage("%s", text);
}

bool askIfYes(wxWindow* /*control*/, const wxString& /*text*/)
{
    return false;
}

}  // namespace prefctrlmessages
