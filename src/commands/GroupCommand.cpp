/*
 * Carries out the edits to a project's groups and builds the command that reverses them. The
 * factories only fill in fields; when the command runs, doStuff checks those fields, asks
 * getUndoCommand for the inverse while the old state still stands, and then switches on the mode.
 * Inverses come from the same factories, so an undo is another GroupCommand with a fitting mode,
 * or an EmptyCommand when there is nothing to reverse. A merge runs smaller commands in a fixed
 * order and itself returns an empty inverse, since those commands bring their own.
 */
#include "commands/GroupCommand.h"

#include "commands/DocumentCommand.h"
#include "commands/EmptyCommand.h"
#include "commands/FusionUtils.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Memo.h"

#include <algorithm>
#include <vector>

namespace {

// Takes the project from the group. A null group is accepted here and leaves the project unset by
// this function; doStuff later answers such a command with an EmptyCommand.
std::shared_ptr<GroupCommand> makeGroupCommand(EditMode mode, const std::shared_ptr<Group>& group)
{
    auto command = std::make_shared<GroupCommand>(mode);
    if (group) {
        command->setProject(group->getProject());
    }
    return command;
}

/// The live members in order, expired entries dropped.
std::vector<std::shared_ptr<Groupable>> liveMembers(const Group& group)
{
    // The strong pointers keep the members alive while the caller changes groups, and the copy
    // stays stable when a group's own list changes.
    std::vector<std::shared_ptr<Groupable>> members;
    for (const auto& entry : group.getMember()) {
        if (auto member = entry.lock()) {
            members.push_back(std::move(member));
        }
    }
    return members;
}

}  // namespace

GroupCommand::GroupCommand(EditMode mode) : m_mode(mode)
{
}

std::shared_ptr<GroupCommand>
GroupCommand::createNewGroupCommand(const std::wstring& name,
                                    const std::shared_ptr<Project>& project, int index)
{
    auto command = std::make_shared<GroupCommand>(EditMode::NEW);
    command->setProject(project);
    command->m_name = name;
    command->m_index = index;
    return command;
}

std::shared_ptr<GroupCommand>
GroupCommand::createInsertGroupCommand(const std::shared_ptr<Group>& group, int index)
{
    // RESTORE and not NEW, because the group object already exists and has to come back as the
    // same object.
    auto command = makeGroupCommand(EditMode::RESTORE, group);
    command->m_group = group;
    command->m_index = index;
    return command;
}

std::shared_ptr<GroupCommand>
GroupCommand::createDeleteGroupCommand(const std::shared_ptr<Group>& group)
{
    auto command = makeGroupCommand(EditMode::DELETE, group);
    command->m_group = group;
    return command;
}

std::shared_ptr<GroupCommand>
GroupCommand::createRenameGroupCommand(const std::shared_ptr<Group>& group,
                                       const std::wstring& name)
{
    auto command = makeGroupCommand(EditMode::RENAME, group);
    command->m_group = group;
    command->m_name = name;
    return command;
}

std::shared_ptr<GroupCommand>
GroupCommand::createMoveGroupCommand(const std::shared_ptr<Group>& group,
                                     const std::shared_ptr<Group>& before)
{
    // The group to move in front of travels in m_otherGroup, the field a merge uses for its second
    // group.
    auto command = makeGroupCommand(EditMode::MOVE, group);
    command->m_group = group;
    command->m_otherGroup = before;
    return command;
}

std::shared_ptr<GroupCommand>
GroupCommand::createInsertToGroupCommand(const std::shared_ptr<Group>& group,
                                         const std::shared_ptr<Groupable>& member)
{
    auto command = makeGroupCommand(EditMode::INSERT, group);
    command->m_group = group;
    command->m_member = member;
    return command;
}

std::shared_ptr<GroupCommand>
GroupCommand::createRemoveFromGroupCommand(const std::shared_ptr<Group>& group,
                                           const std::shared_ptr<Groupable>& member)
{
    // Shares the DELETE mode with the deletion of a whole group; the member set below is what
    // makes doStuff take out that member and keep the group.
    auto command = makeGroupCommand(EditMode::DELETE, group);
    command->m_group = group;
    command->m_member = member;
    return command;
}

std::shared_ptr<GroupCommand> GroupCommand::createMoveMemberCommand(
    const std::shared_ptr<Group>& group, const std::shared_ptr<Groupable>& member,
    const std::shared_ptr<Groupable>& relativeMember, RelativePosition position)
{
    auto command = makeGroupCommand(EditMode::MOVE_MEMBER, group);
    command->m_group = group;
    command->m_member = member;
    command->m_relativeMember = relativeMember;
    command->m_position = position;
    return command;
}

std::shared_ptr<GroupCommand>
GroupCommand::createMoveMemberCommand(const std::shared_ptr<Group>& group,
                                      const std::shared_ptr<Groupable>& member,
                                      const std::shared_ptr<Groupable>& relativeMember)
{
    return createMoveMemberCommand(group, member, relativeMember, RelativePosition::BEFORE);
}

std::shared_ptr<GroupCommand>
GroupCommand::createMergeGroupsCommand(const std::wstring& name,
                                       const std::shared_ptr<Group>& first,
                                       const std::shared_ptr<Group>& second)
{
    auto command = makeGroupCommand(EditMode::MERGE, first);
    command->m_name = name;
    command->m_group = first;
    command->m_otherGroup = second;
    return command;
}

// Stands for "nothing to reverse", so that doStuff returns a command in every case.
std::shared_ptr<Command> GroupCommand::empty() const
{
    return std::make_shared<EmptyCommand>(getProject());
}

// Describes the old place by a neighbour instead of an index, so it must run before the member
// moves. With members A, B, C, moving C gives an inverse "C after B"; moving A, which has no
// predecessor, gives "A before B". A member that is alone or not listed gets an empty inverse.
std::shared_ptr<Command> GroupCommand::moveMemberInverse() const
{
    std::shared_ptr<Groupable> predecessor;
    for (const auto& entry : m_group->getMember()) {
        const std::shared_ptr<Groupable> current = entry.lock();
        if (current && current == m_member) {
            if (predecessor) {
                return createMoveMemberCommand(m_group, m_member, predecessor,
                                               RelativePosition::AFTER);
            }
            if (auto successor = m_group->getSuccessor(m_member)) {
                return createMoveMemberCommand(m_group, m_member, successor,
                                               RelativePosition::BEFORE);
            }
            return empty();
        }
        predecessor = current;
    }
    return empty();
}

// Reads names, positions and neighbours as they are now, so it is only right when called before
// the change. Apart from NEW, the handled modes dereference m_group, which doStuff has checked
// beforehand.
std::shared_ptr<Command> GroupCommand::getUndoCommand() const
{
    switch (m_mode) {
    case EditMode::NEW:
        // On the first run the group does not exist yet, so this is empty and doStuff replaces it
        // after creating the group.
        return m_group ? std::shared_ptr<Command>(createDeleteGroupCommand(m_group)) : empty();
    case EditMode::INSERT:
        // Adding a member that is there already changes nothing, so neither may its undo.
        return m_group->contains(m_member)
                   ? empty()
                   : std::shared_ptr<Command>(createRemoveFromGroupCommand(m_group, m_member));
    case EditMode::DELETE:
        if (m_member) {
            return m_group->contains(m_member)
                       ? std::shared_ptr<Command>(createInsertToGroupCommand(m_group, m_member))
                       : empty();
        }
        // The index has to be read while the group is still listed; the inverse puts the group
        // back there.
        return createInsertGroupCommand(m_group, GroupRegistry::getGroupIndex(m_group));
    case EditMode::MOVE_MEMBER:
        return moveMemberInverse();
    case EditMode::RENAME:
        return createRenameGroupCommand(m_group, m_group->getName());
    case EditMode::MOVE:
        // With groups G1, G2, G3, moving G1 to the end yields the inverse "G1 before G2". For the
        // last group there is no successor, and a null anchor means the end.
        return createMoveGroupCommand(m_group, GroupRegistry::getSuccessor(m_group));
    case EditMode::RESTORE:
        return createDeleteGroupCommand(m_group);
    default:
        // MERGE ends up here: its nested commands supply the inverses.
        return empty();
    }
}

std::shared_ptr<Command> GroupCommand::doStuff()
{
    // Must come before getUndoCommand, which uses m_group unchecked. NEW is exempt because its
    // group is made further down.
    if (m_mode != EditMode::NEW && !m_group) {
        return empty();
    }
    const bool needsMember = m_mode == EditMode::INSERT || m_mode == EditMode::MOVE_MEMBER;
    if (needsMember && !m_member) {
        return empty();
    }
    // Taken before the switch, since afterwards the old name, index or neighbour would be gone.
    std::shared_ptr<Command> inverse = getUndoCommand();
    switch (m_mode) {
    case EditMode::NEW:
        if (!m_group) {
            m_group = GroupRegistry::create(m_name, getProject(), m_index, true);
            inverse = createDeleteGroupCommand(m_group);
        }
        // A later run of this command then inserts the same object at m_index instead of creating
        // a second group, so that other commands holding the group keep pointing at the listed
        // one.
        m_mode = EditMode::RESTORE;
        break;
    case EditMode::RESTORE:
        GroupRegistry::insert(m_group, m_index, true);
        break;
    case EditMode::INSERT:
        // The result of add tells whether the list changed; listeners hear nothing about a member
        // that was already there.
        if (m_group->add(m_member)) {
            GroupRegistry::updateNotification(m_group, Group::MEMBERS);
            GroupRegistry::afterAddMemberNotification(m_group, m_member);
        }
        break;
    case EditMode::DELETE:
        // The member decides between the two uses of DELETE: without one the group itself goes.
        if (!m_member) {
            deleteGroup();
        } else if (m_group->remove(m_member)) {
            GroupRegistry::updateNotification(m_group, Group::MEMBERS);
            GroupRegistry::afterRemoveMemberNotification(m_group, m_member);
        }
        break;
    case EditMode::MOVE_MEMBER:
        m_group->moveMember(m_member, m_relativeMember, m_position);
        GroupRegistry::updateNotification(m_group, Group::MEMBERS);
        break;
    case EditMode::RENAME:
        m_group->setName(m_name);
        GroupRegistry::updateNotification(m_group, Group::NAME);
        break;
    case EditMode::MOVE:
        GroupRegistry::moveBefore(m_group, m_otherGroup);
        break;
    case EditMode::MERGE:
        if (m_otherGroup) {
            mergeGroups();
        }
        break;
    default:
        break;
    }
    return inverse;
}

// Deletes the memos through executed commands, so their inverses join the undo step, and only then
// takes the group out of the registry.
void GroupCommand::deleteGroup()
{
    for (const auto& memo : m_group->getMemos(TypeFilter<Memo>())) {
        DocumentCommand::createDeleteDocumentCommand(memo)->execute();
    }
    GroupRegistry::remove(m_group);
}

// Builds the merged group completely before it deletes the two sources, because members and memos
// are read from them. Each change is an executed command of its own, which is what makes the merge
// undoable.
void GroupCommand::mergeGroups()
{
    // Read before anything is inserted. With the list X, first, second the position is 1: the new
    // group gives X, new, first, second, and after both deletions X, new.
    const int position = GroupRegistry::getGroupIndex(m_group);
    // Set from an earlier run, in which case the same group object is inserted again.
    if (m_mergedGroup) {
        createInsertGroupCommand(m_mergedGroup, position)->execute();
    } else {
        createNewGroupCommand(m_name, getProject(), position)->execute();
        // The creating command is a temporary, so the new group is fetched from the registry; this
        // has to follow directly, before another group can become the most recent one.
        m_mergedGroup = GroupRegistry::getRecent(getProject());
    }
    // Without a target the sources stay as they are.
    if (!m_mergedGroup) {
        return;
    }
    // Members are compared by object identity: A, B from the first group and B, C from the second
    // give A, B, C.
    std::vector<std::shared_ptr<Groupable>> members = liveMembers(*m_group);
    for (auto& member : liveMembers(*m_otherGroup)) {
        if (std::find(members.begin(), members.end(), member) == members.end()) {
            members.push_back(std::move(member));
        }
    }
    for (const auto& member : members) {
        createInsertToGroupCommand(m_mergedGroup, member)->execute();
    }
    // Has to precede the deletions below, which delete the memos of both groups along with them.
    FusionUtils::mergeMemos(m_mergedGroup, m_group->getMemos(TypeFilter<Memo>()),
                            m_otherGroup->getMemos(TypeFilter<Memo>()));
    createDeleteGroupCommand(m_group)->execute();
    createDeleteGroupCommand(m_otherGroup)->execute();
}
