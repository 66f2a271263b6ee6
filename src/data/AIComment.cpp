/*
 * Builds AI comments so that both public ways in, a vector of memos or another AI comment, end in
 * the list constructor, the one place that sets the tags.
 */
#include "data/AIComment.h"

#include "data/Memo.h"

AIComment::AIComment(const std::shared_ptr<Document>& document, Range range,
                     std::vector<std::shared_ptr<Memo>> memos)
    : AIComment(document, range, std::list<std::shared_ptr<Memo>>(memos.begin(), memos.end()))
{
}

AIComment::AIComment(const std::shared_ptr<Document>& document, Range range,
                     const std::list<std::shared_ptr<Memo>>& memos)
    : Comment(document, range, memos, NoTag{})
{
    // Two tags classify the object, one as passage and one as data item, so each call names its
    // base.
    TypedObject<PassageType>::setTag(PassageType::AI_COMMENT,
                                     passageTagSet(PassageType::AI_COMMENT));
    TypedObject<DataItemType>::setTag(DataItemType::AI_COMMENT,
                                      dataItemTagSet(DataItemType::AI_COMMENT));
}

// Delegates instead of copying the base, which gives the copy the same memo pointers.
AIComment::AIComment(const AIComment& other)
    : AIComment(other.getDocument(), other.getRange(), other.getMemos(TypeFilter<Memo>()))
{
}

AIComment* AIComment::clone() const
{
    return new AIComment(*this);
}
