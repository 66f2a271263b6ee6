/*
 * Builds new groups on request from the groups panel and keeps the panel's two "group from
 * selection" entries in step with the filters. A filter change updates the entry of that filter; a
 * creation request reads the creator id from the panel, collects the matching filter's texts and
 * hands them to createGroup. There, the group command becomes the head of a bundle that the memo
 * and member commands join, after which the edit dialog opens. An active project is required.
 */
#include "gui/wiring/GroupCreatorController.h"

#include "commands/DocumentCommand.h"
#include "commands/GroupCommand.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Project.h"
#include "data/Text.h"
#include "gui/filters/SelectiveFilter.h"
#include "gui/managers/GroupManager.h"
#include "settings/PreferenceManager.h"

GroupCreatorController* GroupCreatorController::getInstance()
{
    static GroupCreatorController* instance = new GroupCreatorController();
    return instance;
}

void GroupCreatorController::setGroupManager(GroupManager* manager)
{
    // The old panel is called through a plain pointer, so it must be detached with null before it
    // is destroyed.
    if (m_manager != nullptr) {
        m_manager->disconnectGroupManagerAction(GroupManagerAction::NEW_GROUP,
                                                &GroupCreatorController::onNewGroup, this);
    }
    m_manager = manager;
    if (manager != nullptr) {
        manager->connectGroupManagerAction(GroupManagerAction::NEW_GROUP,
                                           &GroupCreatorController::onNewGroup, this);
    }
}

// Serves both selections: `slot` is the member to replace, A or B.
void GroupCreatorController::setFilter(wxWeakRef<SelectiveFilter>& slot, SelectiveFilter* filter)
{
    // The weak reference reads as null once its filter is destroyed, so disconnecting is tried
    // only on a living one.
    if (slot) {
        slot->disconnectFilterAction(FilterAction::FILTER_CHANGED,
                                     &GroupCreatorController::onFilterChange, this);
    }
    slot = filter;
    if (filter != nullptr) {
        filter->connectFilterAction(FilterAction::FILTER_CHANGED,
                                    &GroupCreatorController::onFilterChange, this);
    }
}

void GroupCreatorController::setFilterA(SelectiveFilter* filter)
{
    setFilter(m_filterA, filter);
}

void GroupCreatorController::setFilterB(SelectiveFilter* filter)
{
    setFilter(m_filterB, filter);
}

void GroupCreatorController::setViewSelector(ViewSelector* selector)
{
    m_viewSelector = selector;
    if (selector != nullptr) {
        selector->connectViewSelectorAction(ViewSelectorAction::VIEW_SELECTED,
                                            &GroupCreatorController::onViewChanged, this);
    }
}

SlotResult GroupCreatorController::onFilterChange(FilterActionSlotData data)
{
    auto* filter = dynamic_cast<SelectiveFilter*>(data.source);
    if (filter == nullptr || m_manager == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    const bool hasTexts = !filter->getFilterData().allTextsEmpty();
    // Two separate tests rather than an else, so one filter set as both A and B updates both
    // entries.
    if (filter == m_filterA.get()) {
        m_manager->enableGroupFromA(hasTexts);
    }
    if (filter == m_filterB.get()) {
        m_manager->enableGroupFromB(hasTexts);
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult GroupCreatorController::onNewGroup(GroupManagerActionSlotData)
{
    std::vector<std::shared_ptr<Text>> texts;
    // Any creator id other than the two below leaves `texts` empty, and an empty group is still
    // made.
    const int creator = m_manager != nullptr ? m_manager->getCreatorId() : -1;
    // The entries for A and B stay disabled until their filter's first change, so a filter is
    // set by then; without one the group is empty.
    if (creator == GroupManager::MENU_GROUP_FROM_A && m_filterA) {
        texts = m_filterA->getFilterData().getAllTexts();
    } else if (creator == GroupManager::MENU_GROUP_FROM_B && m_filterB) {
        texts = m_filterB->getFilterData().getAllTexts();
    }
    createGroup(texts);
    return SlotResult::NEXT_SLOT;
}

SlotResult GroupCreatorController::onViewChanged(ViewSelectorActionSlotData)
{
    return SlotResult::NEXT_SLOT;
}

std::shared_ptr<Group>
GroupCreatorController::createGroup(const std::vector<std::shared_ptr<Text>>& texts)
{
    const auto project = Project::getActiveProject();
    if (!project) {
        return nullptr;
    }
    const wxString base = languageStringOrKey("UNNAMED_GROUP");
    const auto head = GroupCommand::createNewGroupCommand(
        GroupRegistry::testTitle(base.ToStdWstring(), project), project, -1);
    // Must run before getRecent, which is how the group just made is fetched; creating another
    // group in between would return the wrong one.
    head->execute();
    const auto group = GroupRegistry::getRecent(project);
    if (!group) {
        return nullptr;
    }
    // The memo command needs the finished group, so it can only be built once the head has run.
    const auto memo = DocumentCommand::createNewMemoCommand(group, -1);
    head->bundleWith(memo.get());
    memo->execute();
    for (const auto& text : texts) {
        // Members are inserted one by one in the order given. With three texts the head ends up
        // bundling four commands, the memo and three inserts, which are undone together.
        const auto insert = GroupCommand::createInsertToGroupCommand(group, text);
        insert->execute();
        head->bundleWith(insert.get());
    }
    // Comes last so that the dialog opens on a group whose memo and members are in place; without
    // a panel the group is still returned.
    if (m_manager != nullptr) {
        m_manager->showGroupEditDlg(group, wxDefaultPosition);
    }
    return group;
}
