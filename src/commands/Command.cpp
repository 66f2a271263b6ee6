/*
 * Runs a change and obtains its inverse for undo. `execute` and `fire` both go through `perform`
 * and hold a depth id of the stack around it, so commands started inside `doStuff` count as
 * nested. `execute` records history, while `fire` switches the stack to NO_STACK for the run and
 * marks the project dirty. Without a stack both fall back to `runWithoutStack`. Commands executed
 * one after another become one undo step through a shared group id.
 */
#include "commands/Command.h"

#include "commands/CommandEvent.h"
#include "commands/CommandRegistry.h"
#include "commands/CommandStack.h"
#include "data/Project.h"
#include "data/ProjectMutator.h"
#include "utils/LongWork.h"

#include <atomic>
#include <iostream>
#include <stdexcept>

namespace {

// Incremented before use, so the first command gets 1 and 0 is never handed out.
std::atomic<std::uint64_t> lastSerial{0};

void raise(Command* command, CommandEventType type, int context)
{
    CommandRegistry::notifyAndTakeOwnership(std::make_unique<CommandEvent>(command, type, context));
}

void markDirty(const std::shared_ptr<Project>& project)
{
    ProjectMutator::getInstance().setDirty(project, true);
}

}  // namespace

Command::Command() : m_project(Project::getActiveProject()), m_serial(++lastSerial)
{
}

Command::~Command() = default;

void Command::setProject(std::shared_ptr<Project> project)
{
    m_project = std::move(project);
}

std::shared_ptr<Command> Command::undoStuff()
{
    return doStuff();
}

std::shared_ptr<Command> Command::redoStuff()
{
    return doStuff();
}

std::shared_ptr<Command> Command::perform()
{
    auto inverse = doStuff();
    if (!inverse) {
        throw std::logic_error("A command returned no inverse");
    }
    return inverse;
}

void Command::runWithoutStack()
{
    perform();
    m_executed = true;
}

void Command::execute()
{
    const std::shared_ptr<Command> self = weak_from_this().lock();
    if (!self) {
        throw std::logic_error("A command must be owned by a shared pointer to be executed");
    }
    // Between two commands of a long work on the main thread (a merge), the window answers; a
    // quit stops the work here, before this command changes anything, and the commands around
    // take back what they did.
    LongWork::paceCurrent();
    const std::shared_ptr<CommandStack> stack = CommandRegistry::findCommandStack(m_project);
    if (!stack) {
        runWithoutStack();
        return;
    }
    // Read before `requestId` raises the depth; afterwards a negative depth could no longer tell a
    // top-level run from a nested one.
    const bool enteredAsNew = stack->getDepth() < 0 && stack->getMode() == ExecMode::NORMAL;
    stack->appendRedo(self);
    const std::size_t undoMark = stack->getUndoCommands().size();
    const int depth = stack->requestId();
    try {
        if (depth == 0) {
            raise(this, CommandEventType::BEFORE_EXECUTE, stack->getContext());
        }
        stack->appendUndo(perform());
    } catch (...) {
        stack->abandon(self, depth, undoMark, enteredAsNew);
        throw;
    }
    if (depth == 0 && stack->getMode() != ExecMode::UNDOING) {
        m_stepSize = stack->changesSince(undoMark);
        // A redo measures the step again, but the long-work flag is set in NORMAL mode alone, so a
        // redo outside such a work keeps the answer of the first run.
        if (stack->getMode() == ExecMode::NORMAL) {
            const LongWork* work = LongWork::current();
            m_madeInLongWork = work != nullptr && work->getAnswer() == LongWork::Answer::PAINT;
        }
    }
    stack->freeId();
    if (depth == 0) {
        raise(this, CommandEventType::AFTER_EXECUTE, stack->getContext());
    }
    m_executed = true;
}

void Command::fire()
{
    const std::shared_ptr<CommandStack> stack = CommandRegistry::findCommandStack(m_project);
    if (!stack) {
        try {
            runWithoutStack();
        } catch (...) {
            markDirty(m_project);
            throw;
        }
        markDirty(m_project);
        return;
    }
    const ExecMode previous = stack->getMode();
    stack->setMode(ExecMode::NO_STACK);
    const int depth = stack->requestId();
    const auto restore = [&] {
        stack->setMode(previous);
        // A fire nested in another finds NO_STACK already set and leaves the cleanup to the outer
        // one, which is still running.
        if (previous != ExecMode::NO_STACK) {
            stack->cleanupNoStack();
        }
    };
    try {
        stack->appendUndo(perform());
    } catch (...) {
        // Puts back the depth from before `requestId`: an outermost fire got 0, so the stack
        // returns to -1, idle.
        stack->m_depth = depth - 1;
        restore();
        markDirty(m_project);
        throw;
    }
    stack->freeId();
    m_executed = true;
    restore();
    markDirty(m_project);
}

void Command::fireAndForget()
{
    fire();
}

void Command::bundleWith(Command* other)
{
    if (other == nullptr) {
        return;
    }
    // Groups 3 and 7 end as 3 for both, -1 and 7 as 7 for both, and two solitary commands share a
    // fresh id. Only these two objects change, so further members of group 7 keep 7.
    const int own = m_groupId;
    const int others = other->m_groupId;
    if (own != SOLITARY && others != SOLITARY && own != others) {
        std::cerr << "Both commands are already members of different groups." << std::endl;
    }
    if (own != SOLITARY) {
        other->m_groupId = own;
    } else if (others == SOLITARY) {
        const int group = CommandRegistry::getGroupId();
        m_groupId = group;
        other->m_groupId = group;
    } else {
        m_groupId = others;
    }
}

void Command::paceFinishingWork()
{
    // A work that a quit stops would throw here and leave the loop's result half made.
    const LongWork* work = LongWork::current();
    if (work != nullptr && work->getOnQuit() == LongWork::OnQuit::FINISH) {
        LongWork::paceCurrent();
    }
}

void Command::executeAndBundleWith(const std::shared_ptr<Command>& other)
{
    if (other) {
        other->execute();
        bundleWith(other.get());
    }
}

void Command::executeInChain(std::shared_ptr<Command>& last,
                             const std::shared_ptr<Command>& command)
{
    if (!command) {
        return;
    }
    if (last) {
        last->executeAndBundleWith(command);
    } else {
        command->execute();
    }
    // Reached only when the run succeeded, so a command that throws leaves the end of the chain
    // where it was.
    last = command;
}
