// The key-event forms of the hotkey queries. They read only inline accessors of wxKeyEvent, so
// the settings library stays free of the GUI library; this file can move to a GUI library as it
// stands.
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
