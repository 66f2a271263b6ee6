// The text-run painter where the graphics context's own text drawing serves.
#include "gui/editor/TextRunPainter.h"

#ifndef __WXGTK__

#include "gui/utils/GuiUtils.h"

#include <cmath>

void TextRunPainter::draw(wxDC& dc, const wxString& text, const wxPoint& at, double down)
{
    GuiUtils::drawText(dc, text, wxPoint(at.x, at.y + static_cast<int>(std::lround(down))));
}

int TextRunPainter::keptRuns()
{
    return 0;
}

#endif
