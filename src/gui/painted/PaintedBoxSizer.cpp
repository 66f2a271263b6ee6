/*
 * Arranges items along a main axis and lines them up on the cross axis; Axis maps both to x and y,
 * so rows and columns share the code. useLayout packs the call's values and running totals into a
 * Pass and hands it to layoutDirtyOnly or layoutFull. Both store results in the items and mark the
 * first fixed item that does not fit as invalid, which is where later loops stop. Expanding items
 * may be laid out again once the largest cross size is known, and alignment comes last because it
 * depends on that size.
 */
#include "gui/painted/PaintedBoxSizer.h"

#include "gui/styles/Styles.h"

#include <cmath>
#include <cstdlib>

namespace {

/// Main and cross views of rectangles and points for one orientation.
struct Axis {
    bool horizontal;

    int main(const wxRect& r) const { return horizontal ? r.width : r.height; }
    int cross(const wxRect& r) const { return horizontal ? r.height : r.width; }
    int mainPos(const wxPoint& p) const { return horizontal ? p.x : p.y; }
    int crossPos(const wxPoint& p) const { return horizontal ? p.y : p.x; }
    wxPoint point(int mainPos, int crossPos) const
    {
        return horizontal ? wxPoint(mainPos, crossPos) : wxPoint(crossPos, mainPos);
    }
    // Takes main and cross values and gives x, y, width and height: in a column, box(10, 0, 30,
    // 80) becomes x 0, y 10, width 80, height 30.
    Boundaries box(int mainPos, int crossPos, int mainSize, int crossSize) const
    {
        return horizontal ? Boundaries(mainPos, crossPos, mainSize, crossSize)
                          : Boundaries(crossPos, mainPos, crossSize, mainSize);
    }
    void move(Boundaries& b, int d) const
    {
        if (horizontal) {
            b.moveX(d);
        } else {
            b.moveY(d);
        }
    }
};

// A proportion counts only at position 0, the same condition under which layoutFull adds it to
// proportionTotal; the two must stay in step or the shares no longer match the total.
bool isStretch(const Styles& styles)
{
    return styles.getPosition() == 0 && styles.getProportion() > 0;
}

}  // namespace

/// The values one layout call works with.
struct PaintedBoxSizer::Pass {
    Axis axis;
    double scale;
    ElementStyle elementStyle;
    wxDC* dc;
    // Refers to the boundaries passed to useLayout, so a Pass must not outlive that call.
    const Boundaries& outer;
    LayoutMode mode;
    int space;
    // Room along the main axis, followed by the room across it; -1 means unlimited.
    int mainLimit;
    int crossLimit;
    // Main size taken so far, gaps included; `largest` is the greatest cross size met among placed
    // items at position 0.
    int used = 0;
    int largest = 0;
};

// Stopping at the first invalid result matters: the measuring loops break off at an item that does
// not fit, so the results behind it may stem from an earlier layout.
template <class F> void PaintedBoxSizer::forEachPlacedItem(F&& function)
{
    for (PaintedSizerItem& item : getSizerItems()) {
        LayoutSupport* object = displayedObject(item);
        if (object == nullptr) {
            continue;
        }
        if (!item.getLayoutResult().isValid()) {
            break;
        }
        function(item, *object);
    }
}

PaintedBoxSizer::PaintedBoxSizer(int expectedItemCount, wxOrientation orientation)
    : PaintedSizer(expectedItemCount), m_orientation(orientation)
{
    setTag(pgfTypeBit(PGF_BIT_BOX_SIZER), PGF_SET_SIZER | (std::uint64_t{1} << PGF_BIT_BOX_SIZER));
}

PaintedBoxSizer::PaintedBoxSizer(Styles* styles, int expectedItemCount, wxOrientation orientation)
    : PaintedSizer(styles, expectedItemCount), m_orientation(orientation)
{
    setTag(pgfTypeBit(PGF_BIT_BOX_SIZER), PGF_SET_SIZER | (std::uint64_t{1} << PGF_BIT_BOX_SIZER));
}

// TypedObjectBase is a virtual base, which the most derived class has to initialise itself; left
// out here, it would be default constructed instead of copied.
PaintedBoxSizer::PaintedBoxSizer(const PaintedBoxSizer& other)
    : TypedObjectBase(other), PaintedSizer(other), m_orientation(other.m_orientation)
{
    setTag(pgfTypeBit(PGF_BIT_BOX_SIZER), PGF_SET_SIZER | (std::uint64_t{1} << PGF_BIT_BOX_SIZER));
}

PaintedBoxSizer* PaintedBoxSizer::create(int expectedItemCount, wxOrientation orientation)
{
    return new PaintedBoxSizer(expectedItemCount, orientation);
}

PaintedBoxSizer* PaintedBoxSizer::create(Styles* styles, int expectedItemCount,
                                         wxOrientation orientation, bool exposeFullScope)
{
    auto* sizer = new PaintedBoxSizer(styles, expectedItemCount, orientation);
    // Only switches the flag on; false leaves whatever the constructor set up.
    if (exposeFullScope) {
        sizer->setExposeFullScope(true);
    }
    return sizer;
}

PaintedBoxSizer* PaintedBoxSizer::clone() const
{
    return new PaintedBoxSizer(*this);
}

// One stretch item, one item off position 0 or one without an earlier size rules the short way
// out, because layoutDirtyOnly shares out no room and does not measure clean items. With no
// displayed item the answer is true.
bool PaintedBoxSizer::supportsDirtyOnlyFastPath() const
{
    for (const PaintedSizerItem& item : getSizerItems()) {
        const LayoutSupport* object = displayedObject(item);
        if (object == nullptr) {
            continue;
        }
        const Styles& styles = *object->getStyles();
        if (styles.getPosition() != 0 || styles.getProportion() > 0 ||
            !item.getLayoutResult().getOuterBoundaries().hasDimension()) {
            return false;
        }
    }
    return true;
}

LayoutResult PaintedBoxSizer::useLayout(double scale, ElementStyle elementStyle, wxDC* dc,
                                        Boundaries& outer, Boundaries&, LayoutMode mode)
{
    if (m_orientation != wxHORIZONTAL && m_orientation != wxVERTICAL) {
        return LayoutResult();
    }
    const Axis axis{m_orientation == wxHORIZONTAL};
    Pass pass{axis,
              scale,
              elementStyle,
              dc,
              outer,
              mode,
              getStyles()->getScaledSpace(),
              axis.main(outer),
              axis.cross(outer)};
    // When the check fails, the full layout still runs with mode DirtyOnly and passes that mode on
    // to the items.
    if (mode == LayoutMode::DirtyOnly && supportsDirtyOnlyFastPath()) {
        return layoutDirtyOnly(pass);
    }
    return layoutFull(pass);
}

LayoutResult PaintedBoxSizer::layoutFull(Pass& pass)
{
    const Axis& axis = pass.axis;
    Boundaries cursor = pass.outer;
    int displayedCount = 0;
    int gapCount = 0;
    double proportionTotal = 0.0;
    bool hasExpandingItems = false;
    bool gap = false;
    Items& items = getSizerItems();

    // Pass 1: measure stretch items at their natural size, lay out the fixed ones in a row.
    for (PaintedSizerItem& item : items) {
        LayoutSupport* object = displayedObject(item);
        if (object == nullptr) {
            continue;
        }
        const Styles& styles = *object->getStyles();
        ++displayedCount;
        if (styles.getPosition() == 0) {
            proportionTotal += styles.getProportion();
        }
        if (isStretch(styles)) {
            object->applyThemeOnce();
            // A main size of -1 lets the stretch item show its natural size. Neither that size nor
            // a gap goes into `used` yet, as both are settled after the free room is known.
            const Boundaries natural = axis.box(0, 0, -1, pass.crossLimit);
            LayoutResult result =
                object->layout(pass.scale, pass.elementStyle, pass.dc, natural, natural, pass.mode);
            // Marked valid whatever its size, so that a stretch item measured at 0 does not end
            // forEachPlacedItem before it has received its share.
            result.setValid(true);
            item.setLayoutResult(std::move(result));
            continue;
        }
        if (gap) {
            axis.move(cursor, pass.space);
            pass.used += pass.space;
            ++gapCount;
        }
        object->applyThemeOnce();
        const bool expand = styles.isExpand();
        hasExpandingItems = hasExpandingItems || expand;
        // An expanding item is given the whole cross limit as its inner size; -1 leaves the item
        // its own cross size.
        const int crossMin = expand ? pass.crossLimit : -1;
        const wxPoint at = cursor.GetPosition();
        LayoutResult result =
            object->layout(pass.scale, pass.elementStyle, pass.dc, cursor,
                           axis.box(axis.mainPos(at), axis.crossPos(at), -1, crossMin), pass.mode);
        const int mainSize = axis.main(result.getOuterBoundaries());
        // `used` already holds the gap before this item. With a limit of 100 and 70 used, an item
        // of 30 still fits and one of 31 does not; a main size of 0 also ends the row.
        const bool fits =
            mainSize >= 1 && (pass.mainLimit == -1 || pass.used + mainSize <= pass.mainLimit);
        result.setValid(fits);
        const int crossSize = axis.cross(result.getOuterBoundaries());
        item.setLayoutResult(std::move(result));
        if (!fits) {
            break;
        }
        // Position 1 neither moves the cursor nor asks for a gap, so the next item starts at the
        // same spot. Position 0 does both, and other positions only ask for the gap.
        if (styles.getPosition() == 1) {
            gap = false;
        } else if (styles.getPosition() == 0) {
            axis.move(cursor, mainSize);
            pass.used += mainSize;
            pass.largest = std::max(pass.largest, crossSize);
            gap = true;
        } else {
            gap = true;
        }
    }
    // Gaps beside stretch items were not counted above. For fixed, stretch, fixed, gapCount is 1
    // and displayedCount 3, so |1 - 3 + 1| = 1 gap is still to be placed.
    const int gapsToPlace = items.empty() ? 0 : std::abs(gapCount - displayedCount + 1);

    // Expanding items were laid out before the largest cross size was known, and without a cross
    // limit they could only take their own size, so they are brought up to the largest one here.
    if (hasExpandingItems && (pass.crossLimit == -1 || pass.largest < pass.crossLimit)) {
        pass.used += expandItems(pass, pass.largest, pass.mode);
    }

    // Each way out below goes through here, so alignment sees the final `largest` and the box
    // starts at the outer position.
    auto finish = [this, &pass, &axis](int mainSize) {
        applyCrossAxisAlignment(axis.horizontal, pass.largest, pass.outer);
        return LayoutResult(axis.box(axis.mainPos(pass.outer.GetPosition()),
                                     axis.crossPos(pass.outer.GetPosition()), mainSize,
                                     pass.largest));
    };
    if (proportionTotal <= 0.0) {
        return finish(pass.used);
    }
    // With a limit of 300, a space of 10 and fixed items of 50 and 60 around one stretch item,
    // `used` is 120 and the free room 300 - (10 + 120) = 170. An unlimited box has mainLimit -1,
    // which makes the result negative and leads to the unlimited branch below.
    const int freeRoom = pass.mainLimit - (gapsToPlace * pass.space + pass.used);
    if (freeRoom <= 0 && pass.mainLimit != -1) {
        return finish(pass.used);
    }
    if (freeRoom <= 0) {
        // Unlimited main size: everything at its measured size, one after another.
        int mainCoord = axis.mainPos(pass.outer.GetPosition());
        // Counted afresh, because `used` so far leaves out the stretch items and their gaps. With
        // a space of 10, a fixed 50 and a stretch item measured at 30, the second starts 60 after
        // the origin and `used` ends at 90.
        pass.used = 0;
        gap = false;
        forEachPlacedItem([&](PaintedSizerItem& item, const LayoutSupport& object) {
            LayoutResult& result = item.getLayoutResult();
            const int g = gap ? pass.space : 0;
            mainCoord += g;
            pass.used += g;
            result.setPosition(axis.point(mainCoord, axis.crossPos(pass.outer.GetPosition())));
            const int position = object.getStyles()->getPosition();
            gap = position != 1;
            if (position == 0) {
                const int mainSize = axis.main(result.getOuterBoundaries());
                mainCoord += mainSize;
                pass.used += mainSize;
                pass.largest = std::max(pass.largest, axis.cross(result.getOuterBoundaries()));
            }
        });
        return finish(pass.used);
    }

    // Distribute the free room among the stretch items.
    cursor = pass.outer;
    gap = false;
    // Carries the cut-off fraction to the next stretch item so that no pixel is lost. A free room
    // of 100 for three equal proportions gives 33, 33 and 34.
    double carried = 0.0;
    forEachPlacedItem([&](PaintedSizerItem& item, LayoutSupport& object) {
        if (gap) {
            axis.move(cursor, pass.space);
        }
        const Styles& styles = *object.getStyles();
        if (isStretch(styles)) {
            const double share = carried + styles.getProportion() / proportionTotal * freeRoom;
            int mainSize = static_cast<int>(share);
            const double fraction = share - mainSize;
            // Floating-point sums can end just under a whole number; a share of 33.99999 must
            // count as 34, or the last pixel would be missing.
            if (fraction > 0.9999 && fraction <= 1.0001) {
                ++mainSize;
                carried = 0.0;
            } else {
                carried = fraction;
            }
            const int crossMin = styles.isExpand() ? pass.crossLimit : -1;
            // Laid out at the origin because only the size matters here. The position is set
            // afterwards for fixed items as well, since the stretch items before them have now
            // taken their final size.
            item.setLayoutResult(object.layout(pass.scale, pass.elementStyle, pass.dc,
                                               axis.box(0, 0, mainSize, pass.crossLimit),
                                               axis.box(0, 0, mainSize, crossMin), pass.mode));
        }
        LayoutResult& result = item.getLayoutResult();
        result.setPosition(cursor.GetPosition());
        gap = styles.getPosition() != 1;
        if (styles.getPosition() == 0) {
            axis.move(cursor, axis.main(result.getOuterBoundaries()));
            pass.largest = std::max(pass.largest, axis.cross(result.getOuterBoundaries()));
        }
    });
    // The shares use up the free room, so the box reports the whole main limit rather than `used`.
    return finish(pass.mainLimit);
}

int PaintedBoxSizer::expandItems(Pass& pass, int crossTarget, LayoutMode mode)
{
    const Axis& axis = pass.axis;
    int change = 0;
    forEachPlacedItem([&](PaintedSizerItem& item, LayoutSupport& object) {
        LayoutResult& result = item.getLayoutResult();
        const int mainSize = axis.main(result.getOuterBoundaries());
        // Items that already reach the target keep their result and are not laid out again.
        if (object.getStyles()->isExpand() &&
            axis.cross(result.getOuterBoundaries()) < crossTarget) {
            const wxPoint at = result.getPosition();
            // `change` sums how much the items before this one grew or shrank along the main axis.
            // If one comes back 5 taller in a column, the items below it start 5 lower.
            const Boundaries box =
                axis.box(axis.mainPos(at) + change, axis.crossPos(at), mainSize, crossTarget);
            LayoutResult expanded =
                object.layout(pass.scale, pass.elementStyle, pass.dc, box, box, mode);
            // The item was already accepted as placed; an invalid result here would cut it and its
            // followers off from the alignment loop.
            expanded.setValid(true);
            change += axis.main(expanded.getOuterBoundaries()) - mainSize;
            item.setLayoutResult(std::move(expanded));
        } else if (!axis.horizontal && change != 0) {
            result.setPosition(result.getPosition() + wxPoint(0, change));
        }
    });
    return change;
}

// Relies on supportsDirtyOnlyFastPath having returned true: clean items keep their last size, so
// each of them needs one. Only their positions are worked out again.
LayoutResult PaintedBoxSizer::layoutDirtyOnly(Pass& pass)
{
    const Axis& axis = pass.axis;
    Boundaries cursor = pass.outer;
    bool hasExpandingItems = false;
    bool gap = false;
    for (PaintedSizerItem& item : getSizerItems()) {
        LayoutSupport* object = flowingObject(item);
        if (object == nullptr) {
            continue;
        }
        // A reference into the item, so assigning the new layout below stores it without a
        // setLayoutResult call.
        LayoutResult& last = item.getLayoutResult();
        if (gap) {
            axis.move(cursor, pass.space);
            pass.used += pass.space;
        }
        const bool expand = object->getStyles()->isExpand();
        hasExpandingItems = hasExpandingItems || expand;
        if (object->isDirty()) {
            const int crossMin = expand && pass.crossLimit != -1 ? pass.crossLimit : -1;
            const wxPoint at = cursor.GetPosition();
            // A painted element is laid out by force, while other types receive DirtyOnly, which
            // lets a nested box take this short way itself.
            const LayoutMode mode = object->getType() == PGFItemType::PAINTED
                                        ? LayoutMode::Force
                                        : LayoutMode::DirtyOnly;
            last =
                object->layout(pass.scale, pass.elementStyle, pass.dc, cursor,
                               axis.box(axis.mainPos(at), axis.crossPos(at), -1, crossMin), mode);
        } else {
            // A clean item may still have to move, because a dirty one before it can have changed
            // size.
            last.setPosition(cursor.GetPosition());
        }
        const Boundaries& box = last.getOuterBoundaries();
        const int mainSize = axis.main(box);
        // Both dimensions must be above 0 here, whereas the full layout asks only for a main size
        // of at least 1.
        const bool fits = box.width > 0 && box.height > 0 &&
                          (pass.mainLimit == -1 || pass.used + mainSize <= pass.mainLimit);
        last.setValid(fits);
        if (!fits) {
            break;
        }
        axis.move(cursor, mainSize);
        pass.used += mainSize;
        pass.largest = std::max(pass.largest, axis.cross(box));
        gap = true;
    }
    if (hasExpandingItems) {
        // An item wider than the cross limit raises the target, so expanding items match it: limit
        // 80 and largest 95 give 95.
        const int target =
            pass.crossLimit != -1 ? std::max(pass.crossLimit, pass.largest) : pass.largest;
        // Force is passed because an expanding item can need the new cross size without being
        // dirty itself.
        pass.used += expandItems(pass, target, LayoutMode::Force);
    }
    applyCrossAxisAlignment(axis.horizontal, pass.largest, pass.outer);
    return LayoutResult(axis.box(axis.mainPos(pass.outer.GetPosition()),
                                 axis.crossPos(pass.outer.GetPosition()), pass.used, pass.largest));
}

// Aligns as for a row, shifting items vertically, whatever orientation the box has.
void PaintedBoxSizer::applyHorizontalCrossAxisAlignment(int largest, const Boundaries& outer)
{
    applyCrossAxisAlignment(true, largest, outer);
}

void PaintedBoxSizer::applyVerticalCrossAxisAlignment(int largest, const Boundaries& outer)
{
    applyCrossAxisAlignment(false, largest, outer);
}

void PaintedBoxSizer::applyCrossAxisAlignment(bool horizontal, int largest, const Boundaries& outer)
{
    if (largest <= 0) {
        return;
    }
    const Axis axis{horizontal};
    const int farEdge = horizontal ? wxALIGN_BOTTOM : wxALIGN_RIGHT;
    forEachPlacedItem([&](PaintedSizerItem& item, const LayoutSupport& object) {
        const Styles& styles = *object.getStyles();
        if (styles.isExpand() || styles.getPosition() != 0) {
            return;
        }
        LayoutResult& result = item.getLayoutResult();
        // With a largest size of 40 and an item of 25, 15 are free: the far edge shifts by 15,
        // centring by 7 after integer division, and otherwise the item stays at the near edge. An
        // item larger than `largest` is not shifted.
        const int freeRoom = std::max(0, largest - axis.cross(result.getOuterBoundaries()));
        const int alignment = styles.getLayoutAlignment();
        int offset = 0;
        if ((alignment & farEdge) != 0) {
            offset = freeRoom;
        } else if ((alignment & (wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL)) != 0) {
            offset = freeRoom / 2;
        }
        const wxPoint at = result.getPosition();
        // Counted from the outer position and not from the item's current one, so a repeated call
        // does not add the offset twice.
        result.setPosition(
            axis.point(axis.mainPos(at), axis.crossPos(outer.GetPosition()) + offset));
    });
}
