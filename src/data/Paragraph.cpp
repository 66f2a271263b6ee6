/*
 * Leaves document and range to the Passage constructor, then sets the DOC_RANGE tag in its own
 * body.
 */
#include "data/Paragraph.h"

#include "data/Document.h"

Paragraph::Paragraph(std::shared_ptr<Document> document, Range range)
    : Passage(std::move(document), range)
{
    setTag(PassageType::DOC_RANGE, passageTagSet(PassageType::DOC_RANGE));
}

Paragraph* Paragraph::clone() const
{
    return new Paragraph(*this);
}
