// The key-event forms of the hotkey queries of the settings library. They live here, with the
// window library, because even reading a key event's inline accessors refers to its type
// information once the undefined-behaviour sanitizer checks the dynamic type of the event.
#include "settings/HotkeyManager.h"

#include <wx/event.h>

namespace {

KeyPress keyPressOf(const wxKeyEvent& event)
{
    KeyPress key;
    key.keyCode = event.GetKeyCode();
    key.control = event.ControlDown();
    key.rawControl = event.RawControlDown();
    key.shift = event.ShiftDown();
    key.alt = event.AltDown();
    return key;
}

}  // namespace

bool HotkeyManager::isHotkeyEvent(const wxKeyEvent& event, const wxString& id) const
{
    return isHotkeyEvent(keyPressOf(event), id);
}

wxString HotkeyManager::getKeyId(const wxKeyEvent& event) const
{
    return getKeyId(keyPressOf(event));
}
