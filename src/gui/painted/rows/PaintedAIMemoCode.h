#pragma once

#include "gui/painted/rows/PaintedCode.h"

/// The row of the project's AI memo code: a fixed label whose emphasised part the creator
/// colours through the emphasis style record.
class PaintedAIMemoCode : public PaintedCode {
public:
    PaintedAIMemoCode(Styles* styles, std::weak_ptr<Code> code, bool withClose);
    ~PaintedAIMemoCode() override;

    /// The text of "AI_IMPULSES_EMPHASIZED", whatever the code's name.
    wxString getLabel() const override;
};
