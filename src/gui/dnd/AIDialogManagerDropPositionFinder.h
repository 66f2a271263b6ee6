#pragma once

#include "gui/dnd/CanvasDropPositionFinder.h"
#include "gui/dnd/DropDragContext.h"

/// The drop rules of the AI dialogs list: a dialog row goes before or after another dialog row.
class AIDialogManagerDropPositionFinder : public CanvasDropPositionFinder {
public:
    using CanvasDropPositionFinder::CanvasDropPositionFinder;

    std::optional<DropPosition> findDropPosition(DropTarget* target, int x, int y,
                                                 wxDragResult result) override;
    /// As `findDropPosition`, with the drag given.
    std::optional<DropPosition> findDropPositionFor(const DropDragContext& drag,
                                                    const wxPoint& clientPos, wxDragResult result);
};
