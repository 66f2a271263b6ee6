#pragma once

#include <cstddef>
#include <functional>
#include <memory>

class Command;
class CommandEvent;
class CommandObserver;
class CommandStack;
class CommandStackEvent;
class CommandStackObserver;
class Project;
struct Subscription;

/// The command stack of every project, the choice of the stack that the user interface's undo
/// and redo act on, the group ids, and the delivery of command and stack events. Commands never
/// hold a stack; they reach their project's stack through these static functions.
///
/// The project registry makes a project's stack when it creates the project and drops it when it
/// removes the project.
///
/// Threads: the map of stacks is guarded, so a worker may create and remove a project of its own
/// (a snapshot); everything else belongs to the main thread. Observers run synchronously on the
/// thread that raised the event, in no defined order; they may enter or leave observers.
class CommandRegistry {
public:
    CommandRegistry() = delete;

    /// Makes the project's stack (replacing any it had) with its self reference and returns it;
    /// null for a null project.
    static std::shared_ptr<CommandStack> createCommandStack(std::shared_ptr<Project> project);
    /// Drops the project's stack; it is destroyed with its last reference.
    static void removeCommandStack(const std::shared_ptr<Project>& project);
    /// The stack of the project with the same id; null (and a log message) for a null project
    /// or one without stack.
    static std::shared_ptr<CommandStack> findCommandStack(const std::shared_ptr<Project>& project);

    /// The default project when one is set, else the active project.
    static std::shared_ptr<Project> getUsedProject();
    /// Makes `project` the default for the user interface's undo and redo and raises
    /// `STACK_CHANGED` with its stack; nothing happens for the active project or the present
    /// default.
    static void setDefaultStackFor(std::shared_ptr<Project> project);
    /// Clears the default and raises `STACK_CHANGED` with the active project's stack.
    static void unsetDefaultStack();

    /// On the stack of `getUsedProject()`; nothing (false) without a stack, or while the undo
    /// gate says no. `progress` (may be empty) hears how far the step has come, in the units of
    /// `undoStepSize` and `redoStepSize` (see `CommandStack::undo`).
    static void undo(const std::function<void(std::size_t)>& progress = {});
    static void redo(const std::function<void(std::size_t)>& progress = {});
    /// The size of the step that `undo()` and `redo()` would take on the stack of
    /// `getUsedProject()` (see `CommandStack::undoStepSize`); 0 without a stack.
    static std::size_t undoStepSize();
    static std::size_t redoStepSize();
    /// Whether that step may keep the window waiting (`CommandStack::isUndoStepLong`); false
    /// without a stack.
    static bool isUndoStepLong();
    static bool isRedoStepLong();
    /// Asked before the user interface's `undo()` and `redo()`: true when they may run now. A
    /// gate that says no tells the user why. The default always says yes; returns the gate it
    /// replaced.
    using UndoGate = std::function<bool()>;
    static UndoGate setUndoGate(UndoGate gate);
    static bool canUndo();
    static bool canRedo();
    static void setDirty(bool dirty);
    /// On the active project's stack (never the default one).
    static void cleanUp();

    /// On the stack of `project`; nothing (false) without a stack.
    static void undo(const std::shared_ptr<Project>& project);
    static void redo(const std::shared_ptr<Project>& project);
    static bool canUndo(const std::shared_ptr<Project>& project);
    static bool canRedo(const std::shared_ptr<Project>& project);
    static void setDirty(const std::shared_ptr<Project>& project, bool dirty);
    static void cleanUp(const std::shared_ptr<Project>& project);

    /// Forwarders to the stack of `project` (see `CommandStack`); without a stack they do
    /// nothing, `requestId` and `getContext` return -1 and `undoHasContext` and
    /// `redoHasContext` false.
    static void appendUndo(const std::shared_ptr<Project>& project,
                           std::shared_ptr<Command> inverse);
    static void appendRedo(const std::shared_ptr<Project>& project,
                           const std::shared_ptr<Command>& command);
    static int requestId(const std::shared_ptr<Project>& project);
    static void freeId(const std::shared_ptr<Project>& project);
    static int getContext(const std::shared_ptr<Project>& project);
    static void setContext(const std::shared_ptr<Project>& project, int context);
    static bool undoHasContext(const std::shared_ptr<Project>& project, int context);
    static bool redoHasContext(const std::shared_ptr<Project>& project, int context);

    /// The next group id of the process: 1 first, then counting up.
    static int getGroupId();

    /// `activeOnly` true: only events of the `ACTIVE_READY` project; false: of every project.
    /// Registering again replaces the subscription.
    static void enregisterObserver(CommandObserver& observer, bool activeOnly);
    static void enregisterObserver(CommandObserver& observer, const Subscription& subscription);
    /// Nothing happens for an observer that is not registered.
    static void deregisterObserver(CommandObserver& observer);
    static void enregisterObserver(CommandStackObserver& observer, bool activeOnly);
    static void enregisterObserver(CommandStackObserver& observer,
                                   const Subscription& subscription);
    static void deregisterObserver(CommandStackObserver& observer);

    /// Delivers the event to the observers whose subscription lets the project of the event's
    /// command (stack) through, then destroys it; an event without project reaches nobody.
    static void notifyAndTakeOwnership(std::unique_ptr<CommandEvent> event);
    static void notifyAndTakeOwnership(std::unique_ptr<CommandStackEvent> event);
};
