/*
 * Paints a text turned by 90 degrees and measures it for layout. The text and the width are held
 * as pointers to scaled values, so reading them gives the value for the element style in force.
 * Setting a text or font goes through `textChanged`, which drops the cached best size and asks for
 * a repaint; `onPaint` then lets `linesFor` split the text to suit the current window height.
 */
#include "gui/draw/Q7VerticalLabel.h"

#include "gui/fonts/Fonts.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/utils/GuiUtils.h"
#include "gui/utils/TextFitProbe.h"

#include <wx/dcclient.h>
#include <wx/graphics.h>

#include <algorithm>
#include <memory>

Q7VerticalLabel::Q7VerticalLabel(wxWindow* parent, const wxString& text)
    : Q7VerticalLabel(parent, BaseSize<wxString>(text))
{
}

Q7VerticalLabel::Q7VerticalLabel(wxWindow* parent, const BaseSize<wxString>& text)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "panel"),
      PPISupport(this, new Styles()), m_textColour(LABEL_CLR)
{
    // With this style wxWidgets does not erase the background first; `onPaint` draws it together
    // with the text.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (parent != nullptr) {
        SetBackgroundColour(parent->GetBackgroundColour());
    }
    m_label = addScalableSize(text);
    m_width = addScalableSize(ITEM_HEIGHT_BASE);
    updatePPI();
    Bind(wxEVT_PAINT, &Q7VerticalLabel::onPaint, this);
}

void Q7VerticalLabel::setLabel(const wxString& text)
{
    setLabel(BaseSize<wxString>(text));
}

void Q7VerticalLabel::setLabel(const BaseSize<wxString>& text)
{
    updateScalableSize(m_label, text);
    textChanged();
}

void Q7VerticalLabel::setFont(const FontName& font)
{
    m_font = font;
    if (Fonts::getInstance()->getFontBase(font).getBaseSize().isStyled()) {
        enableElementStyleAutoUpdate(false);
    }
    textChanged();
}

void Q7VerticalLabel::updateSizes()
{
    SetLabel(*m_label);
}

void Q7VerticalLabel::textChanged()
{
    SetLabel(*m_label);
    // wxWidgets caches the best size; without this call a sizer would go on using the length of
    // the old text.
    InvalidateBestSize();
    Refresh();
}

wxSize Q7VerticalLabel::DoGetBestSize() const
{
    int length = 0;
    wxDC* dc = getSilentDc();
    const wxFont* font = Fonts::getFont(m_font);
    if (dc != nullptr && font != nullptr) {
        dc->SetFont(*font);
        // The turned text needs its horizontal extent as height. It is measured as one line;
        // without a device context or font the height is 0.
        length = dc->GetTextExtent(*m_label).x;
    }
    return {*m_width, length};
}

void Q7VerticalLabel::onPaint(wxPaintEvent& /*event*/)
{
    wxPaintDC dc(this);
    const wxRect client(GetClientAreaOrigin(), GetClientSize());
    if (GetContentScaleFactor() > 1.0) {
        // The graphics context ends with this block, before the text is drawn through the same
        // device context.
        const std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        if (gc) {
            GuiUtils::drawBorderedRectangle(*gc, client, GetBackgroundColour(), 0, wxNullColour, 1);
        }
    } else {
        GuiUtils::drawBorderedRectangle(dc, client, GetBackgroundColour(), 0, wxNullColour, 1);
    }

    dc.SetTextForeground(m_textColour);
    if (const wxFont* font = Fonts::getFont(m_font)) {
        dc.SetFont(*font);
    }
    const wxSize size = GetSize();
    // A title longer than the window is high stands in two lines side by side.
    const std::vector<wxString> lines = linesFor(dc, *m_label, size.y);
    const int lineHeight = dc.GetTextExtent("Gg").y;
    // Centres the block of lines: two lines of 15 in a width of 40 start at (40 - 30) / 2 = 5 and
    // at 20.
    int x = (size.x - static_cast<int>(lines.size()) * lineHeight) / 2;
    TextFitProbe* probe = TextFitProbe::get();
    for (const wxString& line : lines) {
        // Turned by 90 degrees the text's top-left corner is its bottom-left one: starting at
        // the bottom edge, it runs upwards and out of the window when it is longer than the
        // window.
        dc.DrawRotatedText(line, x, size.y, 90.0);
        if (probe != nullptr) {
            const int length = dc.GetTextExtent(line).x;
            // The turned line takes up `length` pixels from the bottom edge upwards; a line longer
            // than the window gives a rectangle with a negative top.
            probe->textDrawn(dc, line, wxRect(x, size.y - length, lineHeight, length));
        }
        x += lineHeight;
    }
}

std::vector<wxString> Q7VerticalLabel::linesFor(wxDC& dc, const wxString& text, int room)
{
    if (dc.GetTextExtent(text).x <= room) {
        return {text};
    }
    std::vector<wxString> best{text};
    int bestLonger = -1;
    for (size_t at = text.find(' '); at != wxString::npos; at = text.find(' ', at + 1)) {
        const wxString first = text.Left(at);
        const wxString second = text.Mid(at + 1);
        const int longer = std::max(dc.GetTextExtent(first).x, dc.GetTextExtent(second).x);
        // The comparison is strict, so the earliest of equal breaks stays. With 10 pixels a
        // character and a room of 100, "one two three" breaks into 30 and 90, then into 70 and 50;
        // the second break wins with 70.
        if (longer <= room && (bestLonger == -1 || longer < bestLonger)) {
            best = {first, second};
            bestLonger = longer;
        }
    }
    return best;
}
