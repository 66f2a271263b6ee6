// Scroll bars where the toolkit keeps them beside the content by itself.
#include "gui/draw/ScrollBarsShown.h"

#ifndef __WXGTK__

void ScrollBarsShown::keepBesideContent(wxWindow*)
{
}

#endif
