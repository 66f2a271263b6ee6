// The text-run painter where the graphics context's own text drawing serves.
#include "gui/editor/TextRunPainter.h"

#ifndef __WXGTK__

#include "gui/utils/GuiUtils.h"

void TextRunPainter::draw(wxDC& dc, const wxString& text, const wxPoint& at)
{
    GuiUtils::drawText(dc, text, at);
}

int TextRunPainter::keptRuns()
{
    return 0;
}

#endif
