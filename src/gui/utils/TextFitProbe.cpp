/*
 * Holds the one installed probe and works out the rectangle of a drawn text for it.
 */
#include "gui/utils/TextFitProbe.h"

#include <wx/dc.h>

TextFitProbe* TextFitProbe::s_probe = nullptr;

TextFitProbe* TextFitProbe::install(TextFitProbe* probe)
{
    TextFitProbe* previous = s_probe;
    s_probe = probe;
    return previous;
}

void TextFitProbe::tellDrawn(wxDC& dc, const wxString& text, wxCoord x, wxCoord y)
{
    if (text.empty()) {
        return;
    }
    const wxSize extent = text.find('\n') != wxString::npos ? dc.GetMultiLineTextExtent(text)
                                                            : dc.GetTextExtent(text);
    // `s_probe` is not tested here: `drawn` calls this only while a probe is installed.
    s_probe->textDrawn(dc, text, wxRect(wxPoint(x, y), extent));
}
