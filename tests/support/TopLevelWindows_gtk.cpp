/*
 * Lists GDK's top-level windows of the default screen as one line of text, one bracketed entry
 * each, and gives an empty string without a screen.
 */
#include "support/TopLevelWindows.h"

#include <gdk/gdk.h>

#include <sstream>

namespace testsupport {

std::string describeTopLevelWindows()
{
    std::ostringstream out;
    GdkScreen* screen = gdk_screen_get_default();
    if (screen == nullptr) {
        return {};
    }
    GList* windows = gdk_screen_get_toplevel_windows(screen);
    for (GList* item = windows; item != nullptr; item = item->next) {
        auto* window = static_cast<GdkWindow*>(item->data);
        int x = 0;
        int y = 0;
        gdk_window_get_origin(window, &x, &y);
        out << " [type " << gdk_window_get_window_type(window)
            << (gdk_window_is_visible(window) ? " shown" : " hidden") << " at " << x << ',' << y
            << ' ' << gdk_window_get_width(window) << 'x' << gdk_window_get_height(window) << ']';
    }
    // The caller owns the list but not the windows in it, so only the list is freed.
    g_list_free(windows);
    return out.str();
}

}  // namespace testsupport
