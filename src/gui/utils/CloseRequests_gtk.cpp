// The window manager's close request on GTK under X11: a WM_DELETE_WINDOW message, which the
// toolkit turns into a delete event and then drops under a modal dialog's grab before any
// handler sees it (the toolkit's own filter of the message comes before any other), and which
// the toolkit's window drops while a modal dialog runs. The message is noted as the display's
// connection reads it; one that never reached the window as a delete event, or reached it
// under a modal dialog, closes the window from the main loop.
#include "gui/utils/CloseRequests.h"

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <X11/Xlibint.h>
#include <gdk/gdkx.h>
#endif

#include <algorithm>
#include <utility>
#include <vector>

namespace {

#ifdef GDK_WINDOWING_X11
using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

/// What the reading of a client message sees: set once, on the main thread, before it reads.
struct Reading {
    WireToEvent previous = nullptr;
    Atom protocols = 0;
    Atom deleteWindow = 0;
};

Reading& reading()
{
    static Reading state;
    return state;
}

/// A window whose close requests count, with the delete events the toolkit delivered to it
/// since its last request was looked at.
struct Watched {
    wxWeakRef<wxTopLevelWindow> window;
    int delivered = 0;
};

std::vector<Watched>& watchedWindows()
{
    static std::vector<Watched> windows;
    return windows;
}

/// Whether a modal window other than `widget` is shown: the toolkit's window then drops the
/// close request of the others.
bool modalWindowShownBesides(const GtkWidget* widget)
{
    bool shown = false;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item != nullptr; item = item->next) {
        auto* each = static_cast<GtkWindow*>(item->data);
        shown = shown || (GTK_WIDGET(each) != widget && gtk_window_get_modal(each) &&
                          gtk_widget_get_visible(GTK_WIDGET(each)));
    }
    g_list_free(toplevels);
    return shown;
}

void closeFromQueue(const wxWeakRef<wxTopLevelWindow>& window)
{
    if (wxTheApp != nullptr) {
        wxTheApp->CallAfter([target = window] {
            if (target) {
                target->Close(false);
            }
        });
    }
}

/// Whether the toolkit drops the close request of `widget`'s window: a window of its group
/// holds the grab, or a modal window is shown besides it.
bool underModalDialog(GtkWidget* widget)
{
    GtkWidget* grab = gtk_window_group_get_current_grab(gtk_window_get_group(GTK_WINDOW(widget)));
    return (grab != nullptr && gtk_widget_get_toplevel(grab) != widget) ||
           modalWindowShownBesides(widget);
}

/// Runs before the handlers of every delete event the toolkit delivers: counts it for its
/// window, and closes a watched window that a modal dialog runs over all the same (its own
/// handler, which comes next, drops the event then).
gboolean onDelete(GSignalInvocationHint* /*hint*/, guint count, const GValue* values,
                  gpointer /*data*/)
{
    if (count < 1 || !G_VALUE_HOLDS_OBJECT(&values[0])) {
        return TRUE;
    }
    const auto* widget = static_cast<const GtkWidget*>(g_value_get_object(&values[0]));
    for (Watched& watched : watchedWindows()) {
        if (watched.window && watched.window->GetHandle() == widget) {
            ++watched.delivered;
            if (!watched.window->IsEnabled() || modalWindowShownBesides(widget)) {
                closeFromQueue(watched.window);
            }
        }
    }
    return TRUE;
}

/// The main loop, once the toolkit handled the events it had read: the close request of the X
/// window `data` came. One that neither the toolkit delivered as a delete event nor the program
/// took from the queue was dropped under a modal dialog's grab.
gboolean onCloseRequested(gpointer data)
{
    const auto xid = static_cast<Window>(reinterpret_cast<guintptr>(data));
    for (Watched& watched : watchedWindows()) {
        GtkWidget* widget = watched.window ? watched.window->GetHandle() : nullptr;
        if (widget == nullptr || !gtk_widget_get_realized(widget)) {
            continue;
        }
        GdkWindow* gdkWindow = gtk_widget_get_window(widget);
        if (!GDK_IS_X11_WINDOW(gdkWindow) || gdk_x11_window_get_xid(gdkWindow) != xid) {
            continue;
        }
        if (std::exchange(watched.delivered, 0) == 0 && underModalDialog(widget)) {
            closeFromQueue(watched.window);
        }
    }
    return G_SOURCE_REMOVE;
}

/// Runs inside the display's connection as it reads each client message (the connection is
/// locked: no call of the display here); hands a close request on to the main loop.
Bool onClientMessageRead(Display* display, XEvent* read, xEvent* wire)
{
    const Reading& state = reading();
    const Bool converted = state.previous != nullptr ? state.previous(display, read, wire) : False;
    if (converted && read->type == ClientMessage && read->xclient.format == 32 &&
        read->xclient.message_type == state.protocols &&
        static_cast<Atom>(read->xclient.data.l[0]) == state.deleteWindow) {
        // Below the toolkit's events: the delete event it makes of the message comes first.
        g_idle_add_full(G_PRIORITY_LOW, &onCloseRequested,
                        reinterpret_cast<gpointer>(static_cast<guintptr>(read->xclient.window)),
                        nullptr);
    }
    return converted;
}

void watchDisplay(GdkDisplay* display)
{
    static bool watching = false;
    if (watching || !GDK_IS_X11_DISPLAY(display)) {
        return;
    }
    watching = true;
    // A class's signals exist once the class does: this may run before the program made any
    // widget. The reference is kept for the program's lifetime.
    g_type_class_ref(GTK_TYPE_WIDGET);
    g_signal_add_emission_hook(g_signal_lookup("delete-event", GTK_TYPE_WIDGET), 0, &onDelete,
                               nullptr, nullptr);
    Reading& state = reading();
    state.protocols = gdk_x11_get_xatom_by_name_for_display(display, "WM_PROTOCOLS");
    state.deleteWindow = gdk_x11_get_xatom_by_name_for_display(display, "WM_DELETE_WINDOW");
    Display* xdisplay = gdk_x11_display_get_xdisplay(display);
    XLockDisplay(xdisplay);
    state.previous = XESetWireToEvent(xdisplay, ClientMessage, &onClientMessageRead);
    XUnlockDisplay(xdisplay);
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
    std::vector<Watched>& windows = watchedWindows();
    windows.erase(std::remove_if(windows.begin(), windows.end(),
                                 [](const Watched& each) { return !each.window; }),
                  windows.end());
    windows.push_back(Watched{window, 0});
    watchDisplay(gtk_widget_get_display(widget));
#else
    (void)window;
#endif
}

void CloseRequests::takenFromQueue(const wxTopLevelWindow* window)
{
#ifdef GDK_WINDOWING_X11
    for (Watched& watched : watchedWindows()) {
        if (watched.window && watched.window.get() == window) {
            ++watched.delivered;
        }
    }
#else
    (void)window;
#endif
}

#else

void CloseRequests::deliverUnderModalDialogs(wxTopLevelWindow*)
{
}

void CloseRequests::takenFromQueue(const wxTopLevelWindow*)
{
}

#endif
