#pragma once

#include "commands/Command.h"

/// The command that changes nothing: the head of chains and bundles, and the inverse of
/// commands that have nothing of their own to take back.
class EmptyCommand : public Command {
public:
    explicit EmptyCommand(std::shared_ptr<Project> project);

protected:
    /// Changes nothing; returns a new `EmptyCommand` of the same project.
    std::shared_ptr<Command> doStuff() override;
};
