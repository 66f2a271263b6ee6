/*
 * Holds the text area shared by several editor views and the choice of paragraph style for memos.
 * The block chain is split into groups, each group becomes token lists plus a reference label, and
 * these are written in order. A group made only of memos gets a source line per memo where one can
 * be written, while a group with text gets its label at the end. One remembered memo is carried
 * across groups to decide where two memos need a space between them.
 */
#include "export/views/DocxViewExporterBase.h"

#include "data/DataItemType.h"
#include "data/DocRange.h"
#include "data/Document.h"
#include "data/Memo.h"
#include "data/Memoable.h"
#include "gui/editor/Block.h"
#include "gui/editor/BlockUtils.h"

#include <algorithm>

namespace {

bool isMemoDocument(const std::shared_ptr<Document>& document)
{
    return document && document->getDocType() == 2;
}

DataItemType ownerType(const std::shared_ptr<Memo>& memo)
{
    // A null memo or an owner that no longer exists yields DATA_ITEM, so callers can compare the
    // type without checking for null.
    const std::shared_ptr<Memoable> owner = memo ? memo->getOwner().lock() : nullptr;
    return owner ? owner->getTagValue() : DataItemType::DATA_ITEM;
}

/// One origin of the text area: the token lists of a block group and its reference label.
struct TokenOrigin {
    std::list<std::list<DocumentToken>> tokens;
    std::wstring reference;
};

}  // namespace

std::list<std::list<DocumentToken>>
DocxViewExporterBase::buildBlockTokenList(const std::list<Block*>& blocks)
{
    return buildRangeTokenList(BlockUtils::buildBlockPassages(blocks));
}

std::string DocxViewExporterBase::toString(CodeFilterOperator op)
{
    // The leading colons select the global function; without them the name would resolve to this
    // member and call itself.
    return ::toString(op);
}

std::string DocxViewExporterBase::toString(SearchFilterResultMode mode)
{
    return ::toString(mode);
}

void DocxViewExporterBase::openMemoParagraph(DocxBuilder& b, const std::shared_ptr<Memo>& memo,
                                             bool inlineMemo)
{
    const std::shared_ptr<Memoable> owner = memo ? memo->getOwner().lock() : nullptr;
    // Without a living owner the memo is treated as not inline. For example, a memo owned by a
    // COMMENT and lacking an impulse area gets the memo paragraph among text, but the plain
    // comment paragraph in a group of memos alone.
    const bool isInline = inlineMemo && owner;
    const DataItemType type = ownerType(memo);
    if (hasAIImpulsArea(memo)) {
        if (isInline && type == DataItemType::AI_COMMENT) {
            b.newStyleParagraph("q7AIImpulseIndented");
        } else {
            b.newAIImpulseParagraph();
        }
    } else if (isInline && type == DataItemType::COMMENT) {
        b.newMemoParagraph();
    } else if (isInline && type == DataItemType::AI_COMMENT) {
        b.newAICommentMemoParagraph();
    } else {
        b.newCommentParagraph();
    }
    // Must come after the paragraph is opened, as the border belongs to that paragraph.
    addCodeMemoBorder(b, memo);
}

// Unlike openMemoParagraph, this takes no inline flag and adds no code border: only the impulse
// area and an AI_COMMENT owner matter, and other memos use the memo paragraph.
void DocxViewExporterBase::openViewMemoParagraph(DocxBuilder& b, const std::shared_ptr<Memo>& memo)
{
    const bool underAIComment = ownerType(memo) == DataItemType::AI_COMMENT;
    if (hasAIImpulsArea(memo)) {
        if (underAIComment) {
            b.newStyleParagraph("q7AIImpulseIndented");
        } else {
            b.newAIImpulseParagraph();
        }
    } else if (underAIComment) {
        b.newAICommentMemoParagraph();
    } else {
        b.newMemoParagraph();
    }
}

void DocxViewExporterBase::exportTextArea(DocxBuilder& b, const Block* startBlock)
{
    std::list<TokenOrigin> origins;
    for (const std::list<Block*>& group :
         BlockUtils::buildBlockLists(startBlock, BlockUtils::sameLeader)) {
        origins.push_back({buildBlockTokenList(group), BlockUtils::buildReferenceString(group)});
    }
    std::shared_ptr<Document> rememberedMemo;
    for (const TokenOrigin& origin : origins) {
        // One non-empty list from a document that is not a memo makes the whole group count as
        // text. This has to be settled before writing, because it decides the style of the group's
        // first memo already. Empty lists have no say.
        bool allMemo = true;
        for (const auto& list : origin.tokens) {
            if (!list.empty() && !isMemoDocument(list.front().getDocument())) {
                allMemo = false;
            }
        }
        bool hasText = false;
        bool previousInMemo = false;
        for (const auto& list : origin.tokens) {
            if (list.empty()) {
                continue;
            }
            const DocumentToken& first = list.front();
            const std::shared_ptr<Document> document = first.getDocument();
            const bool memoArea = isMemoDocument(document);
            bool trim = previousInMemo && !memoArea;
            bool standard = false;
            const auto open = [&](const DocumentToken& token) {
                if (isMemoDocument(token.getDocument())) {
                    openMemoParagraph(b, std::dynamic_pointer_cast<Memo>(token.getDocument()),
                                      !allMemo);
                    standard = false;
                } else {
                    b.newStandardParagraph();
                    hasText = true;
                    standard = true;
                }
            };
            // The remembered memo is the last area written, provided it was a memo that got no
            // source line. So memo A followed directly by memo B gets a space, but not if A's
            // source line or a text area stands between them, nor if both areas come from the same
            // document.
            if (memoArea && rememberedMemo && rememberedMemo != document) {
                insertMemoDocumentSpace(b);
            }
            open(first);
            // Memos keep their empty paragraphs, which the tokenizer does not mark.
            ParagraphSteps steps(first.getParagraph(ANY_PARAGRAPH));
            for (const DocumentToken& token : list) {
                const int opened = steps.opened(token);
                // A text area opens at most one paragraph per token, so skipped empty paragraphs
                // vanish; a memo area opens as many as were counted.
                for (int i = 0; i < (memoArea ? opened : std::min(opened, 1)); ++i) {
                    open(token);
                }
                if (token.isNewline()) {
                    b.newLine();
                }
                addTokenText(b, token, getStylings(token, true), trim);
                if (standard && b.isParaEmpty().value_or(false)) {
                    b.removeLastParagraph();
                }
            }
            bool written = false;
            const auto memo = std::dynamic_pointer_cast<Memo>(document);
            if (memo) {
                // Memos among text get no source line here, since the group's reference label
                // covers them. The result tells whether a line was really written, which decides
                // below whether the memo is remembered.
                if (allMemo) {
                    written = isAIImpuls(memo)
                                  ? exportAIImpulsSourceMeta(b, memo, false, SOURCE_ONLY,
                                                             shownRangeOf(list))
                                  : exportMemoSourceMeta(b, memo, false, shownRangeOf(list));
                }
                previousInMemo = true;
            } else {
                previousInMemo = false;
            }
            rememberedMemo = memo && !written ? document : nullptr;
        }
        if (hasText) {
            exportDocumentReference(b, DocxBuilder::utf8(origin.reference));
            // The label now separates this group from the next, so a memo starting the next group
            // needs no extra space.
            rememberedMemo.reset();
        }
    }
}
