#pragma once

#include <memory>
#include <vector>

class Command;
class Project;

/// Ready commands executed in the order added as one undo step: an `EmptyCommand` head of the
/// bundle's project, then (for a context other than -1) a context start, the commands and a
/// context end, all in the head's group.
///
/// The bundle holds its commands only until `executeCommands` hands them to the history;
/// commands of a bundle that is destroyed unexecuted are released with it, never run.
class CommandBundle {
public:
    /// Without context (-1).
    explicit CommandBundle(std::shared_ptr<Project> project);
    CommandBundle(int context, std::shared_ptr<Project> project);
    virtual ~CommandBundle();

    /// Appends a command, which is not run yet; null is ignored.
    void addCommand(std::shared_ptr<Command> command);
    /// True when no command was added.
    bool empty() const { return m_commands.empty(); }
    void setCommandContext(int context) { m_commandContext = context; }
    int getCommandContext() const { return m_commandContext; }

    /// Runs the bundle (also when it is empty: the head is recorded) and returns the head.
    /// Exceptions of a command propagate; the commands that ran before stay in the history.
    virtual std::shared_ptr<Command> executeCommands();

private:
    std::vector<std::shared_ptr<Command>> m_commands;
    int m_commandContext = -1;
    std::shared_ptr<Project> m_project;
};
