#pragma once

#include <functional>

/// Calls that must run from the program's own main loop, where no step of other work is under
/// way: no nested loop runs (a waiting dialog, a wait for the network) and no yield (the paint
/// between two steps of work, inside which the toolkit also runs the main loop's other sources:
/// a quit signal's, the timers). Closing the main window is one: from inside a wait or a paint
/// between two steps of an opening it would clear the registries that the wait or the opening
/// still uses. Main thread only.
namespace MainLoopCall {

/// Whether the program's main loop handles its own events now, outside any yield. Also before
/// the main loop runs (start-up) and in a program that has none (a test's own event handling),
/// as long as no loop is active.
bool isMainLoopInCharge();

/// Whether the active loop is inside a yield: the paint between two steps of work.
bool isYielding();

/// Runs `call` at once when the main loop is in charge, else at the main loop's first idle
/// time when it is (the calls waiting run in their order). A call that must not outlive its
/// object checks a weak reference.
void run(std::function<void()> call);

}  // namespace MainLoopCall
