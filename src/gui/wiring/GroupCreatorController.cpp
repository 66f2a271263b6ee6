#include "gui/wiring/GroupCreatorController.h"

#include "commands/DocumentCommand.h"
#include "commands/GroupCommand.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Project.h"
#include "gui/managers/GroupManager.h"
#include "settings/PreferenceManager.h"

GroupCreatorController* GroupCreatorController::getInstance()
{
    static GroupCreatorController* instance = new GroupCreatorController();
    return instance;
}

void GroupCreatorController::setGroupManager(GroupManager* manager)
{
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

std::shared_ptr<Group> GroupCreatorController::createEmptyGroup()
{
    const auto project = Project::getActiveProject();
    if (!project) {
        return nullptr;
    }
    const wxString base = languageStringOrKey("UNNAMED_GROUP");
    const auto create = GroupCommand::createNewGroupCommand(
        GroupRegistry::testTitle(base.ToStdWstring(), project), project, -1);
    create->execute();
    const auto group = create->getGroup();
    if (group) {
        create->executeAndBundleWith(DocumentCommand::createNewMemoCommand(group, -1));
    }
    return group;
}

SlotResult GroupCreatorController::onNewGroup(GroupManagerActionSlotData)
{
    const auto group = createEmptyGroup();
    if (group && m_manager != nullptr) {
        m_manager->showGroupEditDlg(group, wxDefaultPosition);
    }
    return SlotResult::NEXT_SLOT;
}
