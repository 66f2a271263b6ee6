#include "commands/StoppableWork.h"

#include "commands/CommandRegistry.h"
#include "commands/CommandStack.h"
#include "data/Project.h"
#include "data/ProjectMutator.h"
#include "settings/PreferenceManager.h"
#include "utils/LongWork.h"

#include <algorithm>
#include <climits>

namespace {

/// Runs `step` (an undo or a redo of `size` changes, which it reports as it goes on) as the long
/// work of `textKey` when it is `isLong`; once a quit has come, the status line says `quitKey`,
/// that the program ends after the step.
void runHistoryStep(bool isLong, std::size_t size, const char* textKey, const char* quitKey,
                    const std::function<void(const CommandStack::StepProgress&)>& step)
{
    if (!isLong) {
        step({});
        return;
    }
    LongWork running(languageString(textKey), LongWork::OnQuit::FINISH);
    const int total = static_cast<int>(std::min<std::size_t>(size, INT_MAX));
    bool quitSaid = false;
    step([&](std::size_t done) {
        if (running.isQuitAsked() && !quitSaid) {
            quitSaid = true;
            running.setText(languageString(quitKey));
        }
        running.showProgress(static_cast<int>(std::min<std::size_t>(done, INT_MAX)), total);
    });
}

}  // namespace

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

void runUserUndo()
{
    runHistoryStep(
        CommandRegistry::isUndoStepLong(), CommandRegistry::undoStepSize(), "UNDO_RUNNING",
        "UNDO_QUIT_WAITS",
        [](const CommandStack::StepProgress& progress) { CommandRegistry::undo(progress); });
}

void runUserRedo()
{
    runHistoryStep(
        CommandRegistry::isRedoStepLong(), CommandRegistry::redoStepSize(), "REDO_RUNNING",
        "REDO_QUIT_WAITS",
        [](const CommandStack::StepProgress& progress) { CommandRegistry::redo(progress); });
}
