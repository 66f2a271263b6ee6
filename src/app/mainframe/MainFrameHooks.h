#pragma once

#include "app/AppHooks.h"
#include "utils/LongWork.h"

#include <memory>

class ProjectLoadHooks;

/// The project readers' busy lock and progress through the main window: `addLock` puts a locker
/// without excepted window on the main window's lock stack (nothing while there is no main
/// window), `removeLock` takes the newest of these off again; progress goes to the status line.
std::unique_ptr<ProjectLoadHooks> createMainFrameProjectLoadHooks();

/// Lets the window paint, lay out and answer the window manager, without user input, timers or
/// the work queued for the main thread: those wait until the read or the work has ended, so that
/// nothing sees the project half read or half changed. Also before the main loop runs (a project
/// named at start-up). While a project opens or a long work runs, the main window first takes
/// the user's keys and clicks out of the queue (`MainFrame::takeInputWhileOpening`,
/// `MainFrame::takeInputDuringLongWork`). True when the user asked to quit meanwhile.
bool paintPendingWindows();

/// Long work through the main window: a work that lets the window paint only gets
/// `paintPendingWindows` between its steps, one that answers everything a turn of the
/// application's pending events; its text and progress go to the status line, and the end of the
/// outermost work lets the window act on what happened meanwhile (`MainFrame::endLongWork`).
std::unique_ptr<LongWork::Hooks> createMainFrameLongWorkHooks();

/// The counts of the active project for the support mail (zeros without an active project).
ProjectCounts countActiveProject();

/// Puts the main window's implementations into the hooks of the libraries below it: the
/// project readers' lock and progress, long work, and the application's resource log and project
/// counts. Called once by the start-up registration.
void registerMainFrameHooks();
