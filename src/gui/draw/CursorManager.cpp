/*
 * Routes cursor changes through setCursor and undoes them through doReset, which share the last
 * window, the lock owner and the list of registered components. The named cursor methods just
 * choose a stock cursor and pass it on. A null owner counts as another owner while the lock is
 * held, so unlocked callers cannot disturb a locked cursor.
 */
#include "gui/draw/CursorManager.h"

#include "gui/draw/CursorAwareness.h"

#include <wx/utils.h>

#include <algorithm>
#include <map>
#include <memory>

CursorManager* CursorManager::getInstance()
{
    // Never destroyed: components may unregister during the last window's destruction.
    static CursorManager* const instance = new CursorManager();
    return instance;
}

const wxCursor& CursorManager::stockCursor(wxStockCursor kind)
{
    static std::map<wxStockCursor, std::unique_ptr<wxCursor>> cursors;
    // The map entry starts as a null pointer and is filled on first request; the cursor sits on
    // the heap, so the returned reference stays valid as the map grows.
    std::unique_ptr<wxCursor>& cursor = cursors[kind];
    if (!cursor) {
        cursor = std::make_unique<wxCursor>(kind);
    }
    return *cursor;
}

void CursorManager::busy(wxWindow* window, void* owner)
{
    setCursor(stockCursor(wxCURSOR_WAIT), window, owner);
}

void CursorManager::left(wxWindow* window, void* owner)
{
    setCursor(stockCursor(wxCURSOR_SIZEWE), window, owner);
}

void CursorManager::right(wxWindow* window, void* owner)
{
    setCursor(stockCursor(wxCURSOR_SIZEWE), window, owner);
}

void CursorManager::leftRight(wxWindow* window, void* owner)
{
    setCursor(stockCursor(wxCURSOR_SIZEWE), window, owner);
}

void CursorManager::topDown(wxWindow* window, void* owner)
{
    setCursor(stockCursor(wxCURSOR_SIZENS), window, owner);
}

void CursorManager::hand(wxWindow* window, void* owner)
{
    setCursor(stockCursor(wxCURSOR_HAND), window, owner);
}

void CursorManager::text(wxWindow* window, void* owner)
{
    setCursor(stockCursor(wxCURSOR_IBEAM), window, owner);
}

void CursorManager::arrow(wxWindow* window, void* owner)
{
    setCursor(stockCursor(wxCURSOR_ARROW), window, owner);
}

void CursorManager::splitterArrows(wxWindow* window, void* owner, int directions)
{
    if (lockedByOther(owner)) {
        return;
    }
    const bool horizontal = (directions & (wxLEFT | wxRIGHT)) != 0;
    const bool vertical = (directions & (wxTOP | wxBOTTOM)) != 0;
    wxStockCursor kind = wxCURSOR_ARROW;
    // Left and right together win over any vertical bit, and a vertical bit wins over a single
    // horizontal one: left, right and top give the horizontal cursor, left and top the vertical
    // one.
    if ((directions & wxLEFT) != 0 && (directions & wxRIGHT) != 0) {
        kind = wxCURSOR_SIZEWE;
    } else if (vertical) {
        kind = wxCURSOR_SIZENS;
    } else if (horizontal) {
        kind = wxCURSOR_SIZEWE;
    }
    setCursor(stockCursor(kind), window, owner);
}

void CursorManager::setCursor(const wxCursor& cursor, wxWindow* window, void* owner)
{
    if (lockedByOther(owner)) {
        return;
    }
    // The reset must come before the new window is stored, since it works on the remembered one.
    // It also drops the lock, which a non-null owner takes again at the end.
    if (m_cursorSet && window != m_cursorWindow.get()) {
        doReset();
    }
    m_cursorWindow = window;
    m_cursorSet = true;
    if (window != nullptr) {
        window->SetCursor(cursor);
    } else {
        if (wxWindow* main = wxWindow::FindWindowById(MAIN_WINDOW_ID)) {
            main->SetCursor(cursor);
        }
        wxSetCursor(cursor);
        for (CursorAwareness* component : m_components) {
            component->overrideCursor(cursor);
        }
    }
    if (owner != nullptr) {
        m_lockOwner = owner;
    }
}

void CursorManager::reset(void* owner)
{
    if (!lockedByOther(owner)) {
        doReset();
    }
}

void CursorManager::forceReset()
{
    doReset();
}

void CursorManager::doReset()
{
    m_lockOwner = nullptr;
    if (m_cursorWindow) {
        m_cursorWindow->SetCursor(wxNullCursor);
    } else {
        if (wxWindow* main = wxWindow::FindWindowById(MAIN_WINDOW_ID)) {
            main->SetCursor(wxNullCursor);
        }
        wxSetCursor(wxNullCursor);
        // Components get their saved cursor back, whereas the main window and the global cursor go
        // to the default.
        for (CursorAwareness* component : m_components) {
            component->restoreCursor();
        }
    }
    // Forgotten last, because the choice between one window and the whole application reads the
    // remembered window.
    m_cursorSet = false;
    m_cursorWindow = nullptr;
}

void CursorManager::registerComponent(CursorAwareness* component)
{
    // A component listed twice would be overridden and restored twice for each application-wide
    // change.
    if (std::find(m_components.begin(), m_components.end(), component) == m_components.end()) {
        m_components.push_back(component);
    }
}

void CursorManager::unregisterComponent(CursorAwareness* component)
{
    std::erase(m_components, component);
}
