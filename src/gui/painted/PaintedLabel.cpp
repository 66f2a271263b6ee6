/*
 * Wraps a text during layout and draws the stored result later. useLayout breaks the text into a
 * token layout and measures it, and useDraw places that same layout in the box without wrapping
 * again. Drawing therefore depends on the last layout, and a new font or line limit shows only
 * after another one.
 */
#include "gui/painted/PaintedLabel.h"

#include "gui/fonts/Fonts.h"
#include "gui/painted/Geometry.h"
#include "gui/styles/Styles.h"

#include <wx/dc.h>

#include <algorithm>

namespace {

constexpr int PGF_BIT_LABEL = 19;
/// The width a text wraps at when the room is unlimited.
constexpr int UNLIMITED_TEXT_WIDTH = 5000;

/// The offset that places an extent of `text` inside `room` by the near, centre and far bits.
int alignOffset(int room, int text, int alignment, int centre, int far)
{
    // With room 100 and text 40, centre gives 30, far gives 59 and near gives 0. Centre is tested
    // first and wins if both bits are set; text that fills or exceeds the room starts at the near
    // edge.
    if (room <= text) {
        return 0;
    }
    if ((alignment & centre) != 0) {
        return (room - text) / 2;
    }
    if ((alignment & far) != 0) {
        return room - text - 1;
    }
    return 0;
}

}  // namespace

PaintedLabel::PaintedLabel(Styles* styles, const wxString& text, const wxString& secondText)
    : Painted(styles), m_text(text), m_secondText(secondText)
{
    initialise();
}

PaintedLabel::PaintedLabel(const wxString& text, const wxString& secondText)
    : m_text(text), m_secondText(secondText)
{
    setForegroundColour(*wxWHITE);
    initialise();
}

PaintedLabel::PaintedLabel(const PaintedLabel& other)
    : TypedObjectBase(other), Painted(other), m_text(other.m_text),
      m_secondText(other.m_secondText), m_maxLines(other.m_maxLines),
      m_textLayout(other.m_textLayout), m_textSize(other.m_textSize),
      m_emphasisStyles(other.m_emphasisStyles)
{
    setTag(pgfTypeBit(PGF_BIT_LABEL), PGF_SET_PAINTED | (std::uint64_t{1} << PGF_BIT_LABEL));
}

// Shared by the constructors that build a new label. The copy constructor leaves it out, because
// it would replace the emphasis record shared with the source by a fresh one.
void PaintedLabel::initialise()
{
    m_emphasisStyles = std::make_shared<Styles>();
    setUsePadding(true);
    setTag(pgfTypeBit(PGF_BIT_LABEL), PGF_SET_PAINTED | (std::uint64_t{1} << PGF_BIT_LABEL));
}

PaintedLabel* PaintedLabel::clone() const
{
    return new PaintedLabel(*this);
}

void PaintedLabel::setFont(const FontName& font)
{
    getStyles()->setFont(font);
}

void PaintedLabel::setTextClrHovered(const wxColour& colour)
{
    getStyles()->setForegroundColorHovered(colour);
}

LayoutResult PaintedLabel::useLayout(double, ElementStyle, wxDC* dc, Boundaries& outer,
                                     Boundaries& inner, LayoutMode)
{
    // A width of -1 means unlimited and becomes 5000; 8000 is capped to 5000 as well, while 300
    // stays 300.
    const int width =
        outer.width == -1 ? UNLIMITED_TEXT_WIDTH : std::min(outer.width, UNLIMITED_TEXT_WIDTH);
    // Cleared first, so that a layout without device or font leaves an empty text of size zero and
    // not the previous one.
    m_textLayout = DrawingSupport::TokenInfo();
    m_textSize = wxSize(0, 0);
    const wxFont* font = Fonts::getFont(getStyles()->getFont());
    if (dc != nullptr && font != nullptr) {
        dc->SetFont(*font);
        m_textLayout = tokenizeText(dc, m_text, width, m_maxLines);
        // Only the returned extent counts here; useDraw repeats the call with false to put the
        // text on the device.
        m_textSize = drawText(dc, m_textLayout, true, wxPoint(0, 0), wxALIGN_LEFT, wxNullColour);
    }
    return LayoutResult(geometry::calcBoundaries(outer, inner, m_textSize));
}

void PaintedLabel::useDraw(const InnerScope& scope)
{
    Painted::useDraw(scope);
    wxDC* dc = getDc();
    const wxFont* font = Fonts::getFont(getStyles()->getFont());
    if (scope.getId() != SCOPE_FULL || dc == nullptr || font == nullptr) {
        return;
    }
    const wxRect& rect = scope.getRect();
    const int alignment = getStyles()->getContentAlignment();
    const wxPoint position(rect.x + alignOffset(rect.width, m_textSize.x, alignment,
                                                wxALIGN_CENTER_HORIZONTAL, wxALIGN_RIGHT),
                           rect.y + alignOffset(rect.height, m_textSize.y, alignment,
                                                wxALIGN_CENTER_VERTICAL, wxALIGN_BOTTOM));
    const wxColour colour = determineForegroundColor(scope.getId());
    wxColour emphasis =
        determineForegroundColor(m_emphasisStyles.get(), scope.getId(), true, true, true, true);
    // A missing emphasis colour, or one equal to the normal colour, is passed on as wxNullColour,
    // so marked runs get no colour of their own.
    if (!emphasis.IsOk() || emphasis == colour) {
        emphasis = wxNullColour;
    }
    dc->SetFont(*font);
    dc->SetTextForeground(colour);
    drawText(dc, m_textLayout, false, position, wxALIGN_LEFT, emphasis);
}
