#include "data/PassageOverlays.h"

#include "data/Coding.h"
#include "data/Comment.h"
#include "data/Document.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"

std::optional<std::wstring>
PassageOverlays::getSpeakerName(const std::shared_ptr<Document>& document, int position) const
{
    const Range at(position, 1);
    for (const auto& range :
         PassageRegistry::getMetaInfoRanges(document, PassageRegistry::isPersonRange)) {
        if (range->inRange(position) || range->intersects(at)) {
            const auto* person = dynamic_cast<const PersonMetaInfo*>(range->getMetaInfo().get());
            if (person != nullptr && person->getPerson()) {
                return person->getPerson()->getName();
            }
        }
    }
    return std::nullopt;
}

void PassageOverlays::copyPassages(const std::shared_ptr<Document>& source,
                                   const std::shared_ptr<Document>& target, int offset) const
{
    if (!source || !target) {
        return;
    }
    for (const auto& coding : PassageRegistry::getCodings(source)) {
        Range range = coding->getRange();
        range.move(offset);
        PassageRegistry::insert(std::make_shared<Coding>(target, range, coding->getCode()), false);
    }
    for (const auto& comment : PassageRegistry::getComments(source, TypeFilter<Passage>())) {
        std::shared_ptr<Comment> copy(comment->clone());
        copy->setDocument(target);
        copy->DataItem::setProject(target->getProject());
        Range range = copy->getRange();
        range.move(offset);
        copy->setRange(range);
        Comment::adoptMemos(copy);
        PassageRegistry::insert(copy, false);
    }
}

bool PassageOverlays::hasCodings(const std::shared_ptr<Document>& document) const
{
    return !PassageRegistry::getCodings(document).empty();
}

std::wstring PassageOverlays::getPassageReference(const Memoable& owner) const
{
    const auto* comment = dynamic_cast<const Comment*>(&owner);
    if (comment == nullptr || !comment->getDocument()) {
        return {};
    }
    return comment->getDocument()->getReferenceString(comment->getRange());
}
