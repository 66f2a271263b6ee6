/*
 * Sets up a painted element's size and background colour, where given, through its base class,
 * then stamps the type tag in the body of each constructor, the copy constructor behind clone()
 * included, after the base constructors have run.
 */
#include "gui/painted/PaintedArea.h"

namespace {

constexpr int PGF_BIT_AREA = 3;

}  // namespace

PaintedArea::PaintedArea()
{
    tag();
}

PaintedArea::PaintedArea(const wxColour& background)
{
    setBackgroundColour(background);
    tag();
}

PaintedArea::PaintedArea(const BaseSize<wxSize>& size, const wxColour& background)
{
    setScaledSize(size);
    setBackgroundColour(background);
    tag();
}

PaintedArea::PaintedArea(Styles* styles) : Painted(styles)
{
    tag();
}

PaintedArea::PaintedArea(const PaintedArea& other) : TypedObjectBase(other), Painted(other)
{
    tag();
}

void PaintedArea::tag()
{
    setTag(pgfTypeBit(PGF_BIT_AREA), PGF_SET_PAINTED | (std::uint64_t{1} << PGF_BIT_AREA));
}

PaintedArea* PaintedArea::clone() const
{
    return new PaintedArea(*this);
}
