/*
 * Saves a window's cursor before registering with the cursor manager, which later calls back to
 * override or restore it; the weak window reference turns those calls into no-ops once the window
 * is destroyed.
 */
#include "gui/draw/CursorAwareness.h"

#include "gui/draw/CursorManager.h"

CursorAwareness::CursorAwareness(wxWindow* window)
    : m_window(window), m_savedCursor(window != nullptr ? window->GetCursor() : wxNullCursor)
{
    CursorManager::getInstance()->registerComponent(this);
}

CursorAwareness::~CursorAwareness()
{
    CursorManager::getInstance()->unregisterComponent(this);
}

void CursorAwareness::overrideCursor(const wxCursor& cursor)
{
    if (m_window) {
        m_window->SetCursor(cursor);
    }
}

void CursorAwareness::restoreCursor()
{
    if (m_window) {
        m_window->SetCursor(m_savedCursor);
    }
}
