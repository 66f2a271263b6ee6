#pragma once

#include "gui/dnd/ListDropPositionFinder.h"

class Memoable;

/// The drop rules of the search filter's list and the selective filters' item lists: a
/// criterion goes before or after another criterion of its own kind (codes among codes; texts,
/// groups and AI dialogs among each other), along the list sizer's orientation (horizontal for
/// a list that is no box sizer).
class SearchFilterDropPositionFinder : public ListDropPositionFinder {
public:
    /// How many nearest scopes are searched for rows.
    static constexpr int ROW_CANDIDATES = 20;

    using ListDropPositionFinder::ListDropPositionFinder;

    /// A text, a group or an AI dialog.
    static bool isLeftItemType(const Memoable& item);
    /// Both codes, or both left items.
    static bool isSameTypeGroup(const Memoable& a, const Memoable& b);

protected:
    std::optional<DropPosition> useFindInList(const DropDragContext& drag, const wxPoint& pos,
                                              const PaintedScope& area) override;
};
