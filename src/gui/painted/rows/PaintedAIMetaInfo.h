#pragma once

#include "gui/painted/rows/PaintedItemRow.h"

#include <memory>

class AIMetaInfo;

/// The row of one piece of AI meta information (a pin): the language model and the system
/// prompt's name. Holds the record weakly; a deleted record leaves an empty label.
class PaintedAIMetaInfo : public PaintedItemRow<AIMetaInfo> {
public:
    PaintedAIMetaInfo(std::weak_ptr<AIMetaInfo> info, bool withClose, Theme theme);
    PaintedAIMetaInfo(Styles* styles, std::weak_ptr<AIMetaInfo> info, bool withClose);
    PaintedAIMetaInfo(const PaintedAIMetaInfo& other);
    ~PaintedAIMetaInfo() override;

    PaintedAIMetaInfo* clone() const override;
    const std::weak_ptr<AIMetaInfo>& getAIMetaInfo() const { return item(); }

    /// The record's source label.
    wxString getLabel() const override;
};
