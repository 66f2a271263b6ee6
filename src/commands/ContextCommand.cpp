/*
 * Switches a project's numbered undo context on or off and tells observers about it. The two
 * factories differ only in the action they pass, and `doStuff` builds its inverse from
 * `getUndoCommand`, so start and end undo each other.
 */
#include "commands/ContextCommand.h"

#include "commands/CommandEvent.h"
#include "commands/CommandRegistry.h"
#include "commands/EmptyCommand.h"

ContextCommand::ContextCommand(Action action, int context, std::shared_ptr<Project> project)
    : m_action(action), m_context(context)
{
    setProject(std::move(project));
}

std::shared_ptr<ContextCommand> ContextCommand::createStartCommand(int context,
                                                                   std::shared_ptr<Project> project)
{
    return std::make_shared<ContextCommand>(Action::START, context, std::move(project));
}

std::shared_ptr<ContextCommand> ContextCommand::createEndCommand(int context,
                                                                 std::shared_ptr<Project> project)
{
    return std::make_shared<ContextCommand>(Action::END, context, std::move(project));
}

std::shared_ptr<Command> ContextCommand::getUndoCommand() const
{
    switch (m_action) {
    case Action::START:
        return createEndCommand(m_context, getProject());
    case Action::END:
        return createStartCommand(m_context, getProject());
    }
    // Reached only by an action value outside the enum; it gives an inverse that still belongs to
    // the project.
    return std::make_shared<EmptyCommand>(getProject());
}

std::shared_ptr<Command> ContextCommand::doStuff()
{
    auto inverse = getUndoCommand();
    switch (m_action) {
    case Action::START:
        // Set before the event goes out, so an observer that asks for the context while handling
        // it meets the new one.
        CommandRegistry::setContext(getProject(), m_context);
        CommandRegistry::notifyAndTakeOwnership(
            std::make_unique<CommandEvent>(this, CommandEventType::CONTEXT_START, m_context));
        break;
    case Action::END:
        CommandRegistry::setContext(getProject(), -1);
        // The event still names the context being closed, although the stack already holds -1.
        CommandRegistry::notifyAndTakeOwnership(
            std::make_unique<CommandEvent>(this, CommandEventType::CONTEXT_END, m_context));
        break;
    }
    return inverse;
}
