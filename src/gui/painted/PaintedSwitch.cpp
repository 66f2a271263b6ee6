/*
 * Lays out and draws a track with two text sides, the chosen one in its own knob and text colours.
 * useDefineInnerScopes creates the scopes, useLayout fills in their rectangles along with the
 * radius and text inset, and useDraw reads these back, so drawing relies on a layout before it.
 * The track and the font come from the element's own style record, the knob and text colours from
 * the side's. Side records are scaled, themed and deleted here unless they are shared.
 */
#include "gui/painted/PaintedSwitch.h"

#include "gui/utils/GuiUtils.h"

#include "gui/fonts/Fonts.h"
#include "gui/painted/Geometry.h"
#include "gui/pgf/painted/theming/SwitchStyles.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Styles.h"
#include "gui/utils/TextSizeCache.h"

#include <wx/dc.h>

namespace {

constexpr int PGF_BIT_SWITCH = 24;

/// The extent of `text` in `font` through the shared text-size cache.
wxSize measure(wxDC* dc, const wxFont* font, const wxString& text)
{
    // Without a context or font a text has no size, and the layout still yields two sides of twice
    // the radius each.
    if (dc == nullptr || font == nullptr) {
        return wxSize(0, 0);
    }
    return TextSizeCache::getInstance()->getTextExtent(*dc, *font, resolutionScaleOf(*dc),
                                                       dc->GetContentScaleFactor(), text);
}

void deleteUnlessShared(Styles* styles)
{
    if (styles != nullptr && !styles->isShared()) {
        delete styles;
    }
}

}  // namespace

PaintedSwitch::PaintedSwitch() : m_leftStyles(new Styles()), m_rightStyles(new Styles())
{
    initialise();
}

PaintedSwitch::PaintedSwitch(Theme theme)
    : Painted(new SwitchStyles(theme, SCOPE_FULL)),
      m_leftStyles(new SwitchStyles(theme, SCOPE_LEFT)),
      m_rightStyles(new SwitchStyles(theme, SCOPE_RIGHT))
{
    setTheme(theme);
    initialise();
}

// The side records must not be null, as scaling, theming and drawing use them unchecked. An
// unshared record may not serve both sides, or the destructor would delete it twice.
PaintedSwitch::PaintedSwitch(Styles* styles, Styles* leftStyles, Styles* rightStyles)
    : Painted(styles), m_leftStyles(leftStyles), m_rightStyles(rightStyles)
{
    initialise();
}

PaintedSwitch::~PaintedSwitch()
{
    deleteUnlessShared(m_leftStyles);
    deleteUnlessShared(m_rightStyles);
}

void PaintedSwitch::initialise()
{
    setMaxExposedScopeCount(3);
    // Both arguments are built from the same bit and must change together.
    setTag(pgfTypeBit(PGF_BIT_SWITCH), PGF_SET_PAINTED | (std::uint64_t{1} << PGF_BIT_SWITCH));
}

// With the default LEFT standing for the flag, true selects LEFT and false RIGHT. If the base
// reports no change, the selection stays as it is, even where setSelection has moved it meanwhile.
bool PaintedSwitch::setSelected(bool selected)
{
    const bool changed = Painted::setSelected(selected);
    if (changed) {
        const Selection other = m_selectedSelection == LEFT ? RIGHT : LEFT;
        m_selection = selected ? m_selectedSelection : other;
    }
    return changed;
}

void PaintedSwitch::scale(double factor, ElementStyle style)
{
    Painted::scale(factor, style);
    for (Styles* side : {m_leftStyles, m_rightStyles}) {
        // Scaling a shared record would also change it for its other users.
        if (!side->isShared()) {
            side->scale(factor, style);
        }
    }
}

void PaintedSwitch::useApplyTheme(Theme theme)
{
    Painted::useApplyTheme(theme);
    for (Styles* side : {m_leftStyles, m_rightStyles}) {
        if (!side->isShared()) {
            side->applyTheme(theme);
        }
    }
}

// Must run before useLayout, which writes through the four pointers unchecked. The text scopes
// just carry the text positions to drawSide.
void PaintedSwitch::useDefineInnerScopes()
{
    m_leftScope = addInnerScope(SCOPE_LEFT, true);
    m_rightScope = addInnerScope(SCOPE_RIGHT, true);
    m_leftTextScope = addInnerScope(SCOPE_LEFT_TEXT, false);
    m_rightTextScope = addInnerScope(SCOPE_RIGHT_TEXT, false);
}

// Each side is its text plus a radius at both ends: at height 30 the radius is 15, so texts 40 and
// 50 wide give sides of 70 and 80 and a total of 150. The width limit is not consulted, so long
// texts are not shortened.
LayoutResult PaintedSwitch::useLayout(double scale, ElementStyle elementStyle, wxDC* dc,
                                      Boundaries& outer, Boundaries& inner, LayoutMode)
{
    int height = inner.height;
    if (height == -1) {
        // The :: is needed, as the parameter named scale hides the free function.
        height = ::scale(ITEM_HEIGHT_BASE.get(elementStyle), scale);
    }
    if (outer.height != -1 && outer.height < height) {
        height = outer.height;
    }
    const int space = getStyles()->getScaledSpace();
    m_radius = static_cast<int>(height * 0.5);
    m_textInset = m_radius - space;

    const wxFont* font = Fonts::getFont(getStyles()->getFont());
    const wxSize left = measure(dc, font, m_leftText);
    const wxSize right = measure(dc, font, m_rightText);
    const wxRect leftRect(0, 0, left.x + 2 * m_radius, height);
    const wxRect rightRect(leftRect.width, 0, right.x + 2 * m_radius, height);
    m_leftScope->setRect(geometry::createInnerRect(leftRect, space));
    m_rightScope->setRect(geometry::createInnerRect(rightRect, space));
    // The left text's height sets the offset for both texts, so they start on one line.
    const int dy = (m_leftScope->getRect().height - left.y) / 2;
    m_leftTextScope->setRect(
        wxRect(m_leftScope->getRect().GetTopLeft() + wxPoint(m_textInset, dy), left));
    m_rightTextScope->setRect(
        wxRect(m_rightScope->getRect().GetTopLeft() + wxPoint(m_textInset, dy), right));
    return LayoutResult(Boundaries(leftRect.Union(rightRect)));
}

// A side whose tool tip was not set gives an empty string, not nullopt.
std::optional<wxString> PaintedSwitch::useProvideToolTip(ScopeId id)
{
    if (!isEnabled()) {
        return std::nullopt;
    }
    if (id == SCOPE_LEFT) {
        return m_leftToolTip;
    }
    if (id == SCOPE_RIGHT) {
        return m_rightToolTip;
    }
    return std::nullopt;
}

void PaintedSwitch::useDraw(const InnerScope& scope)
{
    if (getDc() == nullptr) {
        return;
    }
    switch (scope.getId()) {
    case SCOPE_FULL: {
        // The track's rounded corners leave parts of the rectangle uncovered; the parent colour
        // fills these and so has to be drawn first.
        if (m_parentColour.IsOk()) {
            drawRectangle(scope.getRect(), m_parentColour);
        }
        const wxColour track =
            determineBackgroundColor(getStyles(), scope.getId(), true, false, false, true, false);
        if (track.IsOk()) {
            drawRoundedRectangle(scope.getRect(), track, m_radius);
        }
        break;
    }
    case SCOPE_LEFT:
        drawSide(scope, LEFT);
        break;
    case SCOPE_RIGHT:
        drawSide(scope, RIGHT);
        break;
    default:
        break;
    }
}

// Draws the knob before the text, which it would otherwise cover. The font is the element's, the
// same that useLayout measured with, so the text fits its scope.
void PaintedSwitch::drawSide(const InnerScope& scope, Selection side)
{
    Styles* styles = side == LEFT ? m_leftStyles : m_rightStyles;
    const bool selected = m_selection == side;
    wxColour knob =
        determineBackgroundColor(styles, scope.getId(), true, false, false, true, false);
    if (selected) {
        // A disabled selected side without a colour for that state falls back to the selected
        // colour, then to the one determined above.
        if (!isEnabled() && styles->getBackgroundColorDisabledAndSelected().IsOk()) {
            knob = styles->getBackgroundColorDisabledAndSelected();
        } else if (styles->getBackgroundColorSelected().IsOk()) {
            knob = styles->getBackgroundColorSelected();
        }
    }
    if (knob.IsOk()) {
        // The text inset doubles as the corner radius, so changing where the text starts also
        // changes the knob's rounding.
        drawRoundedRectangle(scope.getRect(), knob, m_textInset);
    }

    const wxColour colour = textColour(styles, selected);
    const wxFont* font = Fonts::getFont(getStyles()->getFont());
    if (!colour.IsOk() || font == nullptr) {
        return;
    }
    const InnerScope& sideScope = side == LEFT ? *m_leftScope : *m_rightScope;
    const InnerScope& textScope = side == LEFT ? *m_leftTextScope : *m_rightTextScope;
    wxDC* dc = getDc();
    dc->SetFont(*font);
    dc->SetTextForeground(colour);
    // useLayout stored both rectangles in the element's coordinates, so the text's place is
    // converted to the side's scope before drawing.
    const wxPoint at = toScopePos(textScope, sideScope).getRect().GetTopLeft();
    GuiUtils::drawText(*dc, side == LEFT ? m_leftText : m_rightText, at);
}

// Unlike the knob, a disabled selected side does not fall back to the selected colour but to the
// disabled one, then to the plain foreground. The result may be an invalid colour, for which
// drawSide leaves the text out.
wxColour PaintedSwitch::textColour(Styles* styles, bool selected) const
{
    wxColour colour = styles->getForegroundColor();
    if (selected && isEnabled()) {
        if (styles->getForegroundColorSelected().IsOk()) {
            colour = styles->getForegroundColorSelected();
        }
    } else if (!isEnabled()) {
        if (selected && styles->getForegroundColorDisabledAndSelected().IsOk()) {
            colour = styles->getForegroundColorDisabledAndSelected();
        } else if (styles->getForegroundColorDisabled().IsOk()) {
            colour = styles->getForegroundColorDisabled();
        }
    }
    return colour;
}
