#include "support/PointerTarget.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace testsupport {

bool isUnderPointer(wxWindow* window)
{
    GdkDisplay* display = gdk_display_get_default();
    if (window == nullptr || display == nullptr || !window->IsShownOnScreen()) {
        return false;
    }
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    // The toolkit's own answer: where it would deliver a press, by its placement of the windows.
    GdkWindow* under = gdk_device_get_window_at_position(pointer, nullptr, nullptr);
    if (under == nullptr) {
        return false;
    }
    gpointer owner = nullptr;
    gdk_window_get_user_data(under, &owner);
    auto* widget = static_cast<GtkWidget*>(owner);
    auto* handle = static_cast<GtkWidget*>(window->GetHandle());
    return widget != nullptr && handle != nullptr &&
           (widget == handle || gtk_widget_is_ancestor(widget, handle));
}

}  // namespace testsupport
