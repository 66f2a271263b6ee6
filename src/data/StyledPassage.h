#pragma once

#include "data/Passage.h"
#include "data/StyleList.h"

#include <list>
#include <memory>

/// A passage with a combination of style bits: one maximal run of positions that carry the same
/// non-empty set of bits. Computed on demand for writers; never stored.
class StyledPassage : public Passage {
public:
    StyledPassage(std::shared_ptr<Document> document, Range range, Style style);
    StyledPassage(const StyledPassage& other) = default;

    StyledPassage* clone() const override;
    Style getStyle() const { return m_style; }

    /// The runs of equal non-empty style bits of the document, in ascending order, without
    /// paragraph signs at their ends; runs that hold nothing else are left out.
    static std::list<std::shared_ptr<StyledPassage>>
    createStyledPassages(const std::shared_ptr<Document>& document);

private:
    Style m_style;
};
