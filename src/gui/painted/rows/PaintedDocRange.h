#pragma once

#include "gui/painted/rows/PaintedEntity.h"

#include "data/DocRange.h"

/// The row of one range of a document (a pin of the pinboard): its label is the document's
/// reference of the range. It keeps the plain element copy: a clone has neither label nor
/// range.
class PaintedDocRange : public PaintedEntity {
public:
    PaintedDocRange(const DocRange& range, bool withClose, Theme theme);
    ~PaintedDocRange() override;

    const DocRange& getRange() const { return m_range; }

    /// Empty when the range has no document.
    wxString getLabel() const override;
    /// Always empty: a range is no memoable item.
    std::shared_ptr<Memoable> getMemoableShPtr() const override;

private:
    DocRange m_range;
};
