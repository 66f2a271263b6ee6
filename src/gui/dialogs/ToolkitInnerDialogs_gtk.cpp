// The toolkit's own questions over a GTK dialog: GTK message dialogs made transient for the
// dialog (the file chooser's overwrite question and its error notices), each in its own
// `gtk_dialog_run` loop.
#include "gui/dialogs/ToolkitInnerDialogs.h"

#include "gui/dialogs/Q7DialogBase.h"
#include "gui/dialogs/WaitingDialogs.h"

#include <wx/event.h>
#include <wx/frame.h>
#include <wx/window.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>

#include <algorithm>
#include <vector>

namespace {

/// How many transient steps lead from `window` up to `owner`; 0 when none does.
int depthOver(GtkWindow* window, GtkWindow* owner)
{
    int depth = 0;
    for (GtkWindow* parent = gtk_window_get_transient_for(window); parent != nullptr;
         parent = gtk_window_get_transient_for(parent)) {
        ++depth;
        if (parent == owner) {
            return depth;
        }
    }
    return 0;
}

/// The waiting dialog of the toolkit whose window is `window` or lies under it (a question of
/// the toolkit over its chooser), or null.
wxWindow* waitingToolkitDialogOf(GtkWindow* window)
{
    for (const WaitingDialogs::Wait& wait : WaitingDialogs::all()) {
        GtkWidget* handle =
            wait.dialog == nullptr && wait.window != nullptr ? wait.window->GetHandle() : nullptr;
        if (handle != nullptr && GTK_IS_WINDOW(handle) &&
            (GTK_WINDOW(handle) == window || depthOver(window, GTK_WINDOW(handle)) > 0)) {
            return wait.window;
        }
    }
    return nullptr;
}

/// Every widget that a key press travels through emits it: the quit key is forwarded once.
gboolean onKeyPress(GSignalInvocationHint* /*hint*/, guint count, const GValue* values,
                    gpointer /*data*/)
{
    static const GdkEventKey* lastForwarded = nullptr;
    static guint32 lastTime = 0;
    if (count < 2 || !G_VALUE_HOLDS_OBJECT(&values[0])) {
        return TRUE;
    }
    auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
    const auto* key = static_cast<const GdkEventKey*>(g_value_get_boxed(&values[1]));
    if (widget == nullptr || key == nullptr || key->type != GDK_KEY_PRESS ||
        (key == lastForwarded && key->time == lastTime)) {
        return TRUE;
    }
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    wxWindow* dialog = GTK_IS_WINDOW(top) ? waitingToolkitDialogOf(GTK_WINDOW(top)) : nullptr;
    if (dialog == nullptr) {
        return TRUE;
    }
    wxKeyEvent event(wxEVT_KEY_DOWN);
    const guint32 character = gdk_keyval_to_unicode(gdk_keyval_to_upper(key->keyval));
    event.m_keyCode = character > 0 && character < 128 ? static_cast<int>(character) : 0;
    event.SetControlDown((key->state & GDK_CONTROL_MASK) != 0);
    event.SetShiftDown((key->state & GDK_SHIFT_MASK) != 0);
    event.SetAltDown((key->state & GDK_MOD1_MASK) != 0);
    if (wxFrame* frame = Q7DialogBase::quitKeyTarget(dialog, event)) {
        lastForwarded = key;
        lastTime = key->time;
        wxQueueEvent(frame, new wxCommandEvent(wxEVT_MENU, wxID_EXIT));
    }
    return TRUE;
}

}  // namespace

void ToolkitInnerDialogs::forwardQuitKey()
{
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    // A class's signals exist once the class does: this may run before the program made any
    // widget. The reference is kept for the program's lifetime.
    g_type_class_ref(GTK_TYPE_WIDGET);
    g_signal_add_emission_hook(g_signal_lookup("key-press-event", GTK_TYPE_WIDGET), 0, &onKeyPress,
                               nullptr, nullptr);
}

void ToolkitInnerDialogs::cancelOver(wxWindow* dialog)
{
    GtkWidget* handle = dialog != nullptr ? dialog->GetHandle() : nullptr;
    if (handle == nullptr || !GTK_IS_WINDOW(handle)) {
        return;
    }
    GtkWindow* owner = GTK_WINDOW(handle);
    struct Question {
        GtkDialog* dialog;
        int depth;
    };
    std::vector<Question> questions;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item != nullptr; item = item->next) {
        auto* window = static_cast<GtkWindow*>(item->data);
        if (!GTK_IS_DIALOG(window) || !gtk_widget_get_visible(GTK_WIDGET(window))) {
            continue;
        }
        const int depth = depthOver(window, owner);
        if (depth > 0) {
            g_object_ref(window);
            questions.push_back({GTK_DIALOG(window), depth});
        }
    }
    g_list_free(toplevels);
    // The newest question over the others first: each one's loop runs inside the one below.
    std::vector<Question> ordered = questions;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Question& a, const Question& b) { return a.depth > b.depth; });
    for (const Question& question : ordered) {
        gtk_dialog_response(question.dialog, GTK_RESPONSE_CANCEL);
        g_object_unref(question.dialog);
    }
}

#else

void ToolkitInnerDialogs::cancelOver(wxWindow*)
{
}

void ToolkitInnerDialogs::forwardQuitKey()
{
}

#endif
