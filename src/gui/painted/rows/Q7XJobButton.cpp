/*
 * Measures and draws a rounded button whose single inner scope covers its whole box. Layout sizes
 * the box from image, label and style and gives the scope its rectangle; drawing then paints
 * background, image and label into that rectangle. Colours and tool tip are asked for by the same
 * event scope id, so scope definition must come before layout, and layout before drawing.
 */
#include "gui/painted/rows/Q7XJobButton.h"

#include "gui/fonts/Fonts.h"
#include "gui/painted/Geometry.h"
#include "gui/scaling/ScalingSizes.h"
#include "gui/styles/Styles.h"

#include <wx/dc.h>

#include <algorithm>

Q7XJobButton::Q7XJobButton(Styles* styles, ScopeId eventScope, const wxString& label,
                           const wxString& toolTip)
    : Painted(styles), m_eventScope(eventScope), m_label(label), m_toolTip(toolTip)
{
    setMaxExposedScopeCount(2);
}

// The copy shares the image pointer with its source; neither deletes the image.
Q7XJobButton::Q7XJobButton(const Q7XJobButton& other)
    : TypedObjectBase(other), Painted(other), m_eventScope(other.m_eventScope),
      m_label(other.m_label), m_toolTip(other.m_toolTip), m_straightSides(other.m_straightSides),
      m_image(other.m_image), m_imageSize(other.m_imageSize)
{
}

Q7XJobButton::~Q7XJobButton() = default;

Q7XJobButton* Q7XJobButton::clone() const
{
    return new Q7XJobButton(*this);
}

// Only stores the values: a changed size takes effect at the next layout.
void Q7XJobButton::setImage(Q7ImageResource* image, const BaseSize<wxSize>& size)
{
    m_image = image;
    m_imageSize = size;
}

void Q7XJobButton::useDefineInnerScopes()
{
    setExposeFullScope(false);
    addInnerScope(m_eventScope, true);
}

// Without a device context the label is not measured, and the size comes from image, padding and
// style alone. The standard height is a lower bound: a 14 high label with paddings of 3 and 3
// needs 20, but gets 24 if that is the standard height.
LayoutResult Q7XJobButton::useLayout(double, ElementStyle, wxDC* dc, Boundaries& outer,
                                     Boundaries& inner, LayoutMode)
{
    const Styles* styles = getStyles();
    wxSize content = ::scale(m_imageSize.get(getElementStyle()), getScaleFactor());
    if (dc != nullptr && !m_label.empty()) {
        if (const wxFont* font = Fonts::getFont(styles->getFont())) {
            dc->SetFont(*font);
        }
        const wxSize text = dc->GetTextExtent(m_label);
        content.x += text.x;
        content.y = std::max(content.y, text.y);
    }
    wxSize size(
        content.x + styles->getScaledPaddingLeft() + styles->getScaledPaddingRight(),
        std::max(content.y + styles->getScaledPaddingTop() + styles->getScaledPaddingBottom(),
                 styles->getScaledStandardHeight()));
    // A width or height of -1 means none is fixed; another value replaces the computed one,
    // padding included.
    if (styles->getWidth() != -1) {
        size.x = styles->getWidth();
    }
    if (styles->getHeight() != -1) {
        size.y = styles->getHeight();
    }
    const Boundaries box = geometry::calcBoundaries(outer, inner, size);
    // The result is used unchecked, so the scope from `useDefineInnerScopes` must exist by now.
    findScope(m_eventScope)->setRect(wxRect(0, 0, box.width, box.height));
    return LayoutResult(box);
}

void Q7XJobButton::useDraw(const InnerScope& scope)
{
    const wxRect& rect = scope.getRect();
    const wxColour background = determineBackgroundColor(m_eventScope);
    if (background.IsOk()) {
        drawRoundedRectangle(rect, background, getStyles()->getScaledBorderRadius(),
                             m_straightSides);
    }
    if (m_image != nullptr) {
        drawImage(scope, m_image, m_imageSize);
    }
    wxDC* dc = getDc();
    if (dc == nullptr || m_label.empty()) {
        return;
    }
    // The same font as in the layout, or the text would not fit the measured box.
    if (const wxFont* font = Fonts::getFont(getStyles()->getFont())) {
        dc->SetFont(*font);
    }
    dc->SetTextForeground(determineForegroundColor(m_eventScope));
    const wxSize text = dc->GetTextExtent(m_label);
    // Centred on both axes: a text 40 wide in a box 60 wide starts 10 from its left edge.
    dc->DrawText(m_label, rect.x + (rect.width - text.x) / 2, rect.y + (rect.height - text.y) / 2);
}

std::optional<wxString> Q7XJobButton::useProvideToolTip(ScopeId id)
{
    if (id == m_eventScope && !m_toolTip.empty()) {
        return m_toolTip;
    }
    return std::nullopt;
}
