#pragma once

#include <memory>
#include <utility>

class CommandStack;
class Project;

/// What changed about a project's history.
enum class CommandStackEventType : int {
    /// An inverse was appended to or removed from the undo list; once by `cleanUp`.
    UNDO_CHANGED = 0,
    /// A top-level command was appended or an undone entry discarded; once by `cleanUp`.
    REDO_CHANGED = 1,
    /// An undo began a step or a redo ran one recorded command.
    POSITION_CHANGED = 2,
    /// The stack that the user interface's undo and redo act on changed.
    STACK_CHANGED = 3,
};

/// A change of one stack, delivered to the `CommandStackObserver`s of the stack's project.
class CommandStackEvent {
public:
    CommandStackEvent(std::shared_ptr<CommandStack> stack, CommandStackEventType eventType)
        : m_stack(std::move(stack)), m_eventType(eventType)
    {
    }

    const std::shared_ptr<CommandStack>& getCommandStack() const { return m_stack; }
    CommandStackEventType getEventType() const { return m_eventType; }
    /// The stack's project; null without a stack.
    std::shared_ptr<Project> getProject() const;

private:
    std::shared_ptr<CommandStack> m_stack;
    CommandStackEventType m_eventType;
};

/// Follows the histories of the projects it subscribed to. Called synchronously; may enter or
/// leave observers.
class CommandStackObserver {
public:
    virtual ~CommandStackObserver() = default;
    /// The event belongs to the registry; do not keep it.
    virtual void onCommandStackEvent(CommandStackEvent* event) = 0;
};
