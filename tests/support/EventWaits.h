#pragma once

namespace testsupport {

/// Sleeps until the toolkit's event loop has something to handle (an event of the window
/// system, a timer, a call posted from another thread) or `milliseconds` passed, and handles
/// that one batch. Loops that wait for the display call it between their rounds instead of
/// sleeping a few milliseconds and asking again: under the sanitizers each needless round of
/// event and idle handling over a main window costs more than the wait itself. A round comes
/// at most every few milliseconds, as with the sleep it replaces, even where a source is
/// always ready.
void waitForEvents(long milliseconds);

}  // namespace testsupport
