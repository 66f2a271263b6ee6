/*
 * Paints the insertion line as a filled box with one inner scope. The scope is created when the
 * inner scopes are defined, gets its rectangle from each layout and is filled when drawn, so the
 * three steps depend on each other in that order.
 */
#include "gui/dnd/PaintedLineDropIndicator.h"

#include "gui/painted/InnerScope.h"
#include "gui/painted/LayoutResult.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"

PaintedLineDropIndicator::PaintedLineDropIndicator()
{
    setBackgroundColour(Q7_ORANGE);
    setMaxExposedScopeCount(2);
    tag();
}

PaintedLineDropIndicator::PaintedLineDropIndicator(const PaintedLineDropIndicator& other)
    : TypedObjectBase(other), Painted(other)
{
    // `m_lineScope` is not taken from `other`: it starts as null, so the copy never points into
    // the original's scopes and has to define its own.
    setMaxExposedScopeCount(2);
    tag();
}

PaintedLineDropIndicator::~PaintedLineDropIndicator() = default;

PaintedLineDropIndicator* PaintedLineDropIndicator::clone() const
{
    return new PaintedLineDropIndicator(*this);
}

void PaintedLineDropIndicator::tag()
{
    setTag(pgfTypeBit(PGF_BIT_LINE_DROP_INDICATOR),
           PGF_SET_PAINTED | (std::uint64_t{1} << PGF_BIT_LINE_DROP_INDICATOR));
}

void PaintedLineDropIndicator::useDefineInnerScopes()
{
    m_lineScope = addInnerScope(SCOPE_DROP_INDICATOR_LINE, true);
}

LayoutResult PaintedLineDropIndicator::useLayout(double scale, ElementStyle style, wxDC* dc,
                                                 Boundaries& outer, Boundaries& inner,
                                                 LayoutMode mode)
{
    // The base layout comes first because the scope takes its rectangle from the inner boundaries
    // in the result. Until the inner scopes are defined the pointer is null and only the base
    // layout counts.
    LayoutResult result = Painted::useLayout(scale, style, dc, outer, inner, mode);
    if (m_lineScope != nullptr) {
        m_lineScope->setRect(result.getInnerBoundaries());
    }
    return result;
}

void PaintedLineDropIndicator::useDraw(const InnerScope& scope)
{
    if (scope.getId() == SCOPE_DROP_INDICATOR_LINE) {
        drawBackground(scope.getRect(), SCOPE_FULL, 0);
    }
}
