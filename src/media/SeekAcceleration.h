#pragma once

#include <chrono>

/// The growing steps of a seek key held down: every call counts unless it follows the last
/// counted one within 27 ms; a pause of more than 300 ms starts a new burst. The step is one
/// second for the first 20 counted calls of a burst and grows by 50 ms per call after that.
struct SeekState {
    using Clock = std::chrono::steady_clock;
    int count = 1;
    Clock::time_point lastCall{};

    /// The step in milliseconds for a call at `now` (0 for a call that does not count, which
    /// leaves the state as it was).
    long nextStep(Clock::time_point now)
    {
        const double elapsed =
            std::chrono::duration_cast<std::chrono::nanoseconds>(now - lastCall).count() /
            1000000.0;
        if (elapsed < 27.0) {
            return 0;
        }
        count = elapsed > 300.0 ? 1 : count + 1;
        lastCall = now;
        const double factor = count / 20.0 > 1.0 ? count / 20.0 : 1.0;
        return static_cast<long>(factor * 1000.0);
    }
};
