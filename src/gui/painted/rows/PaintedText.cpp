/*
 * Builds text rows by handing the constructor arguments to the item row base together with the
 * text's type bit.
 */
#include "gui/painted/rows/PaintedText.h"

#include "data/Text.h"

PaintedText::PaintedText(std::weak_ptr<Text> item, bool withClose, Theme theme)
    : PaintedItemRow(std::move(item), withClose, theme, PGF_BIT_TEXT)
{
}

PaintedText::PaintedText(Styles* styles, std::weak_ptr<Text> item, bool withClose)
    : PaintedItemRow(styles, std::move(item), withClose, PGF_BIT_TEXT)
{
}

// The most derived class constructs virtual bases, so both are named here; otherwise they would be
// default-constructed.
PaintedText::PaintedText(const PaintedText& other)
    : TypedObjectBase(other), ScalingSupport(other), PaintedItemRow(other, PGF_BIT_TEXT)
{
}

PaintedText::~PaintedText() = default;

PaintedText* PaintedText::clone() const
{
    return new PaintedText(*this);
}
