/*
 * Stores steps as functions and runs them in order against one head command, whose group their
 * commands join. `execute` wraps `run` with a rollback to a mark of the stack, and `fire` wraps
 * `execute` with the NO_STACK mode. A step creates its commands when it runs, not when it is
 * added, so it sees the project as the earlier steps left it.
 */
#include "commands/CommandChain.h"

#include "commands/Command.h"
#include "commands/CommandRegistry.h"
#include "commands/CommandStack.h"
#include "commands/ContextCommand.h"
#include "commands/EmptyCommand.h"
#include "data/ProjectMutator.h"

CommandChain::CommandChain(std::shared_ptr<Project> project, int context)
    : m_project(std::move(project)), m_context(context)
{
}

// Locks a shared reference if the head has one, so the head outlives the chain's run; the raw
// pointer serves the steps either way.
CommandChain::CommandChain(Command* head)
    : m_project(head != nullptr ? head->getProject() : nullptr), m_context(-1), m_head(head),
      m_headRef(head != nullptr ? head->weak_from_this().lock() : nullptr)
{
}

void CommandChain::add(std::function<std::shared_ptr<Command>()> make)
{
    m_steps.push_back([make = std::move(make)](Command* head) {
        std::shared_ptr<Command> command = make();
        if (command && head != nullptr) {
            command->execute();
            head->bundleWith(command.get());
        }
    });
}

void CommandChain::addToBundle(std::function<void(Command*)> step)
{
    m_steps.push_back(std::move(step));
}

void CommandChain::addDeferred(std::function<void(CommandChain&)> plan)
{
    m_steps.push_back([plan = std::move(plan)](Command* head) {
        // The nested chain takes over this head, so it makes neither a head nor a context of its
        // own. At top level it takes its own mark: on a failure it first takes back its own steps,
        // then the outer chain takes back the rest.
        CommandChain nested(head);
        plan(nested);
        nested.execute();
    });
}

std::shared_ptr<Command> CommandChain::execute()
{
    // A chain that runs its steps as top-level commands of the history is one undo step: when a
    // step fails or a quit stops it, the steps that ran are taken back, so that nothing of it
    // stays in the project or its history.
    const std::shared_ptr<CommandStack> stack = CommandRegistry::findCommandStack(m_project);
    // Inside a running command the depth is 0 or more, and under `fire` the mode is NO_STACK; in
    // both cases no mark is taken and nothing is rolled back here.
    const bool atTopLevel = stack && stack->getDepth() < 0 && stack->getMode() == ExecMode::NORMAL;
    const CommandStack::Mark before = atTopLevel ? stack->mark() : CommandStack::Mark{};
    try {
        return run();
    } catch (...) {
        if (atTopLevel) {
            stack->takeBackTo(before);
        }
        throw;
    }
}

std::shared_ptr<Command> CommandChain::run()
{
    std::shared_ptr<Command> headRef = m_headRef;
    Command* head = m_head;
    const bool ownHead = head == nullptr;
    if (ownHead) {
        headRef = std::make_shared<EmptyCommand>(m_project);
        head = headRef.get();
        // The head has to be in the history before the steps, which are bundled with it after
        // their own run.
        head->execute();
        if (m_context != -1) {
            head->executeAndBundleWith(ContextCommand::createStartCommand(m_context, m_project));
        }
    }
    // A step may add steps to this chain; they wait for the next run.
    const auto steps = m_steps;
    for (const auto& step : steps) {
        step(head);
    }
    if (ownHead && m_context != -1) {
        head->executeAndBundleWith(ContextCommand::createEndCommand(m_context, m_project));
    }
    return headRef;
}

void CommandChain::fire()
{
    const std::shared_ptr<CommandStack> stack = CommandRegistry::findCommandStack(m_project);
    if (stack) {
        const ExecMode previous = stack->getMode();
        stack->setMode(ExecMode::NO_STACK);
        const auto restore = [&] {
            stack->setMode(previous);
            if (previous != ExecMode::NO_STACK) {
                stack->cleanupNoStack();
            }
        };
        try {
            execute();
        } catch (...) {
            restore();
            // Steps that ran before the failure are not taken back in this mode, so the project
            // counts as changed.
            ProjectMutator::getInstance().setDirty(m_project, true);
            throw;
        }
        restore();
    } else {
        execute();
    }
    ProjectMutator::getInstance().setDirty(m_project, true);
}
