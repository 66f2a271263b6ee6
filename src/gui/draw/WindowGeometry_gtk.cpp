// Window geometry on GTK from the positions GDK keeps: the toolkit's own calls ask the X server
// for every window's origin.
#include "gui/draw/WindowGeometry.h"

#ifdef __WXGTK__

#include <gtk/gtk.h>
#include <wx/nonownedwnd.h>
#include <wx/notebook.h>
#include <wx/toplevel.h>
#include <wx/window.h>

namespace {

/// The screen position of a GDK window: the positions of it and its ancestors up to the root,
/// as GDK tracks them (a top-level window's relative to the root).
wxPoint screenOriginOf(GdkWindow* window)
{
    wxPoint origin(0, 0);
    for (GdkWindow* w = window; w != nullptr && gdk_window_get_window_type(w) != GDK_WINDOW_ROOT;
         w = gdk_window_get_parent(w)) {
        int x = 0;
        int y = 0;
        gdk_window_get_position(w, &x, &y);
        origin += wxPoint(x, y);
    }
    return origin;
}

/// The search of `wxFindWindowAtPoint` below one window: its children from the last, then the
/// window itself.
wxWindow* findAtPointBelow(wxWindow* window, const wxPoint& point)
{
    if (!window->IsShown()) {
        return nullptr;
    }
    // All pages of a notebook claim to be shown: only the selected one counts.
    if (auto* book = dynamic_cast<wxNotebook*>(window); book != nullptr) {
        const int selection = book->GetSelection();
        if (selection >= 0) {
            if (wxWindow* found = findAtPointBelow(book->GetPage(selection), point)) {
                return found;
            }
        }
    }
    const wxWindowList& children = window->GetChildren();
    for (auto node = children.GetLast(); node != nullptr; node = node->GetPrevious()) {
        if (wxWindow* found = findAtPointBelow(node->GetData(), point)) {
            return found;
        }
    }
    wxPoint position = window->GetPosition();
    if (!window->IsTopLevel() && window->GetParent() != nullptr) {
        position = WindowGeometry::clientToScreen(window->GetParent(), position);
    }
    return wxRect(position, window->GetSize()).Contains(point) ? window : nullptr;
}

}  // namespace

wxPoint WindowGeometry::clientToScreen(const wxWindow* window, const wxPoint& point)
{
    GtkWidget* widget = window->m_wxwindow != nullptr ? window->m_wxwindow : window->m_widget;
    GdkWindow* source = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
    if (source == nullptr || window->GetLayoutDirection() == wxLayout_RightToLeft) {
        return window->ClientToScreen(point);
    }
    wxPoint origin = screenOriginOf(source);
    if (window->m_wxwindow == nullptr && !gtk_widget_get_has_window(window->m_widget)) {
        GtkAllocation allocation;
        gtk_widget_get_allocation(window->m_widget, &allocation);
        origin += wxPoint(allocation.x, allocation.y);
    }
    return origin + point;
}

wxRect WindowGeometry::screenRect(const wxWindow* window)
{
    if (window->IsTopLevel()) {
        return window->GetScreenRect();
    }
    return wxRect(clientToScreen(window, wxPoint(0, 0)), window->GetSize());
}

wxWindow* WindowGeometry::findWindowAtPoint(const wxPoint& screenPoint)
{
    for (auto node = wxTopLevelWindows.GetLast(); node != nullptr; node = node->GetPrevious()) {
        if (wxWindow* found = findAtPointBelow(node->GetData(), screenPoint)) {
            return found;
        }
    }
    return nullptr;
}

#endif
