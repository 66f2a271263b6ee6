/*
 * Gives the generic item row a type bit, a copying clone and a label that is read from the weakly
 * held record at each call.
 */
#include "gui/painted/rows/PaintedAIMetaInfo.h"

#include "data/AIMetaInfo.h"

PaintedAIMetaInfo::PaintedAIMetaInfo(std::weak_ptr<AIMetaInfo> item, bool withClose, Theme theme)
    : PaintedItemRow(std::move(item), withClose, theme, PGF_BIT_AI_META_INFO)
{
}

PaintedAIMetaInfo::PaintedAIMetaInfo(Styles* styles, std::weak_ptr<AIMetaInfo> item, bool withClose)
    : PaintedItemRow(styles, std::move(item), withClose, PGF_BIT_AI_META_INFO)
{
}

// TypedObjectBase and ScalingSupport are virtual bases, which the most derived class constructs:
// left out here, they would not be copied from the source.
PaintedAIMetaInfo::PaintedAIMetaInfo(const PaintedAIMetaInfo& other)
    : TypedObjectBase(other), ScalingSupport(other), PaintedItemRow(other, PGF_BIT_AI_META_INFO)
{
}

PaintedAIMetaInfo::~PaintedAIMetaInfo() = default;

PaintedAIMetaInfo* PaintedAIMetaInfo::clone() const
{
    return new PaintedAIMetaInfo(*this);
}

wxString PaintedAIMetaInfo::getLabel() const
{
    const auto info = getAIMetaInfo().lock();
    return info ? wxString(info->getSourceLabel()) : wxString();
}
