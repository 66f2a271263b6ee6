#include "gui/managers/GroupEditDlg.h"

#include "commands/GroupCommand.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"

GroupEditDlg* GroupEditDlg::create(wxTopLevelWindow* parent)
{
    return new GroupEditDlg(parent);
}

GroupEditDlg::GroupEditDlg(wxTopLevelWindow* parent) : NameEditDlg(parent)
{
}

GroupEditDlg::~GroupEditDlg() = default;

void GroupEditDlg::setGroup(const std::shared_ptr<Group>& group)
{
    m_group = group;
    showName(group ? group->getName() : std::wstring());
}

void GroupEditDlg::clear()
{
    setGroup(nullptr);
}

std::optional<std::wstring> GroupEditDlg::currentName() const
{
    const auto group = m_group.lock();
    if (!group || GroupRegistry::getGroup(group.get()) != group) {
        return std::nullopt;
    }
    return group->getName();
}

void GroupEditDlg::rename(const std::wstring& name)
{
    GroupCommand::createRenameGroupCommand(m_group.lock(), name)->execute();
}
