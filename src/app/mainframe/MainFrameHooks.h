#pragma once

#include "app/AppHooks.h"

#include <memory>

class ProjectLoadHooks;

/// The project readers' busy lock and progress through the main window: `addLock` puts a locker
/// without excepted window on the main window's lock stack (nothing while there is no main
/// window), `removeLock` takes the newest of these off again; progress goes to the status line.
std::unique_ptr<ProjectLoadHooks> createMainFrameProjectLoadHooks();

/// The counts of the active project for the support mail (zeros without an active project).
ProjectCounts countActiveProject();

/// Puts the main window's implementations into the hooks of the libraries below it: the
/// project readers' lock and progress, and the application's resource log and project counts.
/// Called once by the start-up registration.
void registerMainFrameHooks();
