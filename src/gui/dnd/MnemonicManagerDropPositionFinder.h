#pragma once

#include "gui/dnd/CanvasDropPositionFinder.h"
#include "gui/dnd/DropDragContext.h"

/// The drop rules of the text substitutions list: a substitution row (whose internal drag datum
/// is its id, an int) goes before or after another row. Without a datum every row can be the
/// neighbour.
class MnemonicManagerDropPositionFinder : public CanvasDropPositionFinder {
public:
    using CanvasDropPositionFinder::CanvasDropPositionFinder;

    std::optional<DropPosition> findDropPosition(DropTarget* target, int x, int y,
                                                 wxDragResult result) override;
    /// As `findDropPosition`, with the drag given.
    std::optional<DropPosition> findDropPositionFor(const DropDragContext& drag,
                                                    const wxPoint& clientPos, wxDragResult result);
};
