/*
 * Builds ranges and positions on a document as `Passage` objects that carry their own type tag. A
 * `DocPos` adds no tag, so by its tag it is a `DOC_RANGE`.
 */
#include "data/DocRange.h"

#include "data/Document.h"
#include "data/NullDocument.h"

#include <functional>

DocRange::DocRange() : DocRange(nullptr, Range::NULL_RANGE)
{
}

DocRange::DocRange(std::shared_ptr<Document> doc, Range range) : Passage(std::move(doc), range)
{
    setTag(PassageType::DOC_RANGE, passageTagSet(PassageType::DOC_RANGE));
}

DocRange* DocRange::clone() const
{
    return new DocRange(*this);
}

bool DocRange::compare(const std::shared_ptr<DocRange>& a, const std::shared_ptr<DocRange>& b)
{
    if (a->getDocument() == b->getDocument()) {
        return a->getRange() < b->getRange();
    }
    // `std::less` orders unrelated pointers consistently, which a plain `<` does not promise;
    // sorting needs that.
    return std::less<const Document*>()(a->getDocument().get(), b->getDocument().get());
}

const DocPos DocPos::NULL_POS;

DocPos::DocPos() : DocRange(NullDocument::getShPtr(), Range(-1, 1))
{
}

DocPos::DocPos(std::shared_ptr<Document> doc, int pos) : DocRange(std::move(doc), Range(pos, 1))
{
}
