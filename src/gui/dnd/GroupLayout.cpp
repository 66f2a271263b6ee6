/*
 * Tells which group a row belongs to from screen order alone: one scan from the top remembers the
 * last group row it passed. The constructor collects and sorts the rows once, and both lookups
 * share the scan but treat an unknown layout id differently. The static forms build a new object
 * for each call, so several lookups are cheaper on one instance.
 */
#include "gui/dnd/GroupLayout.h"

#include "data/Group.h"
#include "gui/dnd/DropPositionUtil.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/rows/PaintedAIDialog.h"
#include "gui/painted/rows/PaintedGroup.h"
#include "gui/painted/rows/PaintedText.h"

namespace {

/// The group row nearest above the row with the layout id (null when no group row comes
/// first); `found` tells whether such a row exists at all.
const PaintedGroup* groupRowAbove(const std::vector<PaintedScope>& rows, int layoutId, bool& found)
{
    const PaintedGroup* last = nullptr;
    found = false;
    for (const PaintedScope& row : rows) {
        // The id is tested before the row can become `last`, so a group row is never its own
        // parent. With rows G1, a, G2, b, the id of b gives G2 and the id of G2 gives G1.
        if (row.getPainted()->getId() == layoutId) {
            found = true;
            return last;
        }
        if (const auto* group = DropPositionUtil::rowOf<PaintedGroup>(row)) {
            last = group;
        }
    }
    return last;
}

}  // namespace

GroupLayout::GroupLayout(Q7Canvas* canvas)
{
    for (const PaintedScope& scope : canvas->getPaintedPanel().getTreeScopes()) {
        if (DropPositionUtil::rowOf<PaintedGroup>(scope) != nullptr ||
            DropPositionUtil::rowOf<PaintedText>(scope) != nullptr ||
            DropPositionUtil::rowOf<PaintedAIDialog>(scope) != nullptr) {
            m_rows.push_back(scope);
        }
    }
    // The scan reads membership from the order, so unsorted rows would be given to wrong groups.
    DropPositionUtil::sortIntoScreenOrder(m_rows);
}

int GroupLayout::findGroupBusinessId(int layoutId) const
{
    bool found = false;
    const PaintedGroup* group = groupRowAbove(m_rows, layoutId, found);
    // `found` is ignored on purpose here: a row from another panel falls to the last group.
    return group != nullptr ? group->getBusinessId() : -1;
}

std::shared_ptr<Group> GroupLayout::findParentGroup(int layoutId) const
{
    bool found = false;
    const PaintedGroup* group = groupRowAbove(m_rows, layoutId, found);
    // The row holds its group weakly, so the result is also null once the group is gone.
    return found && group != nullptr ? group->getGroup().lock() : nullptr;
}

int GroupLayout::findGroupBusinessIdInLayout(Q7Canvas* canvas, int layoutId)
{
    return GroupLayout(canvas).findGroupBusinessId(layoutId);
}

std::shared_ptr<Group> GroupLayout::findParentGroupInLayout(Q7Canvas* canvas, int layoutId)
{
    return GroupLayout(canvas).findParentGroup(layoutId);
}
