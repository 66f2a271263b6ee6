/*
 * Recreates one group in another project and keeps what a replay needs. `doStuff` makes the group
 * by a nested command, fetches it from the registry, notes its index and lets a group merge fill
 * it. `m_state` picks the path: at 0 the group is created, at 2 `doStuff` goes straight to
 * `redoStuff`, which relies on the group, index and merge kept by the first run.
 */
#include "commands/Fusion/CopyGroupCommand.h"

#include "commands/EmptyCommand.h"
#include "commands/Fusion/FusionGroupCommand.h"
#include "commands/Fusion/ProjectMapping.h"
#include "commands/GroupCommand.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Project.h"

#include <utility>

CopyGroupCommand::CopyGroupCommand(std::shared_ptr<Project> target, std::shared_ptr<Group> source,
                                   std::shared_ptr<ProjectMapping> mapping)
    : m_target(std::move(target)), m_source(std::move(source)), m_mapping(std::move(mapping))
{
    setProject(m_target);
}

// `Command()` starts the base afresh, so project and group id are carried over by hand. The copied
// pointers share the group and the merge; with `m_state` at 2 the copy replays instead of creating
// a second group.
CopyGroupCommand::CopyGroupCommand(const CopyGroupCommand& other)
    : Command(), m_target(other.m_target), m_source(other.m_source), m_newGroup(other.m_newGroup),
      m_groupIndex(other.m_groupIndex), m_groupMerge(other.m_groupMerge),
      m_mapping(other.m_mapping), m_state(other.m_state)
{
    setProject(other.getProject());
    setGroupId(other.getGroupId());
}

std::shared_ptr<CopyGroupCommand>
CopyGroupCommand::createCopyGroupCommand(const std::shared_ptr<Project>& target,
                                         const std::shared_ptr<Group>& source,
                                         const std::shared_ptr<ProjectMapping>& mapping)
{
    return std::make_shared<CopyGroupCommand>(target, source, mapping);
}

std::shared_ptr<CopyGroupCommand> CopyGroupCommand::copy() const
{
    return std::shared_ptr<CopyGroupCommand>(new CopyGroupCommand(*this));
}

std::shared_ptr<Command> CopyGroupCommand::empty() const
{
    return std::make_shared<EmptyCommand>(getProject());
}

std::shared_ptr<Command> CopyGroupCommand::undoStuff()
{
    return empty();
}

std::shared_ptr<Command> CopyGroupCommand::doStuff()
{
    if (m_state == 2) {
        return redoStuff();
    }
    if (m_target && m_source) {
        GroupCommand::createNewGroupCommand(m_source->getName(), m_target, -1)->execute();
        // The new group is read back as the target's most recent one, so no other group may be
        // created between these two lines.
        m_newGroup = GroupRegistry::getRecent(m_target);
        if (m_newGroup) {
            if (m_mapping) {
                m_mapping->addMapping(m_source, m_newGroup);
            }
            m_groupIndex = GroupRegistry::getGroupIndex(m_newGroup);
            auto merge = FusionGroupCommand::createFusionGroupCommand(m_newGroup, m_source,
                                                                      std::wstring(), m_mapping);
            merge->execute();
            m_groupMerge = merge->copy();
            if (m_target->getProjectType() == ProjectType::SNAPSHOT) {
                // Assigns only the `LifeCycle` part, and last, so that the merge before it cannot
                // leave other times behind.
                static_cast<LifeCycle&>(*m_newGroup) = static_cast<const LifeCycle&>(*m_source);
            }
        }
    }
    // Also set when nothing was made: a later run then ends in `redoStuff` at the null
    // `m_newGroup`.
    m_state = 2;
    return empty();
}

std::shared_ptr<Command> CopyGroupCommand::redoStuff()
{
    if (!m_newGroup) {
        return empty();
    }
    // The group has to be back in the project before the merge fills it. The merge runs as a fresh
    // copy, so the kept one stays unexecuted for the next replay.
    GroupCommand::createInsertGroupCommand(m_newGroup, m_groupIndex)->execute();
    if (m_groupMerge) {
        m_groupMerge->copy()->execute();
    }
    return empty();
}
