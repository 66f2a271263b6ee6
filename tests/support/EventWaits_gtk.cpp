#include "support/EventWaits.h"

#include <glib.h>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

namespace testsupport {

namespace {

/// The shortest round: what the loops' sleep of old gave, so that a source that is always
/// ready (a handler asking for idle time again and again) cannot make a loop spin.
constexpr long SHORTEST_ROUND_MS = 5;

gboolean noteTimeUp(gpointer timeUp)
{
    *static_cast<bool*>(timeUp) = true;
    return G_SOURCE_REMOVE;
}

}  // namespace

void waitForEvents(long milliseconds)
{
    if (milliseconds <= 0) {
        return;
    }
    const wxStopWatch clock;
    const wxEventLoopBase* active = wxEventLoopBase::GetActive();
    if (active != nullptr && active->IsYielding()) {
        // Inside a handler that a yield called, whose own loop handles nothing more: only the
        // sleep, as before.
        wxMilliSleep(static_cast<unsigned long>(std::min(SHORTEST_ROUND_MS, milliseconds)));
        return;
    }
    // The time-out wakes the loop when nothing else does; a dialog's own loop that a handler
    // opens meanwhile may pass it, which does no harm.
    bool timeUp = false;
    const guint timeout = g_timeout_add(static_cast<guint>(milliseconds), noteTimeUp, &timeUp);
    g_main_context_iteration(nullptr, TRUE);
    if (!timeUp) {
        g_source_remove(timeout);
    }
    const long left = std::min(SHORTEST_ROUND_MS, milliseconds) - clock.Time();
    if (left > 0) {
        wxMilliSleep(static_cast<unsigned long>(left));
    }
}

}  // namespace testsupport
