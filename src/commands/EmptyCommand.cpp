/*
 * Holds nothing but the project, which it passes on to its inverse.
 */
#include "commands/EmptyCommand.h"

EmptyCommand::EmptyCommand(std::shared_ptr<Project> project)
{
    setProject(std::move(project));
}

std::shared_ptr<Command> EmptyCommand::doStuff()
{
    return std::make_shared<EmptyCommand>(getProject());
}
