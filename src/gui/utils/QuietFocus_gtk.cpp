#include "gui/utils/QuietFocus.h"

#include <wx/toplevel.h>
#include <wx/window.h>

#include <gtk/gtk.h>

namespace QuietFocus {

void focus(wxWindow* window)
{
    if (window == nullptr) {
        return;
    }
    wxWindow* topLevel = wxGetTopLevelParent(window);
    GtkWidget* topWidget = topLevel != nullptr ? topLevel->GetHandle() : nullptr;
    GtkWidget* widget = window->m_wxwindow != nullptr ? window->m_wxwindow : window->m_focusWidget;
    if (topWidget == nullptr || !GTK_IS_WINDOW(topWidget) || widget == nullptr ||
        gtk_window_is_active(GTK_WINDOW(topWidget))) {
        window->SetFocus();
        return;
    }
    // What the toolkit's own focus change does, less the activation of the top-level window:
    // the widget becomes its window's focus widget, which takes the keys when the window is
    // activated again.
    if (GTK_IS_CONTAINER(widget) && !gtk_widget_get_can_focus(widget)) {
        gtk_widget_child_focus(widget, GTK_DIR_TAB_FORWARD);
    } else {
        gtk_widget_grab_focus(widget);
    }
}

}  // namespace QuietFocus
