/*
 * Wraps a shared item around a passage of a document and decides when two such passages may merge.
 * The one-argument check passes the other passage's own range on to the two-argument one, where
 * the base class judges document, type and position before the items are compared.
 */
#include "data/MetaInfoRange.h"

#include "data/MetaInfo.h"

MetaInfoRange::MetaInfoRange(const std::shared_ptr<MetaInfo>& metaInfo,
                             const std::shared_ptr<Document>& document, const Range& range)
    : Passage(document, range), m_metaInfo(metaInfo)
{
    setTag(PassageType::META_INFO_RANGE, passageTagSet(PassageType::META_INFO_RANGE));
}

MetaInfoRange::MetaInfoRange(const MetaInfoRange& other)
    : MetaInfoRange(other.m_metaInfo, other.getDocument(), other.getRange())
{
}

MetaInfoRange* MetaInfoRange::clone() const
{
    return new MetaInfoRange(*this);
}

bool MetaInfoRange::mergeable(Passage* other)
{
    return other != nullptr && mergeable(other, other->getRange());
}

bool MetaInfoRange::mergeable(Passage* other, const Range& range) const
{
    if (!Passage::mergeable(other, range)) {
        return false;
    }
    const auto* otherRange = dynamic_cast<const MetaInfoRange*>(other);
    // A range without an item merges with nothing, not even with another empty one. Kinds are
    // compared first, so `equals` runs just on items with the same tag.
    if (otherRange == nullptr || !otherRange->m_metaInfo || !m_metaInfo ||
        otherRange->m_metaInfo->getTagValue() != m_metaInfo->getTagValue()) {
        return false;
    }
    return otherRange->m_metaInfo->equals(*m_metaInfo);
}
