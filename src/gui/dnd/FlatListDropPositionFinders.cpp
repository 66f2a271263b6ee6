/*
 * Finds where a dragged row would land in the flat lists of text substitutions and AI dialogs.
 * Each finder reduces its drag to the dragged row's id and passes that id, with its row class and
 * line style, to one shared template. The template gathers the matching rows near the pointer,
 * chooses a neighbour among them and lets DropPositionUtil work out the position. A missing id
 * means that the drag does not fit the list, and gives no position.
 */
#include "gui/dnd/AIDialogManagerDropPositionFinder.h"
#include "gui/dnd/MnemonicManagerDropPositionFinder.h"

#include "data/AIDialog.h"
#include "gui/dnd/DropPositionUtil.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/rows/PaintedAIDialog.h"
#include "gui/painted/rows/PaintedMnemonic.h"

#include <vector>

namespace {

/// The drop next to the nearest row of class Row that is not the dragged one, in a flat list.
template <class Row>
std::optional<DropPosition>
flatListPosition(Q7Canvas* canvas, const wxPoint& pos, const PaintedScope& area,
                 const std::optional<int>& draggedId, DropPositionUtil::LineStyle style)
{
    if (!draggedId) {
        return std::nullopt;
    }
    std::vector<PaintedScope> rows;
    PaintedScope neighbor;
    // The first fitting row wins, so the order of the candidates decides the neighbour. The
    // dragged row is kept in `rows` but passed over as neighbour: with 7 dragged and candidates 7,
    // 4, 9, the neighbour is 4 and `rows` holds all three.
    for (const PaintedScope& candidate :
         DropPositionUtil::nearestByCenter(canvas, pos, CanvasDropPositionFinder::NEAREST_COUNT)) {
        if (DropPositionUtil::rowOf<Row>(candidate) == nullptr) {
            continue;
        }
        rows.push_back(candidate);
        if (neighbor.isEmpty() && candidate.getPainted()->getBusinessId() != *draggedId) {
            neighbor = candidate;
        }
    }
    if (neighbor.isEmpty()) {
        return std::nullopt;
    }
    DropPositionUtil::sortIntoScreenOrder(rows);
    return DropPositionUtil::positionNextTo(canvas, pos, area, neighbor, rows, *draggedId, style);
}

}  // namespace

std::optional<DropPosition>
MnemonicManagerDropPositionFinder::useFindInList(const DropDragContext& drag, const wxPoint& pos,
                                                 const PaintedScope& area)
{
    // Without a datum every row may be the neighbour.
    std::optional<int> draggedId;
    // An empty datum becomes -1, which excludes no row as long as no row has that id. A datum of
    // another type makes the pointer form of any_cast return null, so the id stays unset and the
    // drop is refused.
    if (drag.internalData.empty()) {
        draggedId = -1;
    } else if (const int* id = boost::any_cast<int>(&drag.internalData)) {
        draggedId = *id;
    }
    return flatListPosition<PaintedMnemonic>(getCanvas(), pos, area, draggedId,
                                             DropPositionUtil::LineStyle::FLUSH);
}

std::optional<DropPosition>
AIDialogManagerDropPositionFinder::useFindInList(const DropDragContext& drag, const wxPoint& pos,
                                                 const PaintedScope& area)
{
    std::optional<int> draggedId;
    if (const auto dialog = std::dynamic_pointer_cast<AIDialog>(drag.lockMemoable())) {
        draggedId = dialog->getId();
    }
    return flatListPosition<PaintedAIDialog>(getCanvas(), pos, area, draggedId,
                                             DropPositionUtil::LineStyle::BETWEEN);
}
