#pragma once

#include "gui/dnd/ListDropPositionFinder.h"

/// The drop rules of the AI dialogs list: a dialog row goes before or after another dialog row.
class AIDialogManagerDropPositionFinder : public ListDropPositionFinder {
public:
    using ListDropPositionFinder::ListDropPositionFinder;

protected:
    std::optional<DropPosition> useFindInList(const DropDragContext& drag, const wxPoint& pos,
                                              const PaintedScope& area) override;
};
