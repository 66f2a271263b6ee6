#pragma once

#include "gui/dnd/ListDropPositionFinder.h"

#include <memory>
#include <vector>

class Group;
class Groupable;

/// The drop rules of the groups panel, whose list shows each group row followed by its member
/// rows (texts and AI dialogs): groups are reordered among groups, a group's block covering its
/// members; members are reordered within their own group. A drop onto a tool-bar button is a
/// drop onto that element.
class GroupManagerDropPositionFinder : public ListDropPositionFinder {
public:
    /// How many nearest scopes are searched for rows.
    static constexpr int ROW_CANDIDATES = 200;

    using ListDropPositionFinder::ListDropPositionFinder;

    std::optional<DropPosition> findDropPositionForGroup(const wxPoint& pos,
                                                         const PaintedScope& area,
                                                         std::vector<PaintedScope>& candidates,
                                                         const std::shared_ptr<Group>& group);
    /// The member is measured against the members of the group whose block holds the drag
    /// handle or, for a row dragged from another panel, of the panel's last group.
    std::optional<DropPosition> findDropPositionForGroupMember(
        const wxPoint& pos, const PaintedScope& area, std::vector<PaintedScope>& candidates,
        const std::shared_ptr<Groupable>& member, const LayoutSupport* dragHandle);

protected:
    std::optional<DropPosition> useFindInList(const DropDragContext& drag, const wxPoint& pos,
                                              const PaintedScope& area) override;
};
