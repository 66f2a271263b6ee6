#pragma once

#include "gui/dnd/ListDropPositionFinder.h"

#include <memory>
#include <vector>

class Group;
class Groupable;

/// The drop rules of the groups panel, whose list shows each group row followed by its member
/// rows (texts and AI dialogs): groups are reordered among groups, a group's block covering its
/// members; members are reordered within their own group. A drop onto a tool-bar button is a
/// drop onto that element, and so is a text's drop anywhere on a group's row while the row shows
/// its add button.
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

    /// The add button shown on the group row under the virtual position; none when the point
    /// lies on no group row or the row shows no add button (its group holds the dragged text).
    std::optional<PaintedScope> addButtonOfRowAt(const wxPoint& pos);

protected:
    std::optional<DropPosition> useFindInList(const DropDragContext& drag, const wxPoint& pos,
                                              const PaintedScope& area) override;
};
