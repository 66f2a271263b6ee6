// The input-method layer where the toolkit composes text without our help.
#include "gui/editorwindow/InputMethodSupport.h"

#ifndef __WXGTK__

void InputMethodSupport::setCaretRect(wxWindow* /*window*/, const wxRect& /*caret*/)
{
}

bool InputMethodSupport::emitCommit(wxWindow* /*window*/, const wxString& /*text*/)
{
    return false;
}

#endif
