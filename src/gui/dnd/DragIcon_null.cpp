/*
 * Leaves the drop source as it is on toolkits other than GTK.
 */
#include "gui/dnd/DragIcon.h"

#if !defined(__WXGTK__)

void hideToolkitDragIcon(wxDropSource&)
{
}

#endif
