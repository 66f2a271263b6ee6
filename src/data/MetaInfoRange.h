#pragma once

#include "data/Passage.h"

#include <memory>

class MetaInfo;

/// A stretch of a document that carries a meta information (a speaker, an AI source, an
/// anchor). Ranges carrying equal items of one kind merge when they overlap or touch.
class MetaInfoRange : public Passage {
public:
    /// Default policies; the passage registry installs the speaker policies for persons.
    MetaInfoRange(const std::shared_ptr<MetaInfo>& metaInfo,
                  const std::shared_ptr<Document>& document, const Range& range);
    /// A new range of the same item, document and range: fresh times, default policies.
    MetaInfoRange(const MetaInfoRange& other);

    MetaInfoRange* clone() const override;
    const std::shared_ptr<MetaInfo>& getMetaInfo() const { return m_metaInfo; }

    /// False for null; else `mergeable(other, other's range)`.
    bool mergeable(Passage* other) override;
    using Passage::mergeable;
    /// Same document and type, this range overlapping or touching `range`, and `other` a
    /// meta-information range whose item is of the same kind and `equals` this one's.
    bool mergeable(Passage* other, const Range& range) const;

private:
    std::shared_ptr<MetaInfo> m_metaInfo;
};
