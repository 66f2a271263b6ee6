#include "gui/utils/TimerHold.h"

#include <wx/app.h>
#include <wx/event.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <algorithm>
#include <vector>

namespace {

/// Takes the timer events while a hold is in force and notes their timers, each once.
class HeldTimers : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override
    {
        if (m_holds == 0 || event.GetEventType() != wxEVT_TIMER) {
            return Event_Skip;
        }
        auto& timer = const_cast<wxTimer&>(static_cast<wxTimerEvent&>(event).GetTimer());
        const bool noted = std::any_of(m_held.begin(), m_held.end(),
                                       [&timer](const auto& held) { return held.get() == &timer; });
        if (!noted) {
            m_held.emplace_back(&timer);
        }
        return Event_Processed;
    }

    // A hold begins and ends between the steps of work, inside the handler that runs the
    // work, never inside an event's walk of the filters.
    void hold()
    {
        if (m_holds++ == 0) {
            wxEvtHandler::AddFilter(this);
        }
    }

    void release()
    {
        if (--m_holds > 0) {
            return;
        }
        wxEvtHandler::RemoveFilter(this);
        if (m_held.empty() || wxTheApp == nullptr) {
            return;
        }
        std::vector<wxWeakRef<wxTimer>> held;
        held.swap(m_held);
        // From the queue, which the toolkit's yield leaves alone: after the work's step, and
        // after the rest of the work that runs without handling the queue.
        wxTheApp->CallAfter([held] {
            for (const wxWeakRef<wxTimer>& timer : held) {
                if (timer && !timer->IsRunning()) {
                    timer->Notify();
                }
            }
        });
    }

    bool holding() const { return m_holds > 0; }

private:
    int m_holds = 0;
    std::vector<wxWeakRef<wxTimer>> m_held;
};

HeldTimers& heldTimers()
{
    static HeldTimers filter;
    return filter;
}

}  // namespace

TimerHold::TimerHold()
{
    heldTimers().hold();
}

TimerHold::~TimerHold()
{
    heldTimers().release();
}

bool TimerHold::isHolding()
{
    return heldTimers().holding();
}
