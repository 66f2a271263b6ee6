#pragma once

#include <wx/cursor.h>
#include <wx/weakref.h>
#include <wx/window.h>

/// Mix-in of a window that takes part in application-wide cursors: the cursor manager overrides
/// its cursor together with the main window's and restores the window's own cursor afterwards.
/// Main thread only.
class CursorAwareness {
public:
    /// Remembers `window`'s current cursor as its default and registers with the cursor manager.
    explicit CursorAwareness(wxWindow* window);
    /// Unregisters from the cursor manager.
    virtual ~CursorAwareness();
    CursorAwareness(const CursorAwareness&) = delete;
    CursorAwareness& operator=(const CursorAwareness&) = delete;

    /// Shows `cursor` on the window while it exists.
    virtual void overrideCursor(const wxCursor& cursor);
    /// Puts the window's own cursor back while it exists.
    virtual void restoreCursor();

private:
    wxWeakRef<wxWindow> m_window;
    wxCursor m_defaultCursor;
};
