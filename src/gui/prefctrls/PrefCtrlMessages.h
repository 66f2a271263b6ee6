#pragma once

#include <wx/string.h>

class wxWindow;

/// The messages of the preference controls, shown by the message dialog over the dialog that
/// holds `control`.
namespace prefctrlmessages {

/// Shows `text` and waits until the user closed the message.
void notify(wxWindow* control, const wxString& text);
/// Asks `text` as a yes/no question; true for Yes.
bool askIfYes(wxWindow* control, const wxString& text);

}  // namespace prefctrlmessages
