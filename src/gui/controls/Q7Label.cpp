/*
 * Lays text out in a native label by keeping the full text apart from the text shown. Each layout
 * starts from the full text, measures what the label then shows and sizes the window to it. Size
 * events lead back into the wrapping, and a flag keeps that from recursing.
 */
#include "gui/controls/Q7Label.h"

#include "gui/fonts/Fonts.h"
#include "gui/styles/Colours.h"

#include <wx/dcclient.h>

#include <algorithm>

Q7Label::Q7Label(wxWindow* parent, const wxString& text, bool singleLine)
    : wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize,
                   wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END, "staticText"),
      m_fullText(text), m_singleLine(singleLine)
{
    if (parent != nullptr) {
        SetBackgroundColour(parent->GetBackgroundColour());
    }
    setFont(FONT_31);
    SetForegroundColour(LABEL_CLR);
    Bind(wxEVT_SIZE, &Q7Label::onSize, this);
}

Q7Label::~Q7Label()
{
    Fonts::getInstance()->removeWindow(this);
}

void Q7Label::setLabel(const wxString& text)
{
    if (text == m_fullText) {
        return;
    }
    m_fullText = text;
    SetLabel(m_fullText);
    InvalidateBestSize();
    const wxSize best = textSize();
    // Recorded before SetSize(), so that the size event, once a first one has been handled, finds
    // its width unchanged and does not wrap the text.
    m_lastWidth = best.x;
    SetSize(best);
    SetMinSize(best);
}

void Q7Label::setLabel(const wxString& text, int maxWidth)
{
    m_fullText = text;
    setMaxWidth(maxWidth);
}

void Q7Label::setMaxWidth(int maxWidth)
{
    if (!m_singleLine) {
        rewrap(maxWidth);
        return;
    }
    SetLabel(m_fullText);
    InvalidateBestSize();
    const int height = textSize().y;
    m_lastWidth = maxWidth;
    SetSize(wxSize(maxWidth, height));
    SetMaxSize(wxSize(maxWidth, height));
}

void Q7Label::rewrap(int width)
{
    // Wrap() writes line breaks into the label, so breaks made for an earlier width must go first.
    SetLabel(m_fullText);
    InvalidateBestSize();
    Wrap(width);
    const wxSize best = textSize();
    // A single long word can exceed the width: an extent of 130 at width 100 gives 100, an extent
    // of 80 stays 80.
    const wxSize size(std::min(best.x, width), best.y);
    m_lastWidth = size.x;
    SetSize(size);
    SetMinSize(size);
}

wxSize Q7Label::textSize()
{
    // Measured from the text: the native best size of a label keeps the size request of its
    // previous text.
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    return dc.GetMultiLineTextExtent(GetLabel());
}

void Q7Label::unwrap()
{
    SetLabel(m_fullText);
    InvalidateBestSize();
}

void Q7Label::setFont(const FontName& font)
{
    Fonts::getInstance()->addWindow(this, font);
}

void Q7Label::onSize(wxSizeEvent& event)
{
    const int width = event.GetSize().x;
    // Rewrapping resizes the label; a size event that this raises is not wrapped again.
    if (!m_singleLine && !m_inRewrap && (width != m_lastWidth || !m_sized)) {
        m_sized = true;
        m_inRewrap = true;
        rewrap(width);
        m_inRewrap = false;
    }
    m_sized = true;
    m_lastWidth = width;
    event.Skip();
}
