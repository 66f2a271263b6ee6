// The window manager's close request on GTK: the toolkit drops its delete event for a window
// under the grab of another window of its group, and the window's own handler drops it while a
// modal dialog disabled the window. Each modal dialog gets a group of its own, and the delete
// event of a watched window under a modal dialog is seen before its handlers.
#include "gui/utils/CloseRequests.h"

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>

#include <algorithm>
#include <vector>

namespace {

/// The key of a dialog's own window group among its data.
constexpr const char* OWN_GROUP = "q7-own-window-group";

std::vector<wxWeakRef<wxTopLevelWindow>>& watchedWindows()
{
    static std::vector<wxWeakRef<wxTopLevelWindow>> windows;
    return windows;
}

/// Whether a modal window other than `widget` is shown: the toolkit's window then drops the
/// close request of the others.
bool modalWindowShownBesides(const GtkWidget* widget)
{
    bool shown = false;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item != nullptr; item = item->next) {
        auto* window = static_cast<GtkWindow*>(item->data);
        shown = shown || (GTK_WIDGET(window) != widget && gtk_window_get_modal(window) &&
                          gtk_widget_get_visible(GTK_WIDGET(window)));
    }
    g_list_free(toplevels);
    return shown;
}

/// Runs before the handlers of every delete event: a watched window under a modal dialog
/// closes all the same, from the queue (its own handler, which comes next, drops the event).
gboolean onDelete(GSignalInvocationHint* /*hint*/, guint count, const GValue* values,
                  gpointer /*data*/)
{
    if (count < 1 || !G_VALUE_HOLDS_OBJECT(&values[0]) || wxTheApp == nullptr) {
        return TRUE;
    }
    const auto* widget = static_cast<const GtkWidget*>(g_value_get_object(&values[0]));
    for (const wxWeakRef<wxTopLevelWindow>& window : watchedWindows()) {
        if (window && window->GetHandle() == widget &&
            (!window->IsEnabled() || modalWindowShownBesides(widget))) {
            wxTheApp->CallAfter([target = window] {
                if (target) {
                    target->Close(false);
                }
            });
        }
    }
    return TRUE;
}

/// Puts `window` back into its own group where something moved it out (the toolkit's window
/// puts a modal dialog whose scroll bar is realised into the group of the window it belongs
/// to), with its grab.
void joinOwnGroup(GtkWindow* window)
{
    auto* own = static_cast<GtkWindowGroup*>(g_object_get_data(G_OBJECT(window), OWN_GROUP));
    if (own == nullptr || gtk_window_get_group(window) == own) {
        return;
    }
    gtk_window_group_add_window(own, window);
    if (gtk_window_get_modal(window) && gtk_widget_get_visible(GTK_WIDGET(window))) {
        gtk_grab_add(GTK_WIDGET(window));
    }
}

gboolean joinOwnGroupWhenIdle(gpointer data)
{
    auto* window = static_cast<GtkWindow*>(data);
    joinOwnGroup(window);
    g_object_unref(window);
    return G_SOURCE_REMOVE;
}

/// Runs at every realised scroll bar, before the toolkit's window moves the dialog it is in out
/// of its own group: the dialog goes back once that is done.
gboolean onScrollBarRealized(GSignalInvocationHint* /*hint*/, guint count, const GValue* values,
                             gpointer /*data*/)
{
    if (count < 1 || !G_VALUE_HOLDS_OBJECT(&values[0])) {
        return TRUE;
    }
    auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
    if (!GTK_IS_SCROLLBAR(widget)) {
        return TRUE;
    }
    GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
    if (GTK_IS_WINDOW(toplevel) && g_object_get_data(G_OBJECT(toplevel), OWN_GROUP) != nullptr) {
        g_idle_add_full(G_PRIORITY_HIGH_IDLE, &joinOwnGroupWhenIdle, g_object_ref(toplevel),
                        nullptr);
    }
    return TRUE;
}

}  // namespace

void CloseRequests::keepGrabToItself(wxWindow* dialog)
{
    GtkWidget* widget = dialog != nullptr ? dialog->GetHandle() : nullptr;
    if (widget == nullptr || !GTK_IS_WINDOW(widget)) {
        return;
    }
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        g_signal_add_emission_hook(g_signal_lookup("realize", GTK_TYPE_WIDGET), 0,
                                   &onScrollBarRealized, nullptr, nullptr);
    }
    if (g_object_get_data(G_OBJECT(widget), OWN_GROUP) == nullptr) {
        // The dialog keeps its group.
        g_object_set_data_full(G_OBJECT(widget), OWN_GROUP, gtk_window_group_new(),
                               &g_object_unref);
    }
    joinOwnGroup(GTK_WINDOW(widget));
}

void CloseRequests::deliverUnderModalDialogs(wxTopLevelWindow* window)
{
    if (window == nullptr) {
        return;
    }
    std::vector<wxWeakRef<wxTopLevelWindow>>& windows = watchedWindows();
    windows.erase(std::remove_if(windows.begin(), windows.end(),
                                 [](const wxWeakRef<wxTopLevelWindow>& each) { return !each; }),
                  windows.end());
    windows.emplace_back(window);
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        g_signal_add_emission_hook(g_signal_lookup("delete-event", GTK_TYPE_WIDGET), 0, &onDelete,
                                   nullptr, nullptr);
    }
}

#else

void CloseRequests::keepGrabToItself(wxWindow*)
{
}

void CloseRequests::deliverUnderModalDialogs(wxTopLevelWindow*)
{
}

#endif
