#pragma once

#include "gui/dnd/DropPosition.h"

#include <wx/dnd.h>

#include <optional>

class DropTarget;

/// Decides, on every drag-over, where a drop at a point would land. Refuses a drop only by
/// returning none. Owned by its drop target; keeps no state between calls.
class DropPositionFinder {
public:
    virtual ~DropPositionFinder() = default;

    /// x and y are client coordinates of the canvas; result is the drag result the system
    /// proposes (copy or move). The target gives access to the dragged item's internal data.
    virtual std::optional<DropPosition> findDropPosition(DropTarget* target, int x, int y,
                                                         wxDragResult result) = 0;
};
