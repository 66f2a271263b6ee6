/*
 * Maps each project id to its command stack and passes undo, redo, dirty, context and event calls
 * on to the right one. Calls without a project mostly resolve it through `getUsedProject`, which
 * prefers a default project over the active one; the others name their project. Nearly all of them
 * go through `findCommandStack` and do nothing, or return a neutral value, when there is no stack.
 * Two observer maps, one for commands and one for stacks, deliver events according to each
 * observer's subscription. The undo gate can hold back the undo and redo that name no project.
 */
#include "commands/CommandRegistry.h"

#include "commands/Command.h"
#include "commands/CommandEvent.h"
#include "commands/CommandStack.h"
#include "commands/CommandStackEvent.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/RegistryObserverMap.h"
#include "data/Subscription.h"

#include <wx/log.h>

#include <utility>

#include <atomic>
#include <map>
#include <mutex>

namespace {

// The mutex guards the map, not the stacks in it: callers work on a stack after the lock is
// released.
struct Stacks {
    std::mutex mutex;
    /// By project id.
    std::map<int, std::shared_ptr<CommandStack>> byProject;
};

Stacks& stacks()
{
    // Allocated once and never deleted, so the map stays usable while other static objects are
    // destroyed at exit. The default project and the observer maps are kept the same way.
    static auto* instance = new Stacks;
    return *instance;
}

std::shared_ptr<Project>& defaultProject()
{
    static auto* instance = new std::shared_ptr<Project>;
    return *instance;
}

std::atomic<int> groupCount{0};

RegistryObserverMap<CommandObserver>& commandObservers()
{
    static auto* instance = new RegistryObserverMap<CommandObserver>;
    return *instance;
}

RegistryObserverMap<CommandStackObserver>& stackObservers()
{
    static auto* instance = new RegistryObserverMap<CommandStackObserver>;
    return *instance;
}

void raiseStackChanged(const std::shared_ptr<CommandStack>& stack)
{
    CommandRegistry::notifyAndTakeOwnership(
        std::make_unique<CommandStackEvent>(stack, CommandStackEventType::STACK_CHANGED));
}

}  // namespace

std::shared_ptr<CommandStack> CommandRegistry::createCommandStack(std::shared_ptr<Project> project)
{
    if (!project) {
        return nullptr;
    }
    // Read before the project is moved into the stack, which leaves the pointer empty.
    const int id = project->getId();
    auto stack = std::make_shared<CommandStack>(std::move(project));
    // The shared pointer must exist before the stack can be given a reference to itself, so this
    // cannot happen in the constructor.
    stack->setSelf(stack);
    // Declared outside the locked block so that a replaced stack is released after the unlock.
    // Destroying a history under the lock would deadlock if a destructor looked up a stack, since
    // the mutex is not recursive.
    std::shared_ptr<CommandStack> replaced;
    {
        Stacks& all = stacks();
        std::lock_guard lock(all.mutex);
        replaced = std::exchange(all.byProject[id], stack);
    }
    return stack;
}

void CommandRegistry::removeCommandStack(const std::shared_ptr<Project>& project)
{
    if (!project) {
        return;
    }
    std::shared_ptr<CommandStack> removed;
    {
        Stacks& all = stacks();
        std::lock_guard lock(all.mutex);
        const auto entry = all.byProject.find(project->getId());
        if (entry == all.byProject.end()) {
            return;
        }
        // Moved out first, so that erasing the entry destroys only an empty pointer while the lock
        // is held.
        removed = std::move(entry->second);
        all.byProject.erase(entry);
    }
    // The stack and its history go here, outside the lock.
}

std::shared_ptr<CommandStack>
CommandRegistry::findCommandStack(const std::shared_ptr<Project>& project)
{
    if (!project) {
        wxLogMessage("Null project passed to findCommandStack");
        return nullptr;
    }
    {
        Stacks& all = stacks();
        std::lock_guard lock(all.mutex);
        const auto entry = all.byProject.find(project->getId());
        if (entry != all.byProject.end()) {
            // The caller gets a shared reference of its own, so the stack survives a
            // `removeCommandStack` that comes while the caller still uses it.
            return entry->second;
        }
    }
    // Logged after the locked block has ended. Queries such as `canUndo` come through here too, so
    // each one on a project without a stack writes a message.
    wxLogMessage("No CommandStack found for project ID %d", project->getId());
    return nullptr;
}

// The default project, while one is set, hides the active one from undo, redo and the other calls
// that ask here.
std::shared_ptr<Project> CommandRegistry::getUsedProject()
{
    const std::shared_ptr<Project>& fallback = defaultProject();
    return fallback ? fallback : Project::getActiveProject();
}

void CommandRegistry::setDefaultStackFor(std::shared_ptr<Project> project)
{
    if (project == Project::getActiveProject() || project == defaultProject()) {
        return;
    }
    defaultProject() = project;
    // Raised after the switch, so an observer that calls `canUndo()` in response is already
    // answered for the new project.
    raiseStackChanged(findCommandStack(project));
}

void CommandRegistry::unsetDefaultStack()
{
    // Reset before the event for the same reason: `getUsedProject` now yields the active project,
    // whose stack the event carries.
    defaultProject().reset();
    raiseStackChanged(findCommandStack(Project::getActiveProject()));
}

namespace {

CommandRegistry::UndoGate& undoGate()
{
    static CommandRegistry::UndoGate gate;
    return gate;
}

// An unset gate permits everything. A set gate is asked anew at each undo or redo, so its answer
// may change between two calls.
bool undoMayRun()
{
    return !undoGate() || undoGate()();
}

}  // namespace

// Hands back the previous gate, so that a caller who sets one for a while can restore it
// afterwards.
CommandRegistry::UndoGate CommandRegistry::setUndoGate(UndoGate gate)
{
    return std::exchange(undoGate(), std::move(gate));
}

// The gate is asked before the stack is looked up; when it refuses, the call ends silently and
// `progress` is never called.
void CommandRegistry::undo(const std::function<void(std::size_t)>& progress)
{
    if (!undoMayRun()) {
        return;
    }
    if (auto stack = findCommandStack(getUsedProject())) {
        stack->undo(progress);
    }
}

void CommandRegistry::redo(const std::function<void(std::size_t)>& progress)
{
    if (!undoMayRun()) {
        return;
    }
    if (auto stack = findCommandStack(getUsedProject())) {
        stack->redo(progress);
    }
}

std::size_t CommandRegistry::undoStepSize()
{
    // 0 stands for a missing stack here, so a caller need not check for one before asking for the
    // size.
    const auto stack = findCommandStack(getUsedProject());
    return stack ? stack->undoStepSize() : 0;
}

std::size_t CommandRegistry::redoStepSize()
{
    const auto stack = findCommandStack(getUsedProject());
    return stack ? stack->redoStepSize() : 0;
}

bool CommandRegistry::isUndoStepLong()
{
    const auto stack = findCommandStack(getUsedProject());
    return stack && stack->isUndoStepLong();
}

bool CommandRegistry::isRedoStepLong()
{
    const auto stack = findCommandStack(getUsedProject());
    return stack && stack->isRedoStepLong();
}

// Tells what the stack could undo without asking the gate, so a true answer does not promise that
// `undo` will run.
bool CommandRegistry::canUndo()
{
    return canUndo(getUsedProject());
}

bool CommandRegistry::canRedo()
{
    return canRedo(getUsedProject());
}

void CommandRegistry::setDirty(bool dirty)
{
    setDirty(getUsedProject(), dirty);
}

void CommandRegistry::cleanUp()
{
    // Goes to the active project even while a default project is set, unlike `setDirty` above.
    cleanUp(Project::getActiveProject());
}

// With an explicit project neither the gate nor a progress callback takes part; the call goes
// straight to that project's stack.
void CommandRegistry::undo(const std::shared_ptr<Project>& project)
{
    if (auto stack = findCommandStack(project)) {
        stack->undo();
    }
}

void CommandRegistry::redo(const std::shared_ptr<Project>& project)
{
    if (auto stack = findCommandStack(project)) {
        stack->redo();
    }
}

bool CommandRegistry::canUndo(const std::shared_ptr<Project>& project)
{
    const auto stack = findCommandStack(project);
    return stack && stack->canUndo();
}

bool CommandRegistry::canRedo(const std::shared_ptr<Project>& project)
{
    const auto stack = findCommandStack(project);
    return stack && stack->canRedo();
}

void CommandRegistry::setDirty(const std::shared_ptr<Project>& project, bool dirty)
{
    if (auto stack = findCommandStack(project)) {
        stack->setDirty(dirty);
    }
}

void CommandRegistry::cleanUp(const std::shared_ptr<Project>& project)
{
    if (auto stack = findCommandStack(project)) {
        stack->cleanUp();
    }
}

// Without a stack the inverse is released when the call returns, and the change can then not be
// taken back.
void CommandRegistry::appendUndo(const std::shared_ptr<Project>& project,
                                 std::shared_ptr<Command> inverse)
{
    if (auto stack = findCommandStack(project)) {
        stack->appendUndo(std::move(inverse));
    }
}

void CommandRegistry::appendRedo(const std::shared_ptr<Project>& project,
                                 const std::shared_ptr<Command>& command)
{
    if (auto stack = findCommandStack(project)) {
        stack->appendRedo(command);
    }
}

int CommandRegistry::requestId(const std::shared_ptr<Project>& project)
{
    const auto stack = findCommandStack(project);
    // Ids of a stack start at 0 for a top-level command, so -1 cannot be mistaken for one.
    return stack ? stack->requestId() : -1;
}

void CommandRegistry::freeId(const std::shared_ptr<Project>& project)
{
    if (auto stack = findCommandStack(project)) {
        stack->freeId();
    }
}

int CommandRegistry::getContext(const std::shared_ptr<Project>& project)
{
    const auto stack = findCommandStack(project);
    // -1 also means that no context is in force, so a project without a stack reads like one
    // outside any context.
    return stack ? stack->getContext() : -1;
}

void CommandRegistry::setContext(const std::shared_ptr<Project>& project, int context)
{
    if (auto stack = findCommandStack(project)) {
        stack->setContext(context);
    }
}

bool CommandRegistry::undoHasContext(const std::shared_ptr<Project>& project, int context)
{
    const auto stack = findCommandStack(project);
    return stack && stack->undoHasContext(context);
}

bool CommandRegistry::redoHasContext(const std::shared_ptr<Project>& project, int context)
{
    const auto stack = findCommandStack(project);
    return stack && stack->redoHasContext(context);
}

int CommandRegistry::getGroupId()
{
    // Counts up before returning, so the ids are 1, 2, 3 and so on and never equal
    // `Command::SOLITARY` (-1). One counter serves all projects, so two groups of different
    // projects do not share an id either.
    return ++groupCount;
}

void CommandRegistry::enregisterObserver(CommandObserver& observer, bool activeOnly)
{
    // The flag is only a short form: it is turned into a subscription and takes the same path as
    // the overload below.
    commandObservers().enregister(observer, Subscription::forActive(activeOnly));
}

void CommandRegistry::enregisterObserver(CommandObserver& observer,
                                         const Subscription& subscription)
{
    commandObservers().enregister(observer, subscription);
}

void CommandRegistry::deregisterObserver(CommandObserver& observer)
{
    commandObservers().deregister(observer);
}

void CommandRegistry::enregisterObserver(CommandStackObserver& observer, bool activeOnly)
{
    stackObservers().enregister(observer, Subscription::forActive(activeOnly));
}

void CommandRegistry::enregisterObserver(CommandStackObserver& observer,
                                         const Subscription& subscription)
{
    stackObservers().enregister(observer, subscription);
}

void CommandRegistry::deregisterObserver(CommandStackObserver& observer)
{
    stackObservers().deregister(observer);
}

void CommandRegistry::notifyAndTakeOwnership(std::unique_ptr<CommandEvent> event)
{
    if (!event) {
        return;
    }
    const Command* command = event->getCommand();
    // Holds a shared reference during delivery, so the project stays alive even if an observer
    // gives the command another one. An event without a command is delivered with a null project.
    const std::shared_ptr<Project> project = command ? command->getProject() : nullptr;
    commandObservers().notify(project.get(),
                              [&event](CommandObserver& o) { o.onCommandEvent(event.get()); });
}

void CommandRegistry::notifyAndTakeOwnership(std::unique_ptr<CommandStackEvent> event)
{
    if (!event) {
        return;
    }
    const std::shared_ptr<Project> project = event->getProject();
    // Delivery is synchronous and the event is passed as a raw pointer; it is destroyed when this
    // call returns, after the last observer has been called.
    stackObservers().notify(
        project.get(), [&event](CommandStackObserver& o) { o.onCommandStackEvent(event.get()); });
}
