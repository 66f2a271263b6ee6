#pragma once

#include "utils/MainWindowId.h"

#include <wx/cursor.h>
#include <wx/defs.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <vector>

class CursorAwareness;

/// The one place that changes the mouse cursor. It remembers the window that got the last
/// cursor, so the next cursor or a reset puts that window back to its default; a null window
/// means the whole application (the main window, the global cursor and every registered
/// `CursorAwareness`). A non-null owner locks the cursor: callers with another owner change
/// nothing until the owner resets it. Owners are opaque; pass `this`, or null not to lock.
/// Main thread only.
class CursorManager {
public:
    /// The window id of the main window, which application-wide cursors reach.
    static constexpr int MAIN_WINDOW_ID = ::MAIN_WINDOW_ID;

    /// The single manager, created on first use and kept until the process ends.
    static CursorManager* getInstance();

    CursorManager(const CursorManager&) = delete;
    CursorManager& operator=(const CursorManager&) = delete;

    void busy(wxWindow* window, void* owner);
    void left(wxWindow* window, void* owner);
    void right(wxWindow* window, void* owner);
    void leftRight(wxWindow* window, void* owner);
    void topDown(wxWindow* window, void* owner);
    void hand(wxWindow* window, void* owner);
    void text(wxWindow* window, void* owner);
    void arrow(wxWindow* window, void* owner);
    /// The resize cursor for a splitter that moves in `directions` (wxDirection bits): both
    /// wxLEFT and wxRIGHT give the horizontal one, else wxTOP or wxBOTTOM the vertical one, else
    /// wxLEFT or wxRIGHT the horizontal one, else the arrow. Does nothing while another owner
    /// holds the lock.
    void splitterArrows(wxWindow* window, void* owner, int directions);

    /// Shows `cursor` on `window` (null: application-wide) unless another owner holds the lock;
    /// a cursor on another window than the last one first resets that one. A non-null owner
    /// takes the lock.
    void setCursor(const wxCursor& cursor, wxWindow* window, void* owner);
    /// Unlocks and puts the default cursors back, unless another owner holds the lock.
    void reset(void* owner);
    /// Unlocks and puts the default cursors back whatever the lock.
    void forceReset();
    /// Sets the lock owner directly; null unlocks.
    void setLock(void* owner) { m_lockOwner = owner; }
    bool isLocked() const { return m_lockOwner != nullptr; }

    /// Adds `component` unless it is registered already.
    void registerComponent(CursorAwareness* component);
    /// Removes `component` if it is registered.
    void unregisterComponent(CursorAwareness* component);

    /// The shared cursor of a stock kind: the same object every time, so callers can tell which
    /// cursor a window shows.
    static const wxCursor& stockCursor(wxStockCursor kind);

private:
    CursorManager() = default;

    bool lockedByOther(void* owner) const { return m_lockOwner != nullptr && m_lockOwner != owner; }
    void doReset();

    bool m_cursorSet = false;
    wxWeakRef<wxWindow> m_cursorWindow;
    void* m_lockOwner = nullptr;
    std::vector<CursorAwareness*> m_components;
};
