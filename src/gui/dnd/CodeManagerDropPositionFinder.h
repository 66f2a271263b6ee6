#pragma once

#include "gui/dnd/CodeDropTargetData.h"
#include "gui/dnd/ListDropPositionFinder.h"

#include <memory>

class Code;

/// The drop rules of the code system's tree of code rows: a code goes before or after another
/// code, becomes the first child of a code when the mouse is far right in the row's lower half,
/// or is outdented to an ancestor's level when the mouse is left of the row's label. Refuses
/// moves that change nothing, that put a code into its own subtree, or that make the tree
/// deeper than the project allows. Attaches `CodeDropTargetData`.
class CodeManagerDropPositionFinder : public ListDropPositionFinder {
public:
    /// How many nearest scopes are searched for the code row.
    static constexpr int ROW_CANDIDATES = 15;

    using ListDropPositionFinder::ListDropPositionFinder;

    /// The drop of the dragged code next to, into or out of the row's code at the virtual
    /// position; none when refused.
    std::optional<DropPosition> calculateInsertPosition(const PaintedScope& row,
                                                        const std::shared_ptr<Code>& dragged,
                                                        const wxPoint& virtualPos);

protected:
    std::optional<DropPosition> useFindInList(const DropDragContext& drag, const wxPoint& pos,
                                              const PaintedScope& area) override;
};
