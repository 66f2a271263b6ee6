#pragma once

#include "settings/GlobalHotkeyPlatform.h"

#include <memory>

/// System-wide hotkeys on X11: each registration grabs its key on the root window through a
/// connection of its own to the display (also with Caps Lock and Num Lock on), and a key press
/// of a grabbed key is queued as `Q7_EVT_HOTKEY` to the window that registered it. The
/// connection is watched by the GUI library's event loop. Another client's grab of the same keys
/// makes the registration fail. Main thread only.
class X11HotkeyPlatform : public GlobalHotkeyPlatform {
public:
    /// Connects to `displayName` (null: the DISPLAY environment variable); null when that fails.
    static std::unique_ptr<X11HotkeyPlatform> open(const char* displayName);
    ~X11HotkeyPlatform() override;

    bool isSupported() const override { return true; }
    /// A target that holds a weak reference to `window`.
    std::shared_ptr<GlobalHotkeyTarget> targetOf(wxWindow* window) override;
    /// Through `MessageNotifier`, without a parent window.
    void notify(const wxString& message) override;

    /// The X key code and modifier mask that a registration of `keyCode` (GUI library) with
    /// `modifiers` (1 alt, 2 control, 4 shift) grabs; false when the key has no X equivalent.
    bool translate(int keyCode, int modifiers, unsigned* x11KeyCode, unsigned* x11Modifiers) const;
    /// Handles a key press of the connection: queues the hotkey event of the matching
    /// registration (the newest, when several share the keys). False when none matches.
    bool dispatchKeyPress(unsigned x11KeyCode, unsigned x11State);
    /// Reads and handles every event waiting on the connection.
    void processPendingEvents();

    struct Impl;

private:
    explicit X11HotkeyPlatform(std::shared_ptr<Impl> impl);

    std::shared_ptr<Impl> m_impl;
};
