#pragma once

#include "gui/dnd/DropPositionFinder.h"

class Q7Canvas;

/// Base of the finders of one canvas (not owned): finds the scope that takes a drop at a point,
/// either the element or sizer under the point or, between and below rows, a nearby list sizer.
class CanvasDropPositionFinder : public DropPositionFinder {
public:
    /// How many nearest scopes are examined when nothing under the point takes the drop.
    static constexpr int NEAREST_COUNT = 10;

    explicit CanvasDropPositionFinder(Q7Canvas* canvas) : m_canvas(canvas) {}

    Q7Canvas* getCanvas() const { return m_canvas; }

    /// The first scope under the point (hover order) that takes the drop; else the first of the
    /// nearest scopes that is a sizer taking the drop and intersecting the visible area; else
    /// none.
    virtual std::optional<PaintedScope> findDropArea(const wxPoint& virtualPos,
                                                     wxDragResult result);

    /// An enabled element allowing the result (copy or move) on the scope id, or a sizer
    /// allowing it. Panels and other results never take a drop.
    static bool isDropArea(const PaintedScope& scope, wxDragResult result);

private:
    Q7Canvas* m_canvas;
};
