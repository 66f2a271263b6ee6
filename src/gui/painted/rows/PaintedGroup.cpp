/*
 * Tags each new group row, copies included, with the group's run-time type bit and supplies the
 * member count that the base turns into the count text.
 */
#include "gui/painted/rows/PaintedGroup.h"

#include "data/Group.h"

PaintedGroup::PaintedGroup(std::weak_ptr<Group> item, bool withClose, Theme theme)
    : PaintedItemRow(std::move(item), withClose, theme, PGF_BIT_GROUP)
{
}

PaintedGroup::PaintedGroup(Styles* styles, std::weak_ptr<Group> item, bool withClose)
    : PaintedItemRow(styles, std::move(item), withClose, PGF_BIT_GROUP)
{
}

// TypedObjectBase and ScalingSupport are virtual bases, so this constructor must copy them itself.
PaintedGroup::PaintedGroup(const PaintedGroup& other)
    : TypedObjectBase(other), ScalingSupport(other), PaintedItemRow(other, PGF_BIT_GROUP)
{
}

PaintedGroup::~PaintedGroup() = default;

PaintedGroup* PaintedGroup::clone() const
{
    return new PaintedGroup(*this);
}

unsigned PaintedGroup::useProvideItemCount()
{
    const auto group = getGroup().lock();
    return group ? static_cast<unsigned>(group->getMember().size()) : 0;
}
