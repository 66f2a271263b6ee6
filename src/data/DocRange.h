#pragma once

#include "data/Passage.h"

#include <memory>

/// A document with a range, handed around without holding passages of the registry. Equality,
/// order, text and hash are those of `Passage`.
class DocRange : public Passage {
public:
    /// No document and `Range::NULL_RANGE`.
    DocRange();
    DocRange(std::shared_ptr<Document> doc, Range range);
    DocRange(const DocRange& other) = default;

    DocRange* clone() const override;
    bool operator!=(const DocRange& other) const { return !(*this == other); }
    /// In one document by range (start, then length); else by the documents' addresses.
    static bool compare(const std::shared_ptr<DocRange>& a, const std::shared_ptr<DocRange>& b);
};

/// A document with one position: the range (position, 1), clamped for negative positions.
class DocPos : public DocRange {
public:
    /// The null document and the range (0, 0).
    static const DocPos NULL_POS;

    DocPos();
    DocPos(std::shared_ptr<Document> doc, int pos);
    DocPos(const DocPos& other) = default;

    int getPos() const { return getStart(); }
};
