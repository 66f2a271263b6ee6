#pragma once

#include "gui/dnd/CanvasDropPositionFinder.h"

/// The finder of plain drop targets: a drop onto an element, or into a list sizer before or
/// after the nearest enabled element along the sizer's orientation. Computes no indicator
/// position; the line indicator places itself.
class DefaultCanvasDropPositionFinder : public CanvasDropPositionFinder {
public:
    using CanvasDropPositionFinder::CanvasDropPositionFinder;

    std::optional<DropPosition> findDropPosition(DropTarget* target, int x, int y,
                                                 wxDragResult result) override;
};
