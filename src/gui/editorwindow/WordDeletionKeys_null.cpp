// Where the platform's text fields know no word-deletion keys of their own.
#include "gui/editorwindow/WordDeletionKeys.h"

#ifndef __WXGTK__

std::optional<bool> WordDeletionKeys::platformWordDeletion(const wxKeyEvent& /*event*/)
{
    return std::nullopt;
}

#endif
