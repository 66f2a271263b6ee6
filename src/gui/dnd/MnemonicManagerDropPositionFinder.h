#pragma once

#include "gui/dnd/ListDropPositionFinder.h"

/// The drop rules of the text substitutions list: a substitution row (whose internal drag datum
/// is its id, an int) goes before or after another row. Without a datum every row can be the
/// neighbour.
class MnemonicManagerDropPositionFinder : public ListDropPositionFinder {
public:
    using ListDropPositionFinder::ListDropPositionFinder;

protected:
    std::optional<DropPosition> useFindInList(const DropDragContext& drag, const wxPoint& pos,
                                              const PaintedScope& area) override;
};
