#pragma once

#include <functional>

class wxEvent;

/// Thins out a stream of events: lets one through, then none until more than the wait has
/// passed. The event itself is not looked at. Main thread only.
class EventFlowLimiter {
public:
    /// Milliseconds since the epoch.
    using Clock = std::function<long()>;

    /// On the system clock.
    EventFlowLimiter();
    /// On `clock` (tests inject their own).
    explicit EventFlowLimiter(Clock clock);

    /// True when more than the wait has passed since the last event let through (always at the
    /// first call); the current time then becomes the last pass.
    bool isInEventFlow(const wxEvent& event);
    /// 100 ms by default.
    void setMillisToWait(long millis) { m_millisToWait = millis; }
    long getMillisToWait() const { return m_millisToWait; }

    /// The system clock in milliseconds since the epoch (microseconds divided by 1000).
    static long systemMillis();

private:
    Clock m_clock;
    long m_lastPass = 0;
    long m_millisToWait = 100;
};
