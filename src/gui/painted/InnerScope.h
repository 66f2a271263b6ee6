#pragma once

#include "gui/pgf/painted/theming/ScopeId.h"

#include <wx/gdicmn.h>

#include <cstdint>

/// Non-zero: a press on the scope can start a drag of that kind.
using ScopeDragHandleType = std::uint8_t;

/// A part of a layout item that can be hit, hovered, dragged or dropped on, in the item's own
/// coordinates. Owned by the item's scope storage.
class InnerScope {
public:
    explicit InnerScope(ScopeId id) : m_id(id) {}

    const wxRect& getRect() const { return m_rect; }
    void setRect(const wxRect& rect) { m_rect = rect; }
    void setWidth(int width) { m_rect.width = width; }
    void setHeight(int height) { m_rect.height = height; }
    /// Moves the rectangle to (0, 0), keeping its size.
    void originate() { m_rect.x = m_rect.y = 0; }
    void addOffset(const wxPoint& offset) { m_rect.Offset(offset); }

    ScopeId getId() const { return m_id; }

    ScopeDragHandleType getDragHandleType() const { return m_dragHandleType; }
    void setDragHandleType(ScopeDragHandleType type) { m_dragHandleType = type; }

    bool isDropCopyAllowed() const { return m_dropCopyAllowed; }
    bool isDropMoveAllowed() const { return m_dropMoveAllowed; }
    void setDropCopyAllowed(bool allowed) { m_dropCopyAllowed = allowed; }
    void setDropMoveAllowed(bool allowed) { m_dropMoveAllowed = allowed; }
    /// Sets both drop flags.
    void setDropTarget(bool target) { m_dropCopyAllowed = m_dropMoveAllowed = target; }

private:
    wxRect m_rect{0, 0, 0, 0};
    ScopeId m_id;
    ScopeDragHandleType m_dragHandleType = 0;
    bool m_dropCopyAllowed : 1 = false;
    bool m_dropMoveAllowed : 1 = false;
};
