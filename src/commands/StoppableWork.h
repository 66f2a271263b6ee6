#pragma once

#include <wx/string.h>

#include <functional>
#include <memory>

class LongWork;
class Project;

/// Runs `work`, which changes `project` through top-level commands only, as long work of `text`
/// (shown in the status line with the progress `work` reports on the `LongWork` it is given)
/// that a quit stops. The window paints between its commands (`Command::execute` paces the
/// running work), and a quit stops it at its next command. A stop or a failure takes back every
/// change recorded since the start (nothing of it stops that), so that the project, its undo
/// history (Undo offers the edit before) and its unsaved-changes flag are as before.
///
/// Returns true when `work` ran whole, false when a quit stopped it. Any other exception of
/// `work` is passed on after the take-back. Main thread, between two top-level commands; inside
/// a command `WorkStopped` passes on, as the enclosing command is what a stop takes back.
bool runStoppableWork(const std::shared_ptr<Project>& project, const wxString& text,
                      const std::function<void(LongWork&)>& work);

/// Runs `step`, a part of a `runStoppableWork` (or of any code) that changes the project through
/// commands, so that no quit stops it half-way: a command that changes the project before its
/// nested commands run has no inverse yet when a stop in one of them unwinds it. The window
/// still paints between the commands of `step`; a quit that comes meanwhile stops the running
/// work right after it (nothing happens outside long work).
void runWholeStep(const std::function<void()>& step);

/// Gives `project` the changed flag `wasDirty` it had before an operation that was taken back:
/// its history tells it, unless the project was changed outside its history meanwhile.
void keepDirtyState(const std::shared_ptr<Project>& project, bool wasDirty);

/// The user's Undo and Redo: `CommandRegistry::undo()` and `redo()`. A step that may keep the
/// window waiting (`CommandStack::isUndoStepLong`: one made in long work, as a bulk change, a
/// merge or an import is, or one of many changes, whatever made it) runs as long work of
/// "UNDO_RUNNING" or "REDO_RUNNING": the window paints between its commands with the progress in
/// the status line, other input is refused, and a quit lets the step finish first (the inverses an
/// undo runs record nothing that could take half a step back), with "UNDO_QUIT_WAITS" or
/// "REDO_QUIT_WAITS" in the status line, then ends the program. Main thread, outside a command.
void runUserUndo();
void runUserRedo();
