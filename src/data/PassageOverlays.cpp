#include "data/PassageOverlays.h"

#include "data/AIComment.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/Document.h"
#include "data/Memo.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"

std::optional<std::wstring>
PassageOverlays::getSpeakerName(const std::shared_ptr<Document>& document, int position) const
{
    // Asked for every speaker mark of a plain text: the indexed lookup visits only the ranges
    // around the position instead of listing the document's speaker ranges each time.
    if (const auto person = PersonRegistry::getPerson(document, position); person && *person) {
        return (*person)->getName();
    }
    return std::nullopt;
}

void PassageOverlays::copyPassages(const std::shared_ptr<Document>& source,
                                   const std::shared_ptr<Document>& target, int offset) const
{
    if (!source || !target) {
        return;
    }
    // The copies are announced like any new passage: observers that count codings or comments
    // per document (the analysis tables, the code counts) would otherwise miss them.
    for (const auto& coding : PassageRegistry::getCodings(source)) {
        Range range = coding->getRange();
        range.move(offset);
        PassageRegistry::insert(std::make_shared<Coding>(target, range, coding->getCode()), true);
    }
    for (const auto& comment : PassageRegistry::getComments(source, TypeFilter<Passage>())) {
        Range range = comment->getRange();
        range.move(offset);
        const bool isAI =
            comment->TypedObject<PassageType>::getTagValue() == PassageType::AI_COMMENT;
        const std::shared_ptr<Comment> copy =
            isAI
                ? std::static_pointer_cast<Comment>(PassageRegistry::createAIComment(target, range))
                : PassageRegistry::create(target, range);
        for (const auto& memo : comment->getMemos(TypeFilter<Memo>())) {
            const auto memoCopy = memo->clone(std::static_pointer_cast<Memoable>(copy));
            copy->addMemo(memoCopy);
            memo->copyPassages(memoCopy, 0);
        }
        PassageRegistry::insert(copy, true);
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
