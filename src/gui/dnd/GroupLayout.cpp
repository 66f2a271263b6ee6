#include "gui/dnd/GroupLayout.h"

#include "data/Group.h"
#include "gui/dnd/DropPositionUtil.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/rows/PaintedAIDialog.h"
#include "gui/painted/rows/PaintedGroup.h"
#include "gui/painted/rows/PaintedText.h"

#include <vector>

namespace {

/// The group and member rows of the canvas from the top.
std::vector<PaintedScope> rowsFromTop(Q7Canvas* canvas)
{
    std::vector<PaintedScope> rows;
    for (const PaintedScope& scope : canvas->getPaintedPanel().getTreeScopes()) {
        if (DropPositionUtil::rowOf<PaintedGroup>(scope) != nullptr ||
            DropPositionUtil::rowOf<PaintedText>(scope) != nullptr ||
            DropPositionUtil::rowOf<PaintedAIDialog>(scope) != nullptr) {
            rows.push_back(scope);
        }
    }
    DropPositionUtil::sortIntoScreenOrder(rows);
    return rows;
}

/// The group row nearest above the row with the layout id (none when no group row comes
/// first); `found` tells whether such a row exists at all.
const PaintedGroup* groupRowAbove(const std::vector<PaintedScope>& rows, int layoutId, bool& found)
{
    const PaintedGroup* last = nullptr;
    found = false;
    for (const PaintedScope& row : rows) {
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

int GroupLayout::findGroupBusinessIdInLayout(Q7Canvas* canvas, int layoutId)
{
    bool found = false;
    const PaintedGroup* group = groupRowAbove(rowsFromTop(canvas), layoutId, found);
    return group != nullptr ? group->getBusinessId() : -1;
}

std::shared_ptr<Group> GroupLayout::findParentGroupInLayout(Q7Canvas* canvas, int layoutId)
{
    bool found = false;
    const PaintedGroup* group = groupRowAbove(rowsFromTop(canvas), layoutId, found);
    return found && group != nullptr ? group->getGroup().lock() : nullptr;
}
