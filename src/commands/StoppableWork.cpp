#include "commands/StoppableWork.h"

#include "commands/CommandRegistry.h"
#include "commands/CommandStack.h"
#include "data/Project.h"
#include "data/ProjectMutator.h"
#include "utils/LongWork.h"

bool runStoppableWork(const std::shared_ptr<Project>& project, const wxString& text,
                      const std::function<void(LongWork&)>& work)
{
    const std::shared_ptr<CommandStack> stack =
        project ? CommandRegistry::findCommandStack(project) : nullptr;
    if (stack && stack->getDepth() >= 0) {
        // Inside a command the enclosing step is what a stop takes back.
        LongWork running(text, LongWork::OnQuit::STOP);
        work(running);
        return true;
    }
    if (!stack) {
        // Without a history there is nothing to take back.
        LongWork running(text, LongWork::OnQuit::STOP);
        try {
            work(running);
        } catch (const WorkStopped&) {
            return false;
        }
        return !running.isStopped();
    }
    const bool wasDirty = project->isDirty();
    const CommandStack::Mark before = stack->mark();
    LongWork running(text, LongWork::OnQuit::STOP);
    try {
        work(running);
        if (running.isStopped()) {
            // The quit came at the last step: the work stops there all the same.
            throw WorkStopped();
        }
        return true;
    } catch (...) {
        stack->takeBackTo(before);
        keepDirtyState(project, wasDirty);
        try {
            throw;
        } catch (const WorkStopped&) {
            return false;
        }
    }
}

void runWholeStep(const std::function<void()>& step)
{
    {
        const LongWork::WholeStep whole;
        step();
    }
    LongWork::paceCurrent();
}

void keepDirtyState(const std::shared_ptr<Project>& project, bool wasDirty)
{
    if (project->isDirty() != wasDirty) {
        ProjectMutator::getInstance().setDirty(project, wasDirty);
    }
}
