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
flatListPosition(CanvasDropPositionFinder& finder, const wxPoint& clientPos, wxDragResult result,
                 const std::optional<int>& draggedId, DropPositionUtil::LineStyle style)
{
    Q7Canvas* canvas = finder.getCanvas();
    const wxPoint pos = canvas->clientToVirtualPos(clientPos);
    const std::optional<PaintedScope> area = finder.findDropArea(pos, result);
    if (!area) {
        return std::nullopt;
    }
    if (area->hasPainted()) {
        return DropPosition(pos, *area, PaintedScope(), RelativePosition::ONTO, wxDefaultPosition);
    }
    if (!draggedId) {
        return std::nullopt;
    }
    std::vector<PaintedScope> rows;
    PaintedScope neighbor;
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
    return DropPositionUtil::positionNextTo(canvas, pos, *area, neighbor, rows, *draggedId, style);
}

}  // namespace

std::optional<DropPosition> MnemonicManagerDropPositionFinder::findDropPosition(DropTarget* target,
                                                                                int x, int y,
                                                                                wxDragResult result)
{
    return findDropPositionFor(DropDragContext::of(target), wxPoint(x, y), result);
}

std::optional<DropPosition> MnemonicManagerDropPositionFinder::findDropPositionFor(
    const DropDragContext& drag, const wxPoint& clientPos, wxDragResult result)
{
    std::optional<int> draggedId;
    if (drag.internalData.empty()) {
        draggedId = -1;
    } else if (const int* id = boost::any_cast<int>(&drag.internalData)) {
        draggedId = *id;
    }
    return flatListPosition<PaintedMnemonic>(*this, clientPos, result, draggedId,
                                             DropPositionUtil::LineStyle::FLUSH);
}

std::optional<DropPosition> AIDialogManagerDropPositionFinder::findDropPosition(DropTarget* target,
                                                                                int x, int y,
                                                                                wxDragResult result)
{
    return findDropPositionFor(DropDragContext::of(target), wxPoint(x, y), result);
}

std::optional<DropPosition> AIDialogManagerDropPositionFinder::findDropPositionFor(
    const DropDragContext& drag, const wxPoint& clientPos, wxDragResult result)
{
    std::optional<int> draggedId;
    if (const auto dialog = std::dynamic_pointer_cast<AIDialog>(drag.lockMemoable())) {
        draggedId = dialog->getId();
    }
    return flatListPosition<PaintedAIDialog>(*this, clientPos, result, draggedId,
                                             DropPositionUtil::LineStyle::BETWEEN);
}
