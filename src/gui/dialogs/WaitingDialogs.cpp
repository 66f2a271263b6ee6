#include "gui/dialogs/WaitingDialogs.h"

#include "gui/dialogs/Q7DialogBase.h"
#include "gui/dialogs/ToolkitInnerDialogs.h"
#include "utils/QuitState.h"

#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/modalhook.h>

#include <algorithm>

namespace {

std::vector<WaitingDialogs::Wait>& waits()
{
    static std::vector<WaitingDialogs::Wait> all;
    return all;
}

std::vector<WaitingDialogs::Wait>::iterator findWait(const wxWindow* window)
{
    std::vector<WaitingDialogs::Wait>& all = waits();
    return std::find_if(all.begin(), all.end(), [window](const WaitingDialogs::Wait& wait) {
        return wait.window == window;
    });
}

/// Ends `loop`, which runs (a wait's loop is known only while it runs). The toolkit's loops end
/// in order: one asked to end under a newer loop returns once that one has.
void scheduleExit(wxEventLoopBase* loop)
{
    loop->ScheduleExit(0);
}

/// Learns the loop of the innermost wait at the first event handled inside it. It stays
/// registered while any dialog waits: a filter must not leave the toolkit's list of filters in
/// the middle of an event, which the list's walk would not survive.
class LoopLearner : public wxEventFilter {
public:
    int FilterEvent(wxEvent& /*event*/) override
    {
        std::vector<WaitingDialogs::Wait>& all = waits();
        wxEventLoopBase* const active = wxEventLoopBase::GetActive();
        if (all.empty() || active == nullptr) {
            return Event_Skip;
        }
        WaitingDialogs::Wait& innermost = all.back();
        if (innermost.loop == nullptr && active != innermost.outer) {
            innermost.loop = active;
            if (innermost.exitPending) {
                innermost.exitPending = false;
                scheduleExit(active);
            }
        }
        return Event_Skip;
    }
    void enable(bool enable)
    {
        if (enable != m_enabled) {
            m_enabled = enable;
            if (enable) {
                wxEvtHandler::AddFilter(this);
            } else {
                wxEvtHandler::RemoveFilter(this);
            }
        }
    }

private:
    bool m_enabled = false;
};

LoopLearner& learner()
{
    static LoopLearner filter;
    return filter;
}

/// Notes the waits of the toolkit's modal dialogs. A file chooser calls it twice, from its own
/// `ShowModal` and from the dialog's it runs.
class ToolkitDialogHook : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override
    {
        if (Q7DialogBase::fromWindow(dialog) == nullptr) {
            if (!QuitState::mayAsk()) {
                // The program quits: the toolkit's dialog is not shown and ends as cancelled.
                wxLogMessage("A dialog of the toolkit was not shown: the program quits");
                return wxID_CANCEL;
            }
            WaitingDialogs::begin(dialog, nullptr);
        }
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        if (Q7DialogBase::fromWindow(dialog) == nullptr) {
            WaitingDialogs::end(dialog);
        }
    }
};

}  // namespace

void WaitingDialogs::begin(wxWindow* window, Q7DialogBase* dialog, wxEventLoopBase* loop)
{
    if (window == nullptr || findWait(window) != waits().end()) {
        return;
    }
    waits().push_back(Wait{window, dialog, wxEventLoopBase::GetActive(), loop, false});
    learner().enable(true);
}

void WaitingDialogs::end(const wxWindow* window)
{
    const auto found = findWait(window);
    if (found == waits().end()) {
        return;
    }
    waits().erase(found);
    if (waits().empty()) {
        learner().enable(false);
    }
}

const WaitingDialogs::Wait* WaitingDialogs::find(const wxWindow* window)
{
    const auto found = findWait(window);
    return found != waits().end() ? &*found : nullptr;
}

const std::vector<WaitingDialogs::Wait>& WaitingDialogs::all()
{
    return waits();
}

bool WaitingDialogs::isInnermost(const wxWindow* window)
{
    const auto found = findWait(window);
    if (found == waits().end()) {
        return false;
    }
    return found->loop != nullptr ? found->loop == wxEventLoopBase::GetActive()
                                  : found + 1 == waits().end();
}

void WaitingDialogs::exitLoop(const wxWindow* window)
{
    const auto found = findWait(window);
    if (found == waits().end()) {
        return;
    }
    if (found->loop == nullptr) {
        found->exitPending = true;
        return;
    }
    scheduleExit(found->loop);
}

void WaitingDialogs::recordToolkitDialogs()
{
    static ToolkitDialogHook hook;
    static bool registered = false;
    if (!registered) {
        registered = true;
        hook.Register();
        ToolkitInnerDialogs::forwardQuitKey();
    }
}
