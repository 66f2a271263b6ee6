#pragma once

#include "gui/filters/SelectiveFilter.h"
#include "gui/managers/GroupManagerActionObserveable.h"
#include "gui/views/ViewSelector.h"

#include <wx/weakref.h>

#include <memory>
#include <vector>

class Group;
class GroupEditDlg;
class GroupManager;
class Text;

/// The one place where a new group comes into being. The groups panel's creation request
/// (NEW_GROUP) makes a group named from "UNNAMED_GROUP", made unique in the active project, with
/// a new memo and, for the entries "GROUP_FROM_A" and "GROUP_FROM_B", every text of the
/// selective view's selection A or B (directly or through its groups, each once), all as one
/// undo step; then the panel's edit dialog opens on it. The two entries stay enabled exactly
/// while their selection holds a text. A process-wide instance, created on first use and never
/// destroyed; it takes its parts in any order. Main thread only.
class GroupCreatorController {
public:
    static GroupCreatorController* getInstance();
    virtual ~GroupCreatorController() = default;

    /// Joins the panel's NEW_GROUP; null detaches.
    void setGroupManager(GroupManager* manager);
    void setGroupEditDlg(GroupEditDlg* dialog) { m_editDlg = dialog; }
    /// Follows the selection's FILTER_CHANGED; null detaches.
    void setFilterA(SelectiveFilter* filter);
    void setFilterB(SelectiveFilter* filter);
    void setViewSelector(ViewSelector* selector);

    /// The new group with `texts` as members, in order, or null when none could be made.
    std::shared_ptr<Group> createGroup(const std::vector<std::shared_ptr<Text>>& texts);
    /// `createGroup` without texts.
    std::shared_ptr<Group> createEmptyGroup() { return createGroup({}); }

    SlotResult onNewGroup(GroupManagerActionSlotData data);
    SlotResult onFilterChange(FilterActionSlotData data);
    SlotResult onViewChanged(ViewSelectorActionSlotData data);

private:
    GroupCreatorController() = default;
    void setFilter(wxWeakRef<SelectiveFilter>& slot, SelectiveFilter* filter);

    /// A selection may go before the process-wide controller (a main window closed in tests).
    wxWeakRef<SelectiveFilter> m_filterA;
    wxWeakRef<SelectiveFilter> m_filterB;
    GroupEditDlg* m_editDlg = nullptr;
    GroupManager* m_manager = nullptr;
    ViewSelector* m_viewSelector = nullptr;
};
