#pragma once

#include "gui/ppi/PPISupport.h"
#include "gui/scaling/BaseSize.h"
#include "gui/styles/FontName.h"

#include <wx/colour.h>
#include <wx/string.h>
#include <wx/window.h>

#include <vector>

class wxDC;
class wxPaintEvent;

/// A narrow label whose text is painted turned by 90 degrees, reading from bottom to top and
/// centred across the width; a text longer than the window is high stands in two lines side by
/// side, broken between words, and only a text that no break makes fit is cut off at the top. Its
/// best size is one scaled item height wide and as high as the text is long in its font, both for
/// the element style in force. Main thread only.
class Q7VerticalLabel : public wxWindow, public PPISupport {
public:
    /// A label showing `text` in every element style; the window label is set to it.
    Q7VerticalLabel(wxWindow* parent, const wxString& text);
    /// A label with a text per element style (the window label follows the current one).
    Q7VerticalLabel(wxWindow* parent, const BaseSize<wxString>& text);

    /// The same text for every element style; also the window label.
    void setLabel(const wxString& text);
    /// A text per element style.
    void setLabel(const BaseSize<wxString>& text);
    /// The named font of the text (bold 17 pt by default). A font whose size differs between
    /// element styles makes the label follow element-style changes.
    void setFont(const FontName& font);
    FontName getFontName() const { return m_font; }
    /// The text of the element style in force.
    const wxString& getText() const { return *m_label; }
    /// The lines `text` stands in, in the font of `dc`, where each line may be `room` long: the
    /// text whole when it fits, else two lines broken between words, the longer as short as
    /// can be; one line still when no break makes both fit.
    static std::vector<wxString> linesFor(wxDC& dc, const wxString& text, int room);

    /// Sets the window label to the text of the element style in force.
    void updateSizes() override;

protected:
    wxSize DoGetBestSize() const override;

private:
    void onPaint(wxPaintEvent& event);
    /// The text changed: the best size and the picture are stale.
    void textChanged();

    FontName m_font = FONT_31;
    wxColour m_textColour;
    wxString* m_label = nullptr;
    const int* m_width = nullptr;
};
