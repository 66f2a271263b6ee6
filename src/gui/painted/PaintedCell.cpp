#include "gui/painted/PaintedCell.h"

#include "gui/painted/TableCellLabelProvider.h"
#include "gui/painted/TableCellToolTipProvider.h"
#include "gui/styles/Colours.h"

namespace {

constexpr int PGF_BIT_CELL = 6;
const wxColour HOVER_FILL(248, 220, 160);
const wxColour HEADER_TEXT(192, 192, 192);

}  // namespace

PaintedCell::PaintedCell(Styles* styles, int column, int row,
                         TableCellLabelProvider** labelProvider,
                         TableCellToolTipProvider** toolTipProvider, const Type& type)
    : Painted(styles), m_type(type), m_row(row), m_column(column), m_labelProvider(labelProvider),
      m_toolTipProvider(toolTipProvider)
{
    setTag(pgfTypeBit(PGF_BIT_CELL), PGF_SET_PAINTED | (std::uint64_t{1} << PGF_BIT_CELL));
}

wxString PaintedCell::getLabel() const
{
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
            drawRectangle(rect, HOVER_FILL, Q7_ORANGE);
        }
        drawText(getLabel(), FONT_28, *wxBLACK, rect.GetSize());
        break;
    case COLUMN:
    case ROW:
    case CORNER:
        if (hovered) {
            drawRectangle(rect, HOVER_FILL);
        }
        break;
    case HEADER:
        drawText(getLabel(), FONT_28, HEADER_TEXT, rect.GetSize());
        break;
    }
}
