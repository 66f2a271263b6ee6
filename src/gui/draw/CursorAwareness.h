#pragma once

#include <wx/cursor.h>
#include <wx/weakref.h>
#include <wx/window.h>

/// Mix-in of a window that takes part in application-wide cursors: the cursor manager overrides
/// its cursor together with the main window's and restores the window's own cursor afterwards.
/// Registered with the cursor manager for its whole life. Construct it after the window part so
/// that the cursor it saves is the window's own. Main thread only.
class CursorAwareness {
public:
    /// Remembers `window`'s current cursor (the null cursor without a window) and registers with
    /// the cursor manager. A cursor set on the window later is not remembered. `window` may be
    /// null; the component then registers all the same and ignores both calls.
    explicit CursorAwareness(wxWindow* window);
    /// Unregisters from the cursor manager.
    virtual ~CursorAwareness();
    CursorAwareness(const CursorAwareness&) = delete;
    CursorAwareness& operator=(const CursorAwareness&) = delete;

    /// Shows `cursor` on the window; nothing without a window or once it was destroyed.
    virtual void overrideCursor(const wxCursor& cursor);
    /// Puts the cursor saved at construction back on the window; nothing without a window or once
    /// it was destroyed.
    virtual void restoreCursor();

private:
    wxWeakRef<wxWindow> m_window;
    wxCursor m_savedCursor;
};
