#pragma once

#include "gui/managers/GroupManagerActionObserveable.h"

#include <memory>

class Group;
class GroupEditDlg;
class GroupManager;

/// Answers the groups panel's creation requests (NEW_GROUP): a group named from
/// "UNNAMED_GROUP", made unique in the active project, with a new memo, as one undo step; then
/// the panel's edit dialog opens on it so that the user names it. Requests for the texts of the
/// selective view's selections A and B make empty groups until those selections exist. A
/// process-wide instance, created on first use and never destroyed; main thread only.
class GroupCreatorController {
public:
    static GroupCreatorController* getInstance();

    /// Joins the panel's NEW_GROUP; null detaches.
    void setGroupManager(GroupManager* manager);
    void setGroupEditDlg(GroupEditDlg* dialog) { m_editDlg = dialog; }
    /// The new group, or null without an active project.
    std::shared_ptr<Group> createEmptyGroup();

    SlotResult onNewGroup(GroupManagerActionSlotData data);

private:
    GroupCreatorController() = default;

    GroupManager* m_manager = nullptr;
    GroupEditDlg* m_editDlg = nullptr;
};
