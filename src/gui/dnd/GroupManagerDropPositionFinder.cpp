/*
 * Decides where a drag over the groups panel would land, by the type of the dragged item. A text
 * is first tried against the add button of the group row under the pointer; failing that, texts
 * and AI dialogs are placed among the members of one group, and groups among the other groups'
 * blocks. Both placements work on the same list of nearby scopes, and GroupLayout supplies the
 * link from a member row to its group. An item of another type gets no position.
 */
#include "gui/dnd/GroupManagerDropPositionFinder.h"

#include "data/AIDialog.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Text.h"
#include "gui/dnd/DropPositionUtil.h"
#include "gui/dnd/GroupLayout.h"
#include "gui/dnd/PanelDropIndicators.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/rows/PaintedAIDialog.h"
#include "gui/painted/rows/PaintedGroup.h"
#include "gui/painted/rows/PaintedText.h"

#include <algorithm>

namespace {

bool isGroupRow(const PaintedScope& scope)
{
    return DropPositionUtil::rowOf<PaintedGroup>(scope) != nullptr;
}

bool isMemberRow(const PaintedScope& scope)
{
    return DropPositionUtil::rowOf<PaintedText>(scope) != nullptr ||
           DropPositionUtil::rowOf<PaintedAIDialog>(scope) != nullptr;
}

}  // namespace

std::optional<PaintedScope> GroupManagerDropPositionFinder::addButtonOfRowAt(const wxPoint& pos)
{
    Q7Canvas* canvas = getCanvas();
    std::vector<PaintedScope> under;
    canvas->findScopesByHoverOrder(pos, under);
    const auto row = std::find_if(under.begin(), under.end(), &isGroupRow);
    if (row == under.end()) {
        return std::nullopt;
    }
    // The button lies in the overlay panel and is not part of the row's own scope, so it is looked
    // up by the row's rectangle. Overlay elements of other rows may intersect that rectangle too,
    // hence the comparison of business ids. A disabled button does not count, and the text is then
    // treated as a member to be reordered.
    std::vector<PaintedScope> onRow;
    canvas->getOverlayPanel().findIntersecting(row->getRect(), onRow);
    for (const PaintedScope& scope : onRow) {
        Painted* button = scope.getPainted();
        if (scope.getId() == SCOPE_ADD_BUTTON && button != nullptr && button->isEnabled() &&
            button->getBusinessId() == row->getPainted()->getBusinessId()) {
            return scope;
        }
    }
    return std::nullopt;
}

std::optional<DropPosition>
GroupManagerDropPositionFinder::useFindInList(const DropDragContext& drag, const wxPoint& pos,
                                              const PaintedScope& area)
{
    std::vector<PaintedScope> candidates =
        DropPositionUtil::nearestByCenter(getCanvas(), pos, ROW_CANDIDATES);
    const std::shared_ptr<Memoable> item = drag.lockMemoable();
    // This has to come before the member rules, which would otherwise take a text dropped on a
    // group row as a reordering. AI dialogs skip this step.
    if (std::dynamic_pointer_cast<Text>(item)) {
        if (const std::optional<PaintedScope> button = addButtonOfRowAt(pos)) {
            return DropPosition(pos, *button, PaintedScope(), RelativePosition::ONTO,
                                wxDefaultPosition);
        }
    }
    if (std::dynamic_pointer_cast<Text>(item) || std::dynamic_pointer_cast<AIDialog>(item)) {
        return findDropPositionForGroupMember(
            pos, area, candidates, std::dynamic_pointer_cast<Groupable>(item), drag.dragHandle);
    }
    if (const auto group = std::dynamic_pointer_cast<Group>(item)) {
        return findDropPositionForGroup(pos, area, candidates, group);
    }
    return std::nullopt;
}

std::optional<DropPosition> GroupManagerDropPositionFinder::findDropPositionForGroup(
    const wxPoint& pos, const PaintedScope& area, std::vector<PaintedScope>& candidates,
    const std::shared_ptr<Group>& group)
{
    // The first predicate picks the rows that head a block, the second the rows that belong to the
    // block above them.
    return DropPositionUtil::blockPositionNextTo(getCanvas(), pos, area, candidates, &isGroupRow,
                                                 &isMemberRow, group->getId());
}

std::optional<DropPosition> GroupManagerDropPositionFinder::findDropPositionForGroupMember(
    const wxPoint& pos, const PaintedScope& area, std::vector<PaintedScope>& candidates,
    const std::shared_ptr<Groupable>& member, const LayoutSupport* dragHandle)
{
    if (!member || dragHandle == nullptr) {
        return std::nullopt;
    }
    // One layout serves the whole call, because the loop below asks for the parent of each member
    // row among the candidates.
    const GroupLayout layout(getCanvas());
    const int groupId = layout.findGroupBusinessId(dragHandle->getId());
    const std::shared_ptr<Group> group = groupId >= 0 ? GroupRegistry::getGroup(groupId) : nullptr;
    // A group with a single member has no order to change, so it gives no position, even for a row
    // dragged in from another panel.
    if (!group || group->getMember().size() < 2) {
        return std::nullopt;
    }
    std::vector<PaintedScope> rows;
    PaintedScope neighbor;
    for (const PaintedScope& candidate : candidates) {
        // Rows of other groups are skipped however near they are, which keeps the drop inside the
        // group. The groups are compared as pointers, so the registry and the rows must share the
        // same Group objects. The parent lookup takes the layout id of the row's element, while
        // the test against the dragged member below takes the business id.
        if (!isMemberRow(candidate) ||
            layout.findParentGroup(candidate.getPainted()->getId()) != group) {
            continue;
        }
        rows.push_back(candidate);
        if (neighbor.isEmpty() && candidate.getPainted()->getBusinessId() != member->getId()) {
            neighbor = candidate;
        }
    }
    // Reached without a neighbour when none of the candidates is another member of this group, for
    // instance when the pointer is far from its block.
    if (neighbor.isEmpty()) {
        return std::nullopt;
    }
    DropPositionUtil::sortIntoScreenOrder(rows);
    return DropPositionUtil::positionNextTo(getCanvas(), pos, area, neighbor, rows,
                                            member->getId());
}
