/*
 * Turns a mouse position into a drop position: the client point is converted to canvas
 * coordinates, and the drop area found there decides who answers. An element is itself the target,
 * while a sizer is left to the panel's `useFindInList`. Both entry points share this path and
 * differ only in where the drag comes from.
 */
#include "gui/dnd/ListDropPositionFinder.h"

#include "gui/painted/Q7Canvas.h"

std::optional<DropPosition> ListDropPositionFinder::findDropPosition(DropTarget* target, int x,
                                                                     int y, wxDragResult result)
{
    return findDropPositionFor(DropDragContext::of(target), wxPoint(x, y), result);
}

std::optional<DropPosition> ListDropPositionFinder::findDropPositionFor(const DropDragContext& drag,
                                                                        const wxPoint& clientPos,
                                                                        wxDragResult result)
{
    const wxPoint pos = getCanvas()->clientToVirtualPos(clientPos);
    const std::optional<PaintedScope> area = findDropArea(pos, result);
    if (!area) {
        return std::nullopt;
    }
    if (area->hasPainted()) {
        // An empty neighbour and the default indicator position mark a drop with no place for a
        // line.
        return DropPosition(pos, *area, PaintedScope(), RelativePosition::ONTO, wxDefaultPosition);
    }
    return useFindInList(drag, pos, *area);
}
