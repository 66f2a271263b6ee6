#include "gui/painted/rows/PaintedAIDialog.h"

#include "data/AIDialog.h"

PaintedAIDialog::PaintedAIDialog(std::weak_ptr<AIDialog> dialog, bool withClose, Theme theme)
    : PaintedEntity(withClose, theme), m_dialog(std::move(dialog))
{
    tag();
}

PaintedAIDialog::PaintedAIDialog(Styles* styles, std::weak_ptr<AIDialog> dialog, bool withClose)
    : PaintedEntity(styles, withClose), m_dialog(std::move(dialog))
{
    tag();
}

PaintedAIDialog::PaintedAIDialog(const PaintedAIDialog& other)
    : TypedObjectBase(other), ScalingSupport(other), PaintedEntity(other), m_dialog(other.m_dialog)
{
    tag();
}

PaintedAIDialog::~PaintedAIDialog() = default;

void PaintedAIDialog::tag()
{
    TypedObject<PGFItemType>::setTag(pgfTypeBit(PGF_BIT_AI_DIALOG),
                                     pgfRowSet(PGF_SET_ENTITY, PGF_BIT_AI_DIALOG));
}

PaintedAIDialog* PaintedAIDialog::clone() const
{
    return new PaintedAIDialog(*this);
}

wxString PaintedAIDialog::getLabel() const
{
    const auto dialog = m_dialog.lock();
    return dialog ? wxString(dialog->getName()) : wxString();
}

std::shared_ptr<Memoable> PaintedAIDialog::getMemoableShPtr() const
{
    return m_dialog.lock();
}
