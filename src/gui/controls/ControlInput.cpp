/*
 * Resolves a mouse event to screen coordinates and turns a Tab press into focus navigation among a
 * window's siblings.
 */
#include "gui/controls/ControlInput.h"

#include <wx/event.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace controlinput {

wxPoint screenPosition(const wxMouseEvent& event)
{
    // The event's position is relative to its sender, which need not be the caller's window, so
    // the sender converts it.
    if (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject())) {
        return window->ClientToScreen(event.GetPosition());
    }
    return wxGetMousePosition();
}

bool navigateOnTab(wxWindow& window, const wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if ((key != WXK_TAB && key != WXK_NUMPAD_TAB) || window.GetParent() == nullptr) {
        return false;
    }
    window.GetParent()->NavigateIn(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward
                                                     : wxNavigationKeyEvent::IsForward);
    return true;
}

}  // namespace controlinput
