#pragma once

#include "commands/Command.h"

#include <memory>

class FusionGroupCommand;
class Group;
class Project;
class ProjectMapping;

/// Makes a new group with the source group's name at the end of the target project's groups,
/// enters the pair into the mapping and fills the new group through a group merge without
/// identifier. Into a project of type `SNAPSHOT` the new group also takes the source's created
/// and modified times.
///
/// The first run works through nested commands and returns an `EmptyCommand`; running it (or a
/// `copy`) again inserts the same group object at its former index and replays the group merge.
/// Main thread (or the thread making a snapshot).
class CopyGroupCommand : public Command {
public:
    CopyGroupCommand(std::shared_ptr<Project> target, std::shared_ptr<Group> source,
                     std::shared_ptr<ProjectMapping> mapping);

    static std::shared_ptr<CopyGroupCommand>
    createCopyGroupCommand(const std::shared_ptr<Project>& target,
                           const std::shared_ptr<Group>& source,
                           const std::shared_ptr<ProjectMapping>& mapping);

    std::shared_ptr<CopyGroupCommand> copy() const;

protected:
    std::shared_ptr<Command> doStuff() override;
    std::shared_ptr<Command> undoStuff() override;
    std::shared_ptr<Command> redoStuff() override;

private:
    CopyGroupCommand(const CopyGroupCommand& other);

    std::shared_ptr<Command> empty() const;

    std::shared_ptr<Project> m_target;
    std::shared_ptr<Group> m_source;
    std::shared_ptr<Group> m_newGroup;
    int m_groupIndex = -1;
    std::shared_ptr<FusionGroupCommand> m_groupMerge;
    std::shared_ptr<ProjectMapping> m_mapping;
    int m_state = 0;
};
