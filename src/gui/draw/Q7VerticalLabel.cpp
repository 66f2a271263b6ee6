#include "gui/draw/Q7VerticalLabel.h"

#include "gui/fonts/Fonts.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/utils/GuiUtils.h"

#include <wx/dcclient.h>
#include <wx/graphics.h>

#include <memory>

Q7VerticalLabel::Q7VerticalLabel(wxWindow* parent, const wxString& text)
    : Q7VerticalLabel(parent, BaseSize<wxString>(text))
{
}

Q7VerticalLabel::Q7VerticalLabel(wxWindow* parent, const BaseSize<wxString>& text)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "panel"),
      PPISupport(this, new Styles()), m_textColour(LABEL_CLR)
{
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
        length = dc->GetTextExtent(*m_label).x;
    }
    return {*m_width, length};
}

void Q7VerticalLabel::onPaint(wxPaintEvent& /*event*/)
{
    wxPaintDC dc(this);
    const wxRect client(GetClientAreaOrigin(), GetClientSize());
    if (GetContentScaleFactor() > 1.0) {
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
    const wxSize extent = dc.GetTextExtent(*m_label);
    const wxSize size = GetSize();
    // Turned by 90 degrees the text's top-left corner is its bottom-left one: starting at the
    // bottom edge, it runs upwards and out of the window when it is longer than the window.
    dc.DrawRotatedText(*m_label, (size.x - extent.y) / 2, size.y, 90.0);
}
