/*
 * Paints one table cell and answers for its label and tool tip, asking the table's providers
 * afresh at each request. The base element paints first; the cell then adds what its kind calls
 * for: a hover fill, a label, or both in that order. Labels are drawn only if the cell's
 * rectangle, carried through the current transform, fits the client area of the window being
 * painted.
 */
#include "gui/painted/PaintedCell.h"

#include "gui/painted/TableCellLabelProvider.h"
#include "gui/painted/TableCellToolTipProvider.h"
#include "gui/styles/Colours.h"

#include <wx/affinematrix2d.h>
#include <wx/dc.h>
#include <wx/window.h>

#include <cmath>

namespace {

constexpr int PGF_BIT_CELL = 6;

}  // namespace

PaintedCell::PaintedCell(Styles* styles, int column, int row,
                         TableCellLabelProvider** labelProvider,
                         TableCellToolTipProvider** toolTipProvider, const Type& type)
    : Painted(styles), m_type(type), m_row(row), m_column(column), m_labelProvider(labelProvider),
      m_toolTipProvider(toolTipProvider)
{
    // The type bit and the set mask come from the same bit number, so they have to change
    // together. The mask is shifted as a 64-bit value.
    setTag(pgfTypeBit(PGF_BIT_CELL), PGF_SET_PAINTED | (std::uint64_t{1} << PGF_BIT_CELL));
}

wxString PaintedCell::getLabel() const
{
    // There are two levels to test: the address itself is null for cells made without a provider,
    // such as the grid's stripes, and the owner's pointer behind it can be null at the time of the
    // call.
    if (m_labelProvider == nullptr || *m_labelProvider == nullptr) {
        return wxString();
    }
    return (*m_labelProvider)->getLabel(m_column, m_row);
}

std::optional<wxString> PaintedCell::useProvideToolTip(ScopeId)
{
    if (m_toolTipProvider == nullptr || *m_toolTipProvider == nullptr) {
        return std::nullopt;
    }
    return (*m_toolTipProvider)->getToolTip(m_column, m_row);
}

bool PaintedCell::wholeInView(const wxRect& rect) const
{
    const wxWindow* window = getDc() != nullptr ? getDc()->GetWindow() : nullptr;
    if (window == nullptr) {
        return true;
    }
    // The paint translates to the cell's place in the window's client area.
    const wxAffineMatrix2D place = getTransformMatrix();
    const wxPoint2DDouble origin = place.TransformPoint(wxPoint2DDouble(rect.x, rect.y));
    // GetRight and GetBottom are the last pixels inside the rectangle, not one past it. A cell at
    // x 0 with width 100 ends at 99 and so still fits a client area 100 wide.
    const wxPoint2DDouble end =
        place.TransformPoint(wxPoint2DDouble(rect.GetRight(), rect.GetBottom()));
    const wxRect client(window->GetClientSize());
    // Two opposite corners are enough as long as the transform only moves or scales. Rounding to
    // the nearest pixel keeps a tiny fraction, such as -0.0001, from counting as outside.
    return client.Contains(wxPoint(static_cast<int>(std::lround(origin.m_x)),
                                   static_cast<int>(std::lround(origin.m_y)))) &&
           client.Contains(wxPoint(static_cast<int>(std::lround(end.m_x)),
                                   static_cast<int>(std::lround(end.m_y))));
}

void PaintedCell::useDraw(const InnerScope& scope)
{
    Painted::useDraw(scope);
    if (getDc() == nullptr) {
        return;
    }
    const wxRect& rect = scope.getRect();
    const bool hovered = isHovered(SCOPE_FULL);
    switch (m_type) {
    case VALUE:
        if (hovered) {
            drawRectangle(rect, TABLE_CELL_HOVER_BG_CLR, Q7_ORANGE);
        }
        // The label goes over the hover fill, so it has to be drawn second.
        if (wholeInView(rect)) {
            drawText(getLabel(), FONT_28, TABLE_VALUE_TEXT_CLR, rect.GetSize());
        }
        break;
    case COLUMN:
    case ROW:
    case CORNER:
        if (hovered) {
            drawRectangle(rect, TABLE_CELL_HOVER_BG_CLR);
        }
        break;
    case HEADER:
        if (wholeInView(rect)) {
            drawText(getLabel(), FONT_28, TABLE_TOTALS_TEXT_CLR, rect.GetSize());
        }
        break;
    }
}
