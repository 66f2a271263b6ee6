// The input-method layer over the GTK input context that wxGTK gives every custom window.
#include "gui/editorwindow/InputMethodSupport.h"

#ifdef __WXGTK__

#include <gtk/gtk.h>
#include <wx/window.h>

#include <algorithm>

namespace {

GtkIMContext* contextOf(wxWindow* window)
{
    // wxGTK creates the context for every window that is not a native control.
    return window != nullptr ? window->m_imContext : nullptr;
}

}  // namespace

void InputMethodSupport::setCaretRect(wxWindow* window, const wxRect& caret)
{
    GtkIMContext* context = contextOf(window);
    if (context == nullptr) {
        return;
    }
    GdkRectangle area{caret.x, caret.y, std::max(1, caret.width), std::max(1, caret.height)};
    gtk_im_context_set_cursor_location(context, &area);
}

bool InputMethodSupport::emitCommit(wxWindow* window, const wxString& text)
{
    GtkIMContext* context = contextOf(window);
    if (context == nullptr) {
        return false;
    }
    g_signal_emit_by_name(context, "commit", text.utf8_str().data());
    return true;
}

#endif
