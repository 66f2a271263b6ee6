/*
 * Decides which scope of a canvas takes a drop at a virtual position. The scopes under the point
 * are asked first, then a few near ones, and the same permission test judges both groups.
 */
#include "gui/dnd/CanvasDropPositionFinder.h"

#include "gui/painted/Painted.h"
#include "gui/painted/PaintedSizer.h"
#include "gui/painted/Q7Canvas.h"

#include <vector>

bool CanvasDropPositionFinder::isDropArea(const PaintedScope& scope, wxDragResult result)
{
    // An element settles the question alone: when it refuses or is disabled, the scope's sizer is
    // not asked.
    if (Painted* painted = scope.getPainted()) {
        if (result == wxDragCopy && painted->isDropCopyAllowed(scope.getId())) {
            return painted->isEnabled();
        }
        if (result == wxDragMove && painted->isDropMoveAllowed(scope.getId())) {
            return painted->isEnabled();
        }
        return false;
    }
    if (PaintedSizer* sizer = scope.getSizer()) {
        return (result == wxDragCopy && sizer->isDropCopyAllowed(scope.getId())) ||
               (result == wxDragMove && sizer->isDropMoveAllowed(scope.getId()));
    }
    return false;
}

std::optional<PaintedScope> CanvasDropPositionFinder::findDropArea(const wxPoint& virtualPos,
                                                                   wxDragResult result)
{
    std::vector<PaintedScope> under;
    m_canvas->findScopesByHoverOrder(virtualPos, under);
    // The first match in hover order wins, so a refusing scope lets the ones after it have their
    // turn.
    for (const PaintedScope& scope : under) {
        if (isDropArea(scope, result)) {
            return scope;
        }
    }
    // Between rows and below the last one nothing is under the point; a nearby list sizer that
    // can be seen takes the drop.
    std::vector<PaintedScope> nearest;
    m_canvas->getPaintedPanel().findNearestAtPos(virtualPos, nearest, NEAREST_COUNT);
    const wxRect visible = m_canvas->getVisibleArea();
    for (const PaintedScope& scope : nearest) {
        // Only sizers qualify here; a nearby element must not take a drop that is not over it.
        if (scope.hasSizer() && isDropArea(scope, result) && scope.getRect().Intersects(visible)) {
            return scope;
        }
    }
    return std::nullopt;
}
