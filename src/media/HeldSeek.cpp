/*
 * Repeats a seek step on a wxTimer while a direction is held. `m_direction` decides everything:
 * the timer runs only while it is not NONE, and both the immediate step and the timed ones go
 * through `tick`, which picks the code from it.
 */
#include "media/HeldSeek.h"

#include <algorithm>
#include <cmath>

HeldSeek::HeldSeek(std::function<void(unsigned)> send, std::function<double()> intervalSeconds)
    : m_send(std::move(send)), m_interval(std::move(intervalSeconds))
{
    m_timer.Bind(wxEVT_TIMER, &HeldSeek::onTimer, this);
}

HeldSeek::~HeldSeek()
{
    m_timer.Stop();
    m_timer.Unbind(wxEVT_TIMER, &HeldSeek::onTimer, this);
}

void HeldSeek::begin(bool forward)
{
    const Direction wanted = forward ? Direction::FORWARD : Direction::BACKWARD;
    if (m_direction == wanted) {
        return;
    }
    m_timer.Stop();
    m_direction = wanted;
    tick();
    // Read only after the first step. The lower bound keeps a zero or negative interval from
    // reaching wxTimer, which takes -1 as "reuse the previous interval"; 0.25 s gives 250 ms.
    const int ms = std::max(1, static_cast<int>(std::lround(m_interval() * 1000.0)));
    m_timer.Start(ms);
}

void HeldSeek::end(bool forward)
{
    if (m_direction == (forward ? Direction::FORWARD : Direction::BACKWARD)) {
        m_timer.Stop();
        m_direction = Direction::NONE;
    }
}

bool HeldSeek::isRunning(bool forward) const
{
    return m_direction == (forward ? Direction::FORWARD : Direction::BACKWARD);
}

int HeldSeek::getIntervalMillis() const
{
    return m_direction == Direction::NONE ? 0 : m_timer.GetInterval();
}

void HeldSeek::tick()
{
    if (m_direction != Direction::NONE) {
        m_send(m_direction == Direction::FORWARD ? FORWARD_CODE : BACKWARD_CODE);
    }
}

void HeldSeek::onTimer(wxTimerEvent&)
{
    tick();
}
