#pragma once

#include <functional>

/// Routes SIGTERM and SIGINT (the session ending, Ctrl+C) through the main loop while it lives:
/// the signal handler only wakes the loop, which calls `onSignal` on the main thread whether it
/// was idle or not. A signal that comes while a call's questions are open reaches `onSignal`
/// again inside them (to be ignored there) rather than waiting for them. Main thread only.
class QuitSignalWatch {
public:
    explicit QuitSignalWatch(std::function<void()> onSignal);
    /// Removes the watch; the signals end the process again.
    ~QuitSignalWatch();
    QuitSignalWatch(const QuitSignalWatch&) = delete;
    QuitSignalWatch& operator=(const QuitSignalWatch&) = delete;

private:
    std::function<void()> m_onSignal;
    /// The main-loop sources of the signals (0: none).
    unsigned m_sources[2] = {0, 0};
};
