#include "gui/painted/rows/PaintedAIMetaInfo.h"

#include "data/AIMetaInfo.h"

PaintedAIMetaInfo::PaintedAIMetaInfo(std::weak_ptr<AIMetaInfo> info, bool withClose, Theme theme)
    : PaintedEntity(withClose, theme), m_info(std::move(info))
{
    tag();
}

PaintedAIMetaInfo::PaintedAIMetaInfo(Styles* styles, std::weak_ptr<AIMetaInfo> info, bool withClose)
    : PaintedEntity(styles, withClose), m_info(std::move(info))
{
    tag();
}

PaintedAIMetaInfo::PaintedAIMetaInfo(const PaintedAIMetaInfo& other)
    : TypedObjectBase(other), ScalingSupport(other), PaintedEntity(other), m_info(other.m_info)
{
    tag();
}

PaintedAIMetaInfo::~PaintedAIMetaInfo() = default;

void PaintedAIMetaInfo::tag()
{
    TypedObject<PGFItemType>::setTag(pgfTypeBit(PGF_BIT_AI_META_INFO),
                                     pgfRowSet(PGF_SET_ENTITY, PGF_BIT_AI_META_INFO));
}

PaintedAIMetaInfo* PaintedAIMetaInfo::clone() const
{
    return new PaintedAIMetaInfo(*this);
}

wxString PaintedAIMetaInfo::getLabel() const
{
    const auto info = m_info.lock();
    return info ? wxString(info->getSourceLabel()) : wxString();
}

std::shared_ptr<Memoable> PaintedAIMetaInfo::getMemoableShPtr() const
{
    return nullptr;
}
