#pragma once

#include "commands/Command.h"
#include "data/DocumentChangeEvent.h"
#include "data/RelativePosition.h"

#include <memory>
#include <string>

class Group;
class Groupable;
class Project;

/// The command of every change to the groups of a project: creating a group, inserting it at a
/// position, deleting it with its memos, renaming it, moving it in the project's list, adding,
/// removing and moving members, and merging two groups into a new one. The mode chooses the
/// operation; the inverse is computed from the state before the change.
///
/// A command that creates a group (also inside a merge) keeps it after the first run and
/// inserts that same object again on redo. A merge and a deletion run further commands whose
/// inverses join the same undo step. The command holds its group and members strongly.
///
/// Adding a member that is already in the group, or removing one that is not, changes nothing,
/// notifies nothing and has an inverse that changes nothing. A command without a group (or a
/// member operation without a member) changes nothing and returns an `EmptyCommand`.
/// Main thread.
class GroupCommand : public Command {
public:
    static std::shared_ptr<GroupCommand>
    createNewGroupCommand(const std::wstring& name, const std::shared_ptr<Project>& project,
                          int index);
    /// Inserts the group at `index` (-1 appends); a listed group stays where it is.
    static std::shared_ptr<GroupCommand>
    createInsertGroupCommand(const std::shared_ptr<Group>& group, int index);
    /// Deletes the group's memos, then the group (which keeps its members for undo).
    static std::shared_ptr<GroupCommand>
    createDeleteGroupCommand(const std::shared_ptr<Group>& group);
    /// Notifies `NAME` even when the name stays the same.
    static std::shared_ptr<GroupCommand>
    createRenameGroupCommand(const std::shared_ptr<Group>& group, const std::wstring& name);
    /// Moves the group before `before` (null: to the end).
    static std::shared_ptr<GroupCommand>
    createMoveGroupCommand(const std::shared_ptr<Group>& group,
                           const std::shared_ptr<Group>& before);
    static std::shared_ptr<GroupCommand>
    createInsertToGroupCommand(const std::shared_ptr<Group>& group,
                               const std::shared_ptr<Groupable>& member);
    static std::shared_ptr<GroupCommand>
    createRemoveFromGroupCommand(const std::shared_ptr<Group>& group,
                                 const std::shared_ptr<Groupable>& member);
    /// Moves `member` before or after `relativeMember`; notifies `MEMBERS` in any case.
    static std::shared_ptr<GroupCommand> createMoveMemberCommand(
        const std::shared_ptr<Group>& group, const std::shared_ptr<Groupable>& member,
        const std::shared_ptr<Groupable>& relativeMember, RelativePosition position);
    /// The same with `BEFORE`.
    static std::shared_ptr<GroupCommand>
    createMoveMemberCommand(const std::shared_ptr<Group>& group,
                            const std::shared_ptr<Groupable>& member,
                            const std::shared_ptr<Groupable>& relativeMember);
    /// A new group named `name` at the first group's place with the members of both (first
    /// group's order, then the second's new ones) and their merged memos; both groups are
    /// deleted.
    static std::shared_ptr<GroupCommand>
    createMergeGroupsCommand(const std::wstring& name, const std::shared_ptr<Group>& first,
                             const std::shared_ptr<Group>& second);

    /// The group acted on; for a create command the created group after the first run.
    const std::shared_ptr<Group>& getGroup() const { return m_group; }
    /// The group a merge created after its first run.
    const std::shared_ptr<Group>& getMergedGroup() const { return m_mergedGroup; }

    /// Use the factories.
    explicit GroupCommand(EditMode mode);

protected:
    std::shared_ptr<Command> doStuff() override;

private:
    std::shared_ptr<Command> getUndoCommand() const;
    std::shared_ptr<Command> empty() const;
    std::shared_ptr<Command> moveMemberInverse() const;
    void deleteGroup();
    void mergeGroups();

    int m_index = -1;
    EditMode m_mode;
    std::wstring m_name;
    std::shared_ptr<Group> m_group;
    std::shared_ptr<Group> m_otherGroup;
    std::shared_ptr<Group> m_mergedGroup;
    std::shared_ptr<Groupable> m_member;
    std::shared_ptr<Groupable> m_relativeMember;
    RelativePosition m_position = static_cast<RelativePosition>(0);
};
