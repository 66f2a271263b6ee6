#pragma once

#include "data/DocumentRegistryObserver.h"
#include "data/GroupRegistryObserver.h"
#include "gui/component/DataTransceiver.h"
#include "gui/managers/GroupManagerActionObserveable.h"
#include "gui/managers/Manager.h"
#include "gui/painted/PaintedScope.h"

#include <memory>
#include <vector>

class AIDialog;
struct AIDialogActionData;
class DropTarget;
struct DropTargetActionSlotData;
class Group;
class GroupEditDlg;
class Groupable;
class Memoable;
class PaintedGroup;
struct Q7ButtonActionSlotData;
class wxCommandEvent;

/// The data record of the groups panel.
struct GroupManagerData {
    /// The active project's groups in registry order, which is the display order.
    std::vector<std::shared_ptr<Group>> groups;
    /// The selected groups in selecting order.
    std::vector<std::weak_ptr<Group>> selectedGroups;
};

/// The state record of the groups panel; it never leaves the panel.
struct GroupManagerState {
    /// Groups whose member rows are shown; survives every rebuild of the rows.
    std::vector<std::weak_ptr<Group>> expandedGroups;
    /// `GroupManagerMode` bits.
    int mode = 0;
    /// The last creation request: 217 empty group, 218 texts of selection A, 219 of B.
    int creatorId = -1;
};

/// The side panel of the active project's groups: one row per group and, while a group is
/// expanded, one indented row per member that is a text or an AI dialog (a text in several
/// groups has a row under each). The panel keeps a selection of groups and turns clicks into
/// selection changes and announcements (`GroupManagerAction`) by its mode bits; controllers
/// listen and call back. It pins, edits, deletes, merges and reorders groups, adds, removes and
/// reorders members; every data change is one undo step and nothing asks. Rows follow the group,
/// document and AI dialog registries. One panel per process, made by `create`; main thread only.
class GroupManager : public Manager,
                     public GroupManagerActionObserveable,
                     public DataTransceiver<GroupManagerData, GroupManagerState>,
                     public DocumentRegistryObserver,
                     public GroupRegistryObserver {
public:
    /// Creation requests of the head menu.
    static constexpr int MENU_EMPTY_GROUP = 217;
    static constexpr int MENU_GROUP_FROM_A = 218;
    static constexpr int MENU_GROUP_FROM_B = 219;
    /// The undo context of a group deletion.
    static constexpr int DELETE_CONTEXT = 19;

    static GroupManager* create(wxWindow* parent, int id, const wxPoint& position,
                                const wxSize& size);
    ~GroupManager() override;

    // Filling.
    void updateModelAndLayout() override;
    void layoutCanvas() override;
    void clear() override;

    // Modes and selection.
    void enableMode(int bits, bool on);
    void disableMode(int bits) { enableMode(bits, false); }
    bool isInMode(int bits) const { return (state.mode & bits) == bits; }
    int getMode() const { return state.mode; }
    GroupManagerData getData() override { return data; }
    /// Takes the data's selection unless it holds the same groups (in any order).
    void setData(GroupManagerData newData) override;
    std::vector<std::weak_ptr<Group>> getSelections() const { return data.selectedGroups; }
    bool isSelected(const std::shared_ptr<Group>& group) const;
    /// The click rule of a single (`open` false) or double click on a group row.
    void selectGroupByMode(const std::weak_ptr<Group>& group, bool open);
    bool doSelect(const std::shared_ptr<Group>& group, bool select);
    bool deselect(const std::shared_ptr<Group>& group) { return doSelect(group, false); }
    bool doDeselectAll() override;
    bool updateSelectInLayout() override;
    using Manager::updateSelectInLayout;
    bool notifyGroupSelection();
    void notifyOpenGroup() { notifyGroupManagerAction(GroupManagerAction::OPEN_GROUP); }

    // Expansion.
    void expand(const std::shared_ptr<Group>& group, bool expanded);
    bool doExpand(const std::shared_ptr<Group>& group, bool expanded);
    bool isExpanded(const std::shared_ptr<Group>& group) const;
    void setAllGroupsExpanded(bool expanded);
    bool expandInLayout(int id, bool expanded);
    bool expandInLayout(bool expanded);
    bool updateExpandInLayout();
    void updateExpandAllToggle();
    std::vector<std::weak_ptr<Group>> getExpandedGroups() const { return state.expandedGroups; }

    // Rows.
    /// The group id of the nearest group row above the row with that layout id; -1 when none
    /// or no row has that id.
    int findGroupBusinessIdInLayout(int layoutId) const;
    /// The group of the nearest group row above the row with that layout id; null when none.
    std::shared_ptr<Group> findParentGroupInLayout(int layoutId) const;
    /// The groups of the group rows, top to bottom.
    std::vector<std::weak_ptr<Group>> getGroupsInLayout() const;
    PaintedGroup* findGroupRow(int groupId) const;
    int getLastHoveredGroupId() const { return m_lastHoveredGroupId; }

    // Creation and commands.
    /// A request for an empty group (the new-group hotkey and menu entry 217).
    void newGroup();
    int getCreatorId() const { return state.creatorId; }
    void showGroupEditDlg(const std::shared_ptr<Group>& group, const wxPoint& at);
    GroupEditDlg* getGroupEditDlg();
    void enableGroupFromA(bool enable);
    void enableGroupFromB(bool enable);
    void deleteGroup(const std::shared_ptr<Group>& group);
    void onNewGroupButton(wxCommandEvent& event);

    // Drag and drop.
    /// Shows the merge or add button on the group row under the pointer for the dragged item.
    void showToolBars(const DropTarget* target);
    /// Executes a finished drop; whether a command ran.
    bool handleDropData(const DropTarget* target);

    // Parts, for the wiring and for tests.
    PaintedToolBar* getMemberToolBar() const { return m_memberToolBar; }
    PaintedToolBar* getFusionToolBar() const { return m_fusionToolBar; }
    PaintedToolBar* getAddToolBar() const { return m_addToolBar; }
    Q7Button* getExpandAllToggle() const { return m_expandAllToggle; }
    DropTarget* getDropTarget() const { return m_dropTarget; }
    /// Applies the group rows' five colours to `styles`.
    static Styles* adaptColors(Styles* styles);

    // Registry hooks.
    void afterCreateGroup(std::weak_ptr<Group> group) override;
    void afterUpdateGroup(std::weak_ptr<Group> group, Group::Property property) override;
    void beforeDeleteGroup(std::weak_ptr<Group> group) override;
    void afterMoveGroup(std::weak_ptr<Group> group) override;
    void afterUpdateDocument(DocumentChangeEvent event) override;

protected:
    void initControllers() override {}
    void createComponents() override;
    void connectComponents() override;
    void initComponents() override;
    void useCreateToolBars() override;
    bool useDisableToolBars() override;
    void useCreateEditDlg() override;
    void useCreateMenuPopup() override;
    void useCreateDropTarget() override;
    void useAddHeadButtons(wxBoxSizer* headSizer) override;
    void defineStyles() override;
    bool useOnPaintedEntered(const PaintedScope& scope) override;

private:
    GroupManager(wxWindow* parent, int id, const wxPoint& position, const wxSize& size);

    void disconnectComponents();
    void addGroupRows(const std::shared_ptr<Group>& group);
    void relayoutDirty();
    int editDialogY(const wxRect& virtualRect) const;
    void onGroupRowClick(const std::shared_ptr<Group>& group, const PaintedScope& scope);
    void onMemberRowClick(const std::shared_ptr<Groupable>& member, const PaintedScope& scope);

    SlotResult onClickOnEntity(Q7CanvasActionSlotData data);
    SlotResult onExpandAllToggle(Q7ButtonActionSlotData data);
    SlotResult onAIDialogModified(AIDialogActionData data);
    SlotResult onInternalDataAccepted(DropTargetActionSlotData data);
    SlotResult onDropFinished(DropTargetActionSlotData data);
    SlotResult onDropTargetLeft(DropTargetActionSlotData data);
    SlotResult onInternalDraggingStopped(DnDActionSlotData data);

    Styles* m_textMemberStyles = nullptr;
    Styles* m_dialogMemberStyles = nullptr;
    PaintedToolBar* m_memberToolBar = nullptr;
    PaintedToolBar* m_fusionToolBar = nullptr;
    PaintedToolBar* m_addToolBar = nullptr;
    Q7Button* m_expandAllToggle = nullptr;
    DropTarget* m_dropTarget = nullptr;
    int m_lastHoveredGroupId = -1;
    bool m_connected = false;
};
