/*
 * Presents a document range as a row whose label is asked of the document at each call. The
 * constructor applies the theme itself, instead of leaving that to the first layout.
 */
#include "gui/painted/rows/PaintedDocRange.h"

#include "data/Document.h"
#include "gui/styles/Colours.h"

PaintedDocRange::PaintedDocRange(const DocRange& range, bool withClose, Theme theme)
    : PaintedEntity(withClose, theme), m_range(range)
{
    // Replaces the plain entity tag that the base constructor has set.
    TypedObject<PGFItemType>::setTag(pgfTypeBit(PGF_BIT_DOC_RANGE),
                                     pgfRowSet(PGF_SET_ENTITY, PGF_BIT_DOC_RANGE));
    // The theme goes first, so that the pin's own background survives the first layout.
    applyThemeOnce();
    setBackgroundColour(WIDGET_FILTER_ITEM_BG_CLR);
}

PaintedDocRange::~PaintedDocRange() = default;

wxString PaintedDocRange::getLabel() const
{
    const auto& document = m_range.getDocument();
    return document ? wxString(document->getReferenceString(m_range.getRange())) : wxString();
}

std::shared_ptr<Memoable> PaintedDocRange::getMemoableShPtr() const
{
    return nullptr;
}
