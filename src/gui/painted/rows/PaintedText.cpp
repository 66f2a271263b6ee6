#include "gui/painted/rows/PaintedText.h"

#include "data/Text.h"

PaintedText::PaintedText(std::weak_ptr<Text> text, bool withClose, Theme theme)
    : PaintedEntity(withClose, theme), m_text(std::move(text))
{
    tag();
}

PaintedText::PaintedText(Styles* styles, std::weak_ptr<Text> text, bool withClose)
    : PaintedEntity(styles, withClose), m_text(std::move(text))
{
    tag();
}

PaintedText::PaintedText(const PaintedText& other)
    : TypedObjectBase(other), ScalingSupport(other), PaintedEntity(other), m_text(other.m_text)
{
    tag();
}

PaintedText::~PaintedText() = default;

void PaintedText::tag()
{
    TypedObject<PGFItemType>::setTag(pgfTypeBit(PGF_BIT_TEXT),
                                     pgfRowSet(PGF_SET_ENTITY, PGF_BIT_TEXT));
}

PaintedText* PaintedText::clone() const
{
    return new PaintedText(*this);
}

wxString PaintedText::getLabel() const
{
    const auto text = m_text.lock();
    return text ? wxString(text->getName()) : wxString();
}

std::shared_ptr<Memoable> PaintedText::getMemoableShPtr() const
{
    return m_text.lock();
}
