/*
 * Finds the X11 id of the window, which must be realized already, and reports a request that
 * cannot be sent as a non-fatal test failure.
 */
#include "app/userpaths/WindowManagerClose.h"

#include "support/CloseRequest.h"

#include <gdk/gdkx.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/window.h>

void userpaths::closeByWindowManager(wxWindow* window)
{
    const auto xid = static_cast<unsigned long>(
        gdk_x11_window_get_xid(gtk_widget_get_window(window->GetHandle())));
    EXPECT_TRUE(testsupport::requestClose(xid)) << "no display for the close request";
}
