/*
 * Collects commands and runs them behind an empty head command. The head is executed first, and
 * what follows is executed and bundled with it one by one, which makes the whole a single undo
 * step.
 */
#include "commands/CommandBundle.h"

#include "commands/Command.h"
#include "commands/ContextCommand.h"
#include "commands/EmptyCommand.h"

CommandBundle::CommandBundle(std::shared_ptr<Project> project)
    : CommandBundle(-1, std::move(project))
{
}

CommandBundle::CommandBundle(int context, std::shared_ptr<Project> project)
    : m_commandContext(context), m_project(std::move(project))
{
}

CommandBundle::~CommandBundle() = default;

void CommandBundle::addCommand(std::shared_ptr<Command> command)
{
    if (command) {
        m_commands.push_back(std::move(command));
    }
}

std::shared_ptr<Command> CommandBundle::executeCommands()
{
    auto head = std::make_shared<EmptyCommand>(m_project);
    head->execute();
    if (m_commandContext != -1) {
        head->executeAndBundleWith(ContextCommand::createStartCommand(m_commandContext, m_project));
    }
    std::vector<std::shared_ptr<Command>> commands;
    // Emptied before the first command runs, so a second call does not repeat these commands, even
    // when one of them throws.
    commands.swap(m_commands);
    for (const auto& command : commands) {
        head->executeAndBundleWith(command);
    }
    if (m_commandContext != -1) {
        head->executeAndBundleWith(ContextCommand::createEndCommand(m_commandContext, m_project));
    }
    return head;
}
