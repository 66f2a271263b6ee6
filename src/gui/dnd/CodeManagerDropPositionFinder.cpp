/*
 * Turns a mouse position over the code tree into a parent, a child index and a level for the
 * dragged code. The nearest enabled code row is the reference; the horizontal distance from its
 * label picks the parent, and the vertical half picks the side. The index is first counted with
 * the dragged code still in place, checked for moves that change nothing, and corrected only at
 * the end.
 */
#include "gui/dnd/CodeManagerDropPositionFinder.h"

#include "data/Code.h"
#include "data/Project.h"
#include "gui/dnd/DropPositionUtil.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/rows/PaintedCode.h"
#include "gui/styles/Styles.h"

#include <algorithm>
#include <cstdlib>

std::optional<DropPosition>
CodeManagerDropPositionFinder::useFindInList(const DropDragContext& drag, const wxPoint& pos,
                                             const PaintedScope& /*area*/)
{
    const auto dragged = std::dynamic_pointer_cast<Code>(drag.lockMemoable());
    if (!dragged) {
        return std::nullopt;
    }
    for (const PaintedScope& candidate :
         DropPositionUtil::nearestByCenter(getCanvas(), pos, ROW_CANDIDATES)) {
        // The first enabled code row decides alone; if its position is refused, no further row is
        // tried.
        if (candidate.isEnabled() && DropPositionUtil::rowOf<PaintedCode>(candidate) != nullptr) {
            return calculateInsertPosition(candidate, dragged, pos);
        }
    }
    return std::nullopt;
}

std::optional<DropPosition> CodeManagerDropPositionFinder::calculateInsertPosition(
    const PaintedScope& row, const std::shared_ptr<Code>& dragged, const wxPoint& pos)
{
    const auto* painted = dynamic_cast<PaintedCode*>(row.getPainted());
    const std::shared_ptr<Code> target = painted != nullptr ? painted->getCode().lock() : nullptr;
    if (!target || !dragged) {
        return std::nullopt;
    }
    const std::shared_ptr<Project> project = target->getProject();
    if (!project) {
        return std::nullopt;
    }
    const wxRect& rect = row.getRect();
    const int level = static_cast<int>(painted->getLevel());
    const int indent = painted->getStyles()->getScaledIndent();
    const int arrow = painted->getScalableCollapsibleWidth();
    const bool upperHalf = pos.y < rect.y + rect.height / 2;
    const std::shared_ptr<Code> root = project->getRootCode();
    const std::shared_ptr<Code> targetParent = target->getParent().lock();
    const int maxDepth = project->getMaxCodeDepth();

    // How far the mouse is from the start of the row's label.
    const int dx = pos.x - (level * indent + rect.x + arrow);
    const int halfIndent = indent / 2;
    std::shared_ptr<Code> parent = targetParent;
    int newLevel = level;
    // Children of the root cannot be outdented, and a zero half indent must not reach the division
    // below.
    if (targetParent != root && halfIndent > 0 && dx < -halfIndent) {
        // With level 3, indent 20 and the label at x = 76, a mouse at x = 50 gives dx = -26 and
        // -26 / 10 = -2, so 2 steps: the parent climbs two levels and the new level is 1.
        const int steps = std::min(std::max(std::abs(dx / halfIndent), 1), level);
        for (int i = 0; i < steps && parent; ++i) {
            const std::shared_ptr<Code> above = parent->getParent().lock();
            if (!above) {
                break;
            }
            parent = above;
        }
        newLevel = std::max(level - steps, 0);
    } else if (!upperHalf && dx > 3 * indent &&
               target->getDepth() + dragged->getHeight() < maxDepth) {
        // The depth test in this branch equals the final one for this parent, so a code too tall
        // to go inside falls back to a place after the row instead of being refused.
        parent = target;
        newLevel = level + 1;
    }
    if (!parent) {
        return std::nullopt;
    }

    RelativePosition relative = upperHalf ? RelativePosition::BEFORE : RelativePosition::AFTER;
    int index = 0;
    // When the row's own code is the parent, the index stays 0 and the drop becomes its first
    // child.
    if (parent != target) {
        std::shared_ptr<Code> child = target;
        if (child->getParent().lock() != parent) {
            if (!target->isDescendantOf(parent)) {
                return std::nullopt;
            }
            // After outdenting, the row's code is no direct child of the new parent. The climb
            // finds the ancestor that is, and the drop goes after that whole branch, whichever
            // half the mouse is in.
            while (child && child->getParent().lock() != parent) {
                child = child->getParent().lock();
            }
            if (!child) {
                return std::nullopt;
            }
            relative = RelativePosition::AFTER;
        }
        index = parent->getIndexOfChild(child) + (relative == RelativePosition::AFTER ? 1 : 0);
    }

    // A drop right before or after its own place changes nothing.
    const bool sameParent = dragged->getParent().lock() == parent;
    const int draggedIndex = sameParent ? parent->getIndexOfChild(dragged) : -1;
    // A code at index 2 borders on the gaps 2 and 3; both would leave it where it is.
    if (sameParent && (index == draggedIndex || index == draggedIndex + 1)) {
        return std::nullopt;
    }
    // A code cannot go into its own subtree.
    for (std::shared_ptr<Code> ancestor = parent; ancestor;
         ancestor = ancestor->getParent().lock()) {
        // The walk starts at the parent itself, so dropping a code into itself is refused as well.
        if (ancestor->getId() == dragged->getId()) {
            return std::nullopt;
        }
        if (ancestor == root) {
            break;
        }
    }

    const int thickness = DropPositionUtil::lineThickness(getCanvas());
    // The line starts at the new level's indent, which shows the user how deep the code will land.
    wxPoint line(rect.x + newLevel * indent + arrow, 0);
    if (relative == RelativePosition::BEFORE) {
        line.y = std::max(rect.y - thickness - 1, 0);
    } else {
        line.y = DropPositionUtil::clampAfterLine(getCanvas(), rect.y + rect.height - 1, thickness,
                                                  DropPositionUtil::LineStyle::BETWEEN);
    }

    // Taking the dragged code out moves its later siblings up by one. Moving the first of four
    // children behind the third gives index 3 here and 2 afterwards. This must follow the check
    // for unchanged places, which needs the uncorrected index.
    if (sameParent && draggedIndex < index) {
        --index;
    }
    if (parent->getDepth() + dragged->getHeight() + 1 > maxDepth) {
        return std::nullopt;
    }
    DropPosition position(pos, row, row, relative, line);
    position.setTargetData(CodeDropTargetData{parent, index, newLevel});
    return position;
}
