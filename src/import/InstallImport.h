#pragma once

/// Connects the readers' waits to the model and the commands below them: from now on the
/// paced stretches of their work (`WorkPacing`) answer the window and run aside as the project
/// readers do, through whatever `ProjectLoadHooks` are registered at the time.
///
/// Called once at start-up by the application and by the main of every test program that links
/// this library; calling it again changes nothing. Main thread only.
void installImport();
