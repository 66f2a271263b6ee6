#pragma once

#include <wx/event.h>
#include <wx/weakref.h>
#include <wx/window.h>

/// Where the user last pressed a key or a mouse button: the window that took it. A focus that
/// arrives without such an input in its own top-level window is handed back by the desktop with
/// that window (a click on its menu bar, a switch between windows), not asked for by the user,
/// so the editor the user worked in stays the one the Edit menu and the other editor commands act
/// on. Installed as an event filter on first use, so it sees every input before the handlers and
/// the global key catchers do. Main thread only.
class UserInputTracker : public wxEventFilter {
public:
    static UserInputTracker& getInstance();
    ~UserInputTracker() override;
    UserInputTracker(const UserInputTracker&) = delete;
    UserInputTracker& operator=(const UserInputTracker&) = delete;

    int FilterEvent(wxEvent& event) override;

    /// The window of the last key or mouse-button press; null before the first and after that
    /// window was destroyed. Presses on the menu bar do not count: they choose a command for the
    /// window worked in.
    wxWindow* getLastInputWindow() const { return m_last.get(); }
    /// Whether `window` has the focus without having been worked in: the last press went to a
    /// window of another top-level window that is still shown.
    bool isFocusHandedBack(const wxWindow* window) const;

private:
    UserInputTracker();
    void record(wxWindow* window);

    wxWeakRef<wxWindow> m_last;
};
