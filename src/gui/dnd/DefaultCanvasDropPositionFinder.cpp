/*
 * Finds where a drop lands on a canvas without special list rules. The client point is converted
 * to virtual coordinates, and the base class picks the area that takes the drop. An element gives
 * a drop onto itself; a sizer gives a place beside one of the elements nearest by centre, with the
 * side taken from the sizer's orientation.
 */
#include "gui/dnd/DefaultCanvasDropPositionFinder.h"

#include "gui/painted/Painted.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/Q7Canvas.h"

#include <vector>

namespace {

/// The side of the candidate's rectangle the point lies on along one axis: BEFORE or AFTER, or
/// none when the point lies within the rectangle's extent on that axis but outside it.
std::optional<RelativePosition> sideOnAxis(int point, int start, int extent, bool contained)
{
    // Inside the rectangle the middle decides: for start 100 and extent 40, point 119 is BEFORE
    // and 120 is AFTER.
    if (contained) {
        return point < start + extent / 2 ? RelativePosition::BEFORE : RelativePosition::AFTER;
    }
    if (point < start) {
        return RelativePosition::BEFORE;
    }
    // The last pixel that belongs to the rectangle is start + extent - 1, here 139, so 140 is the
    // first one AFTER it.
    if (point > start + extent - 1) {
        return RelativePosition::AFTER;
    }
    return std::nullopt;
}

}  // namespace

std::optional<DropPosition>
DefaultCanvasDropPositionFinder::findDropPosition(DropTarget* /*target*/, int x, int y,
                                                  wxDragResult result)
{
    Q7Canvas* canvas = getCanvas();
    const wxPoint virtualPos = canvas->clientToVirtualPos(wxPoint(x, y));
    const std::optional<PaintedScope> area = findDropArea(virtualPos, result);
    if (!area) {
        return std::nullopt;
    }
    // A drop onto an element has no neighbour, so an empty scope is passed for it.
    if (area->hasPainted()) {
        return DropPosition(virtualPos, *area, PaintedScope(), RelativePosition::ONTO,
                            wxDefaultPosition);
    }
    RelativePosition relative = RelativePosition::BEFORE;
    PaintedScope neighbor;
    if (PaintedSizer* sizer = area->getSizer()) {
        const auto* box = dynamic_cast<PaintedBoxSizer*>(sizer);
        // A sizer that is no box sizer has no orientation to ask for and is treated as horizontal.
        const int orientation = box != nullptr ? box->getOrientation() : wxHORIZONTAL;
        std::vector<PaintedScope> candidates;
        canvas->getPaintedPanel().findNearestAtPosByCenter(virtualPos, candidates, NEAREST_COUNT);
        for (const PaintedScope& candidate : candidates) {
            // Skips the sizer's own scope, partial scopes of elements, scopes without an element
            // and disabled elements, as none of them can serve as a neighbour.
            if (candidate == *area || candidate.getId() != SCOPE_FULL || !candidate.hasPainted() ||
                !candidate.isEnabled()) {
                continue;
            }
            neighbor = candidate;
            const wxRect& rect = candidate.getRect();
            const bool contained = rect.Contains(virtualPos);
            std::optional<RelativePosition> side;
            if (orientation == wxHORIZONTAL || orientation == wxBOTH) {
                side = sideOnAxis(virtualPos.x, rect.x, rect.width, contained);
            } else if (orientation != wxVERTICAL) {
                continue;
            }
            if (!side) {
                // Reached directly for a vertical sizer. For the others it helps when the point is
                // above or below the element but within its width. In a vertical sizer a point
                // beside the element, level with it, yields no side, and the next candidate is
                // tried.
                side = sideOnAxis(virtualPos.y, rect.y, rect.height, contained);
            }
            if (side) {
                relative = *side;
                break;
            }
        }
    }
    // When no candidate passes the filter, the neighbour is empty and the side is BEFORE.
    return DropPosition(virtualPos, *area, neighbor, relative, wxDefaultPosition);
}
