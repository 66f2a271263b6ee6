// Window geometry where the toolkit answers without a round trip to a display server.
#include "gui/draw/WindowGeometry.h"

#ifndef __WXGTK__

#include <wx/utils.h>
#include <wx/window.h>

wxPoint WindowGeometry::clientToScreen(const wxWindow* window, const wxPoint& point)
{
    return window->ClientToScreen(point);
}

wxRect WindowGeometry::screenRect(const wxWindow* window)
{
    return window->GetScreenRect();
}

wxWindow* WindowGeometry::findWindowAtPoint(const wxPoint& screenPoint)
{
    return wxFindWindowAtPoint(screenPoint);
}

#endif
