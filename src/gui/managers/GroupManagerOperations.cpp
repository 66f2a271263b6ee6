// The groups panel: tool bars, the creation menu, group commands and drag and drop.
#include "gui/managers/GroupManager.h"

#include "commands/CommandBundle.h"
#include "commands/GroupCommand.h"
#include "data/AIDialog.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Memoable.h"
#include "data/Text.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/dnd/DnDActionObserveable.h"
#include "gui/dnd/DropTarget.h"
#include "gui/dnd/GroupManagerDropPositionFinder.h"
#include "gui/dnd/PanelDropIndicators.h"
#include "gui/images/ImageResources.h"
#include "gui/managers/GroupEditDlg.h"
#include "gui/managers/ManagerScopeIds.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedButton.h"
#include "gui/painted/PaintedToolBar.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/Q7CanvasPanel.h"
#include "gui/painted/rows/PaintedGroup.h"
#include "gui/painted/rows/RowTypes.h"
#include "gui/popups/Q7MenuPopup.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"
#include "settings/PreferenceManager.h"

namespace {

// enableToolBar writes an absolute position into the styles of the bar it shows, so each bar gets
// a copy of its own, marked as not shared, instead of m_toolBarStyles itself.
Styles* groupOperationsOwnCopy(const Styles* styles)
{
    Styles* copy = styles->clone();
    copy->setShared(false);
    return copy;
}

/// The item the drag carries, when it is an AI dialog, a group or a text that still exists.
std::shared_ptr<Memoable> groupDraggedItem(const DropTarget* target)
{
    // The pointer form of any_cast gives null for other or missing data instead of throwing, and
    // lock gives null once the item has been destroyed. Both cases end as a null result, which
    // callers read as nothing to drop.
    const auto* weak = boost::any_cast<std::weak_ptr<Memoable>>(&target->getInternalData());
    auto item = weak != nullptr ? weak->lock() : nullptr;
    if (std::dynamic_pointer_cast<Group>(item) || std::dynamic_pointer_cast<Text>(item) ||
        std::dynamic_pointer_cast<AIDialog>(item)) {
        return item;
    }
    return nullptr;
}

// Null for a null element, for a row that is no PaintedGroup and for an id the registry can't
// resolve. The group is looked up by id each time, so callers must check the result.
std::shared_ptr<Group> groupOfRow(const Painted* painted)
{
    const auto* row = dynamic_cast<const PaintedGroup*>(painted);
    return row != nullptr ? GroupRegistry::getGroup(row->getBusinessId()) : nullptr;
}

}  // namespace

// Tool bars and menu.

void GroupManager::useCreateToolBars()
{
    // Builds a bar of image buttons. The two bars made with it share m_toolBarButtonStyles, while
    // each has its own bar styles, so one can be moved without the other.
    const auto imageBar = [this]() {
        auto* bar =
            new PaintedToolBar(&m_canvas->getOverlayPanel(),
                               groupOperationsOwnCopy(m_toolBarStyles), m_toolBarButtonStyles);
        bar->setImageSize(MANAGER_TOOLPOPUP_BUTTON_SIZE_BASE);
        bar->setDisposable(false);
        return bar;
    };
    m_toolBar = imageBar();
    m_toolBar->addToolBarButton(PIN_SCOPE_ID, ImageResources::PIN_WHITE,
                                languageStringOrKey("PINBOARD"), m_toolBarButtonStyles);
    m_toolBar->addToolBarButton(EDIT_SCOPE_ID, ImageResources::PENCIL_WHITE,
                                languageStringOrKey("EDIT"), m_toolBarButtonStyles);
    m_toolBar->addToolBarButton(DELETE_SCOPE_ID, ImageResources::DELETE_WHITE,
                                languageStringOrKey("DELETE"), m_toolBarButtonStyles);
    m_memberToolBar = imageBar();
    m_memberToolBar->addToolBarButton(PIN_SCOPE_ID, ImageResources::PIN_WHITE,
                                      languageStringOrKey("PINBOARD"), m_toolBarButtonStyles);
    m_memberToolBar->addToolBarButton(REMOVE_FROM_GROUP_SCOPE_ID, ImageResources::CLOSE_WHITE,
                                      languageStringOrKey("REMOVE_FROM_GROUP"),
                                      m_toolBarButtonStyles);

    // Builds a bar with a single text button that serves as a drop area. The scope id given here
    // is the one handleDropData compares the drop area with, so both places must use the same ids.
    const auto dropBar = [this](ScopeId id, const wxString& key) {
        Styles* buttonStyles = addStyles(new Styles());
        buttonStyles->setZIndex(1);
        auto* bar = new PaintedToolBar(&m_canvas->getOverlayPanel(),
                                       groupOperationsOwnCopy(m_toolBarStyles), buttonStyles);
        bar->setDisposable(false);
        bar->setPropagateEnabled(true);
        PaintedButton* button = bar->addToolBarButton(id, languageStringOrKey(key),
                                                      languageStringOrKey(key), THEME_DARK_ENTITY);
        // Lets a dragged item be dropped on the button; the root sizer gets the same setting in
        // defineStyles for drops among the rows.
        button->getStyles()->setDropMoveAllowed(true);
        return bar;
    };
    m_fusionToolBar = dropBar(FUSION_SCOPE_ID, "FUSION");
    m_addToolBar = dropBar(ADD_SCOPE_ID, "ADD");

    for (PaintedToolBar* bar : {m_toolBar, m_memberToolBar}) {
        bar->getButtonSizer()->setSharedStyles(m_toolBarSizerStyles);
    }
    // Each bar must sit in the overlay's sizer, as enableToolBar refuses a bar that has no
    // containing sizer. They start disabled and appear when enableToolBar places them on a row.
    for (PaintedToolBar* bar : {m_toolBar, m_memberToolBar, m_fusionToolBar, m_addToolBar}) {
        m_canvas->getOverlayPanel().getSizer()->addPanel(bar);
        bar->setEnabled(false);
    }
    m_canvas->updateOverlay();
}

// Needs m_headButton as the trigger, so it has to run after createHead, as createManagerComponents
// does.
void GroupManager::useCreateMenuPopup()
{
    m_menuPopup = new Q7MenuPopup(Q7DialogBase::resolveDialogParent(this), this);
    m_menuPopup->addMenuItem(languageStringOrKey("GROUP_EMPTY"), MENU_EMPTY_GROUP);
    m_menuPopup->addMenuItem(languageStringOrKey("GROUP_FROM_A"), MENU_GROUP_FROM_A);
    m_menuPopup->addMenuItem(languageStringOrKey("GROUP_FROM_B"), MENU_GROUP_FROM_B);
    // The two entries that build a group from something else start disabled, and enableGroupFromA
    // and enableGroupFromB switch them later. The entry for an empty group stays usable.
    m_menuPopup->enableItem(MENU_GROUP_FROM_A, false);
    m_menuPopup->enableItem(MENU_GROUP_FROM_B, false);
    m_menuPopup->setTrigger(m_headButton, true, wxALIGN_CENTER, wxDOWN);
}

// Call this only after useCreateMenuPopup has built the menu, since the pointer is used unchecked;
// the same holds for enableGroupFromB.
void GroupManager::enableGroupFromA(bool enable)
{
    m_menuPopup->enableItem(MENU_GROUP_FROM_A, enable);
}

void GroupManager::enableGroupFromB(bool enable)
{
    m_menuPopup->enableItem(MENU_GROUP_FROM_B, enable);
}

// Creation and commands.

void GroupManager::onNewGroupButton(wxCommandEvent& event)
{
    // The id of the chosen menu entry is stored before the notification, so that a listener can
    // read from the state which kind of group is wanted.
    state.creatorId = event.GetId();
    notifyGroupManagerAction(GroupManagerAction::NEW_GROUP);
}

// Takes the same path as the menu entry for an empty group, for callers that have no menu event.
// The creator id is set here too, otherwise the id of an earlier choice would still be in the
// state.
void GroupManager::newGroup()
{
    state.creatorId = MENU_EMPTY_GROUP;
    notifyGroupManagerAction(GroupManagerAction::NEW_GROUP);
}

void GroupManager::showGroupEditDlg(const std::shared_ptr<Group>& group, const wxPoint& at)
{
    GroupEditDlg* dialog = getGroupEditDlg();
    if (dialog == nullptr || !group) {
        return;
    }
    // A dialog that is still open for another group is hidden before its group is swapped, then
    // placed and opened again by showEditDlg.
    dialog->Show(false);
    dialog->setGroup(group);
    showEditDlg(at);
}

void GroupManager::deleteGroup(const std::shared_ptr<Group>& group)
{
    if (!group) {
        return;
    }
    // The bundle is tied to the group's own project, and the deletion runs as a command like the
    // other changes to groups in this panel.
    CommandBundle bundle(DELETE_CONTEXT, group->getProject());
    bundle.addCommand(GroupCommand::createDeleteGroupCommand(group));
    bundle.executeCommands();
}

// Drag and drop.

void GroupManager::useCreateDropTarget()
{
    // Needs the canvas and its scroll bar, so createCanvasPanel must have run before.
    m_dropTarget = new DropTarget(m_canvas, new GroupManagerDropPositionFinder(m_canvas));
    // Besides drags from the panel's own source, those from the sources 1 and 7 are let in. What
    // such a drag carries is checked later, in groupDraggedItem.
    m_dropTarget->addAllowedDropSource(getDropSourceId());
    m_dropTarget->addAllowedDropSource(DropSourceId(1));
    m_dropTarget->addAllowedDropSource(DropSourceId(7));
    // This must stay exactly the type groupDraggedItem casts to. any_cast does not convert, so a
    // weak_ptr<Group> in the data would come out as null there.
    m_dropTarget->addAllowedInternalDropData<std::weak_ptr<Memoable>>();
    m_dropTarget->setDropIndicator(new GroupManagerDropIndicator(m_canvas, m_dropTarget));
    m_dropTarget->setAutoScrollBar(m_canvasPanel->getVScrollBar());
    m_dropTarget->connectDropTargetAction(DropTargetAction::INTERNAL_DROP_FINISHED,
                                          &GroupManager::onDropFinished, this);
    m_dropTarget->connectDropTargetAction(DropTargetAction::INTERNAL_DATA_ACCEPTED,
                                          &GroupManager::onInternalDataAccepted, this);
    m_dropTarget->connectDropTargetAction(DropTargetAction::LEFT, &GroupManager::onDropTargetLeft,
                                          this);
    // In wxWidgets a window owns the drop target set on it, so m_dropTarget is a borrowed pointer
    // from here on and must not be deleted by the panel.
    m_canvas->SetDropTarget(m_dropTarget);
}

// Offers the drop button that fits the dragged item on the group row under the pointer. Bars from
// an earlier call are hidden first, so a row that accepts nothing shows no button.
void GroupManager::showToolBars(const DropTarget* target)
{
    disableToolBars();
    const auto dragged = groupDraggedItem(target);
    if (!dragged) {
        return;
    }
    const auto draggedGroup = std::dynamic_pointer_cast<Group>(dragged);
    const auto draggedMember = std::dynamic_pointer_cast<Groupable>(dragged);
    std::vector<PaintedScope> scopes;
    // The mouse position is in screen coordinates, while scopes are found in the canvas's virtual
    // ones, which differ once the rows are scrolled.
    m_canvas->getPaintedPanel().findAtPos(m_canvas->screenToVirtualPos(wxGetMousePosition()),
                                          scopes);
    for (const PaintedScope& scope : scopes) {
        // One position can hit several nested scopes. Only the scope of the whole row counts,
        // because enableToolBar aligns the bar to the rectangle of the scope it is given.
        if (scope.getId() != SCOPE_FULL || !scope.hasPainted()) {
            continue;
        }
        const auto group = groupOfRow(scope.getPainted());
        if (!group) {
            continue;
        }
        // A group can be merged with any group but itself: dragging group 5 over row 8 shows the
        // merge button, over row 5 nothing. Other items get the add button, unless the group
        // already contains them.
        if (draggedGroup && group->getId() != draggedGroup->getId()) {
            enableToolBar(scope, m_fusionToolBar, m_canvas);
        } else if (!draggedGroup && draggedMember && !group->contains(draggedMember)) {
            enableToolBar(scope, m_addToolBar, m_canvas);
        }
    }
    m_canvas->refresh();
}

// Turns a finished drop into one command: merge, insert, move a group or move a member. True means
// that a command was executed; a drop that fits none of these cases returns false.
bool GroupManager::handleDropData(const DropTarget* target)
{
    const auto dragged = groupDraggedItem(target);
    const DropPosition& position = target->getDropPosition();
    if (!dragged || !position.isValid()) {
        return false;
    }
    const auto draggedGroup = std::dynamic_pointer_cast<Group>(dragged);
    const auto draggedMember = std::dynamic_pointer_cast<Groupable>(dragged);
    const PaintedScope& area = position.getDropArea();
    const PaintedScope& neighbour = position.getNeighbor();
    // A drop counts as a reordering only when it has a neighbour row and no painted area. With a
    // painted area, or with neither of the two, it is handled as a drop on an element.
    const bool onElement = area.hasPainted() || !neighbour.hasPainted();
    if (onElement) {
        if (area.getId() == FUSION_SCOPE_ID && area.hasPainted() && draggedGroup) {
            disableToolBars();
            // From here to the end of the block this name hides the DropTarget parameter and means
            // the group that was dropped on. It is found by the business id of the painted drop
            // area.
            const auto target = GroupRegistry::getGroup(area.getPainted()->getBusinessId());
            if (!target) {
                return false;
            }
            // The merged group is named after both, the receiving one first: dropping "B" on "A"
            // gives "A/B".
            GroupCommand::createMergeGroupsCommand(
                target->getName() + L"/" + draggedGroup->getName(), target, draggedGroup)
                ->execute();
            // The command hands back no group, so the registry's most recent one for the project
            // is taken as the result and opened for editing, level with the drop area.
            const auto merged = GroupRegistry::getRecent(draggedGroup->getProject());
            if (editDlg() != nullptr && merged) {
                showGroupEditDlg(merged,
                                 wxPoint(getEditDialogX(editDlg()), editDialogY(area.getRect())));
            }
            return true;
        }
        // An AI dialog has to land on the add button, while a text is accepted on any painted area
        // whose business id leads to a group.
        const bool onAdd = area.getId() == ADD_SCOPE_ID && area.hasPainted() &&
                           std::dynamic_pointer_cast<AIDialog>(dragged);
        const bool textDrop = std::dynamic_pointer_cast<Text>(dragged) && area.hasPainted();
        bool executed = false;
        if (onAdd || textDrop) {
            if (const auto group = GroupRegistry::getGroup(area.getPainted()->getBusinessId())) {
                GroupCommand::createInsertToGroupCommand(group, draggedMember)->execute();
                executed = true;
            }
            disableToolBars();
        }
        return executed;
    }
    auto* row = dynamic_cast<PaintedEntity*>(neighbour.getPainted());
    const auto neighbourItem = row != nullptr ? row->getMemoableShPtr() : nullptr;
    // An item dropped next to itself stays where it is, and a neighbour without an item gives no
    // place to move to.
    if (!neighbourItem || neighbourItem == dragged) {
        return false;
    }
    const auto neighbourGroup = std::dynamic_pointer_cast<Group>(neighbourItem);
    // The new place is passed as the group to stand in front of, with null when none follows. With
    // the groups A, B, C, dropping A after B passes C, and dropping A after C passes null. The end
    // check comes first because std::next must not be called on the end iterator.
    if (draggedGroup && neighbourGroup) {
        std::shared_ptr<Group> before = neighbourGroup;
        if (position.getRelativeToNeighbor() == RelativePosition::AFTER) {
            const auto found = std::find(data.groups.begin(), data.groups.end(), neighbourGroup);
            before = (found == data.groups.end() || std::next(found) == data.groups.end())
                         ? nullptr
                         : *std::next(found);
        }
        GroupCommand::createMoveGroupCommand(draggedGroup, before)->execute();
        return true;
    }
    const auto neighbourMember = std::dynamic_pointer_cast<Groupable>(neighbourItem);
    if (draggedMember && neighbourMember && !draggedGroup && !neighbourGroup) {
        // The group comes from the last hovered row, not from the drop itself. Both members must
        // belong to it, so a drop between the members of another group moves nothing.
        const auto group = GroupRegistry::getGroup(m_lastHoveredGroupId);
        if (group && group->contains(draggedMember) && group->contains(neighbourMember)) {
            GroupCommand::createMoveMemberCommand(group, draggedMember, neighbourMember,
                                                  position.getRelativeToNeighbor())
                ->execute();
            return true;
        }
    }
    return false;
}

// showToolBars reads the dragged item out of the target, so it is tied to the event that reports
// accepted data.
SlotResult GroupManager::onInternalDataAccepted(DropTargetActionSlotData)
{
    showToolBars(m_dropTarget);
    return SlotResult::NEXT_SLOT;
}

SlotResult GroupManager::onDropFinished(DropTargetActionSlotData)
{
    // The result is not needed here: a drop that fits no case simply ends without a command.
    handleDropData(m_dropTarget);
    return SlotResult::NEXT_SLOT;
}

SlotResult GroupManager::onDropTargetLeft(DropTargetActionSlotData)
{
    // The drop buttons lose their purpose once the drag is outside the canvas.
    disableToolBars();
    return SlotResult::NEXT_SLOT;
}

SlotResult GroupManager::onInternalDraggingStopped(DnDActionSlotData)
{
    // The controller forgets the drag's source before it announces the stop, and the drop
    // buttons only ever show for drags over this panel: any stop hides them.
    disableToolBars();
    return SlotResult::NEXT_SLOT;
}
