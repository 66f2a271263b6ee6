/*
 * Watches key presses and close requests through the toolkit's emission hooks, which see the
 * signal whichever widget it is emitted on. The menu bar's quit accelerator or a delete event of
 * the main window leads to `handQuit`, which queues the quit command and then stops the wait. The
 * hooks carry a bare pointer to the object, so they must be gone before it is: the destructor
 * removes them.
 */
#include "gui/utils/NestedWaitQuit.h"

#include "utils/MainWindowId.h"

#include <gtk/gtk.h>
#include <wx/accel.h>
#include <wx/defs.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <memory>
#include <utility>

namespace {

wxFrame* mainFrame()
{
    return dynamic_cast<wxFrame*>(wxWindow::FindWindowById(MAIN_WINDOW_ID));
}

/// Whether the key is the main window's quit command's accelerator.
bool isQuitKey(const GdkEventKey& key)
{
    wxFrame* frame = mainFrame();
    wxMenuItem* quit = frame != nullptr && frame->GetMenuBar() != nullptr
                           ? frame->GetMenuBar()->FindItem(wxID_EXIT)
                           : nullptr;
    // `GetAccel` returns a new entry that the caller owns.
    const std::unique_ptr<wxAcceleratorEntry> accelerator(quit != nullptr ? quit->GetAccel()
                                                                          : nullptr);
    if (!accelerator) {
        return false;
    }
    // The flags must match exactly: with Ctrl+Q as the accelerator, Ctrl+Shift+Q does not count,
    // while Caps Lock and Num Lock are not looked at.
    int flags = wxACCEL_NORMAL;
    if ((key.state & GDK_CONTROL_MASK) != 0) {
        flags |= wxACCEL_CTRL;
    }
    if ((key.state & GDK_SHIFT_MASK) != 0) {
        flags |= wxACCEL_SHIFT;
    }
    if ((key.state & GDK_MOD1_MASK) != 0) {
        flags |= wxACCEL_ALT;
    }
    const auto character = static_cast<int>(gdk_keyval_to_unicode(gdk_keyval_to_upper(key.keyval)));
    return flags == accelerator->GetFlags() && character == accelerator->GetKeyCode();
}

gboolean onKeyPress(GSignalInvocationHint*, guint count, const GValue* values, gpointer data)
{
    if (count < 2 || !G_VALUE_HOLDS_OBJECT(&values[0])) {
        return TRUE;
    }
    const auto* key = static_cast<const GdkEventKey*>(g_value_get_boxed(&values[1]));
    if (key != nullptr && key->type == GDK_KEY_PRESS && isQuitKey(*key)) {
        static_cast<NestedWaitQuit*>(data)->handQuit();
    }
    // TRUE keeps the hook installed; after FALSE the toolkit would remove it.
    return TRUE;
}

gboolean onDelete(GSignalInvocationHint*, guint count, const GValue* values, gpointer data)
{
    if (count < 1 || !G_VALUE_HOLDS_OBJECT(&values[0])) {
        return TRUE;
    }
    const wxFrame* frame = mainFrame();
    if (frame != nullptr && g_value_get_object(&values[0]) == frame->GetHandle()) {
        static_cast<NestedWaitQuit*>(data)->handQuit();
    }
    return TRUE;
}

std::pair<unsigned, unsigned long> addHook(const char* signal, GSignalEmissionHook hook,
                                           gpointer data)
{
    const guint id = g_signal_lookup(signal, GTK_TYPE_WIDGET);
    // Id 0 marks a hook that was not installed, which the destructor skips.
    return {id, id != 0 ? g_signal_add_emission_hook(id, 0, hook, data, nullptr) : 0};
}

}  // namespace

NestedWaitQuit::NestedWaitQuit(std::function<void()> stopWait) : m_stopWait(std::move(stopWait))
{
    // A class's signals exist once the class does.
    g_type_class_unref(g_type_class_ref(GTK_TYPE_WIDGET));
    m_hooks = {addHook("key-press-event", onKeyPress, this),
               addHook("delete-event", onDelete, this)};
}

NestedWaitQuit::~NestedWaitQuit()
{
    for (const auto& [signal, hook] : m_hooks) {
        if (hook != 0) {
            g_signal_remove_emission_hook(signal, hook);
        }
    }
}

void NestedWaitQuit::handQuit()
{
    wxFrame* frame = mainFrame();
    if (m_handed || frame == nullptr) {
        return;
    }
    // One key press can be emitted on the window and again on the focused widget, so the hook may
    // run more than once for it. Setting the flag before `stopWait` lets only the first through.
    m_handed = true;
    wxQueueEvent(frame, new wxCommandEvent(wxEVT_MENU, wxID_EXIT));
    if (m_stopWait) {
        m_stopWait();
    }
}
