#pragma once

#include "gui/dnd/CanvasDropPositionFinder.h"
#include "gui/dnd/CodeDropTargetData.h"
#include "gui/dnd/DropDragContext.h"

#include <memory>

class Code;

/// The drop rules of the code system's tree of code rows: a code goes before or after another
/// code, becomes the first child of a code when the mouse is far right in the row's lower half,
/// or is outdented to an ancestor's level when the mouse is left of the row's label. Refuses
/// moves that change nothing, that put a code into its own subtree, or that make the tree
/// deeper than the project allows. Attaches `CodeDropTargetData`.
class CodeManagerDropPositionFinder : public CanvasDropPositionFinder {
public:
    /// How many nearest scopes are searched for the code row.
    static constexpr int ROW_CANDIDATES = 15;

    using CanvasDropPositionFinder::CanvasDropPositionFinder;

    std::optional<DropPosition> findDropPosition(DropTarget* target, int x, int y,
                                                 wxDragResult result) override;
    /// As `findDropPosition`, with the drag given.
    std::optional<DropPosition> findDropPositionFor(const DropDragContext& drag,
                                                    const wxPoint& clientPos, wxDragResult result);

    /// The drop of the dragged code next to, into or out of the row's code at the virtual
    /// position; none when refused.
    std::optional<DropPosition> calculateInsertPosition(const PaintedScope& row,
                                                        const std::shared_ptr<Code>& dragged,
                                                        const wxPoint& virtualPos);
};
