#pragma once

#include <wx/gdicmn.h>

class wxKeyEvent;
class wxMouseEvent;
class wxWindow;

/// Pointer and keyboard helpers shared by the own focusable controls.
namespace controlinput {

/// The screen position of the pointer of `event`: its position on the window that sent it, or
/// the pointer's current position when no window sent it (a global catcher sees events of other
/// windows too).
wxPoint screenPosition(const wxMouseEvent& event);

/// For Tab and numpad Tab, moves the focus to the next (with Shift the previous) child of
/// `window`'s parent and returns true; the caller must then not pass the key on, or it would
/// move the focus a second time. False for other keys or without a parent.
bool navigateOnTab(wxWindow& window, const wxKeyEvent& event);

}  // namespace controlinput
