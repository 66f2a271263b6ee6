// Font options where the toolkit draws text without Cairo's.
#include "gui/editorwindow/OffscreenText.h"

#ifndef __WXGTK__

void OffscreenText::matchFontOptions(wxDC& /*window*/, wxDC& /*offscreen*/)
{
}

#endif
