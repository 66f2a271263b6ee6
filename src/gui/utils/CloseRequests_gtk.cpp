// The window manager's close request on GTK: a WM_DELETE_WINDOW message of the X server, which
// GTK drops while another window of the group holds its grab.
#include "gui/utils/CloseRequests.h"

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace {

#ifdef GDK_WINDOWING_X11
GdkFilterReturn onXEvent(GdkXEvent* native, GdkEvent* /*event*/, gpointer data)
{
    const auto* xevent = static_cast<const XEvent*>(native);
    auto* window = static_cast<wxTopLevelWindow*>(data);
    if (xevent->type != ClientMessage || window == nullptr) {
        return GDK_FILTER_CONTINUE;
    }
    GtkWidget* widget = window->GetHandle();
    GdkDisplay* display = gtk_widget_get_display(widget);
    if (!GDK_IS_X11_DISPLAY(display) ||
        xevent->xclient.message_type !=
            gdk_x11_get_xatom_by_name_for_display(display, "WM_PROTOCOLS") ||
        static_cast<Atom>(xevent->xclient.data.l[0]) !=
            gdk_x11_get_xatom_by_name_for_display(display, "WM_DELETE_WINDOW")) {
        return GDK_FILTER_CONTINUE;
    }
    // The toolkit drops a delete event for a window under another window's grab.
    GtkWidget* grab = gtk_window_group_get_current_grab(gtk_window_get_group(GTK_WINDOW(widget)));
    if (grab == nullptr || gtk_widget_get_toplevel(grab) == widget) {
        return GDK_FILTER_CONTINUE;
    }
    if (wxTheApp != nullptr) {
        wxTheApp->CallAfter([target = wxWeakRef<wxTopLevelWindow>(window)] {
            if (target) {
                target->Close(false);
            }
        });
    }
    return GDK_FILTER_REMOVE;
}

void addFilter(GtkWidget* widget, gpointer window)
{
    gdk_window_add_filter(gtk_widget_get_window(widget), &onXEvent, window);
}
#endif

}  // namespace

void CloseRequests::deliverUnderModalDialogs(wxTopLevelWindow* window)
{
#ifdef GDK_WINDOWING_X11
    GtkWidget* widget = window != nullptr ? window->GetHandle() : nullptr;
    if (widget == nullptr) {
        return;
    }
    // The filter goes with the window's GDK window; it is made when the widget is realised.
    if (gtk_widget_get_realized(widget)) {
        addFilter(widget, window);
    } else {
        g_signal_connect(widget, "realize", G_CALLBACK(&addFilter), window);
    }
#else
    (void)window;
#endif
}

#else

void CloseRequests::deliverUnderModalDialogs(wxTopLevelWindow*)
{
}

#endif
