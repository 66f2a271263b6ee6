#pragma once

class wxWindow;

namespace userpaths {

/// Sends the window manager's close request of `window` (its close button) to the display, as
/// a window manager does: the WM_DELETE_WINDOW message of the window's protocols.
void closeByWindowManager(wxWindow* window);

}  // namespace userpaths
