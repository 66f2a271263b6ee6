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

/// Returns once every event that the input simulated so far has caused is handled: the X
/// server's events for this program (a round trip on its connection brings them all in, since
/// the simulator waits for the server to take each simulated input), the calls and events that
/// their handlers queued, and the idle handling after them. This is what a test awaits after an
/// input whose effect is that nothing happens, or before it looks at state that the handlers set
/// synchronously. Handlers that keep asking for more rounds (a repeating timer, an idle handler
/// that never rests) end the wait after `longestMilliseconds`; work that runs later on a timer or
/// on another thread needs a wait for its own condition. So does what the toolkit does only in a
/// frame of its window's clock: a paint, and a lone pointer motion, which it holds back until
/// then (`controlstest::movePointerAndWait`, `repaintAndWait` of the editor tests).
void waitForInputHandled(long longestMilliseconds = 500);

}  // namespace testsupport
