#include "support/EventWaits.h"

#include <gdk/gdkx.h>
#include <glib.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <algorithm>
#include <vector>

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

/// A frame of every shown top-level window's clock, requested and waited for.
class FrameRound {
public:
    FrameRound()
    {
        GList* toplevels = gtk_window_list_toplevels();
        for (GList* item = toplevels; item != nullptr; item = item->next) {
            GtkWidget* widget = GTK_WIDGET(item->data);
            GdkWindow* window = gtk_widget_get_window(widget);
            if (!gtk_widget_get_mapped(widget) || window == nullptr) {
                continue;
            }
            GdkFrameClock* clock = gdk_window_get_frame_clock(window);
            if (clock == nullptr || hasClock(clock)) {
                continue;
            }
            g_object_ref(clock);
            const gulong handler =
                g_signal_connect(clock, "after-paint", G_CALLBACK(&FrameRound::noteFrame), this);
            m_clocks.push_back({clock, handler});
            gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_AFTER_PAINT);
        }
        g_list_free(toplevels);
    }
    ~FrameRound()
    {
        for (const Clock& clock : m_clocks) {
            g_signal_handler_disconnect(clock.clock, clock.handler);
            g_object_unref(clock.clock);
        }
    }
    FrameRound(const FrameRound&) = delete;
    FrameRound& operator=(const FrameRound&) = delete;

    bool allPainted() const { return m_painted >= m_clocks.size(); }

private:
    struct Clock {
        GdkFrameClock* clock;
        gulong handler;
    };

    bool hasClock(GdkFrameClock* clock) const
    {
        return std::any_of(m_clocks.begin(), m_clocks.end(),
                           [clock](const Clock& known) { return known.clock == clock; });
    }

    static void noteFrame(GdkFrameClock*, gpointer self)
    {
        ++static_cast<FrameRound*>(self)->m_painted;
    }

    std::vector<Clock> m_clocks;
    std::size_t m_painted = 0;
};

void handleUntilQuiet(const wxStopWatch& clock, long longestMilliseconds)
{
    // Two quiet rounds in a row: a handler of the first round may have sent a request whose
    // answer (a focus change, an exposure) only the next round trip brings in.
    for (int quietRounds = 0; quietRounds < 2 && clock.Time() < longestMilliseconds;) {
        bringInTheServersEvents();
        quietRounds = handleWhatIsReady() ? 0 : quietRounds + 1;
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
    handleUntilQuiet(clock, longestMilliseconds);
    // The toolkit holds a lone pointer motion back until the next frame of its window's clock
    // and paints only in a frame: one frame of every shown window hands both over.
    {
        const FrameRound frame;
        while (!frame.allPainted() && clock.Time() < longestMilliseconds) {
            waitForEvents(longestMilliseconds - clock.Time());
        }
    }
    handleUntilQuiet(clock, longestMilliseconds);
}

}  // namespace testsupport
