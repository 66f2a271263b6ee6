/*
 * Shows the insertion line of a drag by laying out a single painted line on its own and giving its
 * scope to the canvas as the drop indicator area. Each update clears the old area first, then
 * passes a corner and a width to the shared base. LineDropIndicator derives the corner from the
 * neighbour's rectangle and the list's orientation. The other indicators take it from the drop
 * position, and show nothing if it has no indicator position or its neighbour is no element.
 */
#include "gui/dnd/LineDropIndicators.h"

#include "gui/dnd/DropPositionUtil.h"
#include "gui/painted/Boundaries.h"
#include "gui/painted/LayoutResult.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/rows/PaintedEntity.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"

#include <algorithm>

namespace {

/// The neighbour when it is an element and the finder computed where the line goes.
const Painted* placedNeighbor(const DropPosition& position)
{
    if (position.getIndicatorPos() == wxDefaultPosition) {
        return nullptr;
    }
    return position.getNeighbor().getPainted();
}

}  // namespace

LineDropIndicatorBase::LineDropIndicatorBase(Q7Canvas* canvas)
    : DropIndicator(canvas), m_line(std::make_unique<PaintedLineDropIndicator>())
{
}

LineDropIndicatorBase::~LineDropIndicatorBase()
{
    // This runs before `m_line` is destroyed, so the canvas gives up the area while the line
    // behind it still exists.
    releaseArea();
}

int LineDropIndicatorBase::thickness() const
{
    return DropPositionUtil::lineThickness(getCanvas());
}

void LineDropIndicatorBase::showLine(const wxPoint& corner, int width, const wxPoint& shift)
{
    // The width can come in negative, as when the corner lies right of the row's end, and is then
    // cut to 0.
    m_line->getStyles()->setAbsoluteWidth(std::max(width, 0)).setAbsoluteHeight(thickness());
    Q7Canvas* canvas = getCanvas();
    // The boundaries give only the corner; the size comes from the absolute width and height set
    // above, so these must be set before the layout.
    const LayoutResult result = m_line->layout(
        canvas->getScaleFactor(), canvas->getElementStyle(), canvas->getSilentDc(),
        Boundaries(corner, wxDefaultSize), Boundaries::NULL_BOUNDARIES, LayoutMode::Force);
    for (const PaintedScope& scope : result.getScopes()) {
        if (scope.getId() == SCOPE_DROP_INDICATOR_LINE) {
            PaintedScope area = scope;
            // The scope's rectangle is relative to the laid-out line, so the result's position is
            // added to bring it to the corner on the canvas.
            area.addOffset(result.getPosition() + shift);
            canvas->setDropIndicatorArea(area);
        }
    }
    refreshCanvas();
}

void LineDropIndicatorBase::showLineAtLastSize(const wxPoint& corner)
{
    showLine(corner, m_line->getStyles()->getWidth());
}

void LineDropIndicator::updateIndicator(const DropPosition& position, wxDragResult)
{
    unsetArea();
    const PaintedScope& area = position.getDropArea();
    const PaintedScope& neighbor = position.getNeighbor();
    wxPoint corner = area.getRect().GetTopLeft();
    // Without a neighbour there is no row to measure, so the line goes to the top-left corner of
    // the area with the width left in its styles.
    if (neighbor.isEmpty()) {
        showLineAtLastSize(corner);
        return;
    }
    const auto* box = dynamic_cast<PaintedBoxSizer*>(area.getSizer());
    const int orientation = box != nullptr ? box->getOrientation() : wxHORIZONTAL;
    const int s = thickness();
    const wxRect& r = neighbor.getRect();
    const wxRect& spanning = getCanvas()->getSpanningRect();
    const RelativePosition relative = position.getRelativeToNeighbor();
    if (orientation == wxVERTICAL && relative == RelativePosition::AFTER) {
        corner = wxPoint(r.x, r.y + r.height);
        // Keeps the line visible after the last row by drawing it over the row's end. With a
        // spanning height of 500 from 0 and a thickness of 4, a row ending at 496 gives 500 >=
        // 499, so the line moves up to 492; a row ending at 400 keeps its line at 400.
        if (corner.y + s >= spanning.y + spanning.height - 1) {
            corner.y -= s;
        }
    } else if (orientation == wxVERTICAL && relative == RelativePosition::BEFORE) {
        // A first row at y 2 with a thickness of 4 would give -2, so the line is held at 0.
        corner = wxPoint(r.x, std::max(r.y - s, 0));
    } else if (orientation == wxHORIZONTAL && relative == RelativePosition::AFTER) {
        corner = wxPoint(r.x + r.width, r.y);
        if (corner.x + s >= spanning.x + spanning.width - 1) {
            corner.x -= s;
        }
    } else if (orientation == wxHORIZONTAL && relative == RelativePosition::BEFORE) {
        corner = wxPoint(std::max(r.x - s, 0), r.y);
    }
    // The same line object serves each update, so the angle is set every time, back to 0 for a
    // neighbour that is no element.
    double rotation = 0.0;
    if (const Painted* painted = neighbor.getPainted()) {
        rotation = painted->getStyles()->getRotate();
    }
    getLine().getStyles()->setRotate(rotation);
    // A line turned by -90 degrees runs along the row's height, so the height becomes its length.
    showLine(corner, rotation == -90.0 ? r.height : r.width);
}

void CodeManagerLineDropIndicator::updateIndicator(const DropPosition& position, wxDragResult)
{
    unsetArea();
    if (placedNeighbor(position) == nullptr) {
        return;
    }
    const wxPoint& corner = position.getIndicatorPos();
    const wxRect& row = position.getNeighbor().getRect();
    // The line stops one pixel short of the row's right end: a row at x 10 with width 200 and a
    // corner at x 30 gives 179.
    showLine(corner, row.x + row.width - corner.x - 1);
}

void MnemonicManagerDropIndicator::updateIndicator(const DropPosition& position, wxDragResult)
{
    unsetArea();
    if (placedNeighbor(position) == nullptr) {
        return;
    }
    showLine(position.getIndicatorPos(), position.getNeighbor().getRect().width);
}

void TextManagerLineDropIndicator::updateIndicator(const DropPosition& position, wxDragResult)
{
    unsetArea();
    const Painted* neighbor = placedNeighbor(position);
    if (neighbor == nullptr) {
        return;
    }
    int shift = 0;
    // A row at level 0 is shifted by its indent alone. At level 2, an indent of 24 and an arrow
    // width of 12 give 36. Rows that are no PaintedEntity are not shifted.
    if (const auto* row = dynamic_cast<const PaintedEntity*>(neighbor)) {
        shift = row->getIndent() + (row->getLevel() != 0 ? row->getScalableCollapsibleWidth() : 0);
    }
    showLine(position.getIndicatorPos(), position.getNeighbor().getRect().width, wxPoint(shift, 0));
}
