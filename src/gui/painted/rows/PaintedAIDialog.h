#pragma once

#include "gui/painted/rows/PaintedItemRow.h"

#include <memory>

class AIDialog;

/// The row of one AI dialog: its name. Holds the dialog weakly; a deleted dialog leaves an
/// empty label.
class PaintedAIDialog : public PaintedItemRow<AIDialog> {
public:
    PaintedAIDialog(std::weak_ptr<AIDialog> dialog, bool withClose, Theme theme);
    PaintedAIDialog(Styles* styles, std::weak_ptr<AIDialog> dialog, bool withClose);
    PaintedAIDialog(const PaintedAIDialog& other);
    ~PaintedAIDialog() override;

    PaintedAIDialog* clone() const override;
    const std::weak_ptr<AIDialog>& getDialog() const { return item(); }
};
