// The groups panel: building, filling, selection, clicks, expansion and observation.
#include "gui/managers/GroupManager.h"

#include "commands/GroupCommand.h"
#include "data/AIDialog.h"
#include "data/DataItem.h"
#include "data/DocumentChangeEvent.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Project.h"
#include "data/Subscription.h"
#include "data/Text.h"
#include "gui/controls/Q7Button.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/dnd/DnDController.h"
#include "gui/dnd/GroupLayout.h"
#include "gui/draw/ScrollBar.h"
#include "gui/images/ImageResources.h"
#include "gui/managers/GroupEditDlg.h"
#include "gui/managers/GroupManagerMode.h"
#include "gui/managers/ManagerPins.h"
#include "gui/managers/ManagerScopeIds.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedToolBar.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/Q7CanvasPanel.h"
#include "gui/painted/rows/PaintedAIDialog.h"
#include "gui/painted/rows/PaintedGroup.h"
#include "gui/painted/rows/PaintedText.h"
#include "gui/painted/rows/RowTypes.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/sizer.h>

#include <algorithm>

namespace {

// Compares ids instead of pointers. An expired or null side gives false, so two groups that are
// gone do not count as the same.
bool sameGroup(const std::weak_ptr<Group>& a, const std::shared_ptr<Group>& b)
{
    const auto locked = a.lock();
    return locked && b && locked->getId() == b->getId();
}

bool isMemberRow(const Painted* painted)
{
    return dynamic_cast<const PaintedText*>(painted) != nullptr ||
           dynamic_cast<const PaintedAIDialog*>(painted) != nullptr;
}

/// Whether the group has a member that is still alive, whatever its kind.
bool hasMembers(const std::shared_ptr<Group>& group)
{
    const auto members = group->getMember();
    return std::any_of(members.begin(), members.end(),
                       [](const auto& member) { return !member.expired(); });
}

/// The registered group with that id; null when none.
std::shared_ptr<Group> registeredGroup(int id)
{
    // The id may belong to another kind of item or to none; the cast gives null either way. The
    // registry then turns the raw pointer into a shared one.
    auto* item = dynamic_cast<Group*>(DataItem::findById(id));
    return item != nullptr ? GroupRegistry::getGroup(item) : nullptr;
}

/// The registered text or AI dialog with that id; null when none.
std::shared_ptr<Groupable> registeredMember(int id)
{
    DataItem* item = DataItem::findById(id);
    if (auto* text = dynamic_cast<Text*>(item)) {
        return std::dynamic_pointer_cast<Text>(DocumentRegistry::getDocument(text));
    }
    if (auto* dialog = dynamic_cast<AIDialog*>(item)) {
        return AIDialogRegistry::getItem(dialog);
    }
    return nullptr;
}

}  // namespace

GroupManager* GroupManager::create(wxWindow* parent, int id, const wxPoint& position,
                                   const wxSize& size)
{
    auto* manager = new GroupManager(parent, id, position, size);
    manager->SetBackgroundColour(GROUP_MANAGER_BG_CLR);
    // Run from here and not from the constructor, so that the steps reach the overrides of the
    // finished object.
    manager->runCreationSteps();
    manager->updatePPI();
    return manager;
}

GroupManager::GroupManager(wxWindow* parent, int id, const wxPoint& position, const wxSize& size)
    : Manager(parent, id, DropSourceId(3), PREFID_LINES_GROUPS, position, size,
              languageStringOrKey("GROUP_MANAGER_LABEL"))
{
    state.mode = GroupManagerMode::DEFAULT;
    state.creatorId = -1;
}

GroupManager::~GroupManager()
{
    disconnectComponents();
}

void GroupManager::createComponents()
{
    createManagerComponents();
    for (const ScopeId scope : {ENTITY_SCOPE_COLLAPSE, DELETE_SCOPE_ID, EDIT_SCOPE_ID, PIN_SCOPE_ID,
                                REMOVE_FROM_GROUP_SCOPE_ID}) {
        m_canvas->addOneClickScope(scope);
    }
    m_canvasPanel->getVScrollBar()->setAutoScrollMaxDistanceTop(
        MANAGER_PADDING_TOP_BOTTOM_BASE + MANAGER_HEAD_MARGIN_BOTTOM_BASE +
        BaseSize<int>(MANAGER_PLUS_BUTTON_SIZE_BASE.getStandard().GetHeight()));
}

void GroupManager::useCreateEditDlg()
{
    m_editDlg = GroupEditDlg::create(Q7DialogBase::resolveDialogParent(this));
}

GroupEditDlg* GroupManager::getGroupEditDlg()
{
    return dynamic_cast<GroupEditDlg*>(editDlg());
}

void GroupManager::useAddHeadButtons(wxBoxSizer* headSizer)
{
    // Unselected, the button offers to collapse all; selected, it offers to expand all.
    // updateExpandAllToggle selects it while no group with members is open, so the image names
    // what the next press does.
    m_expandAllToggle = Q7Button::createImageButton(
        m_headPanel, wxID_ANY, ImageResources::COLLAPSE_ALL_WHITE, MANAGER_PLUS_BUTTON_SIZE_BASE);
    m_expandAllToggle->getStyles()->setScaledHeight(ITEM_HEIGHT_BASE);
    m_expandAllToggle->setToggleImg(ImageResources::EXPAND_ALL_WHITE);
    m_expandAllToggle->enableToggleButton(true);
    m_expandAllToggle->setToggleToolTips(languageStringOrKey("COLLAPSE_ALL_GROUPS"),
                                         languageStringOrKey("EXPAND_ALL_GROUPS"));
    m_expandAllToggle->setToggleAccessibilityTexts(languageStringOrKey("COLLAPSE_ALL_GROUPS"),
                                                   languageStringOrKey("EXPAND_ALL_GROUPS"));
    addScalableBorderItem(headSizer->Add(m_expandAllToggle, 0, wxRIGHT, 0), FILTER_ITEM_SPACE_BASE);
    addHoverHeadButton(m_expandAllToggle);
}

Styles* GroupManager::adaptColors(Styles* styles)
{
    styles->setBackgroundColor(GROUP_MANAGER_BG_CLR);
    styles->setBackgroundColorSelected(GROUP_MANAGER_GROUPLABEL_SELECTED_BG_CLR);
    styles->setBackgroundColorDragging(BUTTON_INNER_CLR_ON_DARK_BG);
    styles->setForegroundColor(GROUP_MANAGER_GROUPLABEL_TEXT_CLR);
    styles->setForegroundColorSelected(GROUP_MANAGER_GROUPLABEL_SELECTED_TEXT_CLR);
    return styles;
}

void GroupManager::defineStyles()
{
    // The base comes first, because the loop below recolours styles that this method does not
    // create itself.
    Manager::defineStyles();
    for (Styles* styles : {m_entityStyles, m_toolBarStyles, m_toolBarButtonStyles}) {
        adaptColors(styles);
    }
    m_entityStyles->setScaledIndent(INDENT_BASE);

    // Each call makes a separate Styles object, so text rows and dialog rows share their measures
    // but can be coloured apart.
    const auto memberStyles = [this]() {
        Styles* styles = addStyles(new Styles());
        styles->setExpand(true);
        styles->setScaledStandardHeight(BaseSize<int>(32));
        styles->setScaledPaddingLeftRight(MANAGER_ENTITY_PADDING_LEFT_RIGHT);
        styles->setFont(FONT_10);
        styles->setScaledIndent(INDENT_BASE);
        styles->setDragHandleType(3);
        return styles;
    };
    m_textMemberStyles = memberStyles();
    m_textMemberStyles->setBackgroundColor(TEXT_MANAGER_BG_CLR);
    m_textMemberStyles->setBackgroundColorSelected(TEXT_MANAGER_TEXTLABEL_SELECTED_BG_CLR);
    m_textMemberStyles->setBackgroundColorDragging(BUTTON_INNER_CLR_ON_DARK_BG);
    m_textMemberStyles->setForegroundColor(TEXT_MANAGER_TEXTLABEL_TEXT_CLR);
    m_textMemberStyles->setForegroundColorSelected(TEXT_MANAGER_TEXTLABEL_SELECTED_TEXT_CLR);
    m_textMemberStyles->setForegroundColorDisabled(TEXT_MANAGER_TEXTLABEL_DISABLED_TEXT_CLR);
    m_dialogMemberStyles = adaptColors(memberStyles());
}

void GroupManager::connectComponents()
{
    const Subscription active = Subscription::forActive(true);
    GroupRegistry::enregisterObserver(*this, active);
    DocumentRegistry::enregisterObserver(*this, active);
    AIDialogRegistry::actions.connect(AIDialogAction::MODIFIED, &GroupManager::onAIDialogModified,
                                      this, active);
    m_expandAllToggle->connectQ7ButtonAction(Q7ButtonAction::PRESSED,
                                             &GroupManager::onExpandAllToggle, this);
    for (const int id : {MENU_EMPTY_GROUP, MENU_GROUP_FROM_A, MENU_GROUP_FROM_B}) {
        Bind(wxEVT_BUTTON, &GroupManager::onNewGroupButton, this, id);
    }
    m_canvas->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK, &GroupManager::onClickOnEntity,
                                    this);
    DnDController::getInstance()->connectDnDAction(DnDAction::INTERNAL_DRAGGING_STOPPED,
                                                   &GroupManager::onInternalDraggingStopped, this);
    // Set once everything is connected; disconnectComponents does nothing without it.
    m_connected = true;
}

void GroupManager::disconnectComponents()
{
    if (!m_connected) {
        return;
    }
    // Cleared before the work, so a second call returns at once. The registries and the drag
    // controller would otherwise go on calling a destroyed panel, so a connection added to one of
    // them in connectComponents needs its counterpart here.
    m_connected = false;
    GroupRegistry::deregisterObserver(*this);
    DocumentRegistry::deregisterObserver(*this);
    AIDialogRegistry::actions.disconnect(AIDialogAction::MODIFIED,
                                         &GroupManager::onAIDialogModified, this);
    for (const int id : {MENU_EMPTY_GROUP, MENU_GROUP_FROM_A, MENU_GROUP_FROM_B}) {
        Unbind(wxEVT_BUTTON, &GroupManager::onNewGroupButton, this, id);
    }
    static_cast<Q7CanvasActionObserveable*>(m_canvas)->disconnect(
        Q7CanvasAction::LEFT_CLICK, &GroupManager::onClickOnEntity, this);
    DnDController::getInstance()->disconnectDnDAction(
        DnDAction::INTERNAL_DRAGGING_STOPPED, &GroupManager::onInternalDraggingStopped, this);
}

void GroupManager::initComponents()
{
    setHeadHotkey(KEYID_NEW_GROUP);
    setHeadHotkeyToolTip(languageStringOrKey("NEW_GROUP"));
}

// Filling.

void GroupManager::updateModelAndLayout()
{
    m_canvasPanel->Freeze();
    // Saved before layoutCanvas empties the canvas, and restored below once the new rows are laid
    // out. The freeze nests with the one in layoutCanvas, so the panel paints again only after the
    // outer Thaw.
    const wxPoint scroll = m_canvasPanel->getScrollPos();
    data.groups.clear();
    if (const auto project = Project::getActiveProject()) {
        for (const auto& group : GroupRegistry::getAllGroups(project)) {
            data.groups.push_back(group);
        }
    }
    // A rough estimate from the groups alone, without counting members: 10 groups give 3 * 10 +
    // 100 = 130.
    setExpectedItemCount(3 * static_cast<int>(data.groups.size()) + 100);
    layoutCanvas();
    m_canvasPanel->scroll(scroll);
    m_canvasPanel->Thaw();
}

// Rebuilds the rows from data.groups without asking the registry. beforeDeleteGroup depends on
// this: it takes the group out of the list first and then calls here.
void GroupManager::layoutCanvas()
{
    m_canvasPanel->Freeze();
    // The tool bars are tied to hovered rows, so they are switched off before those rows go.
    disableToolBars();
    m_canvas->clear();
    for (const auto& group : data.groups) {
        addGroupRows(group);
    }
    // addGroupRows creates the groups closed; the remembered expansion is applied before the
    // layout, so one pass already works with the final visibility.
    updateExpandInLayout();
    updateExpandAllToggle();
    m_canvas->layout(true, LayoutMode::Force);
    updateSelectInLayout();
    // Under a resting pointer there may now be a different row, so the hover state has to be
    // worked out again.
    m_canvas->pushMouseMotionEvent();
    Refresh();
    m_canvasPanel->Thaw();
}

// Adds the group row and directly after it the rows of its members. expandInLayout relies on this
// order, as it takes the member rows following a group row to be that group's.
void GroupManager::addGroupRows(const std::shared_ptr<Group>& group)
{
    auto* row = new PaintedGroup(m_entityStyles, group, false);
    // The business id is the id of the data item, by which clicks and findGroupRow recognise the
    // row; getId of a painted row is its id in the layout.
    row->setBusinessId(group->getId());
    row->setMaxLines(static_cast<unsigned>(m_maxLines));
    row->setWithCount(true);
    row->updateItemCount();
    row->setWithCollapsible(true);
    addEntityLabel(row);
    // A group with no living member stays without the collapsible flag, and expandInLayout with an
    // id then refuses it.
    if (!hasMembers(group)) {
        return;
    }
    row->setCollapsible(true);
    // Closed here to agree with the member rows, which are created hidden.
    row->setCollapsed(true);
    for (const auto& member : group->getMember()) {
        PaintedEntity* memberRow = nullptr;
        // For an expired member this is null, both casts fail and the member gets no row. A living
        // member of another kind is passed over in the same way.
        const auto locked = member.lock();
        if (const auto text = std::dynamic_pointer_cast<Text>(locked)) {
            memberRow = new PaintedText(m_textMemberStyles, text, false);
        } else if (const auto dialog = std::dynamic_pointer_cast<AIDialog>(locked)) {
            memberRow = new PaintedAIDialog(m_dialogMemberStyles, dialog, false);
        }
        if (memberRow == nullptr) {
            continue;
        }
        memberRow->setBusinessId(locked->getId());
        memberRow->setMaxLines(1);
        memberRow->setParentColour(GetBackgroundColour());
        memberRow->setLevel(1);
        memberRow->setWithLevelIndent(true);
        memberRow->setWithCollapsible(true);
        memberRow->setDisplay(false);
        addEntityLabel(memberRow);
    }
}

// Empties the rows, the selection, the groups and the expansion state. The selection is dropped
// without announcing SELECT_GROUP.
void GroupManager::clear()
{
    disableToolBars();
    m_canvas->clear();
    m_canvas->refresh();
    data.selectedGroups.clear();
    data.groups.clear();
    state.expandedGroups.clear();
}

// The row belongs to the canvas, so the pointer must not be kept beyond the next rebuild. Null
// when the group has no row.
PaintedGroup* GroupManager::findGroupRow(int groupId) const
{
    for (const PaintedSizerItem& item : m_rootSizer->getSizerItems()) {
        auto* row = dynamic_cast<PaintedGroup*>(item.getReference().getPainted());
        if (row != nullptr && row->getBusinessId() == groupId) {
            return row;
        }
    }
    return nullptr;
}

// Expects the layout id of a painted row, not the id of a data item, and gives -1 when no group
// stands above that row.
int GroupManager::findGroupBusinessIdInLayout(int layoutId) const
{
    const GroupLayout layout(m_canvas);
    return layout.findParentGroup(layoutId) ? layout.findGroupBusinessId(layoutId) : -1;
}

std::shared_ptr<Group> GroupManager::findParentGroupInLayout(int layoutId) const
{
    return GroupLayout::findParentGroupInLayout(m_canvas, layoutId);
}

std::vector<std::weak_ptr<Group>> GroupManager::getGroupsInLayout() const
{
    std::vector<std::weak_ptr<Group>> groups;
    for (const PaintedSizerItem& item : m_rootSizer->getSizerItems()) {
        if (auto* row = dynamic_cast<PaintedGroup*>(item.getReference().getPainted())) {
            groups.push_back(row->getGroup());
        }
    }
    return groups;
}

// Modes and selection.

void GroupManager::enableMode(int bits, bool on)
{
    // With mode 5, switching bit 2 on gives 7 and switching bit 4 off gives 1; the other bits keep
    // their values.
    state.mode = on ? (state.mode | bits) : (state.mode & ~bits);
}

bool GroupManager::notifyGroupSelection()
{
    return notifyGroupManagerAction(GroupManagerAction::SELECT_GROUP);
}

bool GroupManager::isSelected(const std::shared_ptr<Group>& group) const
{
    // A null group counts as not selected, which updateSelectInLayout needs for rows whose group
    // has expired.
    return group && listHolds(data.selectedGroups, group->getId());
}

bool GroupManager::doSelect(const std::shared_ptr<Group>& group, bool select)
{
    return selectInList(data.selectedGroups, group, select);
}

bool GroupManager::doDeselectAll()
{
    return deselectAllInList(data.selectedGroups);
}

bool GroupManager::updateSelectInLayout()
{
    bool changed = false;
    for (const PaintedSizerItem& item : m_rootSizer->getSizerItems()) {
        Painted* painted = item.getReference().getPainted();
        if (auto* row = dynamic_cast<PaintedGroup*>(painted)) {
            // The call stands left of the "||" so that it runs for every row; the other way round,
            // the first change would stop further rows from being updated.
            changed = row->setSelected(isSelected(row->getGroup().lock())) || changed;
        } else if (auto* member = dynamic_cast<PaintedEntity*>(painted)) {
            // Member rows do not take part in the selection, so any mark on them is removed.
            changed = member->setSelected(false) || changed;
        }
    }
    return changed;
}

// In multi mode with A selected, a single click on B gives A and B, while opening B leaves B
// alone. A single click on A removes it, and opening A changes nothing.
void GroupManager::selectGroupByMode(const std::weak_ptr<Group>& weak, bool open)
{
    if (open) {
        notifyOpenGroup();
    }
    // Locked only after the open notification, whose slots may change the mode, the selection or
    // the group's existence.
    const auto group = weak.lock();
    if (!group) {
        return;
    }
    const bool choosing =
        (state.mode & (GroupManagerMode::SINGLE_SELECTION | GroupManagerMode::MULTI_SELECTION)) !=
        0;
    bool changed = false;
    if (!isSelected(group)) {
        // A click outside multi mode clears the others first. When the mode has neither selection
        // bit, that clearing is all that happens.
        if (!isInMode(GroupManagerMode::MULTI_SELECTION) || open) {
            changed = doDeselectAll();
        }
        if (!isInMode(GroupManagerMode::NO_SELECTION) && choosing) {
            changed = doSelect(group, true) || changed;
        }
    } else if (choosing && !open) {
        changed = doSelect(group, false);
    }
    // One notification covers the clearing and the new selection together, so slots do not see the
    // state in between.
    if (changed) {
        notifyGroupSelection();
    }
}

// Takes over only the selection; the groups in newData are not read. The order does not matter for
// the comparison: A, B against B, A is equal and returns without a notification.
void GroupManager::setData(GroupManagerData newData)
{
    const auto contains = [](const std::vector<std::weak_ptr<Group>>& list,
                             const std::weak_ptr<Group>& wanted) {
        const auto locked = wanted.lock();
        return std::any_of(list.begin(), list.end(),
                           [&](const auto& entry) { return entry.lock() == locked; });
    };
    const auto& current = data.selectedGroups;
    bool equal = current.size() == newData.selectedGroups.size();
    for (std::size_t i = 0; equal && i < current.size(); ++i) {
        equal = contains(newData.selectedGroups, current[i]);
    }
    if (equal) {
        return;
    }
    data.selectedGroups = newData.selectedGroups;
    // The rows are updated before the slots run, so both agree by then. A selected group without a
    // row still notifies but needs no repaint.
    const bool changed = updateSelectInLayout();
    notifyGroupSelection();
    if (changed) {
        m_canvas->refresh();
    }
}

// Clicks.

int GroupManager::editDialogY(const wxRect& rect) const
{
    // Its callers open the dialog: it is built.
    return m_canvas->virtualToScreenPos(wxPoint(0, rect.y + rect.height / 2)).y -
           getEditDlg()->getDefaultPositionOffset();
}

SlotResult GroupManager::onClickOnEntity(Q7CanvasActionSlotData slotData)
{
    if (slotData.source != static_cast<Q7CanvasActionObserveable*>(m_canvas)) {
        return SlotResult::NEXT_SLOT;
    }
    const PaintedScope scope = m_canvas->getLeftClickScope();
    if (scope.isEmpty() || !scope.hasPainted()) {
        return SlotResult::NEXT_SLOT;
    }
    // The item is looked up anew by its id, so a click on a row whose item is no longer registered
    // has no effect.
    const int id = scope.getPainted()->getBusinessId();
    if (const auto group = registeredGroup(id)) {
        onGroupRowClick(group, scope);
    } else if (const auto member = registeredMember(id)) {
        onMemberRowClick(member, scope);
    }
    return SlotResult::NEXT_SLOT;
}

void GroupManager::onGroupRowClick(const std::shared_ptr<Group>& group, const PaintedScope& scope)
{
    auto* row = dynamic_cast<PaintedGroup*>(scope.getPainted());
    switch (scope.getId()) {
    case ENTITY_SCOPE_MAIN:
        if (row == nullptr) {
            break;
        }
        // On a group already selected in single mode, a click counted as 1 deselects it, and a
        // following one counted as 2 selects it again and opens it.
        if (m_canvas->getLastClickCount() == 1 && isInMode(GroupManagerMode::SELECT_ON_CLICK)) {
            selectGroupByMode(group, false);
        } else if (m_canvas->getLastClickCount() == 2 &&
                   isInMode(GroupManagerMode::OPEN_ON_DOUBLE_CLICK)) {
            selectGroupByMode(group, true);
        }
        break;
    case ENTITY_SCOPE_COLLAPSE:
        if (row != nullptr) {
            // The present collapsed state is passed as the wanted expanded state, which turns the
            // row over.
            expand(group, row->isCollapsed());
        }
        break;
    case PIN_SCOPE_ID:
        ManagerPins::addAsPin(group);
        break;
    case EDIT_SCOPE_ID:
        if (editDlg() != nullptr) {
            showGroupEditDlg(group,
                             wxPoint(getEditDialogX(editDlg()), editDialogY(scope.getRect())));
        }
        break;
    case DELETE_SCOPE_ID:
        deleteGroup(group);
        break;
    default:
        break;
    }
}

void GroupManager::onMemberRowClick(const std::shared_ptr<Groupable>& member,
                                    const PaintedScope& scope)
{
    if (scope.getId() == PIN_SCOPE_ID) {
        ManagerPins::addAsPin(std::dynamic_pointer_cast<Memoable>(member));
    } else if (scope.getId() == REMOVE_FROM_GROUP_SCOPE_ID) {
        // The member itself does not tell under which group its row stands, so the group noted by
        // useOnPaintedEntered is used. If no registered group has that id, nothing is removed.
        if (const auto group = registeredGroup(m_lastHoveredGroupId)) {
            GroupCommand::createRemoveFromGroupCommand(group, member)->execute();
        }
    }
}

// Expansion.

void GroupManager::relayoutDirty()
{
    m_canvas->reLayout(LayoutMode::DirtyOnly);
    m_canvas->refresh();
}

bool GroupManager::isExpanded(const std::shared_ptr<Group>& group) const
{
    return std::any_of(state.expandedGroups.begin(), state.expandedGroups.end(),
                       [&](const auto& entry) { return sameGroup(entry, group); });
}

bool GroupManager::expandInLayout(int id, bool expanded)
{
    const auto& items = m_rootSizer->getSizerItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* row = dynamic_cast<PaintedEntity*>(items[i].getReference().getPainted());
        if (row == nullptr || row->getBusinessId() != id) {
            continue;
        }
        // The last test catches a row already in the wanted state: to expand, the row must be
        // collapsed, so an open row gives false != true and returns.
        if (dynamic_cast<PaintedGroup*>(row) == nullptr || !row->isCollapsible() ||
            row->isCollapsed() != expanded) {
            return false;
        }
        bool changed = row->setCollapsed(!expanded);
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            Painted* member = items[j].getReference().getPainted();
            // The first row that is not a member ends the group. With rows A, a1, a2, B, b1 and
            // the id of A, a1 and a2 are switched and B stops the loop.
            if (!isMemberRow(member)) {
                break;
            }
            changed = member->setDisplay(expanded) || changed;
        }
        return changed;
    }
    return false;
}

// Gives all rows the same state, so it need not work out which member belongs to which group.
bool GroupManager::expandInLayout(bool expanded)
{
    bool changed = false;
    for (const PaintedSizerItem& item : m_rootSizer->getSizerItems()) {
        Painted* painted = item.getReference().getPainted();
        if (auto* row = dynamic_cast<PaintedGroup*>(painted)) {
            changed = row->setCollapsed(!expanded) || changed;
        } else if (isMemberRow(painted)) {
            changed = painted->setDisplay(expanded) || changed;
        }
    }
    return changed;
}

bool GroupManager::updateExpandInLayout()
{
    // Everything is closed first and the remembered groups are opened again, so the result can be
    // true although each row ends up as it was. Expired entries are skipped.
    bool changed = expandInLayout(false);
    for (const auto& entry : state.expandedGroups) {
        if (const auto group = entry.lock()) {
            changed = expandInLayout(group->getId(), true) || changed;
        }
    }
    return changed;
}

// Changes the remembered list and the rows together. A group already in the wanted state in the
// list returns false without touching its rows.
bool GroupManager::doExpand(const std::shared_ptr<Group>& group, bool expanded)
{
    if (!group) {
        return false;
    }
    auto& list = state.expandedGroups;
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const auto& entry) { return sameGroup(entry, group); });
    if (expanded && found == list.end()) {
        list.push_back(group);
    } else if (!expanded && found != list.end()) {
        list.erase(found);
    } else {
        return false;
    }
    // Tells whether rows changed, not whether the list did. A group without members is remembered
    // but gives false; once it gains members, the rebuild shows it open.
    return expandInLayout(group->getId(), expanded);
}

void GroupManager::expand(const std::shared_ptr<Group>& group, bool expanded)
{
    if (doExpand(group, expanded)) {
        relayoutDirty();
    }
    // Done even when no row changed, because the list behind the button may have.
    updateExpandAllToggle();
}

void GroupManager::updateExpandAllToggle()
{
    if (m_expandAllToggle == nullptr) {
        return;
    }
    // Only groups with living members count, so a remembered group that has lost its members does
    // not keep the button at "collapse all".
    const bool anyExpanded =
        std::any_of(state.expandedGroups.begin(), state.expandedGroups.end(), [](const auto& e) {
            const auto group = e.lock();
            return group && hasMembers(group);
        });
    m_expandAllToggle->setSelected(!anyExpanded);
}

void GroupManager::setAllGroupsExpanded(bool expanded)
{
    m_canvasPanel->Freeze();
    state.expandedGroups.clear();
    if (expanded) {
        for (const auto& group : data.groups) {
            // Groups without members are left out, so one that is filled later starts closed.
            if (hasMembers(group)) {
                state.expandedGroups.push_back(group);
            }
        }
    }
    if (updateExpandInLayout()) {
        relayoutDirty();
    }
    // The content becomes much shorter when everything closes, so the view returns to the top.
    if (!expanded) {
        m_canvasPanel->scroll(wxPoint(0, 0));
    }
    updateExpandAllToggle();
    Refresh();
    m_canvasPanel->Thaw();
}

SlotResult GroupManager::onExpandAllToggle(Q7ButtonActionSlotData)
{
    // Relies on the button having flipped before PRESSED arrives: with nothing open it is
    // selected, the press makes it unselected, and !false expands all.
    setAllGroupsExpanded(!m_expandAllToggle->isSelected());
    return SlotResult::NEXT_SLOT;
}

// Observation.

void GroupManager::afterCreateGroup(std::weak_ptr<Group> weak)
{
    // The rebuild has to come first, since the new group has no row to reveal before it.
    updateModelAndLayout();
    if (const auto group = weak.lock()) {
        revealRow(findGroupRow(group->getId()));
    }
}

void GroupManager::afterUpdateGroup(std::weak_ptr<Group> weak, Group::Property property)
{
    if (property == Group::NAME) {
        if (const auto group = weak.lock()) {
            if (PaintedGroup* row = findGroupRow(group->getId())) {
                row->markDirty();
            }
        }
        // A new name may need a different number of lines and shift the rows below, so a repaint
        // alone would not do. The rows themselves stay.
        m_canvas->reLayout(LayoutMode::Force);
        m_canvas->refresh();
    } else if (property == Group::MEMBERS) {
        if (const auto group = weak.lock()) {
            if (PaintedGroup* row = findGroupRow(group->getId())) {
                row->updateItemCount();
            }
        }
        // Member rows are created only in addGroupRows, so a change of members needs the full
        // rebuild. It also opens the group again if it is remembered as expanded.
        updateModelAndLayout();
    }
}

void GroupManager::beforeDeleteGroup(std::weak_ptr<Group> weak)
{
    const auto group = weak.lock();
    if (!group) {
        return;
    }
    // Deselected and announced while the group still exists, so slots can read a selection without
    // it.
    if (doSelect(group, false)) {
        notifyGroupSelection();
    }
    std::erase_if(state.expandedGroups, [&](const auto& entry) { return sameGroup(entry, group); });
    const wxPoint scroll = m_canvasPanel->getScrollPos();
    // Works on the panel's own list instead of calling updateModelAndLayout, because the registry
    // may still hold the group at this point. A group that is not listed has no rows to remove.
    const auto found = std::find(data.groups.begin(), data.groups.end(), group);
    if (found == data.groups.end()) {
        return;
    }
    data.groups.erase(found);
    layoutCanvas();
    m_canvasPanel->scroll(scroll);
}

void GroupManager::afterMoveGroup(std::weak_ptr<Group> group)
{
    if (!group.expired()) {
        // The order of the rows comes from the registry, so the list is fetched again.
        updateModelAndLayout();
    }
}

void GroupManager::afterUpdateDocument(DocumentChangeEvent event)
{
    if (event.getProperty() == DocumentProperty::TITLE) {
        // The document's rows are not searched for; laying out the whole canvas covers every place
        // where its title appears.
        m_canvas->reLayout(LayoutMode::Force);
        m_canvas->refresh();
    }
}

SlotResult GroupManager::onAIDialogModified(AIDialogActionData actionData)
{
    if (actionData.item && actionData.item->getProject() == Project::getActiveProject()) {
        // Dialog rows are limited to one line, so a changed name does not alter their height and a
        // repaint is enough.
        m_canvas->refresh();
    }
    return SlotResult::NEXT_SLOT;
}

// Hover tool bars.

bool GroupManager::useOnPaintedEntered(const PaintedScope& scope)
{
    Painted* row = scope.getPainted();
    if (row == nullptr) {
        return false;
    }
    if (auto* group = dynamic_cast<PaintedGroup*>(row)) {
        // Noted for onMemberRowClick, which reads it when a member is to be removed from its
        // group.
        m_lastHoveredGroupId = group->getBusinessId();
        return Manager::useOnPaintedEntered(scope);
    }
    if (isMemberRow(row)) {
        // Uses the row's layout id, because the member's data id would not tell under which group
        // this row stands.
        m_lastHoveredGroupId = findGroupBusinessIdInLayout(row->getId());
        return enableToolBar(scope, m_memberToolBar, m_canvas);
    }
    return false;
}

bool GroupManager::useDisableToolBars()
{
    bool changed = false;
    for (PaintedToolBar* bar : {m_memberToolBar, m_fusionToolBar, m_addToolBar}) {
        // Each of these bars may be null, so they are tested one by one.
        if (bar != nullptr) {
            changed = bar->setEnabled(false) || changed;
        }
    }
    // The base call stands on the left so that it runs even when a bar above has already changed.
    return Manager::useDisableToolBars() || changed;
}
