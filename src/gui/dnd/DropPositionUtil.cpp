/*
 * Turns a pointer position and the scopes of a list into an insertion position with its line. For
 * plain rows, positionNextTo picks the side, refuses a drop that would change nothing and places
 * the line. Lists of head rows with parts go through blockPositionNextTo first, which reduces them
 * to one rectangle per block and then uses the same path. Points and rectangles share virtual
 * canvas coordinates, and a refusal is an empty optional.
 */
#include "gui/dnd/DropPositionUtil.h"

#include "gui/painted/Q7Canvas.h"
#include "gui/scaling/ScalingSizes.h"
#include "gui/styles/BaseSizes.h"

#include <algorithm>
#include <cstddef>

bool DropPositionUtil::areNeighbors(const std::vector<PaintedScope>& rows, int draggedId,
                                    int targetId, RelativePosition position)
{
    std::optional<std::size_t> dragged;
    std::optional<std::size_t> target;
    for (std::size_t i = 0; i < rows.size() && !(dragged && target); ++i) {
        const Painted* painted = rows[i].getPainted();
        if (painted == nullptr) {
            continue;
        }
        const int id = painted->getBusinessId();
        // The first row with an id wins. When both ids are equal, the first match is the dragged
        // row and only a second match can be the target, so a single such row gives false.
        if (!dragged && id == draggedId) {
            dragged = i;
        } else if (!target && id == targetId) {
            target = i;
        }
    }
    if (!dragged || !target) {
        return false;
    }
    // With the dragged row at index 2, BEFORE index 3 and AFTER index 1 both leave it where it is.
    if (position == RelativePosition::BEFORE) {
        return *dragged + 1 == *target;
    }
    return *target + 1 == *dragged;
}

int DropPositionUtil::lineThickness(Q7Canvas* canvas)
{
    return scale(FILTER_ITEM_SPACE_BASE.get(canvas->getElementStyle()), canvas->getScaleFactor());
}

std::vector<PaintedScope> DropPositionUtil::nearestByCenter(Q7Canvas* canvas,
                                                            const wxPoint& virtualPos, int k)
{
    std::vector<PaintedScope> nearest;
    canvas->getPaintedPanel().findNearestAtPosByCenter(virtualPos, nearest, k);
    return nearest;
}

RelativePosition DropPositionUtil::byVerticalMiddle(const wxPoint& point, const wxRect& rect)
{
    // For a rectangle at y 10 with height 25 the middle is 22: a pointer at 21 gives BEFORE, one
    // at 22 AFTER.
    return point.y < rect.y + rect.height / 2 ? RelativePosition::BEFORE : RelativePosition::AFTER;
}

int DropPositionUtil::clampAfterLine(Q7Canvas* canvas, int y, int thickness, LineStyle style)
{
    const wxRect& spanning = canvas->getSpanningRect();
    const int inset = style == LineStyle::BETWEEN ? 1 : 0;
    if (y + thickness > spanning.y + spanning.height - 1) {
        return spanning.y + spanning.height - thickness - inset;
    }
    return y;
}

std::optional<wxPoint> DropPositionUtil::linePosition(Q7Canvas* canvas, const wxRect& neighbor,
                                                      RelativePosition position, LineStyle style)
{
    const int thickness = lineThickness(canvas);
    const bool between = style == LineStyle::BETWEEN;
    wxPoint corner(neighbor.x, 0);
    if (position == RelativePosition::BEFORE) {
        corner.y = std::max(0, between ? neighbor.y - thickness : neighbor.y);
    } else {
        corner.y = clampAfterLine(canvas, neighbor.y + neighbor.height - (between ? 1 : 0),
                                  thickness, style);
    }
    // Only the corner is tested, so a line that starts left of the visible area is refused even if
    // the rest of it would show.
    if (!canvas->getVisibleArea().Contains(corner)) {
        return std::nullopt;
    }
    return corner;
}

std::optional<DropPosition> DropPositionUtil::positionNextTo(Q7Canvas* canvas, const wxPoint& pos,
                                                             const PaintedScope& area,
                                                             const PaintedScope& neighbor,
                                                             const std::vector<PaintedScope>& rows,
                                                             int draggedId, LineStyle style)
{
    // The neighbour must refer to an element, because its business id is looked up in the rows.
    const RelativePosition relative = byVerticalMiddle(pos, neighbor.getRect());
    if (areNeighbors(rows, draggedId, neighbor.getPainted()->getBusinessId(), relative)) {
        return std::nullopt;
    }
    const auto line = linePosition(canvas, neighbor.getRect(), relative, style);
    if (!line) {
        return std::nullopt;
    }
    return DropPosition(pos, area, neighbor, relative, *line);
}

std::optional<DropPosition> DropPositionUtil::blockPositionNextTo(
    Q7Canvas* canvas, const wxPoint& pos, const PaintedScope& area,
    const std::vector<PaintedScope>& candidates,
    const std::function<bool(const PaintedScope&)>& isHead,
    const std::function<bool(const PaintedScope&)>& isPart, int draggedId)
{
    // Candidates must come nearest first, since the first suitable head becomes the neighbour. It
    // is therefore chosen before the sort, which loses that order.
    std::vector<PaintedScope> rows;
    PaintedScope neighbor;
    for (const PaintedScope& candidate : candidates) {
        const bool head = isHead(candidate);
        if (!head && !isPart(candidate)) {
            continue;
        }
        // The dragged head stays among the rows, or the check for an unchanged order could not
        // find it.
        rows.push_back(candidate);
        if (head && neighbor.isEmpty() && candidate.getPainted()->getBusinessId() != draggedId) {
            neighbor = candidate;
        }
    }
    if (neighbor.isEmpty()) {
        return std::nullopt;
    }
    sortIntoScreenOrder(rows);
    // Only heads remain in the blocks, so two heads count as adjacent even with parts between
    // them. The call also stretches the neighbour, so the side is then chosen by the middle of its
    // whole block.
    const std::vector<PaintedScope> blocks = foldBlocks(rows, isHead, neighbor);
    return positionNextTo(canvas, pos, area, neighbor, blocks, draggedId);
}

void DropPositionUtil::sortIntoScreenOrder(std::vector<PaintedScope>& rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const PaintedScope& a, const PaintedScope& b) {
        const wxRect& ra = a.getRect();
        const wxRect& rb = b.getRect();
        return ra.y != rb.y ? ra.y < rb.y : ra.x < rb.x;
    });
}

std::vector<PaintedScope>
DropPositionUtil::foldBlocks(const std::vector<PaintedScope>& rows,
                             const std::function<bool(const PaintedScope&)>& isHead,
                             PaintedScope& neighbor)
{
    std::vector<PaintedScope> blocks;
    bool neighborIsCurrent = false;
    for (const PaintedScope& row : rows) {
        if (isHead(row)) {
            blocks.push_back(row);
            neighborIsCurrent = row == neighbor;
            continue;
        }
        if (blocks.empty()) {
            continue;
        }
        wxRect& block = blocks.back().getRect();
        // Each part sets the height anew from the block's top: for a head at y 10, parts ending at
        // 50 and then 70 give heights 40 and 60.
        block.height = row.getRect().y + row.getRect().height - block.y;
        if (neighborIsCurrent) {
            neighbor.setHeight(block.height);
        }
    }
    return blocks;
}
