// The absolute, expandable and wrap sizers.
#include "gui/painted/Painted.h"
#include "gui/painted/PaintedAbsoluteSizer.h"
#include "gui/painted/PaintedChar.h"
#include "gui/painted/PaintedExpandableSizer.h"
#include "gui/painted/PaintedWrapSizer.h"
#include "gui/styles/Styles.h"

#include <algorithm>

namespace {

// Three sizer classes that differ in how their `useLayout` places items. The absolute one puts an
// item at the left and top from its styles, the expandable one stacks its items on one origin, and
// the wrap one fills lines from left to right. A layout pass walks the items, skips those without
// a displayed object, stores the result in the item and returns boundaries that start at the outer
// position. Results stay in the items after the pass, which is what `getItemRect` reads and what
// lets the wrap sizer reuse sizes. An extent of -1 means that none is given.
constexpr std::uint64_t ownSet(int bit)
{
    // The one is 64 bits wide before the shift, so bits above 31 survive; `bit` must lie between 0
    // and 63.
    return PGF_SET_SIZER | (std::uint64_t{1} << bit);
}

}  // namespace

PaintedAbsoluteSizer::PaintedAbsoluteSizer(int expectedItemCount) : PaintedSizer(expectedItemCount)
{
    // Runs after the base constructor, so the tag of this class is the last one set.
    setTag(pgfTypeBit(PGF_BIT_ABSOLUTE_SIZER), ownSet(PGF_BIT_ABSOLUTE_SIZER));
}

// `TypedObjectBase` has to be named here, as it would otherwise be default constructed instead of
// copied. The base clones the items, and the tag is set again once the bases are done.
PaintedAbsoluteSizer::PaintedAbsoluteSizer(const PaintedAbsoluteSizer& other)
    : TypedObjectBase(other), PaintedSizer(other)
{
    setTag(pgfTypeBit(PGF_BIT_ABSOLUTE_SIZER), ownSet(PGF_BIT_ABSOLUTE_SIZER));
}

// The caller receives a plain pointer; sizers do not delete their items, deletion goes through
// `dispose`.
PaintedAbsoluteSizer* PaintedAbsoluteSizer::create(int expectedItemCount)
{
    return new PaintedAbsoluteSizer(expectedItemCount);
}

PaintedAbsoluteSizer* PaintedAbsoluteSizer::clone() const
{
    return new PaintedAbsoluteSizer(*this);
}

// The position is kept in the styles of `painted`, not in the sizer item, and `useLayout` reads
// left and top from the styles. `painted` must not be null.
void PaintedAbsoluteSizer::addPainted(Painted* painted, const BaseSize<wxPoint>& position)
{
    addPainted(painted);
    painted->getStyles()->setScaledLeftTop(position);
}

LayoutResult PaintedAbsoluteSizer::useLayout(double scale, ElementStyle elementStyle, wxDC* dc,
                                             Boundaries& outer, Boundaries&, LayoutMode mode)
{
    // Without a displayed item both stay -1, and the sizer reports no extent.
    int right = -1;
    int bottom = -1;
    for (PaintedSizerItem& item : getSizerItems()) {
        LayoutSupport* object = displayedObject(item);
        if (object == nullptr) {
            continue;
        }
        const Styles& styles = *object->getStyles();
        // Left and top count from the sizer's corner: with `outer.x` 10 and left 5 the item starts
        // at 15. The extents of -1 leave the item to find its own size.
        const Boundaries at(outer.x + styles.getLeft(), outer.y + styles.getTop(), -1, -1);
        LayoutResult result = object->layout(scale, elementStyle, dc, at, at, mode);
        right = std::max(right, result.getPosition().x + result.getOuterBoundaries().width);
        bottom = std::max(bottom, result.getPosition().y + result.getOuterBoundaries().height);
        // Comes last because the move hands the result's scope list to the item; the extents have
        // to be read before it.
        item.setLayoutResult(std::move(result));
    }
    return LayoutResult(Boundaries(outer.x, outer.y, right, bottom));
}

PaintedExpandableSizer::PaintedExpandableSizer(int expectedItemCount)
    : PaintedSizer(expectedItemCount)
{
    setTag(pgfTypeBit(PGF_BIT_EXPANDABLE_SIZER), ownSet(PGF_BIT_EXPANDABLE_SIZER));
}

PaintedExpandableSizer::PaintedExpandableSizer(const PaintedExpandableSizer& other)
    : TypedObjectBase(other), PaintedSizer(other)
{
    setTag(pgfTypeBit(PGF_BIT_EXPANDABLE_SIZER), ownSet(PGF_BIT_EXPANDABLE_SIZER));
}

PaintedExpandableSizer* PaintedExpandableSizer::create(int expectedItemCount)
{
    return new PaintedExpandableSizer(expectedItemCount);
}

PaintedExpandableSizer* PaintedExpandableSizer::clone() const
{
    return new PaintedExpandableSizer(*this);
}

// Works in two passes because the common size is known only after every displayed item has been
// measured. Items of 100x20 and 60x50 give 100x50; if the second one expands, it is laid out again
// at 100x50.
LayoutResult PaintedExpandableSizer::useLayout(double scale, ElementStyle elementStyle, wxDC* dc,
                                               Boundaries& outer, Boundaries& inner,
                                               LayoutMode mode)
{
    int largestWidth = -1;
    int largestHeight = -1;
    bool anyExpands = false;
    for (PaintedSizerItem& item : getSizerItems()) {
        LayoutSupport* object = displayedObject(item);
        if (object == nullptr) {
            continue;
        }
        LayoutResult result = object->layout(scale, elementStyle, dc, outer, inner, mode);
        largestWidth = std::max(largestWidth, result.getOuterBoundaries().width);
        largestHeight = std::max(largestHeight, result.getOuterBoundaries().height);
        item.setLayoutResult(std::move(result));
        anyExpands = anyExpands || object->getStyles()->isExpand();
    }
    // The second pass replaces the stored results of expanding items but leaves the largest
    // extents alone, so the returned size is that of the first pass.
    if (anyExpands) {
        const Boundaries full(outer.x, outer.y, largestWidth, largestHeight);
        for (PaintedSizerItem& item : getSizerItems()) {
            LayoutSupport* object = displayedObject(item);
            if (object != nullptr && object->getStyles()->isExpand()) {
                item.setLayoutResult(object->layout(scale, elementStyle, dc, full, full, mode));
            }
        }
    }
    return LayoutResult(Boundaries(outer.x, outer.y, largestWidth, largestHeight));
}

PaintedWrapSizer::PaintedWrapSizer(int expectedItemCount) : PaintedSizer(expectedItemCount)
{
    setTag(pgfTypeBit(PGF_BIT_WRAP_SIZER), ownSet(PGF_BIT_WRAP_SIZER));
}

PaintedWrapSizer::PaintedWrapSizer(const PaintedWrapSizer& other)
    : TypedObjectBase(other), PaintedSizer(other)
{
    setTag(pgfTypeBit(PGF_BIT_WRAP_SIZER), ownSet(PGF_BIT_WRAP_SIZER));
}

PaintedWrapSizer* PaintedWrapSizer::create(int expectedItemCount)
{
    return new PaintedWrapSizer(expectedItemCount);
}

PaintedWrapSizer* PaintedWrapSizer::clone() const
{
    return new PaintedWrapSizer(*this);
}

// Gives nothing for an index out of range, an invalid result or one without dimension, so it is
// useful only after a layout pass has set the positions.
std::optional<wxRect> PaintedWrapSizer::getItemRect(std::size_t index) const
{
    if (index >= size()) {
        return std::nullopt;
    }
    const LayoutResult& result = getSizerItems()[index].getLayoutResult();
    if (!result.isValid() || !result.getOuterBoundaries().hasDimension()) {
        return std::nullopt;
    }
    return wxRect(result.getPosition(), result.getOuterBoundaries().GetSize());
}

// A stored size is reused only if the pass is limited to dirty objects, this object is clean and
// an earlier pass left a real size. Only the size is kept: `useLayout` assigns the position anew,
// since items in front may have changed.
bool PaintedWrapSizer::shouldReuseLayout(const PaintedSizerItem& item, LayoutSupport* object,
                                         LayoutMode mode)
{
    return mode == LayoutMode::DirtyOnly && !object->isDirty() &&
           item.getLayoutResult().getOuterBoundaries().hasDimension();
}

bool PaintedWrapSizer::isForceBreak(LayoutSupport* object)
{
    // Null and other item types are turned away before the cast, so callers need not check first.
    if (object == nullptr || object->getType() != PGFItemType::PAINTED ||
        !object->matchesExactType(pgfTypeBit(PGF_BIT_CHAR))) {
        return false;
    }
    const auto* character = dynamic_cast<const PaintedChar*>(object);
    return character != nullptr && character->isForceBreak();
}

// With a limit of 100, items 40, 40 and 30 wide and 10 high go to x 0 and 40, then the third would
// reach 110 and starts a new line at y 10. The content is then 80 wide and 20 high.
LayoutResult PaintedWrapSizer::useLayout(double scale, ElementStyle elementStyle, wxDC* dc,
                                         Boundaries& outer, Boundaries& inner, LayoutMode mode)
{
    const int limit = outer.width;
    int x = outer.x;
    int y = outer.y;
    int lineHeight = 0;
    int widest = 0;
    int contentHeight = 0;
    for (PaintedSizerItem& item : getSizerItems()) {
        LayoutSupport* object = flowingObject(item);
        if (object == nullptr) {
            continue;
        }
        // A reference into the item: the assignments below change the stored result directly.
        LayoutResult& result = item.getLayoutResult();
        if (!shouldReuseLayout(item, object, mode)) {
            // A painted element that gets here is always laid out in full, while panels and nested
            // sizers receive the mode of the pass and can go on reusing their own clean items.
            const LayoutMode itemMode =
                object->getType() == PGFItemType::PAINTED ? LayoutMode::Force : mode;
            // Measured with the same boundaries wherever the item lands, so the size stays usable
            // when the item moves to another line.
            result = object->layout(scale, elementStyle, dc, Boundaries::NULL_BOUNDARIES,
                                    Boundaries::NULL_BOUNDARIES, itemMode);
        }
        const int width = result.getOuterBoundaries().width;
        const int height = result.getOuterBoundaries().height;
        // A forced break stays on the current line, even beyond the limit, and closes it. Its own
        // height counts, so a break on an empty line still moves `y` down: line height 0 and break
        // height 15 advance it by 15.
        if (isForceBreak(object)) {
            result.setPosition(wxPoint(x, y));
            result.setValid(true);
            widest = std::max(widest, x - outer.x + width);
            y += std::max(lineHeight, height);
            contentHeight = y - outer.y;
            lineHeight = 0;
            x = outer.x;
            continue;
        }
        // The test for `x` beyond the line start keeps an item wider than the limit from leaving
        // an empty line above itself; it is placed there and sticks out.
        if (limit != -1 && x - outer.x > 0 && x - outer.x + width > limit) {
            widest = std::max(widest, x - outer.x);
            y += lineHeight;
            lineHeight = 0;
            x = outer.x;
        }
        result.setPosition(wxPoint(x, y));
        result.setValid(width >= 0 && height >= 0);
        x += width;
        lineHeight = std::max(lineHeight, height);
        widest = std::max(widest, x - outer.x);
        contentHeight = std::max(contentHeight, y - outer.y + lineHeight);
    }
    // The inner extents act as a minimum, with -1 counting as 0. The limit is applied afterwards
    // and wins: content 80, inner width 120 and limit 100 give 100. The height has no such cap.
    int width = std::max(widest, inner.width == -1 ? 0 : inner.width);
    if (limit != -1) {
        width = std::min(width, limit);
    }
    const int height = std::max(contentHeight, inner.height == -1 ? 0 : inner.height);
    return LayoutResult(Boundaries(outer.x, outer.y, width, height));
}
