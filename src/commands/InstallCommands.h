#pragma once

/// Connects the command library to the data model below it: from now on the passage registry
/// adjusts passages to text edits through undoable passage commands, equally named codes are
/// merged and items leave their groups through commands, and every project the project registry
/// creates gets its command stack (removed with the project).
///
/// Called once at start-up by the application and by the main of every test program that links
/// this library, before the first project is created; calling it again changes nothing. Main
/// thread only.
void installCommands();
