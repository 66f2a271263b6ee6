// Scroll bars beside the content on GTK, where they lie over it by default.
#include "gui/draw/ScrollBarsShown.h"

#ifdef __WXGTK__

#include <gtk/gtk.h>
#include <wx/window.h>

void ScrollBarsShown::keepBesideContent(wxWindow* window)
{
    // A window with a scroll style is a scrolled window of GTK's around its content.
    GtkWidget* widget = window != nullptr ? window->GetHandle() : nullptr;
    if (widget != nullptr && GTK_IS_SCROLLED_WINDOW(widget)) {
        gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(widget), FALSE);
    }
}

#endif
