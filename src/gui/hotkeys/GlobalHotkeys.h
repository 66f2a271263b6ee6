#pragma once

#include <wx/event.h>

#include <memory>

class GlobalHotkeyPlatform;

/// A system-wide hotkey, sent to the window it was defined on: the event's id is the hotkey
/// number (`HotkeyManager::getKeyIdFromHotkeyId` turns it into the hotkey id) and its key code
/// the registered key. Queued on the main thread.
wxDECLARE_EVENT(Q7_EVT_HOTKEY, wxKeyEvent);

/// Chooses the platform layer of system-wide hotkeys for this process (set by `installGuiKit`).
class GlobalHotkeys {
public:
    GlobalHotkeys() = delete;

    /// The layer for this display: key grabs on the X11 root window when the program runs on an
    /// X11 display that can be opened, else a layer that reports system-wide hotkeys as
    /// unsupported. Needs the GUI library to be initialised.
    static std::unique_ptr<GlobalHotkeyPlatform> createPlatform();
};
