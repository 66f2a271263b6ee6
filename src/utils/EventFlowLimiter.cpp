/*
 * Refused events leave the time of the last pass unchanged, so a steady stream still gets an event
 * through after each wait.
 */
#include "utils/EventFlowLimiter.h"

#include <chrono>
#include <utility>

EventFlowLimiter::EventFlowLimiter() : m_clock(&EventFlowLimiter::systemMillis)
{
}

EventFlowLimiter::EventFlowLimiter(Clock clock) : m_clock(std::move(clock))
{
}

bool EventFlowLimiter::isInEventFlow(const wxEvent&)
{
    const long now = m_clock();
    // After a pass at 1000 with a wait of 100, 1100 is refused and 1101 passes.
    if (now - m_lastPass > m_millisToWait) {
        m_lastPass = now;
        return true;
    }
    return false;
}

long EventFlowLimiter::systemMillis()
{
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return static_cast<long>(micros.count() / 1000);
}
