#include "data/Selection.h"

#include "data/Document.h"

Selection::Selection(std::shared_ptr<Document> document, Range range)
    : Passage(std::move(document), range)
{
    setTag(PassageType::SELECTION, passageTagSet(PassageType::SELECTION));
}

Selection* Selection::clone() const
{
    return new Selection(*this);
}
