#pragma once

#include <wx/gdicmn.h>

class wxWindow;

/// Where windows lie on the screen, answered from what the toolkit already knows. On GTK the
/// toolkit's own answers (`ClientToScreen`, `GetScreenRect`, `wxFindWindowAtPoint`) ask the X
/// server each time, one round trip per window: routing one wheel event through every scroll
/// bar took hundreds of them. These give the same answers from the positions GDK keeps for its
/// windows (from configure events and its own moves). Main thread only.
namespace WindowGeometry {

/// As `window->ClientToScreen(point)`.
wxPoint clientToScreen(const wxWindow* window, const wxPoint& point);
/// As `window->GetScreenRect()`: the client area's origin on the screen with the window's size
/// (a top-level window: its position and size).
wxRect screenRect(const wxWindow* window);
/// As `wxFindWindowAtPoint(screenPoint)`: the innermost shown window at the point, the newest
/// top-level window first; null when none is there.
wxWindow* findWindowAtPoint(const wxPoint& screenPoint);

}  // namespace WindowGeometry
