#include "gui/painted/rows/PaintedAIDialog.h"

#include "data/AIDialog.h"

PaintedAIDialog::PaintedAIDialog(std::weak_ptr<AIDialog> item, bool withClose, Theme theme)
    : PaintedItemRow(std::move(item), withClose, theme, PGF_BIT_AI_DIALOG)
{
}

PaintedAIDialog::PaintedAIDialog(Styles* styles, std::weak_ptr<AIDialog> item, bool withClose)
    : PaintedItemRow(styles, std::move(item), withClose, PGF_BIT_AI_DIALOG)
{
}

PaintedAIDialog::PaintedAIDialog(const PaintedAIDialog& other)
    : TypedObjectBase(other), ScalingSupport(other), PaintedItemRow(other, PGF_BIT_AI_DIALOG)
{
}

PaintedAIDialog::~PaintedAIDialog() = default;

PaintedAIDialog* PaintedAIDialog::clone() const
{
    return new PaintedAIDialog(*this);
}
