/*
 * Gathers the passages and memos that a summary of one selected object shows. collect takes the
 * first kind of selection present, in the order text, AI dialog, group, code, and lets the helpers
 * append codings to one list and memos to the other. Then each memo is also added as a passage
 * over its whole content, passages inside a document already listed whole are dropped, and
 * invisible ones are removed. These last steps change the passages alone; the memo list stays as
 * gathered.
 */
#include "controllers/content/SummaryContentCollector.h"

#include "controllers/content/CollectionUtils.h"
#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocRange.h"
#include "data/Group.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/Text.h"
#include "data/TypeFilter.h"

namespace {

using Passages = std::list<std::shared_ptr<Passage>>;
using Memos = std::list<std::shared_ptr<Memo>>;

// Matches exactly the type MEMO, so memos of other types are left out; built once and shared by
// later calls.
const TypeFilter<Memo>& plainMemos()
{
    static const TypeFilter<Memo> filter = TypeFilter<Memo>::exact(DataItemType::MEMO);
    return filter;
}

// Only the front entry counts: of three selected texts, two are ignored. Null means an empty list
// or a deleted object; collect rules out the first before it calls.
template <class T> std::shared_ptr<T> firstOf(const std::list<std::weak_ptr<T>>& items)
{
    return items.empty() ? nullptr : items.front().lock();
}

void appendCodingsInMemos(Passages& out, const Memoable& owner)
{
    for (const auto& memo : owner.getMemos(TypeFilter<Memo>())) {
        for (auto& coding : PassageRegistry::getCodings(std::static_pointer_cast<Document>(memo))) {
            out.push_back(std::move(coding));
        }
    }
}

void appendPlainMemos(Memos& out, const Memoable& owner)
{
    for (auto& memo : owner.getMemos(plainMemos())) {
        out.push_back(std::move(memo));
    }
}

// Goes depth first, a child's memos before those of its own children. The memos of the code passed
// in are not added.
void appendDescendantMemos(Memos& out, const Code& code)
{
    for (const auto& child : code.getChildren()) {
        if (child) {
            appendPlainMemos(out, *child);
            appendDescendantMemos(out, *child);
        }
    }
}

bool coversWhole(const std::shared_ptr<Passage>& passage)
{
    const auto& document = passage->getDocument();
    // In an empty document a passage at 0 of length 0 counts as whole, so the entry for an empty
    // memo does too.
    return document && passage->getStart() == 0 &&
           passage->getLength() >= static_cast<int>(document->getContent().size());
}

bool isMemoOfLiveComment(const std::shared_ptr<Document>& document)
{
    const auto* memo = dynamic_cast<const Memo*>(document.get());
    if (memo == nullptr) {
        return false;
    }
    // The owner is held weakly: once the comment is destroyed, lock gives null and the memo loses
    // its exemption in removeInvisiblePassages.
    const auto owner = memo->getOwner().lock();
    return owner && dynamic_cast<const Comment*>(owner.get()) != nullptr;
}

}  // namespace

SummaryContentCollector::Content
SummaryContentCollector::collect(const SummaryFilterData& data) const
{
    Content content;
    const FilterData& filter = data.filterData;
    // The selected object decides alone; a deleted one gives an empty summary.
    if (!filter.getTexts().empty()) {
        const auto text = firstOf(filter.getTexts());
        if (!text) {
            return content;
        }
        if (data.showCodings) {
            addCodingsForText(content.passages, text);
        }
        if (data.showMemos) {
            addCommentsForText(content.memos, text);
        }
    } else if (!filter.getAIDialogs().empty()) {
        const auto dialog = firstOf(filter.getAIDialogs());
        if (!dialog) {
            return content;
        }
        const std::shared_ptr<Text> original = dialog->getOriginal();
        const std::shared_ptr<Text> dialogText = dialog->getDialogText();
        if (data.showCodings) {
            // A null original or dialog text is passed on unchecked, as the helpers return at once
            // for it.
            addCodingsForText(content.passages, original);
            addCodingsForText(content.passages, dialogText);
            appendCodingsInMemos(content.passages, *dialog);
        }
        if (data.showMemos) {
            addCommentsForText(content.memos, original);
            addCommentsForText(content.memos, dialogText);
        }
    } else if (!filter.getGroups().empty()) {
        const auto group = firstOf(filter.getGroups());
        if (!group) {
            return content;
        }
        for (const auto& text : group->getTextContent()) {
            if (data.showCodings) {
                addCodingsForText(content.passages, text);
            }
            if (data.showMemos) {
                addCommentsForText(content.memos, text);
            }
        }
        const auto members = group->getMember();
        // Here showComments brings the memos attached to the members themselves, while showMemos
        // above brought those of comments in the texts. A member that is itself a memo is passed
        // over, and an expired one casts to null.
        if (data.showComments) {
            for (const auto& member : members) {
                const auto memoable = std::dynamic_pointer_cast<Memoable>(member.lock());
                if (memoable && dynamic_cast<const Memo*>(memoable.get()) == nullptr) {
                    appendPlainMemos(content.memos, *memoable);
                }
            }
        }
        if (data.showCodings) {
            for (const auto& member : members) {
                if (const auto dialog = std::dynamic_pointer_cast<AIDialog>(member.lock())) {
                    appendCodingsInMemos(content.passages, *dialog);
                }
            }
        }
    } else if (!filter.getCodes().empty()) {
        const auto code = firstOf(filter.getCodes());
        if (!code) {
            return content;
        }
        if (data.showCodings) {
            for (auto& coding : PassageRegistry::getCodings(code)) {
                content.passages.push_back(std::move(coding));
            }
        }
        if (data.showMemos) {
            addCommentsForCode(content.memos, code);
        }
        if (data.showComments) {
            appendDescendantMemos(content.memos, *code);
        }
    }
    // Must come before the next step: a memo of 40 characters enters as 0 to 40, covers itself
    // whole, and so displaces a coding at 5 to 10 inside it. A coding over all 40 would stand
    // earlier in the list and stay instead of the memo's entry.
    addMemosAsDocRanges(content);
    CollectionUtils::removeEntriesInsideWholeDocuments(
        content.passages,
        [](const std::shared_ptr<Passage>& passage) -> const std::shared_ptr<Document>& {
            return passage->getDocument();
        },
        coversWhole);
    removeInvisiblePassages(content);
    return content;
}

void SummaryContentCollector::addCodingsForText(Passages& out,
                                                const std::shared_ptr<Text>& text) const
{
    if (!text) {
        return;
    }
    const auto document = std::static_pointer_cast<Document>(text);
    for (auto& coding : PassageRegistry::getCodings(document)) {
        out.push_back(std::move(coding));
    }
    appendCodingsInMemos(out, *text);
    // Comments of zero length are searched as well, whereas addCommentsForText leaves them out.
    for (const auto& comment : PassageRegistry::getComments(document, TypeFilter<Passage>())) {
        appendCodingsInMemos(out, *comment);
    }
}

void SummaryContentCollector::addCommentsForText(Memos& out,
                                                 const std::shared_ptr<Text>& text) const
{
    if (!text) {
        return;
    }
    for (const auto& comment : PassageRegistry::getComments(
             std::static_pointer_cast<Document>(text), TypeFilter<Passage>())) {
        if (comment->getLength() > 0) {
            appendPlainMemos(out, *comment);
        }
    }
}

void SummaryContentCollector::addCommentsForCode(Memos& out,
                                                 const std::shared_ptr<Code>& code) const
{
    if (!code) {
        return;
    }
    // The active project's memo code and AI memo code draw on the comments of the code's whole
    // project instead of on codings. Without an active project both tests fail and the code is
    // handled like any other.
    const auto active = Project::getActiveProject();
    if (active && code == active->getMemoCode()) {
        for (const auto& comment : PassageRegistry::getComments(code->getProject())) {
            if (comment->getLength() > 0) {
                appendPlainMemos(out, *comment);
            }
        }
        return;
    }
    if (active && code == active->getAIMemoCode()) {
        const auto aiComments = TypeFilter<Passage>::exact(PassageType::AI_COMMENT);
        for (const auto& comment : PassageRegistry::getComments(code->getProject(), aiComments)) {
            if (comment->getLength() > 0) {
                for (auto& memo : comment->getMemos(TypeFilter<Memo>())) {
                    out.push_back(std::move(memo));
                }
            }
        }
        return;
    }
    // A comment met through two codings adds its memos twice; among the passages, only the first
    // whole entry for a memo survives removeEntriesInsideWholeDocuments.
    for (const auto& coding : PassageRegistry::getCodings(code)) {
        for (const auto& comment :
             PassageRegistry::getComments(coding->getDocument(), coding->getRange())) {
            if (comment->getLength() > 0) {
                appendPlainMemos(out, *comment);
            }
        }
    }
}

void SummaryContentCollector::addMemosAsDocRanges(Content& content) const
{
    for (const auto& memo : content.memos) {
        content.passages.push_back(std::make_shared<DocRange>(
            memo, Range(0, static_cast<int>(memo->getContent().size()))));
    }
}

void SummaryContentCollector::removeInvisiblePassages(Content& content) const
{
    content.passages.remove_if([](const std::shared_ptr<Passage>& passage) {
        // An invisible passage stays when its document is the memo of a comment that still exists.
        return passage->isInvisible() && !isMemoOfLiveComment(passage->getDocument());
    });
}
