/*
 * Finds where a dragged item would land in two kinds of filter list. Both finders begin with
 * startFilterDrop, which locks the dragged item and collects usable rows near the pointer, and
 * then take the first fitting row that is not the dragged item as neighbour. sideOf picks the
 * side, drops that would change nothing are refused, and withLine turns the rest into a position
 * with an insertion line. The finders differ in how they detect such idle drops: one compares the
 * rows on screen, the other the code list from its provider.
 */
#include "gui/dnd/SearchFilterDropPositionFinder.h"
#include "gui/dnd/SelectiveFilterCodeDropPositionFinder.h"

#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/Group.h"
#include "data/Text.h"
#include "gui/dnd/DropPositionUtil.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/rows/PaintedEntity.h"

#include <utility>
#include <vector>

namespace {

/// A list row offered as neighbour: an enabled entity row (other than the drop area) showing an
/// item.
struct FilterRow {
    PaintedScope scope;
    std::shared_ptr<Memoable> item;
};

/// What both filter finders share: the drop area, the dragged item, the list's orientation and
/// the rows near the point.
struct FilterDrop {
    wxPoint pos;
    PaintedScope area;
    std::shared_ptr<Memoable> dragged;
    int orientation = wxHORIZONTAL;
    std::vector<FilterRow> rows;
};

/// The dragged item, the list's orientation and the rows near the point; none without a live
/// dragged item.
std::optional<FilterDrop> startFilterDrop(Q7Canvas* canvas, const DropDragContext& drag,
                                          const wxPoint& pos, const PaintedScope& area,
                                          int defaultOrientation, int candidates)
{
    FilterDrop drop;
    drop.pos = pos;
    drop.area = area;
    // The shared pointer keeps the item alive for the whole search, even if its owner lets go of
    // it meanwhile.
    drop.dragged = drag.lockMemoable();
    if (!drop.dragged) {
        return std::nullopt;
    }
    const auto* box = dynamic_cast<PaintedBoxSizer*>(area.getSizer());
    // An area laid out by anything but a PaintedBoxSizer yields no orientation here, so the
    // caller's default decides.
    drop.orientation = box != nullptr ? box->getOrientation() : defaultOrientation;
    for (const PaintedScope& candidate :
         DropPositionUtil::nearestByCenter(canvas, pos, candidates)) {
        const auto* row = DropPositionUtil::rowOf<PaintedEntity>(candidate);
        if (candidate == area || row == nullptr || !candidate.isEnabled()) {
            continue;
        }
        // A row whose item is gone is left out, so both finders can dereference item without a
        // check.
        if (auto item = row->getMemoableShPtr()) {
            drop.rows.push_back({candidate, std::move(item)});
        }
    }
    return drop;
}

/// Before the neighbour: left of its middle (or of its left edge from outside) in a horizontal
/// list, above its middle (or its top from outside) in a vertical one.
RelativePosition sideOf(const wxPoint& pos, const wxRect& rect, int orientation)
{
    bool before = false;
    const bool inside = rect.Contains(pos);
    if (orientation == wxHORIZONTAL || orientation == wxBOTH) {
        // With a left edge at 100 and a width of 40, a point inside is before up to x 119 and
        // after from 120. A point above or below the row at x 110 is after, because outside the
        // row only the edge at 100 counts. wxBOTH is treated as horizontal.
        before = inside ? pos.x < rect.x + rect.width / 2 : pos.x < rect.x;
    } else {
        before = inside ? pos.y < rect.y + rect.height / 2 : pos.y < rect.y;
    }
    return before ? RelativePosition::BEFORE : RelativePosition::AFTER;
}

// Refuses the drop when no line can be placed, so each position returned here comes with a line to
// draw.
std::optional<DropPosition> withLine(Q7Canvas* canvas, const FilterDrop& drop,
                                     const PaintedScope& neighbor, RelativePosition relative)
{
    const auto line = DropPositionUtil::linePosition(canvas, neighbor.getRect(), relative,
                                                     DropPositionUtil::LineStyle::BETWEEN);
    if (!line) {
        return std::nullopt;
    }
    return DropPosition(drop.pos, drop.area, neighbor, relative, *line);
}

}  // namespace

bool SearchFilterDropPositionFinder::isLeftItemType(const Memoable& item)
{
    return dynamic_cast<const Text*>(&item) != nullptr ||
           dynamic_cast<const Group*>(&item) != nullptr ||
           dynamic_cast<const AIDialog*>(&item) != nullptr;
}

// Two items match when both are codes or both come from the set of text, group and AI dialog. A
// text can therefore land beside a group but not beside a code, and an item of any other type
// matches nothing.
bool SearchFilterDropPositionFinder::isSameTypeGroup(const Memoable& a, const Memoable& b)
{
    const bool codes =
        dynamic_cast<const Code*>(&a) != nullptr && dynamic_cast<const Code*>(&b) != nullptr;
    return codes || (isLeftItemType(a) && isLeftItemType(b));
}

std::optional<DropPosition>
SearchFilterDropPositionFinder::useFindInList(const DropDragContext& drag, const wxPoint& pos,
                                              const PaintedScope& area)
{
    const std::optional<FilterDrop> start =
        startFilterDrop(getCanvas(), drag, pos, area, wxHORIZONTAL, ROW_CANDIDATES);
    if (!start) {
        return std::nullopt;
    }
    const FilterDrop& drop = *start;
    std::vector<PaintedScope> rows;
    PaintedScope neighbor;
    for (const FilterRow& row : drop.rows) {
        if (!isSameTypeGroup(*drop.dragged, *row.item)) {
            continue;
        }
        // The dragged row is collected too, although it cannot be the neighbour, because
        // areNeighbors below is asked about its id.
        rows.push_back(row.scope);
        if (neighbor.isEmpty() &&
            row.scope.getPainted()->getBusinessId() != drop.dragged->getId()) {
            neighbor = row.scope;
        }
    }
    if (neighbor.isEmpty()) {
        return std::nullopt;
    }
    const RelativePosition relative = sideOf(drop.pos, neighbor.getRect(), drop.orientation);
    // The rows arrive in the order of the candidate search, so they must be sorted before asking
    // which of them adjoin.
    DropPositionUtil::sortIntoScreenOrder(rows);
    // If the dragged item already stands on the chosen side of the neighbour, dropping it there
    // would move nothing.
    if (DropPositionUtil::areNeighbors(rows, drop.dragged->getId(),
                                       neighbor.getPainted()->getBusinessId(), relative)) {
        return std::nullopt;
    }
    return withLine(getCanvas(), drop, neighbor, relative);
}

SelectiveFilterCodeDropPositionFinder::SelectiveFilterCodeDropPositionFinder(
    Q7Canvas* canvas, CodeListProvider provider, bool beforeOnly)
    : ListDropPositionFinder(canvas), m_provider(std::move(provider)), m_beforeOnly(beforeOnly)
{
}

std::optional<DropPosition>
SelectiveFilterCodeDropPositionFinder::useFindInList(const DropDragContext& drag,
                                                     const wxPoint& pos, const PaintedScope& area)
{
    const std::optional<FilterDrop> start =
        startFilterDrop(getCanvas(), drag, pos, area, wxVERTICAL, ROW_CANDIDATES);
    if (!start) {
        return std::nullopt;
    }
    const FilterDrop& drop = *start;
    // Only codes can be placed in this list; any other dragged item gets no position.
    if (dynamic_cast<const Code*>(drop.dragged.get()) == nullptr) {
        return std::nullopt;
    }
    // Points into the rows held by start, which stays in place until the method returns.
    const FilterRow* neighbor = nullptr;
    for (const FilterRow& row : drop.rows) {
        if (row.item->getId() != drop.dragged->getId()) {
            neighbor = &row;
            break;
        }
    }
    if (neighbor == nullptr) {
        return std::nullopt;
    }
    const RelativePosition relative = sideOf(drop.pos, neighbor->scope.getRect(), drop.orientation);
    // With m_beforeOnly a point in the far half of the neighbour gives no position; it is not
    // turned into a place before the following row.
    if ((m_beforeOnly && relative != RelativePosition::BEFORE) ||
        isNoOpDrop(drop.dragged->getId(), neighbor->item->getId(), relative)) {
        return std::nullopt;
    }
    return withLine(getCanvas(), drop, neighbor->scope, relative);
}

// Expired entries still count, so the result is a place in the full list: if entry 0 has expired
// and the sought code follows it, the index is 1. An id that is not found gives -1.
int SelectiveFilterCodeDropPositionFinder::findIndexByBusinessId(const CodeList& codes, int id)
{
    int index = 0;
    for (const std::weak_ptr<Code>& entry : codes) {
        const std::shared_ptr<Code> code = entry.lock();
        if (code && code->getId() == id) {
            return index;
        }
        ++index;
    }
    return -1;
}

// True when the dragged code already sits where the drop would put it. For the ids 7, 8, 9 in this
// order, moving 8 before 9 (1 + 1 == 2) or after 7 (0 + 1 == 1) changes nothing, while 8 before 7
// is a real move.
bool SelectiveFilterCodeDropPositionFinder::isNoOpDrop(int draggedId, int targetId,
                                                       RelativePosition position) const
{
    // The list is fetched for each check, so the comparison follows the provider's current order,
    // not the one at construction.
    const CodeList codes = m_provider();
    const int dragged = findIndexByBusinessId(codes, draggedId);
    const int target = findIndexByBusinessId(codes, targetId);
    // When either code is not in the list, their order is unknown and the drop is not held back.
    if (dragged < 0 || target < 0) {
        return false;
    }
    return (position == RelativePosition::BEFORE && dragged + 1 == target) ||
           (position == RelativePosition::AFTER && target + 1 == dragged);
}
