// The display's queue of input events on GTK: its events are read with GDK before the toolkit's
// main loop dispatches them.
#include "gui/utils/QueuedInput.h"

#include "gui/utils/CloseRequests.h"

#include <wx/defs.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#ifdef __WXGTK__

#include <gdk/gdk.h>
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <vector>

namespace {

GdkWindow* toplevelGdkWindow(wxWindow* window)
{
    wxWindow* top = window != nullptr ? wxGetTopLevelParent(window) : nullptr;
    GtkWidget* widget = top != nullptr ? top->GetHandle() : nullptr;
    // A widget has no GDK window of its own to read from before it is realised.
    if (widget == nullptr || !gtk_widget_get_realized(widget)) {
        return nullptr;
    }
    return gtk_widget_get_window(widget);
}

// Keeps Shift, Control and Alt only; other bits of the state, such as Caps Lock or a held pointer
// button, are dropped.
int modifiersOf(guint state)
{
    int modifiers = 0;
    if ((state & GDK_SHIFT_MASK) != 0) {
        modifiers |= wxMOD_SHIFT;
    }
    if ((state & GDK_CONTROL_MASK) != 0) {
        modifiers |= wxMOD_CONTROL;
    }
    if ((state & GDK_MOD1_MASK) != 0) {
        modifiers |= wxMOD_ALT;
    }
    return modifiers;
}

bool isInputEvent(GdkEventType type)
{
    switch (type) {
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE:
    case GDK_BUTTON_PRESS:
    // GDK reports a double or triple click as an extra event beside the plain presses, so these
    // must be taken too, or they would stay queued without their presses.
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
    case GDK_SCROLL:
    case GDK_TOUCH_BEGIN:
    case GDK_TOUCH_UPDATE:
    case GDK_TOUCH_END:
    case GDK_TOUCH_CANCEL:
    case GDK_DELETE:
        return true;
    default:
        return false;
    }
}

QueuedInput::Event describe(const GdkEvent* event, GdkWindow* target)
{
    QueuedInput::Event input;
    GdkWindow* window = event->any.window;
    // The event may name a child window, so the top-level windows of both sides are compared. With
    // no target the answer is false.
    input.inWindow = target != nullptr && window != nullptr &&
                     gdk_window_get_toplevel(window) == gdk_window_get_toplevel(target);
    switch (event->type) {
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE: {
        input.kind = event->type == GDK_KEY_PRESS ? QueuedInput::Event::Kind::KEY_PRESS
                                                  : QueuedInput::Event::Kind::KEY_RELEASE;
        input.character = gdk_keyval_to_unicode(gdk_keyval_to_upper(event->key.keyval));
        input.modifierKey = event->key.is_modifier != 0;
        input.modifiers = modifiersOf(event->key.state);
        break;
    }
    case GDK_SCROLL:
        input.kind = QueuedInput::Event::Kind::WHEEL;
        break;
    case GDK_DELETE:
        input.kind = QueuedInput::Event::Kind::CLOSE_REQUEST;
        break;
    // Pointer buttons and touches both end here, as `BUTTON`.
    default:
        input.kind = QueuedInput::Event::Kind::BUTTON;
        break;
    }
    return input;
}

}  // namespace

// The time is a 32-bit count of milliseconds, which wraps after 4294967296 ms, about 49.7 days.
std::uint32_t QueuedInput::displayTimeNow(wxWindow* window)
{
    GdkWindow* gdkWindow = toplevelGdkWindow(window);
    if (gdkWindow == nullptr) {
        return 0;
    }
#ifdef GDK_WINDOWING_X11
    // A round trip: the server stamps a property change of the window, after every request
    // sent before it (the pressed keys of the test extension among them).
    if (GDK_IS_X11_WINDOW(gdkWindow)) {
        return gdk_x11_get_server_time(gdkWindow);
    }
#endif
    // Other display servers stamp input on the monotonic clock.
    return static_cast<std::uint32_t>(g_get_monotonic_time() / 1000);
}

std::vector<std::uint32_t> QueuedInput::keysDownNow(wxWindow* window)
{
    std::vector<std::uint32_t> keys;
#ifdef GDK_WINDOWING_X11
    GdkWindow* gdkWindow = toplevelGdkWindow(window);
    if (gdkWindow == nullptr || !GDK_IS_X11_WINDOW(gdkWindow)) {
        return keys;
    }
    // One bit per key code, eight to a byte.
    char held[32] = {};
    // Fills all 32 bytes, 256 bits, with the server's present key state, whatever key events still
    // wait in the queue.
    XQueryKeymap(gdk_x11_display_get_xdisplay(gdk_window_get_display(gdkWindow)), held);
    for (std::uint32_t code = 0; code < 256; ++code) {
        // Key code 38, for example, is bit 6 of byte 4: 38 / 8 = 4 and 38 % 8 = 6.
        if ((static_cast<unsigned char>(held[code / 8]) & (1U << (code % 8))) != 0) {
            keys.push_back(code);
        }
    }
#else
    (void)window;
#endif
    return keys;
}

void QueuedInput::takeInput(wxTopLevelWindow* window, const std::function<void(const Event&)>& take)
{
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr) {
        return;
    }
    // May be null for a window not yet realised; input is then still taken, with `inWindow` false
    // for each event.
    GdkWindow* target = toplevelGdkWindow(window);
    // What the server has generated so far reaches the queue.
    gdk_display_sync(display);
    // The other events wait here until the queue is empty. Put back inside the loop, they would be
    // read again and the loop would not end.
    std::vector<GdkEvent*> kept;
    while (GdkEvent* event = gdk_display_get_event(display)) {
        if (isInputEvent(event->type)) {
            const Event input = describe(event, target);
            // Only a close request of `window` itself is reported here, and before `take` sees it;
            // one for another window goes to `take` alone.
            if (event->type == GDK_DELETE && input.inWindow) {
                CloseRequests::takenFromQueue(window);
            }
            // `input` holds plain values and no pointer into the GDK event, so a copy that `take`
            // keeps outlives the free below.
            take(input);
            gdk_event_free(event);
        } else {
            kept.push_back(event);
        }
    }
    // Going from first to last keeps their order. `gdk_display_put_event` queues a copy, so the
    // original is still freed here.
    for (GdkEvent* event : kept) {
        gdk_display_put_event(display, event);
        gdk_event_free(event);
    }
}

#else

// Without GTK the queue cannot be read: the time is 0 and the key list empty, the answers for
// "cannot be told", and `takeInput` never calls `take`.
std::uint32_t QueuedInput::displayTimeNow(wxWindow*)
{
    return 0;
}

std::vector<std::uint32_t> QueuedInput::keysDownNow(wxWindow*)
{
    return {};
}

void QueuedInput::takeInput(wxTopLevelWindow*, const std::function<void(const Event&)>&)
{
}

#endif
