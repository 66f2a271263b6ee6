/*
 * Checks the static registry that ties a command stack to each project, passes calls on to it and
 * delivers command events to observers. Calls without a project go to the default stack if one is
 * set and to the active project's stack otherwise, with cleanUp as the exception. Observers are
 * registered by reference with a filter on the project, and may register or leave while an event
 * is being delivered. The fixture supplies the active project, its stack and an event log that
 * observe() connects.
 */
#include "commands/CommandRegistry.h"

#include "TestCommands.h"
#include "data/ProjectMutator.h"
#include "data/Subscription.h"

namespace {

using CommandRegistryTest = CommandFixture;

/// Leaves the registry while an event is delivered to it.
class LeavingObserver : public CommandObserver {
public:
    int calls = 0;
    void onCommandEvent(CommandEvent*) override
    {
        ++calls;
        // Leaving from inside the callback changes the list of observers during delivery, which
        // the registry has to withstand.
        CommandRegistry::deregisterObserver(*this);
    }
};

}  // namespace

TEST_F(CommandRegistryTest, ProjectRegistryMakesAndDropsTheStack)
{
    auto other = ProjectRegistry::create();
    auto otherStack = CommandRegistry::findCommandStack(other);
    ASSERT_NE(otherStack, nullptr);
    EXPECT_EQ(otherStack->getProject(), other);
    EXPECT_NE(otherStack, stack);

    std::weak_ptr<CommandStack> gone = otherStack;
    // The test's own reference has to go first, or the stack would outlive the project and the
    // weak pointer would not expire.
    otherStack.reset();
    ProjectRegistry::remove(other);
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(CommandRegistry::findCommandStack(other), nullptr);
    EXPECT_EQ(CommandRegistry::findCommandStack(nullptr), nullptr);
    // For a project whose stack is gone the forwarding calls answer -1 or false instead of
    // failing.
    EXPECT_EQ(CommandRegistry::requestId(other), -1);
    EXPECT_EQ(CommandRegistry::getContext(other), -1);
    EXPECT_FALSE(CommandRegistry::canUndo(other));
    EXPECT_FALSE(CommandRegistry::undoHasContext(other, 1));
}

TEST_F(CommandRegistryTest, DefaultStackTakesTheUserInterfacesUndo)
{
    auto prompt = ProjectRegistry::create();
    std::make_shared<SetCommand>(model, prompt, 0, 1)->execute();
    observe();

    // From here the calls without a project reach the stack of `prompt`, although `project` is
    // still the active one.
    CommandRegistry::setDefaultStackFor(prompt);
    EXPECT_EQ(log.stackEvents, (std::vector<std::string>{"STACK_CHANGED"}));
    EXPECT_EQ(CommandRegistry::getUsedProject(), prompt);
    EXPECT_TRUE(CommandRegistry::canUndo());
    CommandRegistry::undo();
    EXPECT_EQ(model.cells[0], 0);
    EXPECT_TRUE(CommandRegistry::canRedo(prompt));

    // Again for the same default, or for the active project: nothing happens.
    log.clear();
    CommandRegistry::setDefaultStackFor(prompt);
    // Naming the active project does not switch back to it: `prompt` stays in use until
    // unsetDefaultStack.
    CommandRegistry::setDefaultStackFor(project);
    EXPECT_TRUE(log.stackEvents.empty());
    EXPECT_EQ(CommandRegistry::getUsedProject(), prompt);

    // cleanUp keeps to the active project.
    set(1, 1)->execute();
    CommandRegistry::cleanUp();
    EXPECT_FALSE(stack->canUndo());
    // canRedo without a project asks the default stack, whose undone step has survived the
    // clean-up of the active project's stack.
    EXPECT_TRUE(CommandRegistry::canRedo());

    log.clear();
    CommandRegistry::unsetDefaultStack();
    EXPECT_EQ(log.stackEvents, (std::vector<std::string>{"STACK_CHANGED"}));
    EXPECT_EQ(CommandRegistry::getUsedProject(), project);
    // The active project is in use again, and its history was emptied above.
    EXPECT_FALSE(CommandRegistry::canRedo());
    ProjectRegistry::remove(prompt);
}

TEST_F(CommandRegistryTest, SubscriptionsFilterByProject)
{
    auto snapshot = ProjectRegistry::create();
    snapshot->setProjectType(ProjectType::SNAPSHOT);
    EventLog activeOnly;
    EventLog everything;
    EventLog noSnapshots;
    Subscription withoutSnapshots;
    withoutSnapshots.byType = true;
    // The mask has one bit for each project type. Inverting the single bit of SNAPSHOT lets the
    // other types through.
    withoutSnapshots.typeMask = ~(std::uint64_t{1} << static_cast<int>(ProjectType::SNAPSHOT));
    CommandRegistry::enregisterObserver(static_cast<CommandObserver&>(activeOnly), true);
    CommandRegistry::enregisterObserver(static_cast<CommandObserver&>(everything), false);
    CommandRegistry::enregisterObserver(static_cast<CommandObserver&>(noSnapshots),
                                        withoutSnapshots);

    std::make_shared<SetCommand>(model, snapshot, 0, 1)->execute();
    set(1, 1)->execute();

    // An executed command raises two events, BEFORE and AFTER. Two commands therefore make four
    // for the unfiltered log and two for each log that does not hear the snapshot.
    EXPECT_EQ(activeOnly.commandEvents.size(), 2u);
    EXPECT_EQ(everything.commandEvents.size(), 4u);
    EXPECT_EQ(noSnapshots.commandEvents.size(), 2u);

    // An event without project reaches nobody.
    CommandRegistry::notifyAndTakeOwnership(
        std::make_unique<CommandEvent>(nullptr, CommandEventType::UNDONE, -1));
    EXPECT_EQ(everything.commandEvents.size(), 4u);

    // The logs are locals registered by reference, so they leave the registry before they go out
    // of scope.
    for (EventLog* o : {&activeOnly, &everything, &noSnapshots}) {
        CommandRegistry::deregisterObserver(static_cast<CommandObserver&>(*o));
    }
    ProjectRegistry::remove(snapshot);
}

TEST_F(CommandRegistryTest, ObserversMayComeAndGoDuringDelivery)
{
    LeavingObserver leaving;
    EventLog joining;
    CommandRegistry::enregisterObserver(leaving, false);
    observe();
    log.onEvent = [&] {
        CommandRegistry::enregisterObserver(static_cast<CommandObserver&>(joining), false);
    };

    set(0, 1)->execute();
    // One call although the command raised two events: the observer was gone before the second.
    EXPECT_EQ(leaving.calls, 1);
    EXPECT_EQ(log.commandEvents.size(), 2u);
    // Entered during BEFORE_EXECUTE: it hears the events raised after that one.
    EXPECT_EQ(joining.commandEvents, (std::vector<std::string>{"AFTER"}));

    // Registering twice keeps one entry.
    CommandRegistry::enregisterObserver(static_cast<CommandObserver&>(log), true);
    log.clear();
    set(1, 1)->execute();
    // Two entries for the same log would have made this four.
    EXPECT_EQ(log.commandEvents.size(), 2u);
    CommandRegistry::deregisterObserver(static_cast<CommandObserver&>(joining));
    CommandRegistry::deregisterObserver(leaving);  // not registered any more: ignored
}

TEST_F(CommandRegistryTest, GroupIdsCountUp)
{
    const int first = CommandRegistry::getGroupId();
    // Other tests may have drawn ids before, so the test relies on the lower bound and the step of
    // one, not on a fixed number.
    EXPECT_GE(first, 1);
    EXPECT_EQ(CommandRegistry::getGroupId(), first + 1);
}

TEST_F(CommandRegistryTest, ForwardersActOnTheProjectsStack)
{
    CommandRegistry::setContext(project, 5);
    EXPECT_EQ(stack->getContext(), 5);
    EXPECT_EQ(CommandRegistry::getContext(project), 5);
    set(0, 1)->execute();
    // Marks the state after the command as the clean one. Undo moves away from it and makes the
    // project dirty; redo returns to it and makes it clean again.
    CommandRegistry::setDirty(project, false);
    EXPECT_FALSE(project->isDirty());
    CommandRegistry::undo(project);
    EXPECT_TRUE(project->isDirty());
    CommandRegistry::redo(project);
    EXPECT_FALSE(project->isDirty());
    CommandRegistry::cleanUp(project);
    EXPECT_FALSE(CommandRegistry::canUndo(project));
}
