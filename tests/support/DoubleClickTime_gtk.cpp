#include "support/DoubleClickTime.h"

#include "support/EventWaits.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/stopwatch.h>

namespace testsupport {

LongDoubleClickTime::LongDoubleClickTime(int milliseconds)
{
    GtkSettings* settings = gtk_settings_get_default();
    g_object_get(settings, "gtk-double-click-time", &m_previous, nullptr);
    g_object_set(settings, "gtk-double-click-time", milliseconds, nullptr);
}

LongDoubleClickTime::~LongDoubleClickTime()
{
    g_object_set(gtk_settings_get_default(), "gtk-double-click-time", m_previous, nullptr);
}

void GestureClickTime::letItPass()
{
    // The interval counts in the display's time, which runs on while the loop waits here.
    for (wxStopWatch watch; watch.Time() < GESTURE_MS + 100;) {
        wxTheApp->Yield(true);
        waitForEvents(GESTURE_MS + 100 - watch.Time());
    }
}

}  // namespace testsupport
