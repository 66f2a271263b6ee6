/*
 * Wraps one painted element in a canvas by making it the only item of a horizontal box, and passes
 * style access and themes on to it. The element is used unchecked, so it must not be null.
 */
#include "gui/painted/wxPGFComponent.h"

#include "gui/painted/Painted.h"
#include "gui/painted/PaintedBoxSizer.h"

wxPGFComponent* wxPGFComponent::create(wxWindow* parent, int id, Painted* painted)
{
    return new wxPGFComponent(parent, id, painted);
}

wxPGFComponent::wxPGFComponent(wxWindow* parent, int id, Painted* painted)
    : Q7Canvas(parent, id, wxTAB_TRAVERSAL, wxEmptyString, true), m_painted(painted)
{
    // Taken once, at construction: a later change of the parent's colour is not followed here.
    if (parent != nullptr) {
        SetBackgroundColour(parent->GetBackgroundColour());
    }
    setVirtualToClientSize(true);
    setInnerLayoutWins(true);
    auto* box = PaintedBoxSizer::create(1, wxHORIZONTAL);
    box->addPainted(painted);
    setSizer(box);
}

Styles* wxPGFComponent::getStyles() const
{
    return m_painted->getStyles();
}

void wxPGFComponent::useApplyTheme(Theme theme)
{
    m_painted->Themeable::applyTheme(theme);
}
