/*
 * Reads stacking order and keyboard focus from the X server, over a connection opened for each
 * question. A wx window is first resolved to the X id of its top-level window, and the answer then
 * comes from climbing the server's window tree. False stands both for a plain no and for a
 * question that could not be answered.
 */
#include "support/WindowStacking.h"

#include <wx/toplevel.h>
#include <wx/window.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

namespace testsupport {

namespace {

/// The X window of the top-level window of `window`; 0 when it has none yet.
::Window topLevelXWindow(wxWindow* window)
{
    // Each step passes a null on to the next, so a null window or a widget not yet realized ends
    // as 0.
    wxWindow* topLevel = window != nullptr ? wxGetTopLevelParent(window) : nullptr;
    GtkWidget* widget = topLevel != nullptr ? topLevel->GetHandle() : nullptr;
    GdkWindow* gdkWindow = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
    return gdkWindow != nullptr ? gdk_x11_window_get_xid(gdkWindow) : 0;
}

/// The child of the root window that holds `window` (itself, or the frame a window manager
/// put around it); 0 when there is none.
::Window rootChildOf(Display* display, ::Window window)
{
    // Climbs one parent per query: for a client inside a frame inside the root it returns the
    // frame. The root itself has no parent, so starting there ends the loop with 0.
    for (::Window current = window; current != 0;) {
        ::Window root = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, current, &root, &parent, &children, &count) == 0) {
            return 0;
        }
        // Xlib allocates the child list on every query, even though only the parent is wanted
        // here.
        if (children != nullptr) {
            XFree(children);
        }
        if (parent == root) {
            return current;
        }
        current = parent;
    }
    return 0;
}

/// A connection of its own, so that the program's connection reads nothing meanwhile.
class OwnConnection {
public:
    OwnConnection() : m_display(XOpenDisplay(nullptr)) {}
    ~OwnConnection()
    {
        if (m_display != nullptr) {
            XCloseDisplay(m_display);
        }
    }
    OwnConnection(const OwnConnection&) = delete;
    OwnConnection& operator=(const OwnConnection&) = delete;
    Display* get() const { return m_display; }

private:
    Display* m_display;
};

// IsViewable requires every ancestor to be mapped too, so a mapped window inside an unmapped frame
// does not count.
bool isViewable(Display* display, ::Window window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

}  // namespace

bool isInFrontOf(wxWindow* upper, wxWindow* lower)
{
    const OwnConnection connection;
    Display* display = connection.get();
    const ::Window upperWindow = topLevelXWindow(upper);
    const ::Window lowerWindow = topLevelXWindow(lower);
    if (display == nullptr || upperWindow == 0 || lowerWindow == 0 ||
        !isViewable(display, upperWindow) || !isViewable(display, lowerWindow)) {
        return false;
    }
    // Stacking order exists only between siblings, so each window is replaced by its ancestor
    // directly below the root.
    const ::Window upperChild = rootChildOf(display, upperWindow);
    const ::Window lowerChild = rootChildOf(display, lowerWindow);
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
        return false;
    }
    // The root's children come bottom first.
    const std::vector<::Window> stack(children, children + count);
    if (children != nullptr) {
        XFree(children);
    }
    // With children A, B, C from the bottom, C at 2 is in front of A at 0. Two windows under the
    // same root child get equal positions and thus false, and a root child of 0 is not found.
    const auto upperAt = std::find(stack.begin(), stack.end(), upperChild);
    const auto lowerAt = std::find(stack.begin(), stack.end(), lowerChild);
    return upperAt != stack.end() && lowerAt != stack.end() && upperAt > lowerAt;
}

bool hasInputFocus(wxWindow* window)
{
    const OwnConnection connection;
    Display* display = connection.get();
    const ::Window topLevel = topLevelXWindow(window);
    if (display == nullptr || topLevel == 0) {
        return false;
    }
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // These two are special values and not windows whose parents could be queried.
    if (focus == None || focus == PointerRoot) {
        return false;
    }
    // The focus may sit on the top-level window itself or on a window inside it.
    for (::Window current = focus; current != 0;) {
        if (current == topLevel) {
            return true;
        }
        ::Window root = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, current, &root, &parent, &children, &count) == 0) {
            return false;
        }
        if (children != nullptr) {
            XFree(children);
        }
        // The climb has reached the root's child without meeting the top-level window, so the
        // focus is in another tree or on the frame around this one.
        if (parent == root) {
            return false;
        }
        current = parent;
    }
    return false;
}

}  // namespace testsupport
