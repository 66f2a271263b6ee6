#pragma once

#include "data/RelativePosition.h"
#include "gui/dnd/DropPosition.h"
#include "gui/painted/Painted.h"
#include "gui/painted/PaintedScope.h"

#include <wx/gdicmn.h>

#include <functional>
#include <optional>
#include <vector>

class Q7Canvas;

/// Helpers shared by the list finders.
class DropPositionUtil {
public:
    /// Where an insertion line goes relative to its neighbour row: BETWEEN puts a "before" line
    /// just above the row and an "after" line on the row's last pixel line; FLUSH puts them on
    /// the row's top and just below the row.
    enum class LineStyle { BETWEEN, FLUSH };

    /// Whether dropping the row with business id draggedId BEFORE (or, for any other value,
    /// after) the row with business id targetId leaves the order unchanged, i.e. the dragged row
    /// already sits directly there. False when either row is missing. The rows must be in screen
    /// order (`sortIntoScreenOrder`); only rows that refer to an element count.
    static bool areNeighbors(const std::vector<PaintedScope>& rows, int draggedId, int targetId,
                             RelativePosition position);

    /// The element of the scope when the scope is its full scope and the element is a Row.
    template <class Row> static Row* rowOf(const PaintedScope& scope)
    {
        return scope.getId() == SCOPE_FULL ? dynamic_cast<Row*>(scope.getPainted()) : nullptr;
    }

    /// The thickness of an insertion line on the canvas, for its element style and scale.
    static int lineThickness(Q7Canvas* canvas);
    /// The k scopes of the canvas's main panel nearest to the point, nearest centre first.
    static std::vector<PaintedScope> nearestByCenter(Q7Canvas* canvas, const wxPoint& virtualPos,
                                                     int k);
    /// BEFORE above the rectangle's vertical middle (integer halving), else AFTER.
    static RelativePosition byVerticalMiddle(const wxPoint& point, const wxRect& rect);
    /// The y of a line of the given thickness below a row, moved up so that the line stays
    /// inside the canvas's spanning rectangle.
    static int clampAfterLine(Q7Canvas* canvas, int y, int thickness, LineStyle style);
    /// The top-left corner of the insertion line next to the neighbour's rectangle, a "before"
    /// line clamped to y 0 and an "after" line kept inside the spanning rectangle; none when the
    /// corner does not lie in the canvas's visible area.
    static std::optional<wxPoint> linePosition(Q7Canvas* canvas, const wxRect& neighbor,
                                               RelativePosition position, LineStyle style);
    /// The drop next to the neighbour (before it above its vertical middle, else after it) with
    /// its insertion line; none when the rows (in screen order) show the dragged row already
    /// there, or the line lies outside the visible area.
    static std::optional<DropPosition>
    positionNextTo(Q7Canvas* canvas, const wxPoint& pos, const PaintedScope& area,
                   const PaintedScope& neighbor, const std::vector<PaintedScope>& rows,
                   int draggedId, LineStyle style = LineStyle::BETWEEN);
    /// The drop of a dragged head row among the blocks of a list in which each head row is
    /// followed by its part rows: the nearest head other than the dragged one (by business id)
    /// is the neighbour, its block covering its parts; candidates that are neither heads nor
    /// parts are passed over.
    static std::optional<DropPosition>
    blockPositionNextTo(Q7Canvas* canvas, const wxPoint& pos, const PaintedScope& area,
                        const std::vector<PaintedScope>& candidates,
                        const std::function<bool(const PaintedScope&)>& isHead,
                        const std::function<bool(const PaintedScope&)>& isPart, int draggedId);
    /// Sorts the rows into screen order: by their top, rows of one line (a wrapped horizontal
    /// list) from left to right.
    static void sortIntoScreenOrder(std::vector<PaintedScope>& rows);
    /// Folds rows in screen order into blocks: a head row starts a block that every following
    /// row stretches down to that row's bottom; rows before the first head are dropped. When the
    /// neighbour is the head of a block, its rectangle is stretched the same way.
    static std::vector<PaintedScope>
    foldBlocks(const std::vector<PaintedScope>& rows,
               const std::function<bool(const PaintedScope&)>& isHead, PaintedScope& neighbor);
};
