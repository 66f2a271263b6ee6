#include "gui/painted/rows/PaintedGroup.h"

#include "data/Group.h"

PaintedGroup::PaintedGroup(std::weak_ptr<Group> group, bool withClose, Theme theme)
    : PaintedEntity(withClose, theme), m_group(std::move(group))
{
    tag();
}

PaintedGroup::PaintedGroup(Styles* styles, std::weak_ptr<Group> group, bool withClose)
    : PaintedEntity(styles, withClose), m_group(std::move(group))
{
    tag();
}

PaintedGroup::PaintedGroup(const PaintedGroup& other)
    : TypedObjectBase(other), ScalingSupport(other), PaintedEntity(other), m_group(other.m_group)
{
    tag();
}

PaintedGroup::~PaintedGroup() = default;

void PaintedGroup::tag()
{
    TypedObject<PGFItemType>::setTag(pgfTypeBit(PGF_BIT_GROUP),
                                     pgfRowSet(PGF_SET_ENTITY, PGF_BIT_GROUP));
}

PaintedGroup* PaintedGroup::clone() const
{
    return new PaintedGroup(*this);
}

wxString PaintedGroup::getLabel() const
{
    const auto group = m_group.lock();
    return group ? wxString(group->getName()) : wxString();
}

std::shared_ptr<Memoable> PaintedGroup::getMemoableShPtr() const
{
    return m_group.lock();
}

unsigned PaintedGroup::useProvideItemCount()
{
    const auto group = m_group.lock();
    return group ? static_cast<unsigned>(group->getMember().size()) : 0;
}
