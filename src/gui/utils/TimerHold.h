#pragma once

/// Keeps the toolkit's timers from running their handlers while it lives: the paint between two
/// steps of main-thread work (an opening's filling, the steps after it), inside which the
/// toolkit runs every timer that came due, must not run a handler into registries that the work
/// has half filled, nor a save, a search or a layout of them. A timer that came due meanwhile
/// gets its tick once the main thread handles its queue again, unless it was started anew (or,
/// repeating, ticks again by itself) by then. Holds nest. Main thread only.
class TimerHold {
public:
    TimerHold();
    ~TimerHold();
    TimerHold(const TimerHold&) = delete;
    TimerHold& operator=(const TimerHold&) = delete;

    /// Whether a hold is in force.
    static bool isHolding();
};
