#pragma once

#include "gui/dnd/CanvasDropPositionFinder.h"
#include "gui/dnd/DropDragContext.h"

/// The base of the panels' finders: a drop onto an element that takes it (a tool-bar button) is
/// a drop onto that element; a drop into a list goes to the panel's rules, which read the drag.
class ListDropPositionFinder : public CanvasDropPositionFinder {
public:
    using CanvasDropPositionFinder::CanvasDropPositionFinder;

    std::optional<DropPosition> findDropPosition(DropTarget* target, int x, int y,
                                                 wxDragResult result) final;
    /// As `findDropPosition`, with the drag given.
    std::optional<DropPosition> findDropPositionFor(const DropDragContext& drag,
                                                    const wxPoint& clientPos, wxDragResult result);

protected:
    /// The panel's rules for a drop at the virtual position into the area, a sizer.
    virtual std::optional<DropPosition>
    useFindInList(const DropDragContext& drag, const wxPoint& pos, const PaintedScope& area) = 0;
};
