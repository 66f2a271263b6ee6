/*
 * Sets GTK's double-click interval for the object's lifetime and puts back the value read at its
 * start, so nested objects must end in reverse order.
 */
#include "DoubleClickTime.h"

#include <gtk/gtk.h>

namespace jobstest {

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

}  // namespace jobstest
