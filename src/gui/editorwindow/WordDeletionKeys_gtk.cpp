// The word-deletion keys of GTK's text fields.
#include "gui/editorwindow/WordDeletionKeys.h"

#ifdef __WXGTK__

#include <wx/event.h>

std::optional<bool> WordDeletionKeys::platformWordDeletion(const wxKeyEvent& event)
{
    if (event.GetModifiers() != wxMOD_CONTROL) {
        return std::nullopt;
    }
    switch (event.GetKeyCode()) {
    case WXK_BACK:
        return false;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE:
        return true;
    default:
        return std::nullopt;
    }
}

#endif
