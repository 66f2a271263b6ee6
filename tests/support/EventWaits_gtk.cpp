#include "support/EventWaits.h"

#include <gdk/gdkx.h>
#include <glib.h>
#include <wx/app.h>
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

namespace {

/// Handles what is ready now without sleeping; whether anything was.
bool handleWhatIsReady()
{
    bool handled = false;
    // Bounded: a source that is always ready must not hold the test here.
    for (int round = 0; round < 1000 && g_main_context_pending(nullptr); ++round) {
        g_main_context_iteration(nullptr, FALSE);
        handled = true;
    }
    if (wxTheApp != nullptr) {
        if (wxTheApp->HasPendingEvents()) {
            wxTheApp->ProcessPendingEvents();
            handled = true;
        }
        handled = wxTheApp->ProcessIdle() || handled;
    }
    return handled;
}

void bringInTheServersEvents()
{
    GdkDisplay* display = gdk_display_get_default();
    if (display != nullptr && GDK_IS_X11_DISPLAY(display)) {
        XSync(gdk_x11_display_get_xdisplay(display), False);
    }
}

}  // namespace

void waitForInputHandled(long longestMilliseconds)
{
    const wxEventLoopBase* active = wxEventLoopBase::GetActive();
    if (active != nullptr && active->IsYielding()) {
        return;  // a handler's own yield: nothing more is handled from here
    }
    const wxStopWatch clock;
    // Two quiet rounds in a row: a handler of the first round may have sent a request whose
    // answer (a focus change, an exposure) only the next round trip brings in.
    for (int quietRounds = 0; quietRounds < 2 && clock.Time() < longestMilliseconds;) {
        bringInTheServersEvents();
        quietRounds = handleWhatIsReady() ? 0 : quietRounds + 1;
    }
}

}  // namespace testsupport
