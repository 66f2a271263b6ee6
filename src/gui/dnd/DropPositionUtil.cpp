#include "gui/dnd/DropPositionUtil.h"

#include "gui/painted/Painted.h"

#include <cstddef>
#include <optional>

bool DropPositionUtil::areNeighbors(const std::vector<PaintedScope>& rows, int draggedId,
                                    int targetId, RelativePosition position)
{
    std::optional<std::size_t> dragged;
    std::optional<std::size_t> target;
    for (std::size_t i = 0; i < rows.size() && !(dragged && target); ++i) {
        const Painted* painted = rows[i].getPainted();
        if (painted == nullptr) {
            continue;
        }
        const int id = painted->getBusinessId();
        if (!dragged && id == draggedId) {
            dragged = i;
        } else if (!target && id == targetId) {
            target = i;
        }
    }
    if (!dragged || !target) {
        return false;
    }
    if (position == RelativePosition::BEFORE) {
        return *dragged + 1 == *target;
    }
    return *target + 1 == *dragged;
}
