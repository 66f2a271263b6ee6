/*
 * Finds menu titles and entries through the GTK widgets behind them, giving an empty rectangle for
 * a missing or unmapped widget.
 */
#include "MenuOnScreen.h"

#include <gtk/gtk.h>
#include <wx/menu.h>

namespace userpaths {

namespace {

wxRect widgetOnScreen(GtkWidget* widget)
{
    if (widget == nullptr || !gtk_widget_get_mapped(widget)) {
        return {};
    }
    GdkWindow* window = gtk_widget_get_window(widget);
    if (window == nullptr || !gdk_window_is_visible(window)) {
        return {};
    }
    int x = 0;
    int y = 0;
    gdk_window_get_origin(window, &x, &y);
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    // A widget without its own window is allocated relative to the window it draws in: origin 100,
    // 50 plus allocation 8, 4 gives 108, 54.
    return wxRect(x + allocation.x, y + allocation.y, allocation.width, allocation.height);
}

}  // namespace

wxRect menuTitleOnScreen(const wxMenu* menu)
{
    return widgetOnScreen(menu->m_owner);
}

wxRect menuEntryOnScreen(const wxMenuItem* item)
{
    return widgetOnScreen(item->GetMenuItem());
}

bool isEntryChoosable(const wxMenuItem* item)
{
    GtkWidget* widget = item->GetMenuItem();
    // An insensitive parent widget makes the entry unchoosable too.
    return widget != nullptr && gtk_widget_is_sensitive(widget);
}

}  // namespace userpaths
