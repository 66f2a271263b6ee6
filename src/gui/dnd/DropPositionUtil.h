#pragma once

#include "data/RelativePosition.h"
#include "gui/painted/PaintedScope.h"

#include <vector>

/// Helpers shared by the list finders.
class DropPositionUtil {
public:
    /// Whether dropping the row with business id draggedId BEFORE (or, for any other value,
    /// after) the row with business id targetId leaves the order unchanged, i.e. the dragged row
    /// already sits directly there. False when either row is missing. The rows must be in screen
    /// order (sorted with `PaintedScope::compareByY`); only rows that refer to an element count.
    static bool areNeighbors(const std::vector<PaintedScope>& rows, int draggedId, int targetId,
                             RelativePosition position);
};
