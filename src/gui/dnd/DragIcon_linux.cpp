#include "gui/dnd/DragIcon.h"

#if defined(__WXGTK__)

#include <wx/dnd.h>
#include <wx/icon.h>
#include <wx/image.h>

void hideToolkitDragIcon(wxDropSource& source)
{
    // GTK shows the icon of the drag result in a window beside the pointer, a page symbol when
    // none is given: one transparent pixel shows nothing.
    static const wxIcon transparent = [] {
        wxImage image(1, 1);
        image.InitAlpha();
        image.SetAlpha(0, 0, 0);
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(image));
        return icon;
    }();
    for (const wxDragResult result : {wxDragCopy, wxDragMove, wxDragNone}) {
        source.SetIcon(result, transparent);
    }
}

#endif
