/*
 * Answers from the toolkit's own state whether a window is ready for pointer input. One check asks
 * GDK which of its windows lies under the pointer and looks for the wanted widget among that
 * window's owner and its ancestors; the other compares GTK's allocations with the sizes wx has
 * set. Both say false for a null window or one not shown on screen.
 */
#include "support/PointerTarget.h"

#include <gtk/gtk.h>
#include <wx/window.h>

#include <algorithm>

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
    // GTK stores the widget that owns a GdkWindow as its user data, which leads back from window
    // to widget.
    gpointer owner = nullptr;
    gdk_window_get_user_data(under, &owner);
    auto* widget = static_cast<GtkWidget*>(owner);
    auto* handle = static_cast<GtkWidget*>(window->GetHandle());
    return widget != nullptr && handle != nullptr &&
           (widget == handle || gtk_widget_is_ancestor(widget, handle));
}

bool isPlacedAsLaidOut(wxWindow* window)
{
    if (window == nullptr || !window->IsShownOnScreen()) {
        return false;
    }
    for (wxWindow* laidOut = window; laidOut != nullptr && !laidOut->IsTopLevel();
         laidOut = laidOut->GetParent()) {
        auto* widget = static_cast<GtkWidget*>(laidOut->GetHandle());
        if (widget == nullptr) {
            return false;
        }
        GtkAllocation allocation;
        gtk_widget_get_allocation(widget, &allocation);
        // The toolkit allocates at least one pixel each way.
        const wxSize size = laidOut->GetSize();
        // A size of 0 by 20 thus matches an allocation of 1 by 20.
        if (allocation.width != std::max(1, size.x) || allocation.height != std::max(1, size.y)) {
            return false;
        }
    }
    return true;
}

}  // namespace testsupport
