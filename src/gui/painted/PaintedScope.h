#pragma once

#include "gui/painted/LayoutReference.h"
#include "gui/pgf/painted/theming/ScopeId.h"

#include <wx/gdicmn.h>

/// One hit-testable area of the canvas: the item it belongs to, the inner scope's id and the
/// rectangle in virtual canvas coordinates. Never owns the item and is valid only while the item
/// lives.
class PaintedScope : public LayoutReference {
public:
    PaintedScope() = default;
    PaintedScope(Painted* painted, const wxRect& rect, ScopeId id)
        : LayoutReference(painted), m_id(id), m_rect(rect)
    {
    }
    PaintedScope(PaintedPanel* panel, const wxRect& rect, ScopeId id)
        : LayoutReference(panel), m_id(id), m_rect(rect)
    {
    }
    PaintedScope(PaintedSizer* sizer, const wxRect& rect, ScopeId id)
        : LayoutReference(sizer), m_id(id), m_rect(rect)
    {
    }

    ScopeId getId() const { return m_id; }
    const wxRect& getRect() const { return m_rect; }
    wxRect& getRect() { return m_rect; }
    void setRect(const wxRect& rect) { m_rect = rect; }
    void setWidth(int width) { m_rect.width = width; }
    void setHeight(int height) { m_rect.height = height; }
    void addOffset(const wxPoint& offset) { m_rect.Offset(offset); }

    /// Same id and same item; the rectangles are not compared, so a scope found again after a
    /// re-layout equals the old one.
    bool operator==(const PaintedScope& other) const
    {
        return m_id == other.m_id && sameReference(other);
    }

    /// Refers to an item, has a position and a positive size.
    bool isFullySpecified() const;
    /// Whether the item has this scope enabled; false for an empty scope.
    bool isEnabled() const;

    /// Hover and click order: painted elements first, the top-most (highest z-index, then
    /// highest scope id) first; then panels; then sizers and empty scopes.
    static bool compareByHoverOrder(const PaintedScope& a, const PaintedScope& b);
    static bool compareByClickOrder(const PaintedScope& a, const PaintedScope& b);
    /// As the hover order with the painted elements lowest first, so later ones paint over.
    static bool compareByDrawingOrder(const PaintedScope& a, const PaintedScope& b);
    static bool compareByY(const PaintedScope& a, const PaintedScope& b);

private:
    ScopeId m_id = SCOPE_NONE;
    wxRect m_rect{0, 0, 0, 0};
};
