#pragma once

#include <wx/timer.h>

#include <functional>

/// The repetition of a held seek key: `begin` sends one step at once and repeats it every
/// interval until `end`. One timer serves both directions, so beginning one direction ends the
/// other; a second `begin` of the running direction changes nothing. Platform-neutral: the
/// media-key layer calls `begin` and `end` (where the platform reports them). Main thread only.
class HeldSeek {
public:
    /// Media command codes of one step.
    static constexpr unsigned FORWARD_CODE = 3;
    static constexpr unsigned BACKWARD_CODE = 4;

    /// `send` performs one step (given its code); `intervalSeconds` is read at each `begin`.
    HeldSeek(std::function<void(unsigned)> send, std::function<double()> intervalSeconds);
    ~HeldSeek();
    HeldSeek(const HeldSeek&) = delete;
    HeldSeek& operator=(const HeldSeek&) = delete;

    void begin(bool forward);
    /// Ends the repetition of that direction; the other direction is left alone.
    void end(bool forward);
    bool isRunning(bool forward) const;
    /// The repeat interval of the running timer in milliseconds; 0 when none runs.
    int getIntervalMillis() const;
    /// One repetition, as the timer makes it.
    void tick();

private:
    enum class Direction { NONE, FORWARD, BACKWARD };
    void onTimer(wxTimerEvent& event);

    std::function<void(unsigned)> m_send;
    std::function<double()> m_interval;
    wxTimer m_timer;
    Direction m_direction = Direction::NONE;
};
