#pragma once

class Command;

/// What happened to a command.
enum class CommandEventType : int {
    /// `CommandStack::undo` ran an inverse (carried).
    UNDONE = 0,
    /// `CommandStack::redo` ran a recorded command again.
    REDONE = 1,
    /// A top-level `Command::execute` is about to run the command.
    BEFORE_EXECUTE = 2,
    /// A top-level `Command::execute` ran the command and recorded its inverse.
    AFTER_EXECUTE = 3,
    /// A context start command set its context (carried as the event's context).
    CONTEXT_START = 4,
    /// A context end command reset the context.
    CONTEXT_END = 5,
};

/// One thing that happened to a command, delivered to the `CommandObserver`s of the command's
/// project by `CommandRegistry::notifyAndTakeOwnership`, which destroys it afterwards.
class CommandEvent {
public:
    CommandEvent(Command* command, CommandEventType eventType, int context)
        : m_command(command), m_eventType(eventType), m_context(context)
    {
    }
    virtual ~CommandEvent() = default;

    /// Not owned; valid only during delivery.
    Command* getCommand() const { return m_command; }
    CommandEventType getEventType() const { return m_eventType; }
    /// The context in force when the event was raised (-1 none), or the context that starts or
    /// ends.
    int getContext() const { return m_context; }

private:
    Command* m_command;
    CommandEventType m_eventType;
    int m_context;
};

/// Follows the commands of the projects it subscribed to (`CommandRegistry::enregisterObserver`).
/// Called synchronously on the thread that runs the command, in the middle of the command, undo
/// or redo; may read the data model, and may enter or leave observers.
class CommandObserver {
public:
    virtual ~CommandObserver() = default;
    /// The event belongs to the registry; do not keep it.
    virtual void onCommandEvent(CommandEvent* event) = 0;
};
