#pragma once

#include <functional>

/// Runs one command of the main window (a menu entry, a tool-bar button, a hotkey) so that no
/// exception escapes into the toolkit's handler, where it would end the program. Jobs of the
/// operation queue that start at once throw into their caller; this is where they end: the
/// exception is logged with `name`, the status line shows "COMMAND_FAILED_STATUS", and whatever
/// the command held (a lease of the queue, a busy lock) has ended in the unwinding. Returns
/// whether the command completed. Main thread only.
bool runMainCommand(const char* name, const std::function<void()>& command);
