#pragma once

#include "gui/dnd/ListDropPositionFinder.h"

#include <functional>
#include <list>
#include <memory>

class Code;

/// The drop rules of a selective filter's code list: a code goes before or after another code
/// of the list (vertical for a list that is no box sizer). Whether a drop changes the order is
/// judged on the filter's own code list, not on the screen.
class SelectiveFilterCodeDropPositionFinder : public ListDropPositionFinder {
public:
    using CodeList = std::list<std::weak_ptr<Code>>;
    /// The filter's codes in their current order.
    using CodeListProvider = std::function<CodeList()>;

    /// How many nearest scopes are searched for rows.
    static constexpr int ROW_CANDIDATES = 20;

    /// With `beforeOnly` only "before" positions are offered.
    SelectiveFilterCodeDropPositionFinder(Q7Canvas* canvas, CodeListProvider provider,
                                          bool beforeOnly);

    /// The index of the live code with that item id; entries that are gone count but never
    /// match. -1 when absent.
    static int findIndexByBusinessId(const CodeList& codes, int id);
    /// Whether, in the provider's list, the dragged code already stands directly BEFORE (or
    /// AFTER) the target code. An empty provider throws `std::bad_function_call`.
    bool isNoOpDrop(int draggedId, int targetId, RelativePosition position) const;

protected:
    std::optional<DropPosition> useFindInList(const DropDragContext& drag, const wxPoint& pos,
                                              const PaintedScope& area) override;

private:
    CodeListProvider m_provider;
    bool m_beforeOnly;
};
