/*
 * Dresses a label as a link by writing font, colours and cursor into its styles, and keeps the
 * target beside it.
 */
#include "gui/painted/PaintedHyperlink.h"

#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"

namespace {

constexpr int PGF_BIT_HYPERLINK = 20;
constexpr int PGF_BIT_HYPERLINK_LABEL = 19;

}  // namespace

PaintedHyperlink::PaintedHyperlink(const wxString& text, const wxString& hyperlink,
                                   const wxString& secondText)
    : PaintedLabel(text, secondText), m_hyperlink(hyperlink)
{
    tag();
    // Has to follow the base constructor, which sets the text to white; the link colour replaces
    // that.
    adaptToHyperlink(this);
}

PaintedHyperlink::PaintedHyperlink(const PaintedHyperlink& other)
    : TypedObjectBase(other), PaintedLabel(other), m_hyperlink(other.m_hyperlink)
{
    tag();
}

void PaintedHyperlink::tag()
{
    // Replaces the tag set by the PaintedLabel constructor; the label's bit stays in the set next
    // to the link's own.
    setTag(pgfTypeBit(PGF_BIT_HYPERLINK), PGF_SET_PAINTED |
                                              (std::uint64_t{1} << PGF_BIT_HYPERLINK_LABEL) |
                                              (std::uint64_t{1} << PGF_BIT_HYPERLINK));
}

PaintedHyperlink* PaintedHyperlink::clone() const
{
    return new PaintedHyperlink(*this);
}

void PaintedHyperlink::adaptToHyperlink(PaintedLabel* label)
{
    label->setFont(FONT_32);
    label->setForegroundColour(Q7A_LOGO_CLR);
    label->setTextClrHovered(*wxWHITE);
    label->getStyles()->setCursor(wxCursor(wxCURSOR_HAND));
}
