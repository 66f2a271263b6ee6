#include "gui/utils/MainLoopCall.h"

#include <wx/app.h>
#include <wx/evtloop.h>

#include <deque>
#include <utility>

namespace {

/// The calls that wait for the main loop, and the idle handler that runs them.
class WaitingCalls {
public:
    void add(std::function<void()> call)
    {
        m_calls.push_back(std::move(call));
        if (!m_bound && wxTheApp != nullptr) {
            m_bound = true;
            wxTheApp->Bind(wxEVT_IDLE, &WaitingCalls::onIdle, this);
        }
        wxWakeUpIdle();
    }

private:
    void onIdle(wxIdleEvent& event)
    {
        event.Skip();
        if (!MainLoopCall::isMainLoopInCharge()) {
            return;
        }
        // A call may queue another, or open a loop of its own in which this handler runs
        // again: each call is taken off the list before it runs.
        while (!m_calls.empty() && MainLoopCall::isMainLoopInCharge()) {
            std::function<void()> call = std::move(m_calls.front());
            m_calls.pop_front();
            call();
        }
        if (m_calls.empty() && m_bound && wxTheApp != nullptr) {
            m_bound = false;
            wxTheApp->Unbind(wxEVT_IDLE, &WaitingCalls::onIdle, this);
        }
    }

    std::deque<std::function<void()>> m_calls;
    bool m_bound = false;
};

WaitingCalls& waitingCalls()
{
    static WaitingCalls calls;
    return calls;
}

}  // namespace

bool MainLoopCall::isYielding()
{
    const wxEventLoopBase* active = wxEventLoopBase::GetActive();
    return active != nullptr && active->IsYielding();
}

bool MainLoopCall::isMainLoopInCharge()
{
    const wxEventLoopBase* active = wxEventLoopBase::GetActive();
    const wxEventLoopBase* main = wxTheApp != nullptr ? wxTheApp->GetMainLoop() : nullptr;
    return active == main && !isYielding();
}

void MainLoopCall::run(std::function<void()> call)
{
    if (isMainLoopInCharge()) {
        call();
        return;
    }
    waitingCalls().add(std::move(call));
}
